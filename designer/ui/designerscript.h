#pragma once
#include <QString>

// The designer's own script (run in the application world of the edited page).
QString DesignerScriptSource();
