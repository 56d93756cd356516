#include "editor/completionswitches.h"

#include "editor/editor_ids.h"

namespace {
bool theAutoCompleteOn = true;
bool theListUniqueOn = false;
short theScanLines = 40;
} // namespace

bool IsAutoCompleteOn() { return theAutoCompleteOn; }
void SetAutoCompleteOn(bool on) { theAutoCompleteOn = on; }
bool IsListUniqueOn() { return theListUniqueOn; }
void SetListUniqueOn(bool on) { theListUniqueOn = on; }
void SetCompletionScanLines(short lines) { theScanLines = lines; }
short GetCompletionScanLines() { return theScanLines; }

void ReadCompletionSwitches(const CIniFile& settings)
{
    const QString section = QLatin1String(INTELLISENSE_SECTION);
    int value = 0;
    if (settings.GetInt(section, QLatin1String(INTELLISENSE_AUTO_KEY), value))
        SetAutoCompleteOn(value == 1);
    if (settings.GetInt(section, QLatin1String(INTELLISENSE_UNIQUE_KEY), value))
        SetListUniqueOn(value == 1);
    short lines = 0;
    if (settings.GetInt(section, QLatin1String(INTELLISENSE_SCANLINES_KEY), lines))
        SetCompletionScanLines(lines);
}
