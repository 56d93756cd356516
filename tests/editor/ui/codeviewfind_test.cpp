// Find, Functions list and go to definition in a code window opened from a file,
// through the commands and the main window's periodic check as the user meets them.
#include "codewindowfixture.h"
#include "foundation/app/sessionstate.h"

#include "editor/editor_ids.h"
#include "editor/functionlist.h"
#include "editor/ui/findreplace.h"
#include "editor/ui/findreplaceextension.h"
#include "platform/afxres.h"
#include "support/codewindowapp.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {
using B = QsciScintillaBase;

const QByteArray kFixture = "function f(a,/*x*/ b){}\nfunction g(){}\nx = function(a) {}\ny = new function() {}";

class CodeViewFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallFindReplace();
        SetStartupDone(true);
        state = std::make_unique<CScopedFunctionListState>();
        // The find state is global, so a search or dialog pointer from an earlier test would carry
        // over without this.
        theFindState = CFindState();
        // Made last, so the window opens with the start-up flag, list state and find state already
        // in place.
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        // The window goes first, while its list state still exists and start-up still counts as
        // done.
        win.reset();
        SetStartupDone(false);
        state.reset();
    }
    // Each test lists with a state of its own.
    std::unique_ptr<CScopedFunctionListState> state;
    CScintillaMDIView* OpenView(const QByteArray& text) { return win->OpenScript(text); }
    long SelStart(CScintillaMDIView* v) { return v->GetCtrl().SendScintilla(B::SCI_GETSELECTIONSTART); }
    void Caret(CScintillaMDIView* v, long pos) { v->GetCtrl().SendScintilla(B::SCI_SETSEL, pos, pos); }
    bool Execute(int id) { return win->Execute(id); }

    // The fakes are declared ahead of win, so they are constructed before it and destroyed after
    // it.
    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(CodeViewFindTest, GoToDefinitionPutsTheCaretOnTheNameAndFlashesTheLine)
{
    CScintillaMDIView* view = OpenView(kFixture);
    ASSERT_TRUE(view);
    view->BuildFunctionList(true, true);
    // The comment between the parameters is dropped, and the order is not that of the text: y
    // comes before x.
    EXPECT_EQ(functions.entries, (QStringList{"f (a, b)", "g ()", "y", "x"}));

    ASSERT_TRUE(view->GoToFunction("x"));
    EXPECT_EQ(SelStart(view), 39);
    EXPECT_EQ(view->GetCtrl().SendScintilla(B::SCI_GETSELECTIONEND), 39);
    EXPECT_EQ(view->m_nFlashLine, 2);
    // SCI_MARKERGET returns a mask with one bit for each marker number. The wait runs the event
    // loop, as the marker need not be set yet when GoToFunction returns.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view->GetCtrl().SendScintilla(B::SCI_MARKERGET, 2UL) & (1 << MARKER_CURRENT_LINE); }, 2000));
    ASSERT_TRUE(view->GoToFunction("g ()"));
    EXPECT_EQ(SelStart(view), 33);
    // A failed lookup returns false and leaves the caret where the last jump put it.
    EXPECT_FALSE(view->GoToFunction("nothing ()"));
    EXPECT_EQ(SelStart(view), 33);
}

TEST_F(CodeViewFindTest, TypingInAFunctionLineRefreshesTheListTypingElsewhereDoesNot)
{
    CScintillaMDIView* view = OpenView("var a = 1;\nfunction f(p) {}\n");
    ASSERT_TRUE(view);
    view->BuildFunctionList(true, true);
    EXPECT_EQ(functions.entries, QStringList{"f (p)"});
    CScintillaCtrl& c = view->GetCtrl();

    // The caret in the function's line: typing there shows at the next tick.
    Caret(view, c.SendScintilla(B::SCI_GETLINEENDPOSITION, 1UL) - 4); // before ")"
    // Stands for a tick between moving the caret and typing, so that the next call sees the typing
    // alone.
    view->RefreshFunctionListIfChanged();
    QTest::keyClicks(&c, ", q");
    view->RefreshFunctionListIfChanged();
    EXPECT_EQ(functions.entries, QStringList{"f (p, q)"});

    // Typing in another line does not rebuild, even when it adds a function.
    Caret(view, 0);
    view->RefreshFunctionListIfChanged();
    // This enters the text without a key press, and the caret leaves the line before the next
    // tick. So h stays out of the list although the document now holds it.
    c.SendScintilla(B::SCI_REPLACESEL, 0UL, "h = function() {}; ");
    Caret(view, c.SendScintilla(B::SCI_GETLENGTH));
    QTest::keyClicks(&c, "var z;");
    view->RefreshFunctionListIfChanged();
    EXPECT_EQ(functions.entries, QStringList{"f (p, q)"});
}

TEST_F(CodeViewFindTest, FindCommandsReachTheView)
{
    CScintillaMDIView* view = OpenView("foo bar foo\n");
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    Caret(view, 0);
    EXPECT_TRUE(Execute(afx::ID_EDIT_FIND));
    // QPointer turns null when the dialog is deleted, which the wait at the end relies on.
    QPointer<CScintillaFindReplaceDlg> dialog = theFindState.dialog;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsFindOnly());
    // The dialog's controls carry their resource id, written in decimal, as object name.
    dialog->findChild<QLineEdit*>(QString::number(IDC_FIND_WHAT))->setText("foo");
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::number(IDC_FIND_NEXT)), Qt::LeftButton);
    // With foo at 0 and 8, the search takes the match at the caret itself. The first repeat moves
    // to 8, and the second finds no further match and beeps.
    EXPECT_EQ(SelStart(view), 0);
    EXPECT_TRUE(Execute(afx::ID_EDIT_REPEAT));
    EXPECT_EQ(SelStart(view), 8);
    EXPECT_TRUE(Execute(afx::ID_EDIT_REPEAT));
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_TRUE(Execute(ID_EDIT_FIND_WORD_NEXT));
    EXPECT_EQ(SelStart(view), 0);
    // Searching back from the foo at 0 wraps round to the one at 8.
    EXPECT_TRUE(Execute(ID_EDIT_FIND_WORD_PREVIOUS));
    EXPECT_EQ(SelStart(view), 8);

    // Closing the last code window closes the dialog.
    win->app->CloseAllDocuments();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 1000));
    EXPECT_EQ(theFindState.dialog, nullptr);
}

TEST_F(CodeViewFindTest, FindAndReplaceNeedText)
{
    CScintillaMDIView* view = OpenView("");
    ASSERT_TRUE(view);
    auto enabled = [&](int id) {
        CCmdUI ui(id);
        win->mainWnd->UpdateCommandUI(ui);
        return ui.m_bEnabled;
    };
    for (int id : {afx::ID_EDIT_FIND, afx::ID_EDIT_REPLACE}) {
        EXPECT_FALSE(enabled(id)) << id;
        // A disabled command does not open the dialog.
        EXPECT_FALSE(Execute(id)) << id;
    }
    EXPECT_EQ(theFindState.dialog, nullptr);
    QTest::keyClicks(&view->GetCtrl(), "x");
    for (int id : {afx::ID_EDIT_FIND, afx::ID_EDIT_REPLACE})
        EXPECT_TRUE(enabled(id)) << id;
}

} // namespace
