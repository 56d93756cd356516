// A large script in a code window: its Functions list is built in steps between
// input events from the control's own text, follows typing done meanwhile, and
// leads to the definitions as a list built at once would.
#include "codewindowfixture.h"

#include "editor/functionlist.h"
#include "support/codewindowapp.h"

#include <QTest>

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

class LargeScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetStartupDone(true);
        CFunctionListState::Reset();
        SetUpFunctionTokenizer();
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        win.reset();
        SetStartupDone(false);
        CFunctionListState::Reset();
    }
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
    ASSERT_TRUE(CFunctionListState::IsPending());
    EXPECT_EQ(functions.GetCount(), 0);

    // Typed while the list is being built: the finished list has it.
    c.SendScintilla(B::SCI_INSERTTEXT, 0UL, "function first(a) {}\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return !CFunctionListState::IsPending(); }, 60000));
    CTokenizer reference;
    SetUpTokenizer(reference);
    const QByteArray text = c.GetText();
    const QStringList want = BuildFunctionEntries(reference, text);
    EXPECT_EQ(theFunctionEntries, want);
    EXPECT_EQ(functions.entries, want);
    ASSERT_EQ(want.value(0), "first (a)");

    // Go to definition from the positions the steps recorded.
    ASSERT_TRUE(view->GoToFunction("handler7"));
    EXPECT_EQ(c.SendScintilla(B::SCI_GETSELECTIONSTART), LocateFunction(reference, text, "handler7"));
    ASSERT_TRUE(view->GoToFunction("first (a)"));
    EXPECT_EQ(c.SendScintilla(B::SCI_GETSELECTIONSTART), 9);

    // A second request for the unchanged text lists it again without waiting.
    view->BuildFunctionList(true, false);
    EXPECT_FALSE(CFunctionListState::IsPending());
    EXPECT_EQ(theFunctionEntries, want);
}

} // namespace
