// Spell checking with the system's Hunspell dictionary: the words of a page's
// body that are marked, the words the Spell Checker dialog steps through, and
// dictionaries that cannot be used.
#include "editor/spellcheck.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

ISpellCheck& Checker()
{
    ISpellCheck* checker = SharedSpellChecker(DefaultDictionaryPath());
    EXPECT_NE(checker, nullptr) << "the hunspell-en-us dictionary is missing";
    return *checker;
}

// Uses a new CPageSpellCheck for each call, so no result of an earlier text can be reused. The
// ranges count bytes, so each word is cut from the byte array before it is converted from UTF-8.
QStringList Marked(const QByteArray& text)
{
    CPageSpellCheck page;
    QStringList words;
    for (const CSpellRange& r : page.Check(text, Checker()))
        words << QString::fromUtf8(text.mid(r.start, r.length));
    return words;
}

// Records what it is asked and rejects the listed words.
class CListChecker : public ISpellCheck {
public:
    explicit CListChecker(QList<QByteArray> bad) : m_bad(std::move(bad)) {}
    bool CheckSpelling(const QByteArray& word) override
    {
        // The overload with suggestions also ends up here, so every question is recorded once,
        // repeated words included.
        asked << word;
        return !m_bad.contains(word);
    }
    bool CheckSpelling(const QByteArray& word, QStringList& suggestions) override
    {
        suggestions.clear();
        return CheckSpelling(word);
    }
    QList<QByteArray> asked;

private:
    QList<QByteArray> m_bad;
};

} // namespace

TEST(SpellCheck, BodyWordsAreMarkedButNotTagsScriptCallsOrEntities)
{
    // A name directly before "(", "[" or "{" is not marked, which is why "foo(", "wrld[0]" and
    // "helo{" pass while "wrld;" is reported. In the second row the misspellings in the title and
    // in the attributes of the body tag are skipped, and the upper-case BODY is still recognized.
    const struct {
        QByteArray text;
        QStringList marked;
    } cases[] = {
        {"<html><body>Helo wrld foo( bar.</body></html>", {"Helo", "wrld"}},
        {"<html><head><title>Helo</title></head><BODY class=\"Helo\" onload=\"wrld()\">Teh wrld</BODY></html>", {"Teh", "wrld"}},
        {"var helo = wrld;", {}},                                 // no body: never checked
        {"<body>The <a href=\"wrld.htm\" title=\"wrld\">link</a> works</body>", {}},
        {"<body>wrld[0] = helo{ x; wrld; </body>", {"wrld"}},     // only the last wrld
        {"<body>text&nbsp;more &amp;</body>", {}},                 // entity names
        {"<body>function new car</body>", {}},                     // keywords are not words
        {"<body>Good /* wrld */ words</body>", {}},                // comments stay as they are
        {"<body>Helo \"unclosed string", {"Helo"}},               // a scanning error keeps what came before
        {"<body>Helo</body> after the body wrld", {"Helo", "wrld"}},
    };
    // The lists are compared with order and repeats, so a word marked twice or out of sequence
    // fails as well.
    for (const auto& c : cases)
        EXPECT_EQ(Marked(c.text), c.marked) << c.text.constData();
}

TEST(SpellCheck, RangesAreByteOffsetsOfTheWords)
{
    CPageSpellCheck page;
    const QByteArray text = "<body>\r\n  Helo wrld</body>";
    const QVector<CSpellRange> ranges = page.Check(text, Checker());
    ASSERT_EQ(ranges.size(), 2);
    // "<body>" takes 6 bytes, CR LF 2 and the blanks 2, so "Helo" starts at 10; four letters and a
    // blank later "wrld" starts at 15.
    EXPECT_EQ(ranges[0], (CSpellRange{10, 4}));
    EXPECT_EQ(ranges[1], (CSpellRange{15, 4}));
}

TEST(SpellCheck, AnUnchangedPageIsNotCheckedAgainAndWordsAreAskedOnce)
{
    CListChecker checker({"wrld"});
    CPageSpellCheck page;
    const QByteArray text = "<body>wrld wrld text</body>";
    EXPECT_EQ(page.Check(text, checker).size(), 2);
    // Only the count after the first pass is kept: the same text must leave it as it is, while one
    // added blank must raise it.
    const int asked = int(checker.asked.size());
    EXPECT_EQ(page.Check(text, checker).size(), 2);
    EXPECT_EQ(checker.asked.size(), asked);
    // A changed page is checked again.
    EXPECT_EQ(page.Check(text + " ", checker).size(), 2);
    EXPECT_GT(checker.asked.size(), asked);
}

TEST(SpellCheck, SuggestionsOfTheSystemDictionary)
{
    QStringList suggestions;
    EXPECT_FALSE(Checker().CheckSpelling("teh", suggestions));
    EXPECT_TRUE(suggestions.contains("the"));
    EXPECT_LE(suggestions.size(), 25);
    // The list still holds the suggestions for "teh"; a correct word has to empty it, or a caller
    // would show old ones.
    EXPECT_TRUE(Checker().CheckSpelling("the", suggestions));
    EXPECT_TRUE(suggestions.isEmpty());
}

TEST(SpellCheck, MissingOrEmptyDictionariesGiveNoChecker)
{
    const QString folder = testenv::AppFolder() + "dicts/";
    QDir().mkpath(folder);
    EXPECT_EQ(CreateSpellChecker(folder + "none.aff", folder + "none.dic"), nullptr);
    ASSERT_TRUE(testenv::WriteFile(folder + "empty.dic", ""));
    // The affix file is valid here, so it is the dictionary without words that leads to nullptr.
    ASSERT_TRUE(testenv::WriteFile(folder + "empty.aff", "SET UTF-8\n"));
    EXPECT_EQ(CreateSpellChecker(folder + "empty.aff", folder + "empty.dic"), nullptr);
    EXPECT_EQ(SharedSpellChecker(folder + "empty.dic"), nullptr);
    // The first line of a Hunspell .dic file gives the number of words, here 2.
    ASSERT_TRUE(testenv::WriteFile(folder + "tiny.dic", "2\nhello\nworld\n"));
    ASSERT_TRUE(testenv::WriteFile(folder + "tiny.aff", "SET UTF-8\n"));
    auto tiny = CreateSpellChecker(AffixPathFor(folder + "tiny.dic"), folder + "tiny.dic");
    ASSERT_NE(tiny, nullptr);
    EXPECT_TRUE(tiny->CheckSpelling("hello"));
    // The system dictionary accepts "the", so its rejection shows that the tiny word list is
    // really the one in use.
    EXPECT_FALSE(tiny->CheckSpelling("the"));
    QDir(folder).removeRecursively();
}

TEST(SpellCheck, DialogWordsSplitAtSeparatorsAndDigits)
{
    const QByteArray text = "don't  x_y, a1b (call)\r\n~";
    QList<QByteArray> words;
    int start = 0, end = 0, from = 0;
    while (NextSpellWord(text, from, start, end)) {
        words << text.mid(start, end - start);
        // start is inclusive and end exclusive, so the search resumes on the separator: "don" is 0
        // to 3, and from 3 the apostrophe is skipped to reach "t" at 4.
        from = end;
    }
    EXPECT_EQ(words, (QList<QByteArray>{"don", "t", "x_y", "a", "b", "call"}));
    EXPECT_FALSE(NextSpellWord("  ..12 ", 0, start, end));

    CListChecker checker({"teh", "wrld"});
    ASSERT_TRUE(FindNextMisspelt("fix teh wrld(", 0, &checker, start, end));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 7);
    // end is 7, the blank, so the search goes on at 8, exactly on the "w" of "wrld".
    ASSERT_TRUE(FindNextMisspelt("fix teh wrld(", end + 1, &checker, start, end));
    EXPECT_EQ(start, 8); // followed by "(" and still a word here
    // Now end + 1 is 13, the length of the text, and no word is left.
    EXPECT_FALSE(FindNextMisspelt("fix teh wrld(", end + 1, &checker, start, end));
    // Without a checker nothing counts as misspelt, although the text does hold a word.
    EXPECT_FALSE(FindNextMisspelt("teh", 0, nullptr, start, end));
}
