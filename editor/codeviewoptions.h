#pragma once
// Program-wide switches of the code views, set by the main window from the
// "Intellisense" and "General" settings and read by every code view.

bool IsAutoCompleteOn();
void SetAutoCompleteOn(bool on);
bool IsListUniqueOn();
void SetListUniqueOn(bool on);
// Lines above the caret that completion searches for a declaration.
short GetCompletionScanLines();
void SetCompletionScanLines(short lines);

// A new code view shows the line-number margin / the fold margin when its switch is on.
bool IsLineNumbersOn();
void SetLineNumbersOn(bool on);
bool IsFoldMarginOn();
void SetFoldMarginOn(bool on);
