#pragma once
// Program-wide margin switches of the code views, read from "General" "LineNo" and
// "FoldMargin" with the editor's configuration (editorconfig.h): a new code view
// shows the line-number margin / the fold margin when its switch is on.

bool IsLineNumbersOn();
void SetLineNumbersOn(bool on);
bool IsFoldMarginOn();
void SetFoldMarginOn(bool on);
