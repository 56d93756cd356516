/*
 * Hands out the one shared CFrameRoles, built on the first call.
 */
#include "foundation/frameroles.h"

CFrameRoles& FrameRoles()
{
    static CFrameRoles roles;
    return roles;
}
