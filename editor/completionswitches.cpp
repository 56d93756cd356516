/*
 * Keeps the completion switches in file-local variables that callers reach through these
 * functions; the initial values hold until a setter replaces them.
 */
#include "editor/completionswitches.h"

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
