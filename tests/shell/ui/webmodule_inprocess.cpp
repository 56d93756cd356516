// This test program links the web module's code in: the shell takes it from here
// rather than loading the built module beside it.
#include "shell/ui/webmodule.h"

namespace {
const bool installed = (InstallWebModule(&QuarnWebModule), true);
}
