/*
 * Packs 2024, 3, 7 as 20240307; unpacking keeps two year digits, giving 24.
 */
#include "foundation/settings/packeddate.h"

int PackDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }

void UnpackDate(int value, int& year, int& month, int& day)
{
    year = value / 10000 % 100;
    month = value / 100 % 100;
    day = value % 100;
}
