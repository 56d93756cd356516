// Completion and keyword lists: the input is at once the completion index, an
// object's member file, Keywords.ini and the code window's text. Any of them
// reads, and the word list is the same whether the document's words were indexed
// (in steps) or not.
#include "editor/completiondatabase.h"
#include "editor/completionlists.h"
#include "editor/completionswitches.h"
#include "editor/editorconfig.h"
#include "editor/wordindex.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <cstdint>

namespace {
// Stands in for the code window: lines and text hold the same input, and index stays null until
// the word index is complete, so one object serves both word-list passes.
struct Document : ICompletionDocument {
    QList<QByteArray> lines;
    QByteArray text;
    CWordIndex* index = nullptr;
    int GetCaretLine() override { return int(lines.size()) - 1; }
    QByteArray GetLineText(int line) override { return line >= 0 && line < lines.size() ? lines[line] : QByteArray(); }
    QByteArray GetText() override { return text; }
    CWordIndex* GetWordIndex() override { return index; }
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs once per process, before the first write: the db folder must exist for the files
    // written into it below.
    static const bool ready = [] {
        SetAutoCompleteOn(true);
        QDir().mkpath(FuzzFolder() + QStringLiteral("db"));
        return true;
    }();
    (void)ready;
    if (size > 8192)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString index = WriteFuzzFile(QStringLiteral("db/AutoComplete.ini"), input);
    WriteFuzzFile(QStringLiteral("db/Obj.ini"), input);
    const QString keywordsPath = WriteFuzzFile(QStringLiteral("Keywords.ini"), input);

    // The completion database outlives a call, so it is emptied first; otherwise entries from an
    // earlier input could affect this one.
    ResetCompletionDatabase();
    LoadCompletionDatabase(index);
    CEditorKeywords keywords;
    keywords.Load(keywordsPath);

    Document doc;
    doc.text = input;
    // split drops the line breaks, so each line gets one back, even a last line that had none:
    // "a\nb" gives "a\n" and "b\n". Empty input still gives one line, which keeps lines.last()
    // below valid.
    for (const QByteArray& line : input.split('\n'))
        doc.lines << line + '\n';
    CCompletionLists lists(doc);
    const QStringList entries{QStringLiteral("alpha(a, b)"), QStringLiteral("obj.method(x)\nsecond line")};
    lists.SetFunctionEntries(&entries);
    lists.SetKeywordSets(keywords.m_set0, keywords.m_set1);

    for (bool unique : {false, true}) {
        // The switch is global and stays true after the loop, so both word lists below are built
        // under the same setting.
        SetListUniqueOn(unique);
        for (const QByteArray& expression : {QByteArray("Obj."), QByteArray("x.y."), QByteArray("obj")}) {
            QByteArray members;
            lists.BuildMemberList(expression, members);
        }
    }
    // The typed word: the start of the document's last word.
    QByteArray typed = doc.lines.last().trimmed();
    // Without a blank, lastIndexOf gives -1 and mid(0) keeps the whole line. "foo barbaz" gives
    // "bar"; a blank line gives an empty word.
    typed = typed.mid(typed.lastIndexOf(' ') + 1).left(3);
    QByteArray plain;
    lists.BuildWordList(typed, plain);
    CWordIndex words;
    // Steps until the index reports completion; a partial index could lack words that the plain
    // pass found.
    while (!words.Step(input.constData(), input.size(), 97)) {
    }
    doc.index = &words;
    QByteArray indexed;
    lists.BuildWordList(typed, indexed);
    FUZZ_CHECK(indexed == plain);
    lists.GetCallTipText(QByteArray("Obj.") + typed);
    lists.GetCallTipText(typed);

    for (const CCompletionEntry& e : ReadCompletionEntries(theCompletionIndex, QStringLiteral("Obj"))) {
        // For an entry with a tip, name "f" and tip "(a)" require afterKind "f,(a)".
        FUZZ_CHECK(!e.hasTip || e.afterKind == e.name + ',' + e.tip);
        FormatCallTip(e.tip);
    }
    return 0;
}
