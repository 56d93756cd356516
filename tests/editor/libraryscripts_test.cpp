// Real library code (Debian's jQuery, Lodash, Moment and D3) must list, locate and
// complete as the plain ways do: the Functions list of the whole token list, in the
// order of one stable sort, the definitions the token list finds, and the words a
// search of the whole text finds, however the text is scanned or indexed.
#include "editor/completionlists.h"
#include "editor/completionswitches.h"
#include "editor/functionlist.h"
#include "editor/functionscan.h"
#include "editor/wordindex.h"
#include "foundation/text/stringutil.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

// An unreadable file and an empty one look the same to the caller, which takes both as a missing
// library.
QByteArray ReadLibrary(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One text to run both tests on; the name goes into the failure trace.
struct CLibraryCase {
    const char* name;
    QByteArray text;
    bool locateAll; // every entry located, not only a sample
};

// It is all or nothing: if one library cannot be read, the list comes back empty and the tests
// skip themselves, so a partial set cannot pass for the full one.
std::vector<CLibraryCase> LibraryCases()
{
    const char* const paths[] = {"/usr/share/javascript/jquery/jquery.js", "/usr/share/javascript/lodash/lodash.js",
                                 "/usr/share/javascript/moment/moment.js", "/usr/share/javascript/d3/d3.js"};
    std::vector<CLibraryCase> cases;
    QByteArray all;
    for (const char* path : paths) {
        const QByteArray text = ReadLibrary(path);
        if (text.isEmpty())
            return {};
        cases.push_back({path, text, true});
        // The line feed keeps the last line of one library apart from the first line of the next.
        all += text + '\n';
    }
    // Joined and repeated, as a large script is: stretches begin anywhere in it.
    cases.push_back({"all four, three times", all + all + all, false});
    return cases;
}

// The least a completion list needs: a text and, if given, a word index. With a null index the
// word list has to come from the text itself, which makes that variant the yardstick for the other
// two.
class CBufferDocument : public ICompletionDocument {
public:
    CBufferDocument(const QByteArray& text, CWordIndex* index) : m_text(text), m_index(index) {}
    int GetCaretLine() override { return 0; }
    QByteArray GetLineText(int) override { return {}; }
    // fromRawData shares the bytes without copying them, so the result is valid only while the
    // underlying text lives unchanged.
    QByteArray GetText() override { return QByteArray::fromRawData(m_text.constData(), m_text.size()); }
    CWordIndex* GetWordIndex() override { return m_index; }

private:
    // A borrowed reference: the library case must outlive the document, and a temporary must not
    // be passed to the constructor.
    const QByteArray& m_text;
    CWordIndex* m_index;
};

bool SameSpots(const std::vector<CNameSpot>& a, const std::vector<CNameSpot>& b)
{
    // Given both end iterators, std::equal also returns false for lists of different length, so a
    // missing spot at the end is noticed.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CNameSpot& x, const CNameSpot& y) { return x.start == y.start && x.length == y.length; });
}

TEST(LibraryScripts, FunctionsListAndDefinitionsAsTheWholeTokenList)
{
    const std::vector<CLibraryCase> cases = LibraryCases();
    if (cases.empty())
        GTEST_SKIP() << "the library scripts are missing (tools/deps.sh installs them)";
    // Two tokenizers with the same setup, so that nothing left behind by the stepwise or parallel
    // scans can reach the reference results.
    CTokenizer reference, scanner;
    SetUpTokenizer(reference);
    SetUpTokenizer(scanner);
    for (const CLibraryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray& text = c.text;
        const QStringList want = BuildFunctionEntries(reference, text);
        // Guards against a hollow pass, where two empty lists would be equal.
        ASSERT_GT(want.size(), 50);

        CFunctionScan scan(scanner);
        CScanState state;
        // Each call may go 64 KiB beyond the offset reached so far, and the state carries an
        // unfinished stretch into the next call. The loop ends when ScanStep reports the text
        // done.
        while (!scanner.ScanStep(text.constData(), int(text.size()), state, state.offset + 64 * 1024, scan)) {
        }
        // Finish has to come before the entries and the index are read, as it completes what the
        // last step left open.
        scan.Finish();
        ASSERT_EQ(scan.Entries(), want);

        // Two part counts cut the text at different places, so names and comments that cross a
        // border get tested in more than one way.
        for (const int parts : {4, 7}) {
            QStringList entries;
            CFunctionIndex index;
            ASSERT_TRUE(
                ListFunctionsInParallel(scanner, text.constData(), int(text.size()), parts, nullptr, &entries, &index));
            ASSERT_EQ(entries, want) << parts << " parts";
            EXPECT_TRUE(SameSpots(index.declarations, scan.Index().declarations));
            EXPECT_TRUE(SameSpots(index.newAssignments, scan.Index().newAssignments));
            EXPECT_TRUE(SameSpots(index.assignments, scan.Index().assignments));
        }

        // Looking up a name gives one position however often the name is listed, so duplicates
        // would only repeat the same lookup.
        QStringList distinct = want;
        distinct.removeDuplicates();
        for (qsizetype i = 0; i < distinct.size(); i += c.locateAll ? 1 : 40) {
            // The flags start out opposite: if neither call wrote its flag, the comparison below
            // would fail instead of passing by chance.
            bool wantDecl = false, gotDecl = true;
            const int at = LocateFunctionIn(scan.Index(), [&text](int k) { return text[k]; }, int(text.size()),
                                            distinct[i], &gotDecl);
            ASSERT_EQ(at, LocateFunction(reference, text, distinct[i], &wantDecl)) << distinct[i].toStdString();
            ASSERT_EQ(gotDecl, wantDecl);
            // Two equal "not found" answers would satisfy the check above, but a listed function
            // must have a position.
            ASSERT_GE(at, 0) << distinct[i].toStdString();
        }

        // The list shows the entries in the order of one stable sort by their UTF-8 bytes.
        QStringList sorted = want;
        // UTF-8 byte order is not the order of QString's own comparison: by UTF-16 units a
        // character above U+FFFF sorts before U+FFFD, by bytes after it.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
        for (const int threads : {1, 4}) {
            QStringList got = want;
            SortInUtf8Order(got, threads);
            ASSERT_EQ(got, sorted) << threads << " threads";
        }
    }
}

TEST(LibraryScripts, WordListsAsASearchOfTheWholeText)
{
    const std::vector<CLibraryCase> cases = LibraryCases();
    if (cases.empty())
        GTEST_SKIP() << "the library scripts are missing (tools/deps.sh installs them)";
    SetAutoCompleteOn(true);
    for (const CLibraryCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWordIndex stepped, threaded;
        // The step may cover the whole size, so a single call indexes everything.
        stepped.Step(c.text.constData(), c.text.size(), c.text.size());
        ASSERT_TRUE(threaded.IndexInParallel(c.text.constData(), c.text.size(), 4, nullptr));
        EXPECT_EQ(threaded.WordCount(), stepped.WordCount());
        // Three views of the same text that differ only in their index: built in one step, built
        // in parallel, and none.
        CBufferDocument steppedDoc(c.text, &stepped), threadedDoc(c.text, &threaded), plainDoc(c.text, nullptr);
        CCompletionLists steppedLists(steppedDoc), threadedLists(threadedDoc), plainLists(plainDoc);
        for (const char* word : {"a", "f", "th", "re", "is", "_", "d3", "mo", "zq", "Ele", "x"}) {
            QByteArray want, fromSteps, fromThreads;
            plainLists.BuildWordList(word, want);
            steppedLists.BuildWordList(word, fromSteps);
            threadedLists.BuildWordList(word, fromThreads);
            // The lists are compared byte for byte, so the order of the words counts as well as
            // the words.
            EXPECT_EQ(fromSteps, want) << word;
            EXPECT_EQ(fromThreads, want) << word;
        }
    }
}

} // namespace
