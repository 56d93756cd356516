#include "editor/functionlist.h"
#include "editor/editor_ids.h"
#include "foundation/app/sessionstate.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kFixture = "function f(a,/*x*/ b){}\nfunction g(){}\nx = function(a) {}\ny = new function() {}";

// A list that records what was done to it, to check that merging never clears.
class CRecordingList : public CSortedStringList {
public:
    QStringList calls;
    void ResetContent() override
    {
        calls << "reset";
        CSortedStringList::ResetContent();
    }
    int AddString(const QString& text) override
    {
        calls << "add " + text;
        return CSortedStringList::AddString(text);
    }
    void DeleteString(int index) override
    {
        calls << "delete " + GetText(index);
        CSortedStringList::DeleteString(index);
    }
};

QStringList Entries(const QByteArray& text)
{
    CTokenizer t;
    SetUpTokenizer(t);
    return BuildFunctionEntries(t, text);
}

} // namespace

TEST(FunctionList, EntriesFromDeclarationsAndAssignments)
{
    struct Case {
        const char* text;
        QStringList entries;
    } cases[] = {
        // Declarations first, then "= new function", then "= function", each in text order.
        {kFixture.constData(), {"f (a, b)", "g ()", "y", "x"}},
        {"function foo(a,b)", {"foo (a, b)"}},
        {"function f(a, /*x*/ b) {}", {"f (a, b)"}},
        // Parameter texts as the tokenizer gives them: strings quoted, numbers as values.
        {"function d(a = 'q', n = -2, s = \"t\")", {"d (a='q', n=-2, s=\"t\")"}},
        {"/* c */ function f() {}", {"f ()"}},
        // A comment between the keyword and the name is stepped over; two are not.
        {"function /*1*/ f() {} function /*1*/ /*2*/ g() {}", {"f ()"}},
        // Only lower-case keywords count.
        {"Function F() {} var h = New Function();", {}},
        // The found function is listed by each step that finds it.
        {"x = function y(a) {}", {"y (a)", "x"}},
        {"obj.run = function() {}; z = new function() {}", {"z", "run"}},
        // An anonymous function, and "new" not after "= identifier", give nothing.
        {"(function() {})(); f(new function() {}); = function() {}", {}},
        // A declaration without "(" ends the declarations; the other steps go on.
        {"function a() {} function b; function c() {} k = function() {}", {"a ()", "k"}},
        // The list is cut at a tokenizer error, keeping what came before it.
        {"function a(p) {} var s = \"open\nfunction b() {} /* open", {"a (p)", "b ()"}},
        {"function a(p) {} var s = 'x", {"a (p)"}},
        // A parameter list running to the end still gives its entry.
        {"function e(a, b", {"e (a, b)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entries(c.text), c.entries) << c.text;
}

TEST(FunctionList, MergeKeepsItemsAndAddsInSortedPlaces)
{
    CRecordingList list;
    for (const char* item : {"a", "b", "c"})
        list.AddString(item);
    list.calls.clear();

    MergeFunctionList(list, {"d", "b"});
    EXPECT_EQ(list.Items(), (QStringList{"b", "d"}));
    // Deleted from the last item back; nothing cleared.
    EXPECT_EQ(list.calls, (QStringList{"delete c", "delete a", "add d"}));

    // An entry that occurs twice is shown once; case-sensitive byte order.
    list.calls.clear();
    MergeFunctionList(list, {"b", "Z", "b", "_x", "d"});
    EXPECT_EQ(list.Items(), (QStringList{"Z", "_x", "b", "d"}));
    EXPECT_EQ(list.calls, (QStringList{"add Z", "add _x"}));

    FillFunctionList(list, {"b", "a", "b"});
    EXPECT_EQ(list.Items(), (QStringList{"a", "b", "b"}));
    MergeFunctionList(list, {});
    EXPECT_TRUE(list.Items().isEmpty());
}

TEST(FunctionList, ByteOrderSort)
{
    CSortedStringList list;
    for (const char* item : {"f (a)", "F", "f", "\xc3\xa9t\xc3\xa9", "a b", "ab", "_", "g ()"})
        list.AddString(QString::fromUtf8(item));
    EXPECT_EQ(list.Items(), (QStringList{"F", "_", "a b", "ab", "f", "f (a)", "g ()", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
    EXPECT_EQ(ByteOrderInsertIndex(list.Items(), "f"), 5);
    list.DeleteString(99);
    EXPECT_EQ(list.GetCount(), 8);
}

TEST(FunctionList, LocatesTheNameOfEachEntry)
{
    CTokenizer t;
    SetUpTokenizer(t);
    BuildFunctionEntries(t, kFixture);
    struct Case {
        const char* entry;
        int offset;
        bool declaration;
    } cases[] = {
        {"f (a, b)", 9, true},
        {"g ()", 33, true},
        // Assignments land on the name before "=".
        {"x", 39, false},
        {"y", 58, false},
        {"h ()", -1, true},
        {"q", -1, false},
    };
    for (const Case& c : cases) {
        bool declaration = !c.declaration;
        EXPECT_EQ(LocateFunction(t, kFixture, c.entry, &declaration), c.offset) << c.entry;
        EXPECT_EQ(declaration, c.declaration) << c.entry;
    }
    EXPECT_EQ(kFixture.mid(39, 1), "x");
    EXPECT_EQ(kFixture.mid(58, 1), "y");

    // Two declarations of one name: the first.
    const QByteArray twice = "function k() {}\nfunction k(a) {}";
    BuildFunctionEntries(t, twice);
    EXPECT_EQ(LocateFunction(t, twice, "k (a)"), 9);

    // The text moved away from the tokens: not found near the old place, so the
    // caller rebuilds and searches again.
    const QByteArray moved = QByteArray(40, '\n') + kFixture;
    BuildFunctionEntries(t, kFixture);
    EXPECT_EQ(LocateFunction(t, moved, "x"), -1);
    BuildFunctionEntries(t, moved);
    EXPECT_EQ(LocateFunction(t, moved, "x"), 79);
}

TEST(FunctionList, WholeWordSearch)
{
    struct Case {
        const char* text;
        const char* word;
        int from, to, offset;
    } cases[] = {
        {"xx x", "x", 0, 4, 3},
        {"x_ x1 \xc3\xa9x x", "x", 0, 20, 10},
        {"a x", "x", -5, 100, 2},
        {"a x", "x", 0, 2, -1},
        {"x", "", 0, 1, -1},
        {"f(x)", "x", 0, 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWholeWord(c.text, c.word, c.from, c.to), c.offset) << c.text;
}

TEST(FunctionList, BuildAndPeriodicRefreshFollowTheViewAndCaretLine)
{
    // The real sorted list plays the Functions list.
    CSortedStringList list;
    FrameRoles().functionsList = &list;
    CScopedFunctionListState state;
    state->SetUpTokenizer();
    int reads = 0;
    QByteArray text = kFixture;
    auto source = [&] {
        ++reads;
        return text;
    };

    // Nothing before start-up has finished.
    SetStartupDone(false);
    QObject view;
    EXPECT_FALSE(state->BuildFunctionList(&view, source, false, true));
    SetStartupDone(true);

    ASSERT_TRUE(state->BuildFunctionList(&view, source, false, true));
    EXPECT_EQ(state->Entries(), (QStringList{"f (a, b)", "g ()", "y", "x"}));
    EXPECT_EQ(list.Items(), (QStringList{"f (a, b)", "g ()", "x", "y"}));
    // The same view again without force: nothing happens.
    EXPECT_FALSE(state->BuildFunctionList(&view, source, false, true));
    EXPECT_EQ(reads, 1);

    // Typing in a function line rebuilds at the next check; the same line again, or
    // a line without "function", "(" and ")", does not.
    text = "function f(a, b, c){}\nfunction g(){}";
    EXPECT_TRUE(state->RefreshIfChanged(&view, "function f(a, b, c){}\n", source));
    EXPECT_EQ(list.Items(), (QStringList{"f (a, b, c)", "g ()"}));
    EXPECT_FALSE(state->RefreshIfChanged(&view, "function f(a, b, c){}\n", source));
    EXPECT_FALSE(state->RefreshIfChanged(&view, "var s = 1;\n", source));
    EXPECT_FALSE(state->RefreshIfChanged(&view, "function f(\n", source));
    EXPECT_FALSE(state->RefreshIfChanged(&view, "Function f()\n", source));
    EXPECT_EQ(reads, 2);

    // The view last listed is held guarded: once destroyed, it is never taken for a new one.
    {
        QObject other;
        ASSERT_TRUE(state->BuildFunctionList(&other, source, false, true));
        EXPECT_EQ(state->LastListedView(), &other);
    }
    EXPECT_EQ(state->LastListedView(), nullptr);
    EXPECT_TRUE(state->BuildFunctionList(&view, source, false, false));

    // Without a Functions list the entries are still built.
    FrameRoles().functionsList = nullptr;
    text = "function only() {}";
    EXPECT_TRUE(state->BuildFunctionList(&view, source, true, false));
    EXPECT_EQ(state->Entries(), QStringList{"only ()"});
    SetStartupDone(false);
    FrameRoles().functionsList = nullptr;
}

TEST(FunctionList, EachOwnerKeepsItsOwnListing)
{
    // Two owners (two tests, or a test beside the program's list) share nothing:
    // neither the entries, nor the view last listed, nor the caret line last seen.
    SetStartupDone(true);
    CFunctionListState& program = CFunctionListState::Current();
    QObject view;
    const auto text = [](const char* script) { return [script] { return QByteArray(script); }; };
    {
        CScopedFunctionListState outer;
        outer->SetUpTokenizer();
        ASSERT_EQ(&CFunctionListState::Current(), &*outer);
        ASSERT_TRUE(outer->BuildFunctionList(&view, text("function a(){}"), false, true));
        EXPECT_TRUE(outer->RefreshIfChanged(&view, "function a(x){}", text("function a(x){}")));
        {
            CScopedFunctionListState inner;
            inner->SetUpTokenizer();
            EXPECT_EQ(&CFunctionListState::Current(), &*inner);
            EXPECT_TRUE(inner->Entries().isEmpty());
            EXPECT_EQ(inner->LastListedView(), nullptr);
            // The same view and caret line list again here: nothing says they were seen.
            EXPECT_TRUE(inner->BuildFunctionList(&view, text("function b(){}"), false, true));
            EXPECT_TRUE(inner->RefreshIfChanged(&view, "function a(x){}", text("function c(){}")));
            EXPECT_EQ(inner->Entries(), QStringList{"c ()"});
            EXPECT_EQ(inner->Index().declarations.size(), 1u);
        }
        // The outer owner's listing is as it left it, and current again.
        EXPECT_EQ(&CFunctionListState::Current(), &*outer);
        EXPECT_EQ(outer->Entries(), QStringList{"a (x)"});
        EXPECT_EQ(outer->LastListedView(), &view);
    }
    EXPECT_EQ(&CFunctionListState::Current(), &program);
    SetStartupDone(false);
}
