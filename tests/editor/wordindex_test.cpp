// Word lists read from the word index of a text equal those of a search of the
// whole text, however the text was edited and however far the index has come.
#include "editor/completionlists.h"
#include "editor/completionswitches.h"
#include "editor/wordindex.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <random>

namespace {

// Checks a word index against a plain scan by running two completion lists over one shared byte
// buffer, one through a document that hands out the index and one through a document that hands
// out null. Tests change the buffer themselves, so they must tell the index about an edit before
// lists are compared: either with TextChangedAt after it, or with BeforeChange and AfterChange
// around it. Step moves the index forward in portions, and comparisons are also made while it
// covers just part of the text. Further tests look at word counts, word order, threaded indexing
// and cancelling.
class CBufferDocument : public ICompletionDocument {
public:
    CBufferDocument(QByteArray& text, CWordIndex* index) : m_text(text), m_index(index) {}
    int GetCaretLine() override { return 0; }
    QByteArray GetLineText(int) override { return {}; }
    // Wraps the buffer without copying it, so the result is valid only until the text is next
    // changed.
    QByteArray GetText() override { return QByteArray::fromRawData(m_text.constData(), m_text.size()); }
    CWordIndex* GetWordIndex() override { return m_index; }

private:
    QByteArray& m_text;
    CWordIndex* m_index;
};

class WordIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAutoCompleteOn(true);
        for (CCompletionLists* lists : {&indexed, &plain}) {
            // Keywords and function entries overlap with words the tests put in the text, such as
            // alpha and Beta, so both lists must also treat duplicates alike.
            lists->SetKeywordSets("alpha Beta", "case");
            lists->SetFunctionEntries(&entries);
        }
    }
    QByteArray Words(CCompletionLists& lists, const QByteArray& word)
    {
        QByteArray list;
        lists.BuildWordList(word, list);
        return list;
    }
    void ExpectSameLists(const char* when)
    {
        // The prefixes mix upper and lower case, UTF-8 bytes and whole words; "zz" starts no word,
        // keyword or entry. A failed ASSERT_EQ leaves just this helper, so the calling test goes
        // on with its next round.
        for (const char* word : {"al", "AL", "a", "ab", "b_", "Be", "c1", "\xC3\xA4r", "zz", "alphabet", "x9"})
            ASSERT_EQ(Words(indexed, word), Words(plain, word)) << when << ", word " << word << ", text " << text.constData();
    }

    // Declaration order matters: the documents refer to the text and the index, and the lists to
    // the documents, so each must be built after what it uses and destroyed before it.
    QByteArray text;
    CWordIndex index;
    CBufferDocument indexedDoc{text, &index};
    CBufferDocument plainDoc{text, nullptr};
    // The entries vary what follows the name: one space, two spaces, a line break, or no parameter
    // part.
    QStringList entries = {"alert (a)", "Alloc  (b)", "\xC3\xA4rger (c)", "al\n(d)", "beta"};
    CCompletionLists indexed{indexedDoc};
    CCompletionLists plain{plainDoc};
};

TEST_F(WordIndexTest, EditsAtRandomAndIndexingInSteps)
{
    // There are 21 pieces, and pick(21) below must follow that number. Pieces are joined without
    // separators, so neighbours such as "al_x" and "b_2" merge into longer words.
    const char* const pieces[] = {"alpha", "Alpha", "ALPHA1", "al_x", "ab", "aB", "b_2", "Beta", "c1", "C1c",
                                  "\xC3\xA4rger", "\xC3\x84r", "x9", "alphabet", " ", " ", "\n", "(", ");", ".", "a"};
    // A fixed seed with a plain modulo gives the same edits on every run and platform; the
    // standard distributions may differ between libraries.
    std::mt19937 random(17);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int i = 0; i < 400; ++i)
        text += pieces[pick(21)];
    // At about 3 bytes a piece the text has some 1200 bytes, so a budget below 500 leaves the
    // index partly built.
    index.Step(text.constData(), text.size(), pick(500));
    ExpectSameLists("start");
    for (int round = 0; round < 300; ++round) {
        // The added one lets an edit fall at the very end of the text, too.
        const int at = pick(int(text.size()) + 1);
        switch (pick(4)) {
        case 0:
        case 1: {
            QByteArray insert;
            for (int n = pick(4) + 1; n > 0; --n)
                insert += pieces[pick(21)];
            text.insert(at, insert);
            break;
        }
        case 2:
            // remove() stops at the end of the text, and a length of 0 reports a change where
            // nothing changed.
            text.remove(at, pick(12));
            break;
        default:
            // Typing at the end, one character at a time.
            text += "alpha"[round % 5];
            index.TextChangedAt(text.size() - 1);
            for (int steps = pick(3); steps > 0; --steps)
                index.Step(text.constData(), text.size(), pick(300) + 1);
            ExpectSameLists("typed at the end");
            continue;
        }
        index.TextChangedAt(at);
        // Compared before any further Step, while the text behind the edit may not be indexed
        // again yet.
        ExpectSameLists("edited");
        for (int steps = pick(3); steps > 0; --steps)
            index.Step(text.constData(), text.size(), pick(300) + 1);
        ExpectSameLists("indexed further");
    }
    while (!index.Step(text.constData(), text.size(), 64)) {
    }
    EXPECT_TRUE(index.IsComplete(text.size()));
    ExpectSameLists("complete");
}

TEST_F(WordIndexTest, HoldsEachWordOnceAndFillsTheListInTheOrderWordsFirstOccur)
{
    // More words than the list takes: which ones it takes depends on their order.
    for (int i = 0; i < 200; ++i)
        text += "w" + QByteArray::number(1000 - i) + " w" + QByteArray::number(1000 - i) + " ";
    ASSERT_TRUE(index.Step(text.constData(), text.size(), text.size()));
    // The text holds 400 words, but each of w1000 down to w801 stands there twice.
    EXPECT_EQ(index.WordCount(), 200u);
    const QByteArray list = Words(indexed, "w");
    EXPECT_EQ(list, Words(plain, "w"));
    EXPECT_TRUE(list.contains("w1000?1"));
    EXPECT_FALSE(list.contains("w801?1"));

    // A word that grows at the end of the text is offered whole.
    text += "w";
    index.TextChangedAt(text.size() - 1);
    text += "x";
    index.TextChangedAt(text.size() - 1);
    // The text now ends in "wx", yet a word equal to what was typed is not offered; the same goes
    // for "w1000" below.
    EXPECT_EQ(Words(indexed, "wx"), "");
    EXPECT_EQ(Words(indexed, "w1000"), "");
    text.replace(0, 5, "wxyz ");
    index.TextChangedAt(0);
    EXPECT_EQ(Words(indexed, "wx"), "wxyz?1");
    EXPECT_EQ(Words(indexed, "wx"), Words(plain, "wx"));
    // The change at 0 took back the whole index and reading lists does not advance it, so "wxyz"
    // was found by searching the text.
    EXPECT_LT(index.Covered(), 1);
}

TEST_F(WordIndexTest, EditsReportedBeforeAndAfterAreFollowedWithoutStartingAgain)
{
    const char* const pieces[] = {"alpha", "Alpha", "ALPHA1", "al_x", "ab", "aB", "b_2", "Beta", "c1", "C1c",
                                  "\xC3\xA4rger", "\xC3\x84r", "x9", "alphabet", " ", " ", "\n", "(", ");", ".", "a"};
    std::mt19937 random(29);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int i = 0; i < 600; ++i)
        text += pieces[pick(21)];
    // Fetches the buffer's address on each call, because replace() may move the text between
    // BeforeChange and AfterChange.
    const CWordIndex::RangeReader reader = [&](qsizetype start, qsizetype) { return text.constData() + start; };
    // Edited once whole and once while only partly indexed.
    for (const bool whole : {true, false}) {
        index.Clear();
        index.Step(text.constData(), text.size(), whole ? text.size() : text.size() / 2);
        const qsizetype covered = index.Covered();
        for (int round = 0; round < 400; ++round) {
            const int at = pick(int(text.size()) + 1);
            // About one round in four deletes, at most 13 bytes and never past the end; it then
            // inserts one piece or none, while other rounds insert one to three.
            const int deleted = pick(4) == 0 ? std::min(pick(14), int(text.size()) - at) : 0;
            QByteArray insert;
            for (int n = deleted > 0 ? pick(2) : pick(3) + 1; n > 0; --n)
                insert += pieces[pick(21)];
            // As 5 and 6 share no factor, all six characters get their turn: rounds 0, 5, 10, 15,
            // 20 and 25 type a, _, a, h, p and l.
            if (round % 5 == 0)
                insert = QByteArray(1, "alpha_"[round % 6]); // one typed character
            // Must run while the buffer still holds the old text, with the old size; AfterChange
            // then gets the new size.
            index.BeforeChange(reader, text.size(), at, deleted, insert.size());
            text.replace(at, deleted, insert);
            index.AfterChange(reader, text.size());
            ExpectSameLists(whole ? "edited" : "edited while indexing");
        }
        if (whole) {
            // Nothing was indexed again: the edits were followed where they were made.
            EXPECT_TRUE(index.IsComplete(text.size()));
            EXPECT_GT(covered, 0);
        }
        while (!index.Step(text.constData(), text.size(), 97)) {
        }
        ExpectSameLists("indexed to the end");
        // Each distinct word of the text is held once, none that left it.
        QSet<QByteArray> distinct;
        // Splits a copy at the separators that occur in the pieces. A new piece with other
        // punctuation needs its own replace here, or the counts differ.
        for (const QByteArray& piece : QByteArray(text).replace('\n', ' ').replace('(', ' ').replace(')', ' ')
                                           .replace(';', ' ').replace('.', ' ').split(' '))
            if (!piece.isEmpty())
                distinct.insert(piece);
        EXPECT_EQ(index.WordCount(), std::size_t(distinct.size()));
    }
}

// The words of each first byte, in the order the index offers them, with nothing left out.
std::vector<QByteArray> AllWords(CWordIndex& index)
{
    std::vector<QByteArray> words;
    for (int c = 0; c < 256; ++c) {
        if (c >= 'A' && c <= 'Z')
            continue; // offered under the lower case
        // The marker keeps the groups apart, so a word offered under the wrong first byte makes
        // two results differ even if the overall order is the same.
        words.push_back("|" + QByteArray::number(c));
        index.ForEachWord(QByteArray(1, char(c)), [&](const char* word, qsizetype size) {
            words.emplace_back(word, size);
            return true;
        });
    }
    return words;
}

TEST_F(WordIndexTest, ThreadsOverStretchesIndexAsOneRunAndEditsFollowAlike)
{
    const char* const pieces[] = {"alpha", "Alpha", "ALPHA1", "al_x", "ab", "aB", "b_2", "Beta", "c1", "C1c",
                                  "\xC3\xA4rger", "\xC3\x84r", "x9", " ", "  ", "\n", "(", ");", ".", "a", "q"};
    std::mt19937 random(31);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 40; ++round) {
        text.clear();
        // May add no pieces at all, so an empty text can come up, as can one shorter than the
        // number of parts.
        for (int i = pick(3000); i > 0; --i)
            text += pieces[pick(21)];
        CWordIndex stepped;
        stepped.Step(text.constData(), text.size(), text.size());
        const std::vector<QByteArray> want = AllWords(stepped);
        // Different part counts move the seams between stretches within the same text.
        for (const int parts : {1, 2, 3, 7, 16}) {
            CWordIndex threaded;
            ASSERT_TRUE(threaded.IndexInParallel(text.constData(), text.size(), parts, nullptr));
            EXPECT_TRUE(threaded.IsComplete(text.size()));
            ASSERT_EQ(AllWords(threaded), want) << parts << " parts, text " << text.constData();
            EXPECT_EQ(threaded.WordCount(), stepped.WordCount());
        }
    }
    // Counts and first places are those of one run: edits are followed alike.
    index.IndexInParallel(text.constData(), text.size(), 5, nullptr);
    const CWordIndex::RangeReader reader = [&](qsizetype start, qsizetype) { return text.constData() + start; };
    for (int round = 0; round < 200; ++round) {
        const int at = pick(int(text.size()) + 1);
        // Up to 29 bytes go at once, often several whole words, against one piece inserted, so the
        // text tends to shrink.
        const int deleted = std::min(pick(30), int(text.size()) - at);
        const QByteArray insert = pieces[pick(21)];
        index.BeforeChange(reader, text.size(), at, deleted, insert.size());
        text.replace(at, deleted, insert);
        index.AfterChange(reader, text.size());
        ExpectSameLists("edited after indexing by threads");
    }

    // Cancelled: false, and the index stays as it was.
    const std::atomic<bool> stop{true};
    const std::vector<QByteArray> before = AllWords(index);
    // The flag is set before the call, so the run is cancelled from the outset.
    EXPECT_FALSE(index.IndexInParallel(text.constData(), text.size(), 4, &stop));
    EXPECT_EQ(AllWords(index), before);
}

} // namespace
