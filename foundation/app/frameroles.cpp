/*
 * Keeps one table of roles, built empty on first use.
 */
#include "foundation/app/frameroles.h"

CFrameRoles& FrameRoles()
{
    static CFrameRoles roles;
    return roles;
}
