// Go to definition on a real editing control: the Functions list's tokens, the
// text around them, and the rebuild when the text moved since the list was made.
#include "codewindowfixture.h"
#include "foundation/app/sessionstate.h"
#include "editor/functionlist.h"
#include "editor/ui/functionnavigation.h"

namespace {

const QByteArray kFixture = "function f(a,/*x*/ b){}\nfunction g(){}\nx = function(a) {}\ny = new function() {}";

class FunctionNavigationTest : public CodeWindowTest {
protected:
    void SetUp() override
    {
        CodeWindowTest::SetUp();
        state = std::make_unique<CScopedFunctionListState>();
        (*state)->SetUpTokenizer();
        SetStartupDone(true);
    }
    void TearDown() override
    {
        state.reset();
        SetStartupDone(false);
        CodeWindowTest::TearDown();
    }
    void Rebuild() { (*state)->BuildFunctionList(ctrl.get(), [this] { return Text(); }, true, false); }
    CFunctionTarget Find(const QString& entry)
    {
        return FindFunctionDefinition(ctrl.get(), entry, [this] {
            ++rebuilds;
            Rebuild();
        });
    }
    int rebuilds = 0;
    // Each test lists with a state of its own.
    std::unique_ptr<CScopedFunctionListState> state;
};

TEST_F(FunctionNavigationTest, EntriesLeadToTheirNames)
{
    SetText(kFixture);
    (*state)->BuildFunctionList(ctrl.get(), [this] { return Text(); }, true, true);
    EXPECT_EQ(functions.entries, (QStringList{"f (a, b)", "g ()", "y", "x"}));

    const struct {
        const char* entry;
        int position;
        int line;
        bool declaration;
    } cases[] = {
        {"f (a, b)", 9, 0, true},
        {"g ()", 33, 1, true},
        {"x", 39, 2, false}, // the x before "="
        {"y", 58, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const CFunctionTarget target = Find(c.entry);
        EXPECT_EQ(target.position, c.position);
        EXPECT_EQ(target.line, c.line);
        EXPECT_EQ(target.declaration, c.declaration);
    }
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(FunctionNavigationTest, MovedTextIsFoundAfterOneRebuild)
{
    SetText(kFixture);
    Rebuild();
    // Lines typed above the functions since the list was built.
    Select(0, 0);
    ctrl->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, "// one\n// two\n// three\n// four\n// five\n// six\n");
    const CFunctionTarget target = Find("x");
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(target.line, 8);
    EXPECT_EQ(Text().mid(target.position, 3), "x =");

    rebuilds = 0;
    EXPECT_EQ(Find("gone ()").position, -1);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(FunctionNavigationTest, TheFirstOfTwoDeclarationsWins)
{
    SetText("function a() {}\nfunction a(x) {}\n");
    Rebuild();
    EXPECT_EQ(Find("a (x)").line, 0);
}

} // namespace
