#pragma once
// Tokenizer and cursor parser for JavaScript-like text. Text is bytes; positions
// count bytes from 1. Errors reach OnError, which by default throws CCustomException.
#include "foundation/script/customexception.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "foundation/script/keywordmap.h"
#include "foundation/script/token.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Token codes that only CTokenizer::TokenizeJavaScript gives: an operator or
// punctuator, a template literal (substitutions and all), a regular-expression literal.
enum : int {
    TK_PUNCTUATOR = -39,
    TK_TEMPLATE = -40,
    TK_REGEXP = -41,
};

// Where a scan in steps stands between two tokens.
struct CScanState {
    int offset = 0;
    unsigned char current = ' ';
    bool eof = false;
    // Set before scanning: an unclosed string or comment at the end sets `failed`
    // and ends the scan (true) without the end token, instead of leaving by OnError.
    // Such a scan changes nothing in the tokenizer, so several threads may scan
    // with one tokenizer at once.
    bool quiet = false;
    bool failed = false;
};

// Receives the tokens of a scan in steps; a token's text lives only during the call.
class ITokenSink {
public:
    virtual ~ITokenSink() = default;
    virtual void OnToken(const CToken& token) = 0;
};

class CTokenizer {
public:
    CTokenizer();
    virtual ~CTokenizer();
    CTokenizer(const CTokenizer&) = delete;
    CTokenizer& operator=(const CTokenizer&) = delete;

    // Keywords from the "WordMap" section of a settings file (when given), then the
    // fixed punctuation and operator codes. Must be called before scanning.
    void LoadWordMap(const QString& path = QString());
    // String-table text `id` becomes the keyword with code `id`.
    // caseMode 1: upper-cased first, 2: lower-cased, 0: as it is.
    void AddKeyword(int id, int caseMode = 0);

    // The text to scan when no file is given; the caller fills it.
    QByteArray& GetSource() { return m_source; }
    // Scans the source (or the file) into the token list, or reads the list from a
    // cache file. False when the file cannot be read or the cache is damaged.
    // A scanning error leaves by OnError; the list keeps the tokens scanned so far.
    bool Tokenize(const QString& path = QString(), bool readCache = false);
    // Scans JavaScript by its own rules into the token list: identifiers and
    // keywords (TK_IDENTIFIER), numbers (TK_NUMBER), "..." (TK_STRING) and '...'
    // (TK_LITERAL) strings, template literals (TK_TEMPLATE, their substitutions
    // included), regular-expression literals with their flags (TK_REGEXP),
    // operators and punctuators by longest match (TK_PUNCTUATOR) and comments
    // (TK_COMMENT). Every token's text is its source text as written. Needs no word
    // map and never fails: an unclosed string, template, literal or comment runs to
    // the end of its line or of the text.
    void TokenizeJavaScript(const QByteArray& text);
    // Scans data[0, size) without keeping tokens, from where `state` stands until
    // the end (true, after the end token) or until the next token would start at
    // or beyond offset stopAt (false; call again with the same text to go on).
    // The keyword map and errors work as in Tokenize; an error leaves by OnError.
    bool ScanStep(const char* data, int size, CScanState& state, int stopAt, ITokenSink& sink);

    // The cursor. Each returns the shared end token where it cannot move (the
    // cursor then stays), except Rewind, which gives nullptr on an empty list.
    const CToken* Rewind();
    const CToken* NextToken(bool skipComment = false);
    const CToken* PrevToken(bool skipComment = false);
    const CToken* GetCurrentToken() const;
    bool SkipTo(int code);
    bool FindPair(int codeA, int codeB);
    bool Expect(int code);

    QByteArray GetTokenText(const CToken* token) const;
    QByteArray GetCodeText(int code) const;

    // Line (from 1) and column (from 0) of a zero-based offset; -1, -1 when not known.
    void OffsetToLineCol(int offset, int& line, int& column) const;
    void SyntaxError(int offset, const QString& message);
    virtual void OnError(const QString& title, const QString& text);

    void SetCaseSensitive(bool on) { m_caseSensitive = on ? 1 : 0; }
    bool IsCaseSensitive() const { return m_caseSensitive != 0; }
    int LookupKeyword(const QByteArray& word) const;
    void SetCacheHeader(const QByteArray& header) { m_cacheHeader = header; }
    // Writes the token list as a cache file (cacheForm) or as a text trace.
    bool SaveTokens(const QString& path, bool cacheForm) const;
    void SetStopCode(int code) { m_stopCode = code; }
    int GetStopCode() const { return m_stopCode; }
    bool HasError() const { return m_error; }
    bool HasMoreTokens() const;
    int GetPosition() const { return m_cursor; }
    const CToken* SetPosition(int index);
    void SavePosition() { m_savedCursor = m_cursor; }
    void RestorePosition() { m_cursor = m_savedCursor; }
    int FindTokenByText(const QByteArray& text) const;
    // From `start`, each code searched from the token after the previous find,
    // no search passing a ">" token. The token found last, or nullptr.
    const CToken* FindCodeSequence(int start, std::initializer_list<int> codes) const;

    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
    const CToken* GetToken(int index) const;
    const QString& GetFileName() const { return m_fileName; }

    // The one end token shared by every tokenizer; never part of a list.
    static const CToken* GetEndToken();

private:
    void Clear();
    void Scan(const QByteArray& input);
    template <class Emit>
    bool ScanCore(const char* data, int size, CScanState& state, int stopAt, Emit&& emit);
    bool ReadCache(const QByteArray& bytes);
    const CToken* ListNext();
    const CToken* ListPrev();
    void EnterPunctuation();

    // Keeps the bytes of texts that differ from the scanned input (escapes, line breaks).
    std::string_view StoreText(std::string_view text);

    QString m_fileName;
    unsigned char m_caseSensitive = 1;
    QByteArray m_source;
    QByteArray m_cacheHeader;
    CIniFile m_wordMapStore;
    std::vector<CToken> m_tokens;
    // The bytes the token texts point into: the input of the last run and the
    // texts that had to be rebuilt.
    QByteArray m_scanned;
    std::vector<std::unique_ptr<char[]>> m_textChunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkSize = 0;
    int m_cursor = -1;
    int m_savedCursor = -1;
    int m_stopCode = 0;
    bool m_error = false;
    // Zero-based offsets of the line feeds of a file source.
    std::vector<int> m_lineEnds;
    CKeywordMap m_keywords;
};

// A copy of the text without carriage returns.
QByteArray RemoveCarriageReturns(const QByteArray& text);
