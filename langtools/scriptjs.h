#pragma once
// Value conversions between the engine and the program's texts, shared by the
// engine host and the natives. Engine headers stay out of every other header.
//
// Scripts see text one character per byte: the script's own text, the files the
// natives read and write and the editor's text reach the engine with each byte
// 0-255 as the character of that number, so that whatever a script copies comes
// out byte for byte. Only what is shown to the user is decoded from UTF-8 as the
// editor shows text, and what the user types comes back as its UTF-8 bytes.
#include <QByteArray>
#include <QString>

#include <js/CharacterEncoding.h>
#include <js/String.h>
#include <jsapi.h>

namespace scriptjs {
// The characters of an engine string (embedded zero characters kept).
QString ToQString(JSContext* cx, JSString* str);
// The byte string a script's characters stand for; a character above 255 (written
// as "\u20ac" in a script) gives its UTF-8 bytes.
QByteArray CharsToBytes(const QString& chars);
QByteArray ToBytes(JSContext* cx, JSString* str);
// A new engine string with one character per byte.
JSString* NewByteString(JSContext* cx, const QByteArray& bytes);
// The bytes widened to characters one for one, as the engine compiles them.
std::u16string WidenBytes(const QByteArray& bytes);

// Text for the screen: runs of characters 0-255 are taken as bytes and decoded as
// the editor decodes a file (UTF-8 when valid, else Latin-1); characters above
// 255 stay as they are.
QString ScreenText(const QString& chars);
// Bytes for the screen, decoded the same way.
QString FromBytes(const QByteArray& bytes);
// What the user typed, as the byte string a script sees.
inline QByteArray FromUser(const QString& typed) { return typed.toUtf8(); }
}
