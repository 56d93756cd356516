/*
 * Works out how a page's bytes are encoded and converts them to text and back, so that an edited
 * page is saved in the encoding it came in. Detect picks one of three kinds from the byte order
 * mark, the validity as UTF-8 and, for plain ASCII, the page's own declaration. Decode and Encode
 * then follow that kind, so the codec that read a page should also write it.
 */
#include "designer/pagecodec.h"

#include <QRegularExpression>

namespace {
const char kBom[] = "\xEF\xBB\xBF";

bool IsValidUtf8(const QByteArray& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int more = 0;
        // min is the smallest code point that needs this many bytes; it rejects overlong forms
        // such as C0 80, which would give 0.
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
        // Also catches a sequence cut off by the end: E2 82 leaves 2 bytes where more is 2, one
        // too few.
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

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where the byte stands for
// nothing (it is read as the control character of the same number, and written back).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character in Windows-1252; -1 when it has none.
int Cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return int(c);
    // U+0081 keeps its number because its byte is unassigned, but U+0080 has no byte: 0x80 is read
    // as U+20AC, which the loop below maps back to 0x80.
    if (c < 0xA0)
        return kCp1252High[c - 0x80] == 0 ? int(c) : -1;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

// The labels browsers read as Windows-1252.
bool IsWindows1252Label(const QByteArray& label)
{
    // The comparison is exact, so the label must be in lower case, as DeclaredCharset returns it.
    static const char* const labels[] = {
        "ansi_x3.4-1968", "ascii",      "cp1252",     "cp819",    "csisolatin1",     "ibm819",
        "iso-8859-1",     "iso-ir-100", "iso8859-1",  "iso88591", "iso_8859-1",      "iso_8859-1:1987",
        "l1",             "latin1",     "us-ascii",   "windows-1252", "x-cp1252",
    };
    for (const char* l : labels)
        if (label == l)
            return true;
    return false;
}

bool IsAscii(const QByteArray& bytes)
{
    // The cast matters where char is signed, since such bytes would be negative.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
}

QByteArray CPageCodec::DeclaredCharset(const QByteArray& bytes)
{
    // Where browsers look: the meta elements of the page's start.
    const QByteArray head = bytes.left(8192).toLower();
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"));
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([a-z0-9._:\\-]+)"));
    // Latin-1 turns each byte into one character, so the search works before the encoding is
    // known. The first meta element with a charset decides, in either the short form or inside a
    // content attribute.
    const QString text = QString::fromLatin1(head);
    auto tags = meta.globalMatch(text);
    while (tags.hasNext()) {
        const QRegularExpressionMatch found = charset.match(tags.next().captured(0));
        if (found.hasMatch())
            return found.captured(1).toLatin1();
    }
    return QByteArray();
}

CPageCodec CPageCodec::Detect(const QByteArray& bytes)
{
    CPageCodec codec;
    // A mark followed by invalid UTF-8 gives Windows-1252; Decode then keeps the three bytes as
    // characters, and Encode writes them back.
    if (bytes.startsWith(kBom))
        codec.m_kind = IsValidUtf8(bytes.mid(3)) ? Utf8WithBom : Windows1252;
    else if (!IsValidUtf8(bytes))
        codec.m_kind = Windows1252;
    // Bytes that read the same in both leave it to the page's own declaration.
    else if (IsAscii(bytes) && IsWindows1252Label(DeclaredCharset(bytes)))
        codec.m_kind = Windows1252;
    else
        codec.m_kind = Utf8;
    return codec;
}

QString CPageCodec::Decode(const QByteArray& bytes) const
{
    switch (m_kind) {
    case Utf8WithBom:
        return QString::fromUtf8(bytes.mid(3));
    case Windows1252: {
        // Latin-1 agrees with Windows-1252 except in 0x80 to 0x9F, so only those are replaced:
        // 0x93 becomes U+201C.
        QString text = QString::fromLatin1(bytes);
        for (QChar& c : text)
            if (c.unicode() >= 0x80 && c.unicode() < 0xA0 && kCp1252High[c.unicode() - 0x80] != 0)
                c = QChar(kCp1252High[c.unicode() - 0x80]);
        return text;
    }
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
    case Windows1252: {
        QByteArray out;
        out.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const char32_t c = text.at(i).unicode();
            if (const int byte = Cp1252Byte(c); byte >= 0) {
                out.append(char(byte));
                continue;
            }
            // A character without a byte becomes a decimal reference, U+03A9 for instance
            // "&#937;". A surrogate pair is joined first, so that U+1F600 gives one reference,
            // "&#128512;", and not two halves.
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
