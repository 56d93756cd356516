#pragma once
// Dates packed into one number as stored files keep them.

// year * 10000 + month * 100 + day, and back (year modulo 100).
int PackDate(int year, int month, int day);
void UnpackDate(int value, int& year, int& month, int& day);
