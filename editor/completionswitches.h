#pragma once
// Program-wide switches of completion, one set for all code views, set by the
// main window from the "Intellisense" settings and its Options menu.

bool IsAutoCompleteOn();
void SetAutoCompleteOn(bool on);
// List only an object's own members, not those of its "Alias" parents.
bool IsListUniqueOn();
void SetListUniqueOn(bool on);
// Lines above the caret that completion searches for a declaration.
short GetCompletionScanLines();
void SetCompletionScanLines(short lines);
