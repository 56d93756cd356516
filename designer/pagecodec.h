#pragma once
// The byte encoding of a page in the designer: the one the code editor reads
// (UTF-8, with or without its byte-order mark), and Latin-1 for pages that are
// not valid UTF-8, so that every byte of such a page survives a load and save.
#include <QByteArray>
#include <QString>

class CPageCodec {
public:
    enum Kind { Utf8, Utf8WithBom, Latin1 };

    static CPageCodec Detect(const QByteArray& bytes);
    Kind GetKind() const { return m_kind; }

    // The text without a byte-order mark.
    QString Decode(const QByteArray& bytes) const;
    // The text in the same encoding (with the byte-order mark it was read with);
    // characters Latin-1 cannot hold become numeric character references.
    QByteArray Encode(const QString& text) const;

private:
    Kind m_kind = Utf8;
};
