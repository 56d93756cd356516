#pragma once
// The byte encoding of a page in the designer: the one the code editor reads
// (UTF-8, with or without its byte-order mark), and Windows-1252 for pages that
// are not valid UTF-8 and for ASCII pages that declare a Western single-byte
// charset (as browsers read both), so that every byte of such a page survives a
// load and save and its curly quotes, dashes and euro signs show as what they are.
#include <QByteArray>
#include <QString>

class CPageCodec {
public:
    enum Kind { Utf8, Utf8WithBom, Windows1252 };

    static CPageCodec Detect(const QByteArray& bytes);
    // The charset a meta element near the start of the page declares, lower-cased;
    // empty when there is none.
    static QByteArray DeclaredCharset(const QByteArray& bytes);
    Kind GetKind() const { return m_kind; }

    // The text without a byte-order mark.
    QString Decode(const QByteArray& bytes) const;
    // The text in the same encoding (with the byte-order mark it was read with);
    // characters Windows-1252 cannot hold become numeric character references.
    QByteArray Encode(const QString& text) const;

private:
    Kind m_kind = Utf8;
};
