#pragma once
// Value conversions between the engine and the program's texts, shared by the
// engine host and the natives. Engine headers stay out of every other header.
#include <QByteArray>
#include <QString>

#include <js/CharacterEncoding.h>
#include <js/String.h>
#include <jsapi.h>

namespace scriptjs {
// The characters of an engine string (embedded zero characters kept).
QString ToQString(JSContext* cx, JSString* str);
// A new engine string: bytes decode as UTF-8 when valid, else as Latin-1.
JSString* NewString(JSContext* cx, const QByteArray& bytes);
JSString* NewString(JSContext* cx, const QString& text);
// The program's texts as bytes: UTF-8.
inline QByteArray ToBytes(const QString& text) { return text.toUtf8(); }
QString FromBytes(const QByteArray& bytes);
}
