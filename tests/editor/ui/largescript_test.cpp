// A large script in a code window: its Functions list is built in steps between
// input events from the control's own text, follows typing done meanwhile, and
// leads to the definitions as a list built at once would.
#include "codewindowfixture.h"
#include "foundation/app/sessionstate.h"

#include "editor/completionlists.h"
#include "editor/functionlist.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/scintillactrl.h"
#include "editor/wordindex.h"
#include "support/codewindowapp.h"

#include <QAccessible>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {
using B = QsciScintillaBase;

QByteArray LargeScript(int bytes)
{
    QByteArray out;
    for (int n = 0; out.size() < bytes; ++n) {
        const QByteArray id = QByteArray::number(n);
        out += "/* part " + id + " */\nfunction load" + id + "(src, opt) { return src.length - \"x\".length; }\n"
               "handler" + id + " = function(e) { load" + id + "(e, 2); };\n";
    }
    return out;
}

// Lists of a large text compared, the failure naming the first entry that differs
// rather than printing both lists whole.
::testing::AssertionResult SameEntries(const QStringList& got, const QStringList& want)
{
    qsizetype i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    if (i == got.size() && i == want.size())
        return ::testing::AssertionSuccess();
    const auto entry = [i](const QStringList& list) {
        return i < list.size() ? "\"" + list[i].toStdString() + "\"" : std::string("(none)");
    };
    return ::testing::AssertionFailure() << "entry " << i << " of " << got.size() << " listed is " << entry(got)
                                         << ", of " << want.size() << " in the text " << entry(want);
}

// The text as it stands, searched whole for every word list.
class CCopiedText : public ICompletionDocument {
public:
    explicit CCopiedText(QByteArray text) : m_text(std::move(text)) {}
    int GetCaretLine() override { return 0; }
    QByteArray GetLineText(int) override { return {}; }
    QByteArray GetText() override { return m_text; }

private:
    QByteArray m_text;
};

class LargeScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetStartupDone(true);
        state = std::make_unique<CScopedFunctionListState>();
        (*state)->SetUpTokenizer();
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        win.reset();
        SetStartupDone(false);
        state.reset();
    }
    // Each test lists with a state of its own.
    std::unique_ptr<CScopedFunctionListState> state;
    CFakePrompt prompt;
    CFakeFunctionsList functions;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(LargeScriptTest, FunctionsListIsBuiltInStepsAndFollowsTypingMeanwhile)
{
    CScintillaMDIView* view = win->OpenScript(LargeScript(8 << 20));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    functions.ResetContent();
    view->BuildFunctionList(true, true);
    ASSERT_TRUE((*state)->IsPending());
    EXPECT_EQ(functions.GetCount(), 0);

    // Typed while the list is being built: the finished list has it.
    c.SendScintilla(B::SCI_INSERTTEXT, 0UL, "function first(a) {}\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
    CTokenizer reference;
    SetUpTokenizer(reference);
    const QByteArray text = c.GetText();
    const QStringList want = BuildFunctionEntries(reference, text);
    EXPECT_TRUE(SameEntries((*state)->Entries(), want));
    EXPECT_TRUE(SameEntries(functions.entries, want));
    ASSERT_EQ(want.value(0), "first (a)");

    // Go to definition from the positions the steps recorded.
    ASSERT_TRUE(view->GoToFunction("handler7"));
    EXPECT_EQ(c.SendScintilla(B::SCI_GETSELECTIONSTART), LocateFunction(reference, text, "handler7"));
    ASSERT_TRUE(view->GoToFunction("first (a)"));
    EXPECT_EQ(c.SendScintilla(B::SCI_GETSELECTIONSTART), 9);

    // A second request for the unchanged text lists it again without waiting.
    view->BuildFunctionList(true, false);
    EXPECT_FALSE((*state)->IsPending());
    EXPECT_TRUE(SameEntries((*state)->Entries(), want));
}

// A text this large is listed by threads reading the control's own buffer: every
// change (typing, deleting, undo) and closing the window stop them before the
// buffer moves, and a listing under way at a change comes out as the list of the
// text after it.
TEST_F(LargeScriptTest, ThreadsListingTheTextStopBeforeItChangesOrGoes)
{
    CScintillaMDIView* view = win->OpenScript(LargeScript(12 << 20));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    // Reported after the window's own handler, before the change is made.
    int changes = 0, readWhileChanging = 0;
    bool changedUnlisted = false;
    QObject::connect(&c, &B::SCN_MODIFIED, &c, [&](int, int type) {
        if (type & (B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE)) {
            ++changes;
            readWhileChanging += (*state)->IsReadingText() || view->Completion().IsReadingText() ? 1 : 0;
            changedUnlisted = changedUnlisted || !(*state)->IsPending();
        }
    });
    view->BuildFunctionList(true, true);
    ASSERT_TRUE((*state)->IsReadingText());
    QRandomGenerator random(1217);
    int relisted = 0;
    for (int i = 0; i < 40; ++i) {
        const long length = c.GetLength();
        const unsigned long at = random.bounded(quint32(length));
        changedUnlisted = false;
        switch (i % 4) {
        case 0: c.SendScintilla(B::SCI_INSERTTEXT, at, "\nfunction added(x) {}\n"); break;
        case 1: c.SendScintilla(B::SCI_DELETERANGE, at, 1L); break;
        case 2: c.SendScintilla(B::SCI_UNDO); break;
        default: c.SendScintilla(B::SCI_APPENDTEXT, 2UL, "//"); break;
        }
        // A listing may end between two changes when input waits long (a busy
        // machine); typing after it is listed when the user next asks (the caret
        // check, the focus), as here.
        if (changedUnlisted) {
            view->BuildFunctionList(true, true);
            ++relisted;
        }
        QTest::qWait(int(random.bounded(20)));
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
    EXPECT_GE(changes, 30);
    EXPECT_EQ(readWhileChanging, 0);
    CTokenizer reference;
    SetUpTokenizer(reference);
    EXPECT_TRUE(SameEntries((*state)->Entries(), BuildFunctionEntries(reference, c.GetText())))
        << relisted << " of 40 changes came after a listing had ended";

    // Closed while its text is being listed (edits at both ends: listed whole again).
    view->BuildFunctionList(true, true);
    c.SendScintilla(B::SCI_INSERTTEXT, 0UL, "x");
    c.SendScintilla(B::SCI_APPENDTEXT, 1UL, "x");
    view->BuildFunctionList(true, true);
    ASSERT_TRUE((*state)->IsPending());
    win.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 10000));
}

// The threads start listing a large text as its window opens; the list shows what
// they found when it is asked for, or the changed text's entries after typing.
TEST_F(LargeScriptTest, ListingStartedAsTheWindowOpensIsShownWhenAskedFor)
{
    CTokenizer reference;
    SetUpTokenizer(reference);
    for (const bool typed : {false, true}) {
        CScintillaMDIView* view = win->OpenScript(LargeScript(12 << 20));
        ASSERT_TRUE(view);
        CScintillaCtrl& c = view->GetCtrl();
        if (typed)
            c.SendScintilla(B::SCI_INSERTTEXT, 0UL, "function early(e) {}\n");
        ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsReadingText(); }, 60000));
        functions.ResetContent();
        view->BuildFunctionList(true, true);
        // Unchanged: what was found ahead is shown, nothing is read again.
        if (!typed) {
            EXPECT_FALSE((*state)->IsReadingText());
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
        const QStringList want = BuildFunctionEntries(reference, c.GetText());
        EXPECT_TRUE(SameEntries((*state)->Entries(), want));
        EXPECT_TRUE(SameEntries(functions.entries, want));
        EXPECT_EQ(want.value(0) == "early (e)", typed);
    }
}

// The focus going to another window and back while a large script is being listed,
// or after: its listing is shown again without reading its text again.
TEST_F(LargeScriptTest, BackToALargeScriptItsListingIsShownWithoutReadingItAgain)
{
    CScintillaMDIView* large = win->OpenScript(LargeScript(12 << 20));
    ASSERT_TRUE(large);
    // (Its caret line names no function: the periodic check leaves the list alone.)
    CScintillaMDIView* small = win->OpenScript("var x = 1;\nfunction tiny(t) {}\n");
    ASSERT_TRUE(small);
    CTokenizer reference;
    SetUpTokenizer(reference);
    const QStringList want = BuildFunctionEntries(reference, large->GetCtrl().GetText());
    // The window in front is the one listed, as the focus says.
    auto toFront = [](CScintillaMDIView* view, bool force) {
        view->GetParentFrame()->ActivateFrame();
        view->GetCtrl().setFocus();
        view->BuildFunctionList(force, true);
    };
    for (const char* when : {"while listing", "after listing"}) {
        SCOPED_TRACE(when);
        toFront(large, true);
        toFront(small, true);
        EXPECT_EQ(functions.entries, QStringList{"tiny (t)"});
        ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsReadingText(); }, 60000));
        toFront(large, false);
        EXPECT_FALSE((*state)->IsReadingText());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
        EXPECT_TRUE(SameEntries((*state)->Entries(), want));
        EXPECT_TRUE(SameEntries(functions.entries, want));
    }
    // Changed meanwhile: listed again.
    toFront(small, true);
    large->GetCtrl().SendScintilla(B::SCI_INSERTTEXT, 0UL, "function back(b) {}\n");
    toFront(large, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
    EXPECT_EQ((*state)->Entries().value(0), "back (b)");
}

TEST_F(LargeScriptTest, WordListsReadTheWordIndexAndEqualAWholeSearch)
{
    CScintillaMDIView* view = win->OpenScript(LargeScript(4 << 20));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    CCompletionController& completion = view->Completion();
    auto words = [](CCompletionLists& lists, const QByteArray& word) {
        QByteArray list;
        lists.BuildWordList(word, list);
        return list;
    };
    auto expectWholeSearch = [&](const char* when) {
        CCopiedText copy(c.GetText());
        CCompletionLists whole(copy);
        for (const char* word : {"han", "load12", "sr", "zq", "Firs"})
            EXPECT_EQ(words(completion.Lists(), word), words(whole, word)) << when << ", word " << word;
    };
    // The index is built between input events.
    CWordIndex* index = completion.GetWordIndex();
    ASSERT_TRUE(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->IsComplete(c.GetLength()); }, 60000));
    EXPECT_GT(index->WordCount(), 10000u);
    expectWholeSearch("indexed");

    // Typed at the end and in the middle: the lists follow at once.
    c.SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(c.GetLength()), "\nfirstOne(); zqEnd");
    expectWholeSearch("typed at the end");
    c.SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(c.GetLength() / 2), " zqMiddle FirstTwo ");
    expectWholeSearch("typed in the middle");
    // Followed where the text changed: what was indexed after it stays indexed (only
    // the words typed at the end may still wait for the next step).
    EXPECT_GE(index->Covered(), c.GetLength() - qstrlen("\nfirstOne(); zqEnd"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->IsComplete(c.GetLength()); }, 60000));
    EXPECT_EQ(words(completion.Lists(), "zq"), "zqEnd?1 zqMiddle?1");
    expectWholeSearch("indexed again");
}

// Typing in a large script at a person's pace: each pause's listing scans about the
// edits only, and after any sequence of edits the Functions list, its list box and
// the completion words are those a full rebuild of the text gives.
TEST_F(LargeScriptTest, EditsInALargeScriptGiveTheListsOfAFullRebuild)
{
    CScintillaMDIView* view = win->OpenScript(LargeScript(6 << 20));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    functions.ResetContent();
    view->BuildFunctionList(true, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
    CWordIndex* index = view->Completion().GetWordIndex();
    ASSERT_TRUE(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->IsComplete(c.GetLength()); }, 60000));
    CTokenizer reference;
    SetUpTokenizer(reference);
    auto sortedUnique = [](QStringList list) {
        list.sort();
        list.removeDuplicates();
        return list;
    };
    const auto at = [&c](const char* what, int nth = 1) {
        const QByteArray text = c.GetText();
        qsizetype pos = -1;
        for (int i = 0; i < nth; ++i)
            pos = text.indexOf(what, pos + 1);
        return static_cast<unsigned long>(pos);
    };
    c.setFocus();
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"a declaration's name typed", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("function load30000(") + 17);
             QTest::keyClicks(&c, "zq");
         }},
        {"its parameters changed", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("src, opt", 30001));
             QTest::keyClick(&c, Qt::Key_Delete);
             QTest::keyClicks(&c, "Q");
         }},
        {"a new declaration on a line of its own", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("/* part 20000 */"));
             QTest::keyClicks(&c, "function zqNew(a) {}");
             QTest::keyClick(&c, Qt::Key_Return);
         }},
        {"a string left open to the end of its line", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("handler10000 ="));
             QTest::keyClicks(&c, "\"");
         }},
        {"a comment opened", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("function load15000("));
             QTest::keyClicks(&c, "/*");
         }},
        {"and closed two parts on", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("/* part 15002 */"));
             QTest::keyClicks(&c, "*/");
         }},
        {"an assignment's name deleted", [&] {
             c.SendScintilla(B::SCI_GOTOPOS, at("handler35000 =") + 12);
             for (int i = 0; i < 12; ++i)
                 QTest::keyClick(&c, Qt::Key_Backspace);
         }},
        {"undone", [&] { c.SendScintilla(B::SCI_UNDO); }},
        {"several edits far apart before the pause", [&] {
             c.SendScintilla(B::SCI_INSERTTEXT, 10UL, "zqFirst = function() {};\n");
             c.SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(c.GetLength()), "\nzqLast = new function() {};");
         }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        // The pause after a key: the periodic check's rebuild, done here at once
        // about the edits; edits at both ends of the text are listed whole again.
        view->BuildFunctionList(true, false);
        const bool farApart = std::string(what).find("far apart") != std::string::npos;
        EXPECT_EQ((*state)->IsPending(), farApart) << what;
        ASSERT_TRUE(QTest::qWaitFor([this] { return !(*state)->IsPending(); }, 60000));
        const QByteArray text = c.GetText();
        const QStringList want = BuildFunctionEntries(reference, text);
        EXPECT_TRUE(SameEntries((*state)->Entries(), want)) << what;
        EXPECT_TRUE(SameEntries(sortedUnique(functions.entries), sortedUnique(want))) << what;
        CCopiedText copy(text);
        CCompletionLists whole(copy);
        for (const char* word : {"zq", "han", "load7", "Q"}) {
            QByteArray listed, wanted;
            view->Completion().Lists().BuildWordList(word, listed);
            whole.BuildWordList(word, wanted);
            EXPECT_EQ(listed, wanted) << what << ", word " << word;
        }
    }
    // Go to definition finds a function after the edits from the places listed.
    ASSERT_TRUE(view->GoToFunction("zqNew (a)"));
    EXPECT_EQ(c.SendScintilla(B::SCI_GETSELECTIONSTART), long(at("zqNew")));
}

// A large text is coloured as far as it is shown, and further only when more of it
// comes into view.
TEST_F(LargeScriptTest, ALargeTextIsColouredAsFarAsItIsShown)
{
    CScintillaMDIView* view = win->OpenScript(LargeScript(6 << 20));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    const auto endStyled = [&c] { return long(c.SendScintilla(B::SCI_GETENDSTYLED)); };
    QTest::qWait(300);
    const long shownEnd = c.PositionFromLine(c.SendScintilla(B::SCI_GETFIRSTVISIBLELINE) + c.SendScintilla(B::SCI_LINESONSCREEN));
    EXPECT_GE(endStyled(), shownEnd);
    EXPECT_LT(endStyled(), c.GetLength() / 4);
    // The keyword of the last declaration, once shown, has the keyword colour of the first.
    const long last = long(c.GetText().lastIndexOf("function"));
    const int keywordStyle = int(c.SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(c.GetText().indexOf("function"))));
    c.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(last));
    ASSERT_TRUE(QTest::qWaitFor([&] { return endStyled() > last; }, 60000));
    EXPECT_EQ(c.SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(last)), keywordStyle);
}

// After an insertion or a deletion the component counts the characters from the
// start of the text to it; the program follows changes from the reports sent
// before them, by any means a change is made.
TEST_F(LargeScriptTest, ChangesAreFollowedFromTheReportsBeforeThem)
{
    CScintillaMDIView* view = win->OpenScript(LargeScript(2 << 20));
    ASSERT_TRUE(view);
    CScintillaCtrl& c = view->GetCtrl();
    EXPECT_EQ(c.SendScintilla(B::SCI_GETMODEVENTMASK) &
                  (B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT | B::SC_PERFORMED_USER | B::SC_PERFORMED_UNDO),
              0);
    CWordIndex* index = view->Completion().GetWordIndex();
    ASSERT_TRUE(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->IsComplete(c.GetLength()); }, 60000));
    const auto end = [&c] { return static_cast<unsigned long>(c.GetLength()); };
    c.SendScintilla(B::SCI_GOTOPOS, end());
    c.setFocus();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"typed", [&] { QTest::keyClicks(&c, "zqTyped"); }},
        {"deleted", [&] { QTest::keyClick(&c, Qt::Key_Backspace); }},
        {"inserted", [&] { c.SendScintilla(B::SCI_INSERTTEXT, end(), " zqInserted"); }},
        {"undone", [&] { c.SendScintilla(B::SCI_UNDO); }},
        {"redone", [&] { c.SendScintilla(B::SCI_REDO); }},
        {"replaced", [&] { c.SendScintilla(B::SCI_SETTEXT, "zqAll zqAlso"); }},
    };
    for (const auto& [what, change] : changes) {
        const quint64 before = view->TextGeneration();
        change();
        EXPECT_GT(view->TextGeneration(), before) << what;
        CCopiedText copy(c.GetText());
        CCompletionLists whole(copy);
        QByteArray listed, wanted;
        view->Completion().Lists().BuildWordList("zq", listed);
        whole.BuildWordList("zq", wanted);
        EXPECT_EQ(listed, wanted) << what;
    }
}

// The component's own accessible interface counts the characters up to the caret
// after each caret move and edit. While no assistive tool listens the editor has a
// plain widget's interface instead; when one starts, the component's own, which
// reads the text, takes its place.
TEST(EditorAccessibility, ThePlainInterfaceGivesWayWhenAToolStartsListening)
{
    CScintillaCtrl ctrl;
    ctrl.SendScintilla(B::SCI_SETTEXT, "abc\ndef");
    ctrl.show();
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&ctrl);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->role(), QAccessible::EditableText);
    EXPECT_EQ(plain->textInterface(), nullptr);
    // A second editor made while the tool listens gets the component's interface too.
    QAccessible::setActive(true);
    CScintillaCtrl later;
    for (CScintillaCtrl* editor : {&ctrl, &later}) {
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(editor);
        ASSERT_TRUE(own);
        ASSERT_NE(own->textInterface(), nullptr);
        EXPECT_EQ(own->textInterface()->characterCount(), editor == &ctrl ? 7 : 0);
    }
    QAccessible::setActive(false);
    CScintillaCtrl after;
    QAccessibleInterface* again = QAccessible::queryAccessibleInterface(&after);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->textInterface(), nullptr);
}

} // namespace
