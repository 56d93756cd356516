/*
 * Holds two margin switches in file-local variables, both off until a setter is called.
 */
#include "editor/codeviewoptions.h"

namespace {
bool g_lineNumbers = false;
bool g_foldMargin = false;
}

bool IsLineNumbersOn() { return g_lineNumbers; }
void SetLineNumbersOn(bool on) { g_lineNumbers = on; }
bool IsFoldMarginOn() { return g_foldMargin; }
void SetFoldMarginOn(bool on) { g_foldMargin = on; }
