#pragma once
// Text preparation for the script host: the lines of a text, the script blocks of
// a page, and whether bytes are valid UTF-8.
#include <QByteArray>
#include <QList>

namespace scripttext {
// The lines of a text: CR LF, a lone CR or a lone LF ends a line; a last line
// without a break counts when it is not empty.
QList<QByteArray> SplitLines(const QByteArray& text);

// Only the lines inside script blocks of a page, every other line made empty, so
// that every line keeps its number; each line ends in CR LF.
QByteArray KeepScriptBlockLines(const QByteArray& page);
// Whether the text opens a script block ("<script", any case): only such a text
// is a page whose script blocks can be taken alone.
bool HoldsScriptBlock(const QByteArray& text);

bool IsValidUtf8(const QByteArray& text);
}
