#pragma once
// Text preparation for the script host: the lines of a text, the script blocks of
// a page, the top-level var keywords of the retry, and the bytes the engine reads.
#include <QByteArray>
#include <QList>

namespace scripttext {
// The lines of a text: CR LF, a lone CR or a lone LF ends a line; a last line
// without a break counts when it is not empty.
QList<QByteArray> SplitLines(const QByteArray& text);

// Only the lines inside script blocks of a page, every other line made empty, so
// that every line keeps its number; each line ends in CR LF.
QByteArray KeepScriptBlockLines(const QByteArray& page);

// The text as UTF-8 for the engine: unchanged when it is valid UTF-8, else widened
// from Latin-1 (bytes of a file in another encoding still compile).
QByteArray ToEngineUtf8(const QByteArray& text);
bool IsValidUtf8(const QByteArray& text);
}
