/*
 * Sets up the keywords, runs a scan into the token list and moves a cursor over that list for
 * parsers. LoadWordMap and AddKeyword must have filled the keyword map before Tokenize; the cursor
 * then starts at -1, before the first token, and NextToken, SkipTo, FindPair and Expect advance
 * it. Syntax errors pass through SyntaxError to OnError, which throws unless overridden, with a
 * line and column worked out from the recorded line feeds.
 */
#include "foundation/script/tokenizer.h"

#include "foundation/app/resstrings.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const CToken kEndToken;

// The text of each fixed code; also the punctuation entries of the keyword map
// (the kinds of token, whose texts are not punctuation, are marked by `entry`).
const struct {
    int code;
    const char* text;
    bool entry;
} kCodeTexts[] = {
    {TK_END, "", false}, {TK_STRING, "", false}, {TK_NUMBER, "", false}, {TK_COMMENT, "//", false},
    {TK_COMMA, ", ", false}, {TK_COLON, ":", true}, {TK_SEMICOLON, ";", true},
    {TK_LPAREN, "(", true}, {TK_RPAREN, ")", true}, {TK_LBRACKET, "[", true}, {TK_RBRACKET, "]", true},
    {TK_LBRACE, "{", true}, {TK_RBRACE, "}", true}, {TK_DOT, ".", true}, {TK_PLUS, "+", true},
    {TK_MINUS, "-", true}, {TK_STAR, "*", true}, {TK_SLASH, "/", true}, {TK_EQUAL, "==", true},
    {TK_NOT_EQUAL, "!=", true}, {TK_LESS, "<", true}, {TK_LESS_EQUAL, "<=", true},
    {TK_GREATER, ">", true}, {TK_GREATER_EQUAL, ">=", true}, {TK_AMPERSAND, "&", true},
    {TK_PIPE, "|", true}, {TK_ASSIGN, "=", true}, {TK_IDENTIFIER, "", false},
    {TK_QUESTION, "?", true}, {TK_EXCLAMATION, "!", true}, {TK_TILDE, "~", true},
    {TK_BACKQUOTE, "`", true}, {TK_AT, "@", true}, {TK_HASH, "#", true}, {TK_DOLLAR, "$", true},
    {TK_PERCENT, "%", true}, {TK_CARET, "^", true}, {TK_LITERAL, "", false},
};

// Changes only A to Z, so the bytes of multi-byte UTF-8 characters stay intact whatever the
// locale.
void AsciiLower(QByteArray& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

} // namespace

CTokenizer::CTokenizer() = default;
CTokenizer::~CTokenizer() = default;

const CToken* CTokenizer::GetEndToken()
{
    return &kEndToken;
}

void CTokenizer::EnterPunctuation()
{
    for (const auto& e : kCodeTexts)
        if (e.entry)
            m_keywords.SetAt(e.text, std::strlen(e.text), e.code);
    // The comma's code text is ", ", so its map entry is given apart; "<>" shares "!="'s code.
    m_keywords.SetAt(",", 1, TK_COMMA);
    m_keywords.SetAt("<>", 2, TK_NOT_EQUAL);
}

void CTokenizer::LoadWordMap(const QString& path)
{
    if (!path.isEmpty()) {
        m_wordMapStore.Load(path);
        const QString section = QString::fromLatin1(WORDMAP_SECTION);
        // Keys must run from 0 without a gap, as the first missing or empty one ends the list. The
        // key number becomes the token code, which GetCodeText uses to find the word again.
        for (int key = 0; key < WORDMAP_MAX_KEYS; ++key) {
            QString word;
            m_wordMapStore.GetString(section, QString::number(key), word);
            if (word.isEmpty())
                break;
            QByteArray bytes = word.toUtf8();
            // Folding happens on entry, so SetCaseSensitive has to be called before the word map
            // is loaded; LookupKeyword folds its argument in the same way.
            if (!m_caseSensitive)
                AsciiLower(bytes);
            m_keywords.SetAt(bytes.constData(), static_cast<std::size_t>(bytes.size()), key);
        }
    }
    // Entered last, so a fixed code replaces a word map entry with the same text.
    EnterPunctuation();
}

// The text is not folded to suit m_caseSensitive. When case is ignored, LookupKeyword searches in
// lower case, so a keyword with capitals is then found only if entered with caseMode 2.
void CTokenizer::AddKeyword(int id, int caseMode)
{
    QString word = LoadStr(id);
    if (caseMode == 1)
        word = word.toUpper();
    else if (caseMode == 2)
        word = word.toLower();
    const QByteArray bytes = word.toUtf8();
    m_keywords.SetAt(bytes.constData(), static_cast<std::size_t>(bytes.size()), id);
}

int CTokenizer::LookupKeyword(const QByteArray& word) const
{
    QByteArray key = word;
    if (!m_caseSensitive)
        AsciiLower(key);
    int code = -1;
    if (!m_keywords.Lookup(key.constData(), static_cast<std::size_t>(key.size()), code))
        return -1;
    return code;
}

// Resets what belongs to one run. The keywords, the source text, the cache header and the stop
// code carry over to the next.
void CTokenizer::Clear()
{
    m_tokens.clear();
    m_lineEnds.clear();
    m_cursor = -1;
    m_savedCursor = -1;
    m_fileName.clear();
    m_scanned.clear();
    m_textChunks.clear();
    m_chunkUsed = m_chunkSize = 0;
}

bool CTokenizer::Tokenize(const QString& path, bool readCache)
{
    Clear();
    m_error = false;
    if (path.isEmpty()) {
        if (readCache)
            return false;
        // Positions are ints that count from 1, so the input must leave room for one more than its
        // size.
        if (m_source.size() > INT_MAX - 1)
            return false;
        Scan(m_source);
        return true;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileName = path;
    // A read error ends the input where it happened.
    const QByteArray bytes = file.readAll();
    file.close();
    if (readCache)
        return ReadCache(bytes);
    if (bytes.size() > INT_MAX - 1)
        return false;
    // Every scanning error happens at the end of the input, so recording the line
    // feeds up front gives the same positions as recording them while reading.
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
        m_lineEnds.push_back(static_cast<int>(i));
    Scan(bytes);
    return true;
}

const CToken* CTokenizer::GetToken(int index) const
{
    if (index < 0 || index >= GetTokenCount())
        return nullptr;
    return &m_tokens[static_cast<std::size_t>(index)];
}

const CToken* CTokenizer::ListNext()
{
    if (m_cursor + 1 >= GetTokenCount())
        return nullptr;
    return &m_tokens[static_cast<std::size_t>(++m_cursor)];
}

const CToken* CTokenizer::ListPrev()
{
    // On the first token the cursor stays at 0; stepping back never returns it to -1.
    if (m_cursor <= 0 || m_cursor > GetTokenCount())
        return nullptr;
    return &m_tokens[static_cast<std::size_t>(--m_cursor)];
}

// An index outside the list gives nullptr and leaves the cursor where it was.
const CToken* CTokenizer::SetPosition(int index)
{
    const CToken* token = GetToken(index);
    if (token)
        m_cursor = index;
    return token;
}

const CToken* CTokenizer::Rewind()
{
    return SetPosition(0);
}

const CToken* CTokenizer::NextToken(bool skipComment)
{
    const CToken* token = ListNext();
    // If the comment is the last token, the cursor stays on it and the caller gets the end token.
    if (token && skipComment && token->code == TK_COMMENT)
        token = ListNext();
    return token ? token : GetEndToken();
}

const CToken* CTokenizer::PrevToken(bool skipComment)
{
    const CToken* token = ListPrev();
    if (token && skipComment && token->code == TK_COMMENT)
        token = ListPrev();
    return token ? token : GetEndToken();
}

const CToken* CTokenizer::GetCurrentToken() const
{
    const CToken* token = GetToken(m_cursor);
    return token ? token : GetEndToken();
}

bool CTokenizer::HasMoreTokens() const
{
    const CToken* token = GetToken(m_cursor + 1);
    return token && token->code != TK_END;
}

// The search begins after the current token and leaves the cursor on the match, or on the last
// token when there is none.
bool CTokenizer::SkipTo(int code)
{
    for (;;) {
        const CToken* token = NextToken(false);
        if (token->code == code)
            return true;
        if (token->code == TK_END)
            return false;
        // Tested after the match, so SkipTo(m_stopCode) finds the stop symbol instead of throwing;
        // Expect relies on this. A stop code of 0 means none is set. This throw does not pass
        // through OnError.
        if (m_stopCode != 0 && token->code == m_stopCode)
            ThrowCustomException(code, QStringLiteral("Missing Symbol"), QString::fromUtf8(GetCodeText(code)));
    }
}

// Finds codeA directly followed by codeB and leaves the cursor on codeB. Meeting the stop symbol
// while searching for codeA counts as not found, as the exception is caught here.
bool CTokenizer::FindPair(int codeA, int codeB)
{
    try {
        for (;;) {
            if (!SkipTo(codeA))
                return false;
            const int before = m_cursor;
            const CToken* token = NextToken(false);
            if (token->code == codeB && m_cursor != before)
                return true;
            // At the last token there is nothing after it to pair with.
            if (m_cursor == before)
                return false;
            // Steps back so that the next SkipTo also tests the token just read. For A A B, the
            // first A fails against the second, the cursor returns to the first, and the second A
            // then pairs with B.
            PrevToken(false);
        }
    } catch (const CCustomException&) {
        return false;
    }
}

bool CTokenizer::Expect(int code)
{
    const CToken* token = NextToken(true);
    if (token->code == code)
        return true;
    const QByteArray found = GetCodeText(token->code);
    QByteArray name;
    if (token->code == TK_IDENTIFIER)
        name = "(" + QByteArray(token->text.data(), static_cast<qsizetype>(token->text.size())) + ") ";
    // Built before the skip below, so the index in brackets is that of the unexpected token.
    const QString message = QString::asprintf("(%d) Got '%s' %ssymbol, expected '%s'", m_cursor, found.constData(),
                                              name.constData(), GetCodeText(code).constData());
    // Moves on to the stop symbol, so a caller that handles the error can resume there. The line
    // and column reported are then those of the token reached.
    if (m_stopCode != 0)
        SkipTo(m_stopCode);
    // Token positions count from 1; line ends are zero-based offsets.
    SyntaxError(GetCurrentToken()->start - 1, message);
    // Reached only when an override of OnError returns instead of throwing.
    return false;
}

QByteArray CTokenizer::GetCodeText(int code) const
{
    // Codes from 0 up are words: the loaded word map is asked first, then the string table, where
    // AddKeyword takes its texts from.
    if (code >= 0) {
        QString word;
        m_wordMapStore.GetString(QString::fromLatin1(WORDMAP_SECTION), QString::number(code), word);
        if (word.isEmpty())
            word = LoadStr(code);
        return word.toUtf8();
    }
    for (const auto& e : kCodeTexts)
        if (e.code == code)
            return QByteArray(e.text);
    return QByteArray();
}

// Puts back the delimiters that the stored text lacks; tokens without a text of their own are
// written from their code.
QByteArray CTokenizer::GetTokenText(const CToken* token) const
{
    const QByteArray text = QByteArray(token->text.data(), static_cast<qsizetype>(token->text.size()));
    switch (token->code) {
    case TK_STRING: return '"' + text + '"';
    case TK_LITERAL: return '\'' + text + '\'';
    case TK_IDENTIFIER: return text;
    case TK_COMMENT: return "//" + text;
    case TK_NUMBER: return QByteArray::number(token->value);
    default: return GetCodeText(token->code);
    }
}

// Keyword tokens carry an empty text, so they cannot be found by their word.
int CTokenizer::FindTokenByText(const QByteArray& text) const
{
    for (int i = 0; i < GetTokenCount(); ++i) {
        if (m_tokens[static_cast<std::size_t>(i)].text == std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
            return i;
    }
    return -1;
}

// Other tokens may lie between the matches: identifier, assign, string on a b = "x" finds a,
// passes over b, and returns the string token. An empty code list gives nullptr.
const CToken* CTokenizer::FindCodeSequence(int start, std::initializer_list<int> codes) const
{
    const CToken* found = nullptr;
    int from = std::max(start, 0);
    for (int code : codes) {
        found = nullptr;
        for (int i = from; i < GetTokenCount(); ++i) {
            const CToken& token = m_tokens[static_cast<std::size_t>(i)];
            if (token.code == code) {
                found = &token;
                from = i + 1;
                break;
            }
            // Tested after the match, so ">" itself can be one of the codes searched for.
            if (token.code == TK_GREATER)
                break;
        }
        if (!found)
            return nullptr;
    }
    return found;
}

void CTokenizer::OffsetToLineCol(int offset, int& line, int& column) const
{
    line = -1;
    column = -1;
    const auto above = std::upper_bound(m_lineEnds.begin(), m_lineEnds.end(), offset);
    // On the last line (no line feed after it) the position is not known.
    if (m_lineEnds.empty() || above == m_lineEnds.end())
        return;
    const auto i = above - m_lineEnds.begin();
    line = static_cast<int>(i) + 1;
    column = i == 0 ? offset : offset - m_lineEnds[static_cast<std::size_t>(i - 1)] - 1;
}

void CTokenizer::SyntaxError(int offset, const QString& message)
{
    // Set before OnError, which may leave by an exception.
    m_error = true;
    int line, column;
    OffsetToLineCol(offset, line, column);
    // The message is filled in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    OnError(QStringLiteral("Syntax error"), QStringLiteral("%1.%2 %3").arg(line).arg(column).arg(message));
}

void CTokenizer::OnError(const QString& title, const QString& text)
{
    ThrowCustomException(0, title, text);
}

QByteArray RemoveCarriageReturns(const QByteArray& text)
{
    QByteArray out = text;
    out.replace('\r', QByteArray());
    return out;
}
