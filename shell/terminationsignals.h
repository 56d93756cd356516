#pragma once
// The handler moved to platform/, where the companion browser uses it too.
#include "platform/terminationsignals.h"
