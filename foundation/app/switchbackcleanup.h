#pragma once
// What runs over a page file when the page designer hands it back to the code
// editor. The language tools install the cleaner at start-up; until then, and
// while their option is off, the file is left exactly as the designer saved it.
#include <QString>

#include <functional>

using SwitchBackCleanup = std::function<void(const QString& pagePath)>;
void SetSwitchBackCleanup(SwitchBackCleanup cleanup);
// Called by the designer after its save, before the code editor opens the file.
void RunSwitchBackCleanup(const QString& pagePath);
