#include "editor/codeviewoptions.h"

namespace {
bool g_autoComplete = true;
bool g_listUnique = false;
short g_scanLines = 40;
bool g_lineNumbers = false;
bool g_foldMargin = false;
}

bool IsAutoCompleteOn() { return g_autoComplete; }
void SetAutoCompleteOn(bool on) { g_autoComplete = on; }
bool IsListUniqueOn() { return g_listUnique; }
void SetListUniqueOn(bool on) { g_listUnique = on; }
short GetCompletionScanLines() { return g_scanLines; }
void SetCompletionScanLines(short lines) { g_scanLines = lines; }
bool IsLineNumbersOn() { return g_lineNumbers; }
void SetLineNumbersOn(bool on) { g_lineNumbers = on; }
bool IsFoldMarginOn() { return g_foldMargin; }
void SetFoldMarginOn(bool on) { g_foldMargin = on; }
