// Scanning: source bytes to tokens.
#include "foundation/script/tokenizer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Turns source bytes into tokens in one forward pass, choosing a branch by the current byte's
// class in a table built at compile time. One scanning core serves two entry points: Scan appends
// tokens to the tokenizer's own list, while ScanStep hands them to a sink and can stop and resume
// through the scan state. The keyword map must be loaded beforehand, or words come out as plain
// identifiers. Texts are views into the input unless they had to be rewritten; rewritten ones sit
// in a scratch buffer that later tokens reuse, so Scan copies them into chunks the tokenizer
// keeps.
enum CharClass : unsigned char {
    CC_SKIP,        // control characters, the backslash, DEL
    // Must stay directly after CC_SKIP: ScanCore skips a run of blanks by testing for classes up
    // to and including this one, so a class inserted before it would be swallowed without a token.
    CC_SPACE,
    CC_DIGIT,
    CC_SIGN,        // + -
    CC_IDENT,       // letters, '_' and bytes 128-255 (UTF-8 identifiers)
    CC_QUOTE,       // " '
    CC_SLASH,
    CC_COLON,
    CC_LESS,
    CC_GREATER,
    CC_PUNCT,       // looked up as a one-character keyword-map text
};

// Both arrays are indexed by unsigned byte value. An entry of fixedCode counts only where cls is
// CC_PUNCT; elsewhere it holds TK_END, which the scanner does not read.
struct ClassTable {
    CharClass cls[256];
    int fixedCode[256];
    constexpr ClassTable() : cls(), fixedCode()
    {
        // Defaults come first, so the assignments below override them; a byte that none of them
        // names, such as the backslash, stays skipped outside strings and comments.
        for (int c = 0; c < 256; ++c) {
            cls[c] = CC_SKIP;
            fixedCode[c] = TK_END;
        }
        for (int c = 128; c < 256; ++c)
            cls[c] = CC_IDENT;
        for (int c = 'a'; c <= 'z'; ++c)
            cls[c] = CC_IDENT;
        for (int c = 'A'; c <= 'Z'; ++c)
            cls[c] = CC_IDENT;
        cls[int('_')] = CC_IDENT;
        for (int c = '0'; c <= '9'; ++c)
            cls[c] = CC_DIGIT;
        cls[int(' ')] = cls[int('\t')] = cls[int('\n')] = cls[int('\r')] = CC_SPACE;
        cls[int('+')] = cls[int('-')] = CC_SIGN;
        cls[int('"')] = cls[int('\'')] = CC_QUOTE;
        cls[int('/')] = CC_SLASH;
        cls[int(':')] = CC_COLON;
        cls[int('<')] = CC_LESS;
        cls[int('>')] = CC_GREATER;
        // Signs, quotes, the slash, the colon and the angle brackets are absent because they can
        // begin a longer token and have branches of their own. The dollar sign is here, so it is
        // not part of a word: "$a" scans as two tokens.
        const struct { char c; int code; } punct[] = {
            {'!', TK_EXCLAMATION}, {'#', TK_HASH}, {'$', TK_DOLLAR}, {'%', TK_PERCENT},
            {'&', TK_AMPERSAND}, {'(', TK_LPAREN}, {')', TK_RPAREN}, {'*', TK_STAR},
            {',', TK_COMMA}, {'.', TK_DOT}, {';', TK_SEMICOLON}, {'=', TK_ASSIGN},
            {'?', TK_QUESTION}, {'@', TK_AT}, {'[', TK_LBRACKET}, {']', TK_RBRACKET},
            {'^', TK_CARET}, {'`', TK_BACKQUOTE}, {'{', TK_LBRACE}, {'|', TK_PIPE},
            {'}', TK_RBRACE}, {'~', TK_TILDE},
        };
        for (const auto& p : punct) {
            cls[static_cast<unsigned char>(p.c)] = CC_PUNCT;
            fixedCode[static_cast<unsigned char>(p.c)] = p.code;
        }
    }
};

constexpr ClassTable kTable;

// Tests the second and later bytes of a word. A digit is accepted here but cannot begin a word,
// since it would select the number branch.
inline bool IsIdentChar(unsigned char c)
{
    const CharClass k = kTable.cls[c];
    return k == CC_IDENT || k == CC_DIGIT;
}

inline char Unescape(unsigned char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return static_cast<char>(c);
    }
}

} // namespace

// Copies a text into storage that keeps its address. Adding a chunk moves only the pointers in the
// list, not the characters, so views returned earlier stay valid as long as the chunks exist.
std::string_view CTokenizer::StoreText(std::string_view text)
{
    // An empty text needs no storage, and returning here keeps it from reaching back() while there
    // may be no chunk.
    if (text.empty())
        return std::string_view();
    // The used count never exceeds the size, so the unsigned subtraction cannot wrap. The rest of
    // the old chunk is given up. A text of 70000 bytes gets a chunk of exactly that size, which it
    // fills, so the next text opens another.
    if (m_chunkSize - m_chunkUsed < text.size()) {
        m_chunkSize = std::max<std::size_t>(64 * 1024, text.size());
        m_textChunks.emplace_back(new char[m_chunkSize]);
        m_chunkUsed = 0;
    }
    char* at = m_textChunks.back().get() + m_chunkUsed;
    std::memcpy(at, text.data(), text.size());
    m_chunkUsed += text.size();
    return std::string_view(at, text.size());
}

// The scanner holds one current character. Reading the next one advances the
// offset (characters read so far); past the last character the end-of-input flag
// is set and the current character stays as it was. The current character's
// position (from 1) is therefore always the offset.
// Emits each token through out(code, value, start, end, text, temporary), where a
// temporary text lives only until the call returns. Stops at the end of the input
// (true, after the end token) or before the first token at or beyond stopAt (false).
template <class Emit>
bool CTokenizer::ScanCore(const char* data, int size, CScanState& state, int stopAt, Emit&& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    // The state is taken up where the last call left it, so a resumed scan must pass the same
    // data: the offset and the current character describe those bytes.
    int offset = state.offset;
    unsigned char c = state.current;
    bool eof = state.eof;
    // The state stays current, so that an error leaving by exception can be resumed from.
    struct Keep {
        CScanState& state; int& offset; unsigned char& c; bool& eof;
        ~Keep() { state.offset = offset; state.current = c; state.eof = eof; }
    } keep{state, offset, c, eof};
    auto next = [&]() {
        if (offset < size)
            c = s[offset++];
        else
            eof = true;
    };
    // Shared by all branches for lowercased words and rewritten texts. A view into it is good only
    // until a later token refills it, which is what the temporary flag tells the receiver.
    std::string buffer;

    for (;;) {
        // Tested before stopAt, so a finished input gives its end token and true even when the
        // offset has already reached the limit.
        if (eof) {
            out(TK_END, 0, offset, offset, std::string_view(), false);
            return true;
        }
        // The current character is not consumed here, so a later call with the same state begins
        // with the token that was held back.
        if (offset >= stopAt)
            return false;
        const int pos = offset;
        switch (kTable.cls[c]) {
        case CC_SKIP:
        case CC_SPACE: {
            // A run of blanks at once: no token comes of it.
            int to = offset;
            // Relies on CC_SKIP and CC_SPACE being the two lowest classes. The run is not cut at
            // stopAt; the limit is checked again before the next token.
            while (to < size && kTable.cls[s[to]] <= CC_SPACE)
                ++to;
            offset = to;
            c = s[to - 1];
            next();
            break;
        }

        case CC_DIGIT:
        case CC_SIGN: {
            bool negative = false;
            if (c == '+' || c == '-') {
                const unsigned char sign = c;
                next();
                // A sign belongs to a number only when a digit follows at once: "a-1" gives a word
                // and the number -1, while "a - 1" gives a word, a minus and 1. The character
                // after a lone sign is already current, so nothing more is read.
                if (eof || kTable.cls[c] != CC_DIGIT) {
                    out(sign == '+' ? TK_PLUS : TK_MINUS, 0, pos, pos, std::string_view(), false);
                    break;
                }
                negative = sign == '-';
            }
            // Unsigned so that a long digit run wraps instead of overflowing.
            std::uint32_t value = 0;
            // Keeps the position of the last digit. The offset cannot serve after the loop,
            // because it has moved one further unless the input ended. For "-42" at the start, the
            // token runs from 1 to 3.
            int last = offset;
            while (!eof && kTable.cls[c] == CC_DIGIT) {
                value = value * 10u + static_cast<std::uint32_t>(c - '0');
                last = offset;
                next();
            }
            if (negative)
                value = 0u - value;
            out(TK_NUMBER, static_cast<std::int32_t>(value), pos, last, std::string_view(), false);
            break;
        }

        case CC_IDENT: {
            // As an index from 0, pos already points at the second byte of the word; when the loop
            // ends, the same number is the position from 1 of its last byte. For "ab" at the
            // start, pos is 1, to is 2 and the length is 2 - 1 + 1 = 2.
            int to = pos;
            while (to < size && IsIdentChar(s[to]))
                ++to;
            const std::string_view word(data + pos - 1, static_cast<std::size_t>(to - pos + 1));
            offset = to;
            // Restores the rule that the current character is the one just before the offset, so
            // that next() goes on from the end of the word.
            c = s[to - 1];
            next();
            int code = 0;
            bool found;
            if (m_caseSensitive) {
                found = m_keywords.Lookup(word.data(), word.size(), code);
            } else {
                // Only ASCII letters are folded, and only for the lookup; an identifier keeps its
                // spelling from the source.
                buffer.assign(word);
                for (char& ch : buffer)
                    if (ch >= 'A' && ch <= 'Z')
                        ch = static_cast<char>(ch - 'A' + 'a');
                found = m_keywords.Lookup(buffer, code);
            }
            if (found)
                out(code, 0, pos, to, std::string_view(), false);
            else
                out(TK_IDENTIFIER, 0, pos, to, word, false);
            break;
        }

        case CC_QUOTE: {
            const unsigned char quote = c;
            const int code = quote == '"' ? TK_STRING : TK_LITERAL;
            bool escaped = false;
            buffer.clear();
            int last;
            next();
            for (;;) {
                if (eof) {
                    // In quiet mode neither this token nor an end token is sent. The result is
                    // still true, so the caller must look at the failed flag to tell this from a
                    // normal end.
                    if (state.quiet) {
                        state.failed = true;
                        return true;
                    }
                    last = offset;
                    SyntaxError(offset - 1, quote == '"' ? QStringLiteral("Error: unclosed string")
                                                         : QStringLiteral("Error: unclosed single-quote literal"));
                    break;
                }
                // A line feed closes the string just as its quote does, without an error, and is
                // consumed. The recorded end is the last character inside, so an empty string ends
                // one position before it starts.
                if (c == quote || c == '\n') {
                    last = offset - 1;
                    next();
                    break;
                }
                if (c == '\\') {
                    escaped = true;
                    next();
                    // A backslash as the last byte adds nothing to the text; the check at the top
                    // of the loop then reports the unclosed string.
                    if (eof)
                        continue;
                    buffer += Unescape(c);
                    next();
                    continue;
                }
                // Plain runs are taken in one piece.
                const int from = offset - 1;
                int to = from + 1;
                while (to < size && s[to] != quote && s[to] != '\n' && s[to] != '\\')
                    ++to;
                buffer.append(data + from, static_cast<std::size_t>(to - from));
                offset = to;
                c = s[to - 1];
                next();
            }
            // Without escapes the buffer holds exactly the bytes after the opening quote, so its
            // size measures a view straight into the input. With escapes the two differ and the
            // buffer itself must be sent.
            const std::string_view text = escaped ? std::string_view(buffer)
                                                  : std::string_view(data + pos, buffer.size());
            out(code, 0, pos + 1, last, text, escaped);
            break;
        }

        case CC_SLASH: {
            next();
            if (!eof && c == '/') {
                // Runs to the line feed, which is consumed; carriage returns are dropped.
                const int from = offset;
                const void* lf = from < size ? std::memchr(s + from, '\n', static_cast<std::size_t>(size - from)) : nullptr;
                const int to = lf ? static_cast<int>(static_cast<const unsigned char*>(lf) - s) : size;
                std::string_view text(data + from, static_cast<std::size_t>(to - from));
                const bool rebuilt = text.find('\r') != std::string_view::npos;
                if (rebuilt) {
                    buffer.clear();
                    for (char ch : text)
                        if (ch != '\r')
                            buffer += ch;
                    text = buffer;
                }
                out(TK_COMMENT, 0, pos, to, text, rebuilt);
                // Steps onto the line feed and then past it. In "//a" followed by a line feed and
                // "b", to is 3, the offset becomes 4, and next() makes "b" current.
                offset = to < size ? to + 1 : size;
                c = s[offset - 1];
                next();
            } else if (!eof && c == '*') {
                // Runs to the first "*/"; line breaks inside become blanks.
                const int from = offset;
                int close = from;
                for (;;) {
                    const void* star = close < size ? std::memchr(s + close, '*', static_cast<std::size_t>(size - close)) : nullptr;
                    close = star ? static_cast<int>(static_cast<const unsigned char*>(star) - s) : size;
                    if (close + 1 >= size || s[close + 1] == '/')
                        break;
                    ++close;
                }
                const bool closed = close + 1 < size;
                int last;
                std::string_view text;
                if (closed) {
                    text = std::string_view(data + from, static_cast<std::size_t>(close - from));
                    last = close + 2;
                    offset = close + 2;
                    c = '/';
                } else {
                    text = std::string_view(data + from, static_cast<std::size_t>(size - from));
                    last = size;
                    offset = size;
                    c = s[size - 1];
                }
                const bool rebuilt = std::memchr(text.data(), '\n', text.size()) || std::memchr(text.data(), '\r', text.size());
                if (rebuilt) {
                    buffer.assign(text);
                    // Each carriage return and line feed becomes its own blank, so the text keeps
                    // its length, unlike a line comment, where carriage returns are removed.
                    for (char& ch : buffer)
                        if (ch == '\r' || ch == '\n')
                            ch = ' ';
                    text = buffer;
                }
                if (!closed) {
                    if (state.quiet) {
                        state.failed = true;
                        return true;
                    }
                    SyntaxError(size - 1, QStringLiteral("Error: unclosed comment"));
                }
                next();
                out(TK_COMMENT, 0, pos, last, text, rebuilt);
            } else {
                out(TK_SLASH, 0, pos, pos, std::string_view(), false);
            }
            break;
        }

        case CC_COLON:
            next();
            // The token is sent before next() because its end is known to be pos + 1. In the other
            // case the following character is already current and must not be skipped. The angle
            // brackets below work the same way.
            if (!eof && c == '=') {
                out(TK_ASSIGN, 0, pos, pos + 1, std::string_view(), false);
                next();
            } else {
                out(TK_COLON, 0, pos, pos, std::string_view(), false);
            }
            break;

        case CC_LESS:
            next();
            if (!eof && (c == '>' || c == '=')) {
                out(c == '>' ? TK_NOT_EQUAL : TK_LESS_EQUAL, 0, pos, pos + 1, std::string_view(), false);
                next();
            } else {
                out(TK_LESS, 0, pos, pos, std::string_view(), false);
            }
            break;

        case CC_GREATER:
            next();
            if (!eof && c == '=') {
                out(TK_GREATER_EQUAL, 0, pos, pos + 1, std::string_view(), false);
                next();
            } else {
                out(TK_GREATER, 0, pos, pos, std::string_view(), false);
            }
            break;

        case CC_PUNCT: {
            int code;
            // Without a loaded word map the fixed code of the character stands.
            if (!m_keywords.LookupChar(c, code))
                code = kTable.fixedCode[c];
            out(code, 0, pos, pos, std::string_view(), false);
            next();
            break;
        }
        }
    }
}

void CTokenizer::Scan(const QByteArray& input)
{
    // Token texts point into this copy, which no later change of the source touches.
    m_scanned = input;
    const int size = static_cast<int>(m_scanned.size());
    // A guess of one token per five bytes to limit regrowth: 100 bytes reserve room for 21 more
    // tokens. The list still grows if there are more.
    m_tokens.reserve(m_tokens.size() + static_cast<std::size_t>(size) / 5 + 1);
    CScanState state;
    ScanCore(m_scanned.constData(), size, state, INT_MAX,
             [this](int code, int value, int start, int end, std::string_view text, bool temporary) {
                 m_tokens.emplace_back(code, value, start, end, temporary ? StoreText(text) : text);
             });
}

// Tokens go to the sink and not into the token list, but the keyword map and the case setting of
// this tokenizer still apply. The result is false when stopAt held a token back.
bool CTokenizer::ScanStep(const char* data, int size, CScanState& state, int stopAt, ITokenSink& sink)
{
    return ScanCore(data, size, state, stopAt,
                    [&sink](int code, int value, int start, int end, std::string_view text, bool) {
                        // The temporary flag is not passed on, so a sink that keeps a text beyond
                        // this call must copy its characters: it may lie in the scratch buffer, or
                        // else in the caller's data.
                        sink.OnToken(CToken(code, value, start, end, text));
                    });
}
