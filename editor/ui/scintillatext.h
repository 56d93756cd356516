#pragma once
// Text helpers of a code window's editing control that every insert and text
// command goes through (the selection, replace-selection, the caret's
// indentation, the program-wide insertion mark).
#include "editor/insertion.h"

#include <QByteArray>

class QsciScintillaBase;

// Bytes from start up to (not including) end.
QByteArray SciTextRange(const QsciScintillaBase* ctrl, long start, long end);
// The selected text; empty without a selection.
QByteArray SciGetSelectedText(const QsciScintillaBase* ctrl);
// SCI_REPLACESEL: one undo step, the caret behind the new text.
void SciReplaceSelection(QsciScintillaBase* ctrl, const QByteArray& text);
// The indentation text of the line holding the selection start.
QByteArray SciIndentAtSelection(const QsciScintillaBase* ctrl);
// Replaces the selection with the insertion's text and puts the selection where
// the insertion says. The start of the old selection is recorded as the
// program-wide insertion mark first.
void SciApplyInsertion(QsciScintillaBase* ctrl, const CInsertion& insertion);

// The insertion mark shared by all code windows: offset 0 records the
// selection; any other offset moves the mark's start by it and puts the caret there.
void SciMarkInsertion(QsciScintillaBase* ctrl, int offset);
// Puts the caret at the selection start plus offset.
void SciMoveCaretFromSelection(QsciScintillaBase* ctrl, int offset);
