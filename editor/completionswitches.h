#pragma once
// Program-wide switches of completion, one set for all code views, read from the
// "Intellisense" settings with the editor's configuration (editorconfig.h) and
// flipped by the Options menu.

bool IsAutoCompleteOn();
void SetAutoCompleteOn(bool on);
// List only an object's own members, not those of its "Alias" parents.
bool IsListUniqueOn();
void SetListUniqueOn(bool on);
// Lines above the caret that completion searches for a declaration.
short GetCompletionScanLines();
void SetCompletionScanLines(short lines);
