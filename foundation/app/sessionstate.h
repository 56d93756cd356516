#pragma once
// What one run of the program remembers between commands, and nowhere else.
#include "platform/wintypes.h"

#include <QString>

bool IsStartupDone();
void SetStartupDone(bool flag);
void SetPendingTemplate(const QString& path);
QString GetPendingTemplate();
COLORREF* GetLastColorChoice();
QString* GetInspectPrefix();
QString* GetToolOutputLine();
