#pragma once
// What the editing component leaves undone for a single-byte (Windows-1252) text:
// it draws, copies and pastes such a text as Latin-1, where the bytes 0x80-0x9F
// are control codes (drawn as boxes) and a pasted euro sign becomes '?'.
#include <QByteArray>
#include <QString>

class QsciScintillaBase;
class QPainter;
class QRect;

namespace singlebyte {
// The control shows its text as Windows-1252 rather than UTF-8.
bool IsSingleByte(const QsciScintillaBase& ctrl);
// Draws the characters of the bytes 0x80-0x9F within the viewport's area over the
// component's own drawing of them.
void PaintHighCharacters(const QsciScintillaBase& ctrl, QPainter& painter, const QRect& area);
// The Windows-1252 bytes of a text for the control; false (with the first
// character the code page lacks in *missing) when the text cannot be written.
bool ToBytes(const QString& text, QByteArray& bytes, QString* missing = nullptr);
}
