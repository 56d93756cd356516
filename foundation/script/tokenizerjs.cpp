// Scanning JavaScript by its own rules, for tools that must see a program's tokens
// exactly as the language does (a slash that starts a regular expression, a
// template literal's substitutions, "=>" as one operator).
#include "foundation/script/tokenizer.h"

#include <cstring>
#include <vector>

namespace {

bool IsIdentStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c == '\\' || c >= 0x80;
}

bool IsIdentPart(unsigned char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsLineEnd(unsigned char c)
{
    return c == '\n' || c == '\r';
}

// The operators and punctuators, longest first within each length.
const char* const kPunctuators[] = {
    ">>>=", "...", "===", "!==", "**=", "<<=", ">>=", ">>>", "&&=", "||=", "\?\?=",
    "=>", "==", "!=", "<=", ">=", "&&", "||", "??", "?.", "++", "--", "+=", "-=", "*=", "/=", "%=",
    "&=", "|=", "^=", "**", "<<", ">>",
};

// Words after which a slash starts a regular expression, as after an operator.
const char* const kRegexWords[] = {"return", "typeof", "instanceof", "in", "of", "new", "delete", "void",
                                   "throw", "case", "do", "else", "yield", "await"};

class CJsScanner {
public:
    CJsScanner(const char* data, int size) : s(reinterpret_cast<const unsigned char*>(data)), n(size) {}

    // Calls out(code, start, end) with zero-based [start, end) for every token.
    template <class Emit>
    void Run(Emit&& out)
    {
        int i = 0;
        int lastCode = 0; // 0: nothing yet
        int lastStart = 0, lastEnd = 0;
        // For each open parenthesis, whether it holds the condition of if, while,
        // for or with: after its closing one a statement, and so a regular
        // expression, may start.
        std::vector<bool> conditions;
        bool closedCondition = false;
        while (i < n) {
            const unsigned char c = s[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c < 0x20) {
                ++i;
                continue;
            }
            const int start = i;
            int code;
            if (c == '/' && i + 1 < n && s[i + 1] == '/') {
                while (i < n && !IsLineEnd(s[i]))
                    ++i;
                out(TK_COMMENT, start, i);
                continue;
            }
            if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                const void* close = nullptr;
                for (int k = i + 2; k + 1 < n; ++k)
                    if (s[k] == '*' && s[k + 1] == '/') {
                        close = s + k;
                        break;
                    }
                i = close ? int(static_cast<const unsigned char*>(close) - s) + 2 : n;
                out(TK_COMMENT, start, i);
                continue;
            }
            if (IsIdentStart(c) || c == '#') {
                ++i;
                while (i < n && IsIdentPart(s[i]))
                    ++i;
                code = TK_IDENTIFIER;
            } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
                i = Number(i);
                code = TK_NUMBER;
            } else if (c == '"' || c == '\'') {
                i = Quoted(i);
                code = c == '"' ? TK_STRING : TK_LITERAL;
            } else if (c == '`') {
                i = Template(i);
                code = TK_TEMPLATE;
            } else if (c == '/' && (RegexAllowed(lastCode, lastStart, lastEnd) || closedCondition) && RegexEnd(i) > i) {
                i = RegexEnd(i);
                code = TK_REGEXP;
            } else {
                i = Punctuator(i);
                code = TK_PUNCTUATOR;
            }
            out(code, start, i);
            closedCondition = false;
            if (code == TK_PUNCTUATOR && i - start == 1 && c == '(') {
                conditions.push_back(lastCode == TK_IDENTIFIER && IsConditionWord(lastStart, lastEnd));
            } else if (code == TK_PUNCTUATOR && i - start == 1 && c == ')' && !conditions.empty()) {
                closedCondition = conditions.back();
                conditions.pop_back();
            }
            lastCode = code;
            lastStart = start;
            lastEnd = i;
        }
    }

private:
    int Number(int i) const
    {
        const bool hex = s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X');
        while (i < n && (IsIdentPart(s[i]) || s[i] == '.')) {
            const unsigned char c = s[i++];
            if (!hex && (c == 'e' || c == 'E') && i < n && (s[i] == '+' || s[i] == '-'))
                ++i;
        }
        return i;
    }

    // A string: to its closing quote, over escapes and escaped line ends; an
    // unclosed one ends with its line.
    int Quoted(int i) const
    {
        const unsigned char quote = s[i++];
        while (i < n && s[i] != quote && !IsLineEnd(s[i])) {
            if (s[i] == '\\' && i + 1 < n) {
                i += (s[i + 1] == '\r' && i + 2 < n && s[i + 2] == '\n') ? 3 : 2;
                continue;
            }
            ++i;
        }
        return i < n && s[i] == quote ? i + 1 : i;
    }

    // A template literal with its substitutions, which hold code of their own
    // (strings, comments, nested templates and braces).
    int Template(int i) const
    {
        ++i;
        while (i < n) {
            const unsigned char c = s[i];
            if (c == '\\') {
                i += 2;
            } else if (c == '`') {
                return i + 1;
            } else if (c == '$' && i + 1 < n && s[i + 1] == '{') {
                i = Substitution(i + 2);
            } else {
                ++i;
            }
        }
        return n;
    }

    int Substitution(int i) const
    {
        int depth = 1;
        while (i < n) {
            const unsigned char c = s[i];
            if (c == '{') {
                ++depth;
                ++i;
            } else if (c == '}') {
                ++i;
                if (--depth == 0)
                    return i;
            } else if (c == '"' || c == '\'') {
                i = Quoted(i);
            } else if (c == '`') {
                i = Template(i);
            } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
                while (i < n && !IsLineEnd(s[i]))
                    ++i;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                i += 2;
                while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/'))
                    ++i;
                i = i + 1 < n ? i + 2 : n;
            } else {
                ++i;
            }
        }
        return n;
    }

    // Where a regular expression that starts at i ends (after its flags); i when
    // there is none on this line, so the slash is an operator after all.
    int RegexEnd(int i) const
    {
        bool inClass = false;
        for (int k = i + 1; k < n; ++k) {
            const unsigned char c = s[k];
            if (IsLineEnd(c))
                return i;
            if (c == '\\') {
                ++k;
                continue;
            }
            if (c == '[')
                inClass = true;
            else if (c == ']')
                inClass = false;
            else if (c == '/' && !inClass) {
                ++k;
                while (k < n && IsIdentPart(s[k]))
                    ++k;
                return k;
            }
        }
        return i;
    }

    // A slash starts a regular expression at the start, after an operator or an
    // opening bracket, and after the words that take an expression; after a name,
    // a value or a closing bracket it divides. A closing brace more often ends a
    // block than an object that is divided, so a slash after one starts an
    // expression too.
    bool RegexAllowed(int lastCode, int lastStart, int lastEnd) const
    {
        switch (lastCode) {
        case 0: return true;
        case TK_NUMBER:
        case TK_STRING:
        case TK_LITERAL:
        case TK_TEMPLATE:
        case TK_REGEXP: return false;
        case TK_IDENTIFIER: {
            const std::size_t len = std::size_t(lastEnd - lastStart);
            for (const char* word : kRegexWords)
                if (word[0] == char(s[lastStart]) && std::strlen(word) == len && std::memcmp(word, s + lastStart, len) == 0)
                    return true;
            return false;
        }
        default: {
            const unsigned char p = s[lastStart];
            if (lastEnd - lastStart == 1 && (p == ')' || p == ']'))
                return false;
            // A postfix increment or decrement leaves a value.
            if (lastEnd - lastStart == 2 && (p == '+' || p == '-') && s[lastStart + 1] == p)
                return false;
            return true;
        }
        }
    }

    bool IsConditionWord(int start, int end) const
    {
        const std::size_t len = std::size_t(end - start);
        for (const char* word : {"if", "while", "for", "with"})
            if (word[0] == char(s[start]) && std::strlen(word) == len && std::memcmp(word, s + start, len) == 0)
                return true;
        return false;
    }

    int Punctuator(int i) const
    {
        for (const char* p : kPunctuators) {
            // Most characters begin none of them: the first byte settles it cheaply.
            if (p[0] != char(s[i]))
                continue;
            const int len = int(std::strlen(p));
            if (i + len <= n && std::memcmp(s + i, p, std::size_t(len)) == 0) {
                // "?." before a digit is the conditional operator and a number.
                if (len == 2 && p[0] == '?' && p[1] == '.' && i + 2 < n && IsDigit(s[i + 2]))
                    continue;
                return i + len;
            }
        }
        return i + 1;
    }

    const unsigned char* s;
    int n;
};

} // namespace

void CTokenizer::TokenizeJavaScript(const QByteArray& text)
{
    Clear();
    m_error = false;
    m_scanned = text;
    const char* data = m_scanned.constData();
    m_tokens.reserve(std::size_t(m_scanned.size()) / 4 + 1);
    CJsScanner(data, int(m_scanned.size())).Run([this, data](int code, int start, int end) {
        m_tokens.emplace_back(code, 0, start + 1, end, std::string_view(data + start, std::size_t(end - start)));
    });
}
