#pragma once
// Value conversions between the engine and the program's texts, shared by the
// engine host and the natives. Engine headers stay out of every other header.
//
// Scripts see text as the document's characters: a run's text is read as UTF-8
// when it is valid UTF-8, else as Windows-1252 (the editor's rule for a file),
// and the files the natives read and write and the editor's text cross into the
// engine the same way. Every byte comes back out as it went in: in a UTF-8 run a
// byte that is no part of valid UTF-8 stands as the lone surrogate U+DC80-U+DCFF
// (and turns back into that byte), in a Windows-1252 run every byte has its
// character. What the user types comes in as the characters typed.
#include <QByteArray>
#include <QString>

#include <js/CharacterEncoding.h>
#include <js/String.h>
#include <jsapi.h>

namespace scriptjs {
// The characters of an engine string (embedded zero characters kept).
QString ToQString(JSContext* cx, JSString* str);
enum class RunEncoding { Utf8, Windows1252 };
// The encoding of the run under way; the engine sets it from the run's text.
RunEncoding CurrentEncoding();
void SetCurrentEncoding(RunEncoding encoding);
// UTF-8 for a text that is valid UTF-8, else Windows-1252.
RunEncoding EncodingOf(const QByteArray& bytes);

// Bytes as characters in an encoding, and back; neither loses a byte.
QString Decode(const QByteArray& bytes, RunEncoding encoding);
QByteArray Encode(const QString& chars, RunEncoding encoding);

// The byte string a script's characters stand for, in the run's encoding; a
// character Windows-1252 lacks gives its UTF-8 bytes.
QByteArray CharsToBytes(const QString& chars);
QByteArray ToBytes(JSContext* cx, JSString* str);
// A new engine string of the bytes' characters in the run's encoding.
JSString* NewByteString(JSContext* cx, const QByteArray& bytes);
// A script's text as the engine compiles it, in its own encoding (EncodingOf).
std::u16string SourceChars(const QByteArray& bytes);

// Text for the screen: a byte that stands alone as a character shows as its
// Latin-1 character.
QString ScreenText(const QString& chars);
// Bytes for the screen, in the run's encoding.
QString FromBytes(const QByteArray& bytes);
// What the user typed, as the characters a script sees.
inline QByteArray FromUser(const QString& typed) { return Encode(typed, CurrentEncoding()); }
}
