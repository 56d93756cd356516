#pragma once
// Attaches find and replace to every code view: Edit/Find, Edit/Replace, Find
// Next (F3) and the word searches (Ctrl+F3, Ctrl+Shift+F3).
class CScintillaMDIView;
class CScintillaFinder;

// Registers the code-view extension; called once at start-up.
void InstallFindReplace();
// The view's finder (made on first use).
CScintillaFinder& GetViewFinder(CScintillaMDIView& view);
