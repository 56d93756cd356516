#include "designer/pagecodec.h"

namespace {
const char kBom[] = "\xEF\xBB\xBF";

bool IsValidUtf8(const QByteArray& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int more = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++p;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}
}

CPageCodec CPageCodec::Detect(const QByteArray& bytes)
{
    CPageCodec codec;
    if (bytes.startsWith(kBom))
        codec.m_kind = IsValidUtf8(bytes.mid(3)) ? Utf8WithBom : Latin1;
    else
        codec.m_kind = IsValidUtf8(bytes) ? Utf8 : Latin1;
    return codec;
}

QString CPageCodec::Decode(const QByteArray& bytes) const
{
    switch (m_kind) {
    case Utf8WithBom:
        return QString::fromUtf8(bytes.mid(3));
    case Latin1:
        return QString::fromLatin1(bytes);
    case Utf8:
        break;
    }
    return QString::fromUtf8(bytes);
}

QByteArray CPageCodec::Encode(const QString& text) const
{
    switch (m_kind) {
    case Utf8WithBom:
        return QByteArray(kBom) + text.toUtf8();
    case Latin1: {
        QByteArray out;
        out.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const char32_t c = text.at(i).unicode();
            if (c < 0x100) {
                out.append(char(c));
                continue;
            }
            char32_t cp = c;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            out.append("&#" + QByteArray::number(uint(cp)) + ';');
        }
        return out;
    }
    case Utf8:
        break;
    }
    return text.toUtf8();
}
