// The cache form of a token list and the text trace.
#include "foundation/script/tokenizer.h"

#include "platform/atomicfile.h"

#include <QtEndian>
#include <cstring>

namespace {

// The sum of the bytes taken as signed 8-bit values, wrapping.
std::int32_t ByteSum(const QByteArray& bytes)
{
    std::uint32_t sum = 0;
    for (char c : bytes)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return static_cast<std::int32_t>(sum);
}

void PutInt(QByteArray& out, std::int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool Int(std::int32_t& value)
    {
        if (m_bytes.size() - m_pos < 4)
            return false;
        value = qFromLittleEndian<std::int32_t>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    // A length read from the file is trusted only as far as the file reaches.
    bool Bytes(std::int32_t length, const char*& data)
    {
        if (length < 0 || m_bytes.size() - m_pos < length)
            return false;
        data = m_bytes.constData() + m_pos;
        m_pos += length;
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

bool CTokenizer::SaveTokens(const QString& path, bool cacheForm) const
{
    QByteArray out;
    if (cacheForm) {
        PutInt(out, static_cast<std::int32_t>(m_cacheHeader.size()));
        if (!m_cacheHeader.isEmpty()) {
            out += m_cacheHeader;
            PutInt(out, ByteSum(m_cacheHeader));
        }
        for (const CToken& token : m_tokens) {
            PutInt(out, token.code);
            PutInt(out, token.value);
            PutInt(out, static_cast<std::int32_t>(token.text.size()));
            out.append(token.text.data(), static_cast<qsizetype>(token.text.size()));
        }
        // A list cut short by an error still ends in an end record, so it reads back.
        if (m_tokens.empty() || m_tokens.back().code != TK_END) {
            PutInt(out, TK_END);
            PutInt(out, 0);
            PutInt(out, 0);
        }
    } else {
        for (int i = 0; i < GetTokenCount(); ++i) {
            const CToken& token = m_tokens[static_cast<std::size_t>(i)];
            int line, column;
            OffsetToLineCol(token.start - 1, line, column);
            out += QByteArray::number(i) + ' ' + QByteArray::number(line) + '.' + QByteArray::number(column) + " ("
                + QByteArray::number(token.code) + ") \"" + GetCodeText(token.code) + "\" "
                + QByteArray::number(token.value) + " \"" + QByteArray(token.text.data(), static_cast<qsizetype>(token.text.size())) + "\"\n";
        }
    }
    return platform::WriteFileAtomically(path, out);
}

bool CTokenizer::ReadCache(const QByteArray& bytes)
{
    m_scanned = bytes;
    Reader in(m_scanned);
    std::int32_t headerLength;
    if (!in.Int(headerLength))
        return false;
    if (headerLength != 0) {
        const char* header;
        std::int32_t check;
        if (!in.Bytes(headerLength, header) || !in.Int(check))
            return false;
        if (check != ByteSum(QByteArray::fromRawData(header, headerLength)))
            return false;
    }
    for (;;) {
        std::int32_t code, value, length;
        const char* text;
        // A damaged or truncated record fails the read; the records before it stay.
        if (!in.Int(code) || !in.Int(value) || !in.Int(length) || !in.Bytes(length, text))
            return false;
        m_tokens.emplace_back(code, value, 0, 0, std::string_view(text, static_cast<std::size_t>(length)));
        if (code == TK_END)
            return true;
    }
}
