/*
 * Pins down both scanners of CTokenizer, the script one behind Tokenize and the JavaScript one,
 * together with the cursor, the searches and the two saved forms. A test loads the word map, adds
 * keywords, assigns text through GetSource or names a file, and tokenizes; Render or ScanJs then
 * flattens the token list into one comparable string. The list, cursor, stop code and error flag
 * live in the tokenizer, so the order of calls within a test matters. Errors go through OnError,
 * which throws unless a subclass overrides it.
 */
#include "foundation/script/tokenizer.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keyword codes are positive here and the built-in token codes negative, so the two can't collide;
// word map entries use their keys, from 0 up, as codes.
constexpr int KW_FUNCTION = 500;
constexpr int KW_NEW = 501;

// The tokenizer as the editor sets it up: punctuation codes plus "function" and "new".
void Prepare(CTokenizer& t)
{
    t.LoadWordMap();
    t.AddKeyword(KW_FUNCTION, 0);
    t.AddKeyword(KW_NEW, 0);
}

// One token as "code", "code'text'" or "code=value", with "@start-end" when asked.
std::string Render(const CTokenizer& t, bool positions)
{
    // Strings and literals are quoted even when empty, so "" shows as -2''. An empty comment shows
    // only its code, -4.
    std::string out;
    for (int i = 0; i < t.GetTokenCount(); ++i) {
        const CToken* tk = t.GetToken(i);
        if (!out.empty())
            out += ' ';
        out += std::to_string(tk->code);
        if (tk->code == TK_NUMBER)
            out += '=' + std::to_string(tk->value);
        else if (!tk->text.empty() || tk->code == TK_STRING || tk->code == TK_LITERAL)
            out += '\'' + std::string(tk->text) + '\'';
        if (positions)
            out += '@' + std::to_string(tk->start) + '-' + std::to_string(tk->end);
    }
    return out;
}

std::string Scan(CTokenizer& t, const QByteArray& source, bool positions = false)
{
    // GetSource returns a reference, so the assignment replaces the text that Tokenize without
    // arguments scans.
    t.GetSource() = source;
    EXPECT_TRUE(t.Tokenize()) << source.constData();
    return Render(t, positions);
}

QString WriteTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.path() + "/" + name;
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    return path;
}

} // namespace

TEST(Tokenizer, ScansTokensWithCodesTextsAndPositions)
{
    // Positions count bytes from 1 and include the last one; a two-byte UTF-8 character therefore
    // takes two places. A string's range covers its contents without the quotes, while a comment's
    // range includes its delimiters. For an empty string opened at byte 9 the contents start at 10
    // and end at 9. The end token sits at the source length, which is 0 for an empty source.
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"", "-1@0-0"},
        {"function foo(a, b)", "500@1-8 -28'foo'@10-12 -8@13-13 -28'a'@14-14 -5@15-15 -28'b'@17-17 -9@18-18 -1@18-18"},
        {"x<>y", "-28'x'@1-1 -20@2-3 -28'y'@4-4 -1@4-4"},
        {"x:=1", "-28'x'@1-1 -27@2-3 -3=1@4-4 -1@4-4"},
        {"a<=b>=c", "-28'a'@1-1 -22@2-3 -28'b'@4-4 -24@5-6 -28'c'@7-7 -1@7-7"},
        // "==" and "!=" are never scanned as one token.
        {"a==b!=c", "-28'a'@1-1 -27@2-2 -27@3-3 -28'b'@4-4 -30@5-5 -27@6-6 -28'c'@7-7 -1@7-7"},
        {"a<b>c:d", "-28'a'@1-1 -21@2-2 -28'b'@3-3 -23@4-4 -28'c'@5-5 -6@6-6 -28'd'@7-7 -1@7-7"},
        // Signs belong to a following number; a sign alone is an operator.
        {"a-1", "-28'a'@1-1 -3=-1@2-3 -1@3-3"},
        {"2.5", "-3=2@1-1 -14@2-2 -3=5@3-3 -1@3-3"},
        {"+12 - x +", "-3=12@1-3 -16@5-5 -28'x'@7-7 -15@9-9 -1@9-9"},
        {"12abc 0x1F", "-3=12@1-2 -28'abc'@3-5 -3=0@7-7 -28'x1F'@8-10 -1@10-10"},
        {"_a1 $b", "-28'_a1'@1-3 -35@5-5 -28'b'@6-6 -1@6-6"},
        // Bytes above 127 are identifier characters (UTF-8 names).
        {"caf\xc3\xa9=1", "-28'caf\xc3\xa9'@1-5 -27@6-6 -3=1@7-7 -1@7-7"},
        // Comments: delimiters dropped, CR removed from line comments, line breaks blanked in block comments.
        {"/* a ** b **/ c", "-4' a ** b *'@1-13 -28'c'@15-15 -1@15-15"},
        {"/* x */", "-4' x '@1-7 -1@7-7"},
        {"/*/ */", "-4'/ '@1-6 -1@6-6"},
        {"// c\r\nx", "-4' c'@1-5 -28'x'@7-7 -1@7-7"},
        {"/*1\r\n2*/", "-4'1  2'@1-8 -1@8-8"},
        {"//", "-4@1-2 -1@2-2"},
        {"a/b /", "-28'a'@1-1 -18@2-2 -28'b'@3-3 -18@5-5 -1@5-5"},
        // Strings and literals: contents with escapes resolved; empty contents end one below the start.
        {"\"a\\tb\\\"c\\qd\\\\\"", "-2'a\tb\"cqd\\'@2-13 -1@14-14"},
        {"'it\\'s' \"\"", "-38'it's'@2-6 -2''@10-9 -1@10-10"},
        {"\"\\a\\b\\f\\n\\r\"", "-2'\a\b\f\n\r'@2-11 -1@12-12"},
        // A line feed closes a string or literal as its quote would.
        {"'abc\nx", "-38'abc'@2-4 -28'x'@6-6 -1@6-6"},
        {"\"a\\\nb\"", "-2'a\nb'@2-5 -1@6-6"},
        // Every punctuation character that is looked up in the keyword map.
        {"!#$%&()*,.;=?@[]^`{|}~",
         "-30@1-1 -34@2-2 -35@3-3 -36@4-4 -25@5-5 -8@6-6 -9@7-7 -17@8-8 -5@9-9 -14@10-10 -7@11-11 -27@12-12 "
         "-29@13-13 -33@14-14 -10@15-15 -11@16-16 -37@17-17 -32@18-18 -12@19-19 -26@20-20 -13@21-21 -31@22-22 "
         "-1@22-22"},
        // Control characters and a backslash outside strings are skipped.
        {"\x01\\a\x7f\tb", "-28'a'@3-3 -28'b'@6-6 -1@6-6"},
        // Only the lower-case words are keywords while the case-sensitive flag is on.
        {"Function function new New", "-28'Function'@1-8 500@10-17 501@19-21 -28'New'@23-25 -1@25-25"},
    };
    // One tokenizer serves all cases, so tokens left over from the case before would show up as a
    // mismatch.
    CTokenizer t;
    Prepare(t);
    for (const Case& c : cases)
        EXPECT_EQ(Scan(t, c.source, true), c.expected) << "source: " << c.source;

    // NUL bytes inside the source are skipped like other control characters.
    EXPECT_EQ(Scan(t, QByteArray("a\0b", 3)), "-28'a' -28'b' -1");
}

TEST(Tokenizer, NumbersWrapDeterministically)
{
    // Values are kept modulo 2^32 and read as signed. 4294967295 becomes -1 and 4294967296 becomes
    // 0. For the long negative case, 12345678901234567890 leaves 3944680146, and its negation
    // wraps to 4294967296 - 3944680146 = 350287150.
    struct Case {
        const char* source;
        int value;
    } cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"4294967295", -1},
        {"4294967296", 0},
        {"-4294967297", -1},
        {"99999999999999999999", 1661992959},
        {"-12345678901234567890", 350287150},
        {"000000000000000000000000000000042", 42},
    };
    CTokenizer t;
    Prepare(t);
    for (const Case& c : cases) {
        t.GetSource() = c.source;
        ASSERT_TRUE(t.Tokenize());
        // The number and the end token: however many digits there are, they stay in one token.
        ASSERT_EQ(t.GetTokenCount(), 2) << c.source;
        EXPECT_EQ(t.GetToken(0)->code, TK_NUMBER);
        EXPECT_EQ(t.GetToken(0)->value, c.value) << c.source;
    }
    // A very long run wraps the same way every time, with no overflow.
    t.GetSource() = QByteArray(100000, '9');
    ASSERT_TRUE(t.Tokenize());
    const int first = t.GetToken(0)->value;
    ASSERT_TRUE(t.Tokenize());
    EXPECT_EQ(t.GetToken(0)->value, first);
    // The digits are all consumed even though the value has wrapped many times.
    EXPECT_EQ(t.GetToken(0)->end, 100000);
}

TEST(Tokenizer, UnclosedTextsEndTokenizingWithTheTokensBeforeThem)
{
    // The last column lists what remains after the error: complete tokens only, with neither the
    // unclosed piece nor an end token.
    struct Case {
        const char* source;
        const char* message;
        const char* before;
    } cases[] = {
        {"x \"abc", "Error: unclosed string", "-28'x'"},
        {"x \"ab\\", "Error: unclosed string", "-28'x'"},
        {"x 'abc", "Error: unclosed single-quote literal", "-28'x'"},
        {"x /* abc", "Error: unclosed comment", "-28'x'"},
        {"x /* abc *", "Error: unclosed comment", "-28'x'"},
        {"/*", "Error: unclosed comment", ""},
    };
    CTokenizer t;
    Prepare(t);
    for (const Case& c : cases) {
        t.GetSource() = c.source;
        // The inherited OnError throws from inside Tokenize, so reaching the line after the call
        // counts as a failure.
        try {
            t.Tokenize();
            ADD_FAILURE() << "no error for " << c.source;
        } catch (const CCustomException& e) {
            EXPECT_EQ(e.GetCode(), 0);
            EXPECT_EQ(e.GetTitle(), "Syntax error");
            // A text source records no line ends, so the position is unknown.
            EXPECT_EQ(e.GetText(), QString("-1.-1 ") + c.message) << c.source;
        }
        EXPECT_TRUE(t.HasError());
        EXPECT_EQ(Render(t, false), c.before) << c.source;
    }
}

namespace {
// A tokenizer that records errors and goes on.
class CRecordingTokenizer : public CTokenizer {
public:
    QStringList errors;
    // Returning normally, where the inherited handler throws, is what lets Tokenize and Expect
    // carry on after an error.
    void OnError(const QString& title, const QString& text) override { errors << title + ": " + text; }
};
}

TEST(Tokenizer, ScanningGoesOnWhenTheErrorHandlerReturns)
{
    CRecordingTokenizer t;
    Prepare(t);
    t.GetSource() = "a 'bc";
    ASSERT_TRUE(t.Tokenize());
    // Once the handler has returned, the unclosed literal is kept as a token holding the rest of
    // the text, and the end token follows. Compare the throwing case, where both are absent.
    EXPECT_EQ(t.errors, QStringList{"Syntax error: -1.-1 Error: unclosed single-quote literal"});
    EXPECT_EQ(Render(t, true), "-28'a'@1-1 -38'bc'@4-5 -1@5-5");
}

TEST(Tokenizer, KeywordMapFromWordMapFileAndCodeTexts)
{
    QTemporaryDir dir;
    // Key 3 is past the first missing key, so it is no keyword, though its text is known.
    const QString path = WriteTemp(dir, "words.ini", "[WordMap]\r\n0=Var\r\n1=if\r\n3=skip\r\n4=(\r\n");

    CTokenizer t;
    t.LoadWordMap(path);
    t.AddKeyword(KW_FUNCTION);
    // Matching is case-sensitive by default: "Var" is entry 0, but "var" is an identifier. Reading
    // keywords stops at the missing key 2, which leaves "skip" an identifier.
    EXPECT_EQ(Scan(t, "Var var if skip function"), "0 -28'var' 1 -28'skip' 500 -1");
    EXPECT_EQ(t.LookupKeyword("skip"), -1);
    // The punctuation codes are in the map as well, and loading a file that lists "(" under key 4
    // doesn't displace them. "==" can be looked up although the scanner splits it into two tokens.
    EXPECT_EQ(t.LookupKeyword("("), TK_LPAREN);
    EXPECT_EQ(t.LookupKeyword("!="), TK_NOT_EQUAL);
    EXPECT_EQ(t.LookupKeyword("<>"), TK_NOT_EQUAL);
    EXPECT_EQ(t.LookupKeyword("=="), TK_EQUAL);

    // Going from code to text isn't an exact inverse of the lookup: "<>" and "!=" share a code
    // whose text is "!=", and the comma's text carries a blank. Codes without a fixed spelling,
    // unknown ones included, give an empty text.
    struct Case {
        int code;
        const char* text;
    } texts[] = {
        {0, "Var"}, {3, "skip"}, {500, "function"}, {TK_END, ""}, {TK_STRING, ""}, {TK_COMMENT, "//"},
        {TK_COMMA, ", "}, {TK_EQUAL, "=="}, {TK_NOT_EQUAL, "!="}, {TK_ASSIGN, "="}, {TK_PIPE, "|"},
        {TK_IDENTIFIER, ""}, {TK_LITERAL, ""}, {TK_CARET, "^"}, {-39, ""}, {-1000, ""},
    };
    for (const Case& c : texts)
        EXPECT_EQ(t.GetCodeText(c.code), QByteArray(c.text)) << c.code;

    // Without the case-sensitive flag identifiers and entries meet the map in lower case.
    CTokenizer lower;
    lower.SetCaseSensitive(false);
    EXPECT_FALSE(lower.IsCaseSensitive());
    lower.LoadWordMap(path);
    EXPECT_EQ(Scan(lower, "VAR Var IF x"), "0 0 1 -28'x' -1");
    EXPECT_EQ(lower.LookupKeyword("vAr"), 0);
}

TEST(Tokenizer, AddKeywordCaseModes)
{
    // The mode selects the spelling that is registered: modes 0 and 2 make the lower-case word a
    // keyword and mode 1 the upper-case one. The other spelling must stay unknown.
    struct Case {
        int mode;
        const char* keyword;
        const char* other;
    } cases[] = {{0, "function", "FUNCTION"}, {1, "FUNCTION", "function"}, {2, "function", "Function"}};
    for (const Case& c : cases) {
        // A fresh tokenizer for each mode, so that a spelling added by an earlier mode can't
        // answer the lookup.
        CTokenizer t;
        t.LoadWordMap();
        t.AddKeyword(KW_FUNCTION, c.mode);
        EXPECT_EQ(t.LookupKeyword(c.keyword), KW_FUNCTION) << c.mode;
        EXPECT_EQ(t.LookupKeyword(c.other), -1) << c.mode;
    }
}

TEST(Tokenizer, TokenTexts)
{
    CTokenizer t;
    Prepare(t);
    // GetTokenText rebuilds a source form from the token: quotes return around strings and
    // literals, "//" before a comment, and a keyword gets the text of its code. The end token
    // yields an empty text.
    t.GetSource() = "function \"s\" 'l' id //c\n-12 , new";
    ASSERT_TRUE(t.Tokenize());
    QList<QByteArray> texts;
    for (int i = 0; i < t.GetTokenCount(); ++i)
        texts << t.GetTokenText(t.GetToken(i));
    EXPECT_EQ(texts, (QList<QByteArray>{"function", "\"s\"", "'l'", "id", "//c", "-12", ", ", "new", ""}));
}

TEST(Tokenizer, CursorMovesAndStopsAtTheEnds)
{
    CTokenizer t;
    Prepare(t);
    // Before any tokenizing there is no token under the cursor.
    EXPECT_EQ(t.Rewind(), nullptr);
    // GetEndToken is a shared token that stands for "nothing here", so code that follows NextToken
    // needs no null check. Rewind and SetPosition do return null when there is no such position.
    EXPECT_EQ(t.GetCurrentToken(), CTokenizer::GetEndToken());
    EXPECT_EQ(t.NextToken(), CTokenizer::GetEndToken());

    // Indices: ( is 0, x is 1, ( is 2, y is 3 and the list's own end token is 4.
    t.GetSource() = "( x ( y";
    ASSERT_TRUE(t.Tokenize());
    // A fresh list starts before its first token.
    EXPECT_EQ(t.GetPosition(), -1);
    EXPECT_EQ(t.NextToken()->code, TK_LPAREN);

    ASSERT_EQ(t.Rewind()->code, TK_LPAREN);
    // Stepping back from the first token returns the shared end token but leaves the cursor on 0,
    // not before it.
    EXPECT_EQ(t.PrevToken(), CTokenizer::GetEndToken());
    EXPECT_EQ(t.GetPosition(), 0);
    // So a search after Rewind + PrevToken starts at the second token.
    ASSERT_TRUE(t.SkipTo(TK_LPAREN));
    EXPECT_EQ(t.GetPosition(), 2);
    EXPECT_TRUE(t.HasMoreTokens());
    EXPECT_EQ(t.NextToken()->text, "y");
    // On y only the end token is left, and that doesn't count as more.
    EXPECT_FALSE(t.HasMoreTokens());
    // The list's own end token, then the shared one with the cursor staying.
    const CToken* own = t.NextToken();
    EXPECT_EQ(own->code, TK_END);
    EXPECT_NE(own, CTokenizer::GetEndToken());
    EXPECT_EQ(t.NextToken(), CTokenizer::GetEndToken());
    EXPECT_EQ(t.GetPosition(), 4);
    EXPECT_EQ(t.GetCurrentToken(), own);
    EXPECT_FALSE(t.SkipTo(TK_RPAREN));

    // An index outside the list is refused and the cursor keeps its place.
    EXPECT_EQ(t.SetPosition(9), nullptr);
    EXPECT_EQ(t.GetPosition(), 4);
    EXPECT_EQ(t.SetPosition(1)->text, "x");
    // Saves index 1, moves on to 2 and returns, so the current token is x again.
    t.SavePosition();
    t.NextToken();
    t.RestorePosition();
    EXPECT_EQ(t.GetCurrentToken()->text, "x");
    EXPECT_EQ(t.FindTokenByText("y"), 3);
    EXPECT_EQ(t.FindTokenByText("z"), -1);

    // Tokenizing again replaces the list and resets the cursor.
    t.GetSource() = "z";
    ASSERT_TRUE(t.Tokenize());
    EXPECT_EQ(t.GetTokenCount(), 2);
    EXPECT_EQ(t.GetCurrentToken(), CTokenizer::GetEndToken());
}

TEST(Tokenizer, CommentSkippingStepsOverOneComment)
{
    CTokenizer t;
    Prepare(t);
    // Indices: a 0, comments 1 and 2, b 3, comment 4, c 5, comment 6, end 7.
    t.GetSource() = "a /*1*/ /*2*/ b /*3*/ c //4";
    ASSERT_TRUE(t.Tokenize());
    t.Rewind();
    // From a the next token is comment 1, so the cursor takes one further step and lands on
    // comment 2, which is returned although it is a comment too. It comes out as "//2" because
    // GetTokenText uses the line form for block comments as well.
    EXPECT_EQ(t.GetTokenText(t.NextToken(true)), "//2");
    EXPECT_EQ(t.NextToken(true)->text, "b");
    EXPECT_EQ(t.NextToken(true)->text, "c");
    EXPECT_EQ(t.NextToken(true)->code, TK_END);
    // Backwards the same rule applies: from c over comment 4 to b, then over comment 2 to comment
    // 1, whose text is "1".
    t.SetPosition(5);
    EXPECT_EQ(t.PrevToken(true)->text, "b");
    EXPECT_EQ(t.PrevToken(true)->text, "1");
    EXPECT_EQ(t.PrevToken(true)->text, "a");
    EXPECT_EQ(t.PrevToken(true), CTokenizer::GetEndToken());
    EXPECT_EQ(t.GetPosition(), 0);
}

TEST(Tokenizer, SearchesFindPairExpectAndStopCode)
{
    CTokenizer t;
    Prepare(t);
    // Indices: a 0, ( 1, b 2, x 3, ( 4, ) 5, c 6, ; 7, end 8.
    t.GetSource() = "a ( b x ( ) c ;";
    ASSERT_TRUE(t.Tokenize());
    // The two codes must be neighbours: the "(" at 1 is followed by b, so the search goes on to
    // the one at 4. On success the cursor rests on the second token of the pair.
    ASSERT_TRUE(t.FindPair(TK_LPAREN, TK_RPAREN));
    EXPECT_EQ(t.GetPosition(), 5);
    t.Rewind();
    EXPECT_FALSE(t.FindPair(TK_LPAREN, TK_SEMICOLON));
    // A pair searched for the end code itself ends instead of looping.
    t.Rewind();
    EXPECT_FALSE(t.FindPair(TK_END, TK_IDENTIFIER));

    // The stop code makes SkipTo throw when met before the searched code; FindPair swallows it.
    t.SetStopCode(TK_LPAREN);
    EXPECT_EQ(t.GetStopCode(), TK_LPAREN);
    t.Rewind();
    try {
        t.SkipTo(TK_RPAREN);
        ADD_FAILURE() << "no exception";
    } catch (const CCustomException& e) {
        // The exception carries the code that was searched for, not the stop code, and its text is
        // that code's spelling.
        EXPECT_EQ(e.GetCode(), TK_RPAREN);
        EXPECT_EQ(e.GetTitle(), "Missing Symbol");
        EXPECT_EQ(e.GetText(), ")");
    }
    t.Rewind();
    EXPECT_FALSE(t.FindPair(TK_SEMICOLON, TK_END));
    // Zero switches the stop code off again; the Expect calls below would otherwise run under it.
    t.SetStopCode(0);

    t.Rewind();
    // Expect advances first and then compares, so from a it tests index 1.
    EXPECT_TRUE(t.Expect(TK_LPAREN));
    try {
        t.Expect(TK_RPAREN);
        ADD_FAILURE() << "no exception";
    } catch (const CCustomException& e) {
        EXPECT_EQ(e.GetTitle(), "Syntax error");
        // The message gives line and column, the token's index in brackets, the text of its code,
        // the token's own text if it has any, and the expected code's text. An identifier's code
        // has no text, hence the empty quotes before (b).
        EXPECT_EQ(e.GetText(), "-1.-1 (2) Got '' (b) symbol, expected ')'");
    }
    CRecordingTokenizer r;
    Prepare(r);
    r.GetSource() = "f ( ) ; x";
    ASSERT_TRUE(r.Tokenize());
    r.Rewind();
    r.SetStopCode(TK_SEMICOLON);
    // With a stop code the cursor moves on to it before the error.
    EXPECT_FALSE(r.Expect(TK_IDENTIFIER));
    EXPECT_EQ(r.errors, QStringList{"Syntax error: -1.-1 (1) Got '(' symbol, expected ''"});
    EXPECT_EQ(r.GetPosition(), 3);
}

TEST(Tokenizer, FindCodeSequenceStopsAtGreaterThan)
{
    CTokenizer t;
    Prepare(t);
    t.GetSource() = "< a = b > < c = 1 >";
    ASSERT_TRUE(t.Tokenize());
    // The codes need not be adjacent, only in order, and the result is the token that matches the
    // last one: here b at index 3.
    const CToken* found = t.FindCodeSequence(0, {TK_LESS, TK_IDENTIFIER, TK_ASSIGN, TK_IDENTIFIER});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text, "b");
    // The ">" at index 4 ends the search before the number at index 8 is reached.
    EXPECT_EQ(t.FindCodeSequence(0, {TK_LESS, TK_NUMBER}), nullptr);
    found = t.FindCodeSequence(5, {TK_LESS, TK_IDENTIFIER, TK_ASSIGN, TK_NUMBER, TK_GREATER});
    ASSERT_NE(found, nullptr);
    // A searched ">" is matched before it can act as the stop. This one is the last character, at
    // byte 19.
    EXPECT_EQ(found->start, 19);
    // Each code is searched after the previous find, so two alike codes are two tokens.
    EXPECT_EQ(t.FindCodeSequence(0, {TK_IDENTIFIER, TK_IDENTIFIER})->text, "b");
    // The cursor is not moved by it.
    EXPECT_EQ(t.GetPosition(), -1);
}

TEST(Tokenizer, FileSourceKnowsLinesAndColumns)
{
    QTemporaryDir dir;
    CTokenizer t;
    Prepare(t);
    // A file that can't be read gives false and no exception, unlike a syntax error.
    EXPECT_FALSE(t.Tokenize(dir.path() + "/missing.js"));

    const QString path = WriteTemp(dir, "a.js", "a\nb c\r\nd\n");
    // Byte offsets from 0: a 0, b 2, c 4, CR 5, LF 6, d 7, final LF 8. The tokens report them one
    // higher.
    ASSERT_TRUE(t.Tokenize(path));
    EXPECT_EQ(t.GetFileName(), path);
    EXPECT_EQ(Render(t, true), "-28'a'@1-1 -28'b'@3-3 -28'c'@5-5 -28'd'@8-8 -1@9-9");
    struct Case {
        int offset, line, column;
    } cases[] = {{0, 1, 0}, {2, 2, 0}, {4, 2, 2}, {7, 3, 0}, {9, -1, -1}};
    for (const Case& c : cases) {
        int line = 0, column = 0;
        t.OffsetToLineCol(c.offset, line, column);
        EXPECT_EQ(line, c.line) << c.offset;
        EXPECT_EQ(column, c.column) << c.offset;
    }
    // The source text is not touched by a file run, and the next text run forgets the file.
    t.Rewind();
    t.NextToken();
    try {
        t.Expect(TK_LPAREN);
        ADD_FAILURE() << "no exception";
    } catch (const CCustomException& e) {
        EXPECT_EQ(e.GetText(), "2.2 (2) Got '' (c) symbol, expected '('");
    }
    t.GetSource() = "x";
    ASSERT_TRUE(t.Tokenize());
    EXPECT_TRUE(t.GetFileName().isEmpty());
    int line = 0, column = 0;
    t.OffsetToLineCol(0, line, column);
    EXPECT_EQ(line, -1);
}

TEST(Tokenizer, CacheFormRoundTripsAndRejectsDamage)
{
    QTemporaryDir dir;
    CTokenizer t;
    Prepare(t);
    // The header is five bytes long, two of them above 127. They count as negative in the byte
    // sum, which makes the sign rule visible in the check value.
    t.SetCacheHeader("v1 \xc3\xa9");
    t.GetSource() = "function f(a) { return \"s\\n\" + 'l' - 42; } // end";
    ASSERT_TRUE(t.Tokenize());
    const QString cache = dir.path() + "/tokens.bin";
    ASSERT_TRUE(t.SaveTokens(cache, true));

    CTokenizer back;
    Prepare(back);
    // The second argument makes Tokenize read the path as a saved token list instead of scanning
    // it as source.
    ASSERT_TRUE(back.Tokenize(cache, true));
    ASSERT_EQ(back.GetTokenCount(), t.GetTokenCount());
    for (int i = 0; i < t.GetTokenCount(); ++i) {
        EXPECT_EQ(back.GetToken(i)->code, t.GetToken(i)->code) << i;
        EXPECT_EQ(back.GetToken(i)->value, t.GetToken(i)->value) << i;
        EXPECT_EQ(back.GetToken(i)->text, t.GetToken(i)->text) << i;
        // The cache form doesn't hold positions, so they are 0 after loading, and code that
        // reports places in the source can't rely on a cached list.
        EXPECT_EQ(back.GetToken(i)->start, 0);
        EXPECT_EQ(back.GetToken(i)->end, 0);
    }

    const QByteArray good = testenv::ReadFile(cache);
    // Layout: header length, header, byte sum (signed bytes), then code/value/length/text records.
    ASSERT_EQ(good.left(4), QByteArray("\x05\x00\x00\x00", 4));
    EXPECT_EQ(good.mid(4, 5), QByteArray("v1 \xc3\xa9"));
    EXPECT_EQ(good.mid(9, 4), QByteArray("\x33\x00\x00\x00", 4)); // 118+49+32-61-87
    // Records start at 13, after 4 + 5 + 4 bytes. This first one is the keyword "function": code
    // 500 is 0x01F4, and value and text length are 0, because a keyword's text follows from its
    // code.
    EXPECT_EQ(good.mid(13, 12), QByteArray("\xf4\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12));

    // Each entry alters one thing in the good file. Cutting 12 bytes removes exactly the end
    // record and leaves whole records behind, which shows that the end record is required. The
    // last two give text lengths of -1 and 2147483647, which must be rejected before being used to
    // move through the buffer.
    struct Damage {
        const char* what;
        QByteArray bytes;
    } damages[] = {
        {"check value", QByteArray(good).replace(9, 1, "\x34")},
        {"cut in a record", good.left(good.size() - 5)},
        {"no end record", good.left(good.size() - 12)},
        {"cut in the header", good.left(6)},
        {"empty", QByteArray()},
        {"negative text length", QByteArray(good.left(13)) + QByteArray("\xf2\xff\xff\xff\0\0\0\0\xff\xff\xff\xff", 12)},
        {"text length past the end", QByteArray(good.left(13)) + QByteArray("\xf2\xff\xff\xff\0\0\0\0\xff\xff\xff\x7f", 12)},
    };
    // The tokenizer already holds the good list here, so a refused file has to be reported by the
    // return value even when tokens are present.
    for (const Damage& d : damages) {
        const QString path = WriteTemp(dir, "damaged.bin", d.bytes);
        EXPECT_FALSE(back.Tokenize(path, true)) << d.what;
    }
    EXPECT_FALSE(back.Tokenize(dir.path() + "/missing.bin", true));
    EXPECT_FALSE(back.Tokenize(QString(), true));

    // No header: a zero length and no check value; a list cut by an error still gets its end record.
    CTokenizer plain;
    Prepare(plain);
    plain.GetSource() = "x 'open";
    EXPECT_THROW(plain.Tokenize(), CCustomException);
    ASSERT_TRUE(plain.SaveTokens(cache, true));
    // With no header the first record follows the four zero bytes directly: 0xFFFFFFE4 is -28, the
    // identifier x.
    EXPECT_EQ(testenv::ReadFile(cache).left(8), QByteArray("\0\0\0\0\xe4\xff\xff\xff", 8));
    ASSERT_TRUE(back.Tokenize(cache, true));
    // The unclosed literal was lost with the error, and SaveTokens supplied the end record that
    // the list lacked, so the file can be loaded like a complete one.
    EXPECT_EQ(Render(back, false), "-28'x' -1");
}

TEST(Tokenizer, TraceFormListsEveryToken)
{
    QTemporaryDir dir;
    CTokenizer t;
    Prepare(t);
    const QString source = WriteTemp(dir, "s.js", "f(\n  -7 'q'\n");
    ASSERT_TRUE(t.Tokenize(source));
    const QString trace = dir.path() + "/trace.txt";
    // With false the list is written as text, a line per token: index, line.column, code, the
    // code's text, value and the token's own text.
    ASSERT_TRUE(t.SaveTokens(trace, false));
    // A string's column is that of its contents: the quote of 'q' is at column 5 and the reported
    // column is 6. The end token belongs to no line and shows -1.-1.
    EXPECT_EQ(testenv::ReadFile(trace), QByteArray("0 1.0 (-28) \"\" 0 \"f\"\n"
                                                   "1 1.1 (-8) \"(\" 0 \"\"\n"
                                                   "2 2.2 (-3) \"\" -7 \"\"\n"
                                                   "3 2.6 (-38) \"\" 0 \"q\"\n"
                                                   "4 -1.-1 (-1) \"\" 0 \"\"\n"));
}

TEST(Tokenizer, RemoveCarriageReturns)
{
    // Each carriage return is dropped, also one without a line feed: "b\rc" becomes "bc" and
    // doesn't gain a line break.
    EXPECT_EQ(RemoveCarriageReturns("a\r\nb\rc\n"), QByteArray("a\nbc\n"));
    EXPECT_EQ(RemoveCarriageReturns(""), QByteArray(""));
}

namespace {
// JavaScript's tokens as "kind:text" joined by blanks; comments included.
std::string ScanJs(const QByteArray& source)
{
    CTokenizer t;
    t.TokenizeJavaScript(source);
    std::string out;
    for (int i = 0; i < t.GetTokenCount(); ++i) {
        const CToken* tk = t.GetToken(i);
        // A code outside the switch shows up as "?" in the result. As no expected string contains
        // one, these lists also have no end token, unlike those of Tokenize.
        const char* kind = "?";
        switch (tk->code) {
        case TK_IDENTIFIER: kind = "id"; break;
        case TK_NUMBER: kind = "num"; break;
        case TK_STRING:
        case TK_LITERAL: kind = "str"; break;
        case TK_TEMPLATE: kind = "tpl"; break;
        case TK_REGEXP: kind = "re"; break;
        case TK_PUNCTUATOR: kind = "op"; break;
        case TK_COMMENT: kind = "rem"; break;
        }
        if (!out.empty())
            out += ' ';
        // Here the text is the exact source piece with its quotes and delimiters, and numbers stay
        // text, so the check below can compare it with the bytes at the token's positions.
        out += std::string(kind) + ':' + std::string(tk->text);
        // The positions are the text's own (from 1).
        EXPECT_EQ(source.mid(tk->start - 1, tk->end - tk->start + 1), QByteArray(tk->text.data(), int(tk->text.size())));
    }
    return out;
}

TEST(TokenizerJavaScript, TemplatesRegularExpressionsAndOperatorsAreSingleTokens)
{
    // Whether a slash divides or opens a regular expression depends on what stands before it.
    // After an operator, "return" or the bracket closing an if or while condition it opens one;
    // after a name, a number, "++" or any other closing bracket it divides. A slash inside [ ]
    // doesn't close the expression. Braces within a template's ${ } are counted, and nested
    // templates are part of the outer token. "?." before a digit is a plain "?" and a number such
    // as .5. The \? escapes keep the compiler from reading trigraphs.
    const struct {
        QByteArray source;
        std::string tokens;
    } cases[] = {
        {"`value ${obj.a}`", "tpl:`value ${obj.a}`"},
        {"`a ${ {b: `in ${c}`}.b } z`+1", "tpl:`a ${ {b: `in ${c}`}.b } z` op:+ num:1"},
        {"x = /ab+c\\/d/g;", "id:x op:= re:/ab+c\\/d/g op:;"},
        {"s.split(/[/]+/)", "id:s op:. id:split op:( re:/[/]+/ op:)"},
        {"a / b / c", "id:a op:/ id:b op:/ id:c"},
        {"(a + b) / 2 / n", "op:( id:a op:+ id:b op:) op:/ num:2 op:/ id:n"},
        {"return /x/.test(s)", "id:return re:/x/ op:. id:test op:( id:s op:)"},
        {"i++ / 2", "id:i op:++ op:/ num:2"},
        // After the condition of a control statement a new statement starts.
        {"if (ok(a)) /x y/.test(s)", "id:if op:( id:ok op:( id:a op:) op:) re:/x y/ op:. id:test op:( id:s op:)"},
        {"while (a) /b/g.exec(c); d = (e) / f / g", "id:while op:( id:a op:) re:/b/g op:. id:exec op:( id:c op:) op:; "
                                                    "id:d op:= op:( id:e op:) op:/ id:f op:/ id:g"},
        {"a / 2\n/ 3", "id:a op:/ num:2 op:/ num:3"},
        {"a === b !== c => d?.e ?? f ** g", "id:a op:=== id:b op:!== id:c op:=> id:d op:?. id:e op:\?\? id:f op:** id:g"},
        {"x >>>= 1; y ||= 2; z \?\?= 3", "id:x op:>>>= num:1 op:; id:y op:||= num:2 op:; id:z op:\?\?= num:3"},
        {"a ? .5 : 1e-5 + 0x1F", "id:a op:? num:.5 op:: num:1e-5 op:+ num:0x1F"},
        {"a?.5:1", "id:a op:? num:.5 op:: num:1"},
        {"'it\\'s' + \"a\\\"b\"", "str:'it\\'s' op:+ str:\"a\\\"b\""},
        {"a // note `x`\n/* b */ c", "id:a rem:// note `x` rem:/* b */ id:c"},
        {"this.#x = $y", "id:this op:. id:#x op:= id:$y"},
        {"-1", "op:- num:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanJs(c.source), c.tokens) << c.source.constData();
}

TEST(TokenizerJavaScript, UnclosedPiecesEndWithTheirLineOrTheText)
{
    // The string ends before the line feed, so t on the next line is scanned normally.
    EXPECT_EQ(ScanJs("s = 'open\nt"), "id:s op:= str:'open id:t");
    // A template may span lines, so an open one, like an open block comment, runs to the end of
    // the text. Nothing is reported as an error.
    EXPECT_EQ(ScanJs("t = `open ${a"), "id:t op:= tpl:`open ${a");
    EXPECT_EQ(ScanJs("a /* open"), "id:a rem:/* open");
    // A slash without a closing one on its line divides.
    EXPECT_EQ(ScanJs("x = / 2\n/ 3"), "id:x op:= op:/ num:2 op:/ num:3");
}
}
