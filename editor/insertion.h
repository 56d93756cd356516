#pragma once
// What an insert command puts into a code window: the text that replaces the
// selection and where the selection stands afterwards.
#include <QByteArray>

struct CInsertion {
    QByteArray text;
    // Selection after the insert, as offsets from the position where the text
    // went in (the old selection start); -1 leaves the caret behind the text.
    int selStart = -1;
    int selEnd = -1;

    bool KeepsCaretAtEnd() const { return selStart < 0; }
};

// Shorthands for the two common caret placements.
inline CInsertion InsertWithCaret(const QByteArray& text, int caret)
{
    return CInsertion{text, caret, caret};
}
inline CInsertion InsertPlain(const QByteArray& text)
{
    return CInsertion{text, -1, -1};
}
