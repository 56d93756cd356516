// Find and replace driven through the dialog's controls on a real editing control.
#include "codewindowfixture.h"
#include "editor/editor_ids.h"
#include "editor/ui/findreplace.h"
#include "support/fakeframeroles.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Gives each test a finder on the fixture's control and a fresh search record, and closes whatever
// dialog the test left open. The helpers work the dialog's controls by their command numbers, as a
// user would with mouse and keyboard.
class FindReplaceTest : public CodeWindowTest {
protected:
    void SetUp() override
    {
        CodeWindowTest::SetUp();
        // The record is shared by the whole program. Without this reset a search text or an option
        // from an earlier test would be proposed in the next one.
        theFindState = CFindState();
        finder = std::make_unique<CScintillaFinder>(ctrl.get());
    }
    void TearDown() override
    {
        // The pointer is taken before closing because closing clears the record. It turns null
        // when the dialog is really destroyed, which needs the event loop, so the wait lets events
        // run before the control goes away.
        QPointer<CScintillaFindReplaceDlg> open = theFindState.dialog;
        CScintillaFinder::CloseFindReplaceDialog();
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 1000));
        // The finder holds a plain pointer to the control, so it has to go before the base class
        // takes the control down.
        finder.reset();
        CodeWindowTest::TearDown();
    }
    CScintillaFindReplaceDlg* Dialog() const { return theFindState.dialog; }
    template <class T> T* Control(int id) const
    {
        // The dialog's controls carry their number in decimal as object name, which is how the
        // lookup finds them without access to the dialog's members.
        T* control = Dialog()->findChild<T*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Type(int id, const QString& text) { Control<QLineEdit>(id)->setText(text); }
    void Click(int id) { QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton); }
    QByteArray Selected() const { return Text().mid(SelStart(), SelEnd() - SelStart()); }

    std::unique_ptr<CScintillaFinder> finder;
};

TEST_F(FindReplaceTest, FindNextStopsAtTheLastMatchWithOneBeep)
{
    SetText("foo bar foo baz foo");
    Select(0, 0);
    finder->ShowFindReplaceDialog(true);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->objectName(), "2002");
    EXPECT_EQ(Dialog()->windowTitle(), "Find");
    EXPECT_EQ(Control<QAbstractButton>(IDC_FIND_REGEXP)->text(), "Regular &expression");
    // With no text to look for, the button stays disabled until something is typed.
    EXPECT_FALSE(Control<QPushButton>(IDC_FIND_NEXT)->isEnabled());

    Type(IDC_FIND_WHAT, "foo");
    // In "foo bar foo baz foo" the word starts at 0, 8 and 16. The first click finds the one at
    // the caret; later clicks go on behind the selected match.
    const long expected[] = {0, 8, 16};
    for (long at : expected) {
        Click(IDC_FIND_NEXT);
        EXPECT_EQ(SelStart(), at);
        EXPECT_EQ(Selected(), "foo");
    }
    EXPECT_EQ(prompt.beeps, 0);
    // There is no wrap to the start: the fourth click fails, beeps once and makes the next search
    // count as a first one again.
    Click(IDC_FIND_NEXT);
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_EQ(SelStart(), 16); // the selection stays
    EXPECT_TRUE(finder->IsFirstSearch());
    EXPECT_EQ(theFindState.findText, "foo");

    // Up: backwards from the selection; F3 repeats the remembered search.
    QTest::mouseClick(Control<QRadioButton>(IDC_FIND_UP), Qt::LeftButton);
    // The selection still stands at 16, so searching up gives 8, and the two repeats below give 0
    // and then a second beep.
    Click(IDC_FIND_NEXT);
    EXPECT_EQ(SelStart(), 8);
    EXPECT_FALSE(theFindState.forward);
    finder->OnEditRepeat();
    EXPECT_EQ(SelStart(), 0);
    finder->OnEditRepeat();
    EXPECT_EQ(prompt.beeps, 2);
    EXPECT_TRUE(finder->CanEditRepeat());
}

TEST_F(FindReplaceTest, FindWordAtCaretWrapsOnceWithoutASound)
{
    SetText("foo x foo y foo");
    // The last of the words at 0, 6 and 12 is selected, so the next one can be reached only by
    // wrapping to the start. Further down the step backwards from 0 wraps to 12 in the same way.
    Select(12, 15);
    finder->OnFindWordNext("foo");
    EXPECT_EQ(SelStart(), 0);
    finder->OnFindWordNext("foo");
    EXPECT_EQ(SelStart(), 6);
    finder->OnFindWordPrevious("foo");
    EXPECT_EQ(SelStart(), 0);
    finder->OnFindWordPrevious("foo");
    EXPECT_EQ(SelStart(), 12);
    finder->OnFindWordNext("absent");
    EXPECT_EQ(SelStart(), 12);
    EXPECT_EQ(prompt.beeps, 0);
    // Whole words only, case-sensitive; the remembered search is untouched.
    SetText("food Foo foo");
    Select(0, 0);
    finder->OnFindWordNext("foo");
    // "food" at 0 fails as a longer word and "Foo" at 5 by its case, which leaves the match at 9.
    EXPECT_EQ(SelStart(), 9);
    EXPECT_TRUE(theFindState.findText.isEmpty());
}

TEST_F(FindReplaceTest, ReplaceAllDoublesEachLetterAndUndoesOneByOne)
{
    SetText("aaa");
    finder->ShowFindReplaceDialog(false);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->objectName(), "2001");
    Type(IDC_FIND_WHAT, "a");
    Type(IDC_REPLACE_WITH, "aa");
    Click(IDC_REPLACE_ALL);
    // Each "a" is replaced once and the search goes on behind the inserted "aa". If it looked at
    // the inserted text again, the replacing would never end.
    EXPECT_EQ(Text(), "aaaaaa");
    EXPECT_EQ(prompt.beeps, 0);
    // Every replacement is an undo step of its own: the length goes from 6 to 5, and two more
    // steps lead back to 3.
    Undo();
    EXPECT_EQ(Text(), "aaaaa");
    Undo();
    Undo();
    EXPECT_EQ(Text(), "aaa");

    Type(IDC_FIND_WHAT, "zzz");
    Click(IDC_REPLACE_ALL);
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_EQ(Text(), "aaa");
}

TEST_F(FindReplaceTest, RegularExpressionsAreAScriptsAndPutBackTheirGroups)
{
    // The syntax and the replacement of a script's String.replace(/.../g, ...).
    const struct {
        const char* text;
        const char* find;
        const char* replace;
        const char* result;
    } cases[] = {
        {"log(a); log(bc);", "log\\((\\w+)\\)", "info(\\1)", "info(a); info(bc);"},
        {"log(a); log(bc);", "log\\((\\w+)\\)", "info($1)", "info(a); info(bc);"},
        {"a1 b22 c", "([a-z])(\\d+)", "$2$1", "1a 22b c"},
        {"cat dog bird", "cat|bird", "[$&]", "[cat] dog [bird]"},
        {"<b>x</b><b>y</b>", "<b>.+?</b>", "B", "BB"},
        {"price 5", "(\\d)", "$$\\1", "price $5"},
    };
    // Groups can be written as \1 or $1, $& is the whole match and $$ a plain dollar sign, so
    // "$$\1" turns 5 into "$5". The lazy ".+?" yields two matches and "BB"; a greedy one would
    // swallow both tags and yield a single "B".
    for (const auto& c : cases) {
        SetText(c.text);
        finder->DoReplaceAll(c.find, c.replace, true, false, true);
        EXPECT_EQ(Text(), c.result) << c.find << " -> " << c.replace;
    }
    // Replace with a selection the expression matches puts its groups back too.
    SetText("log(x) log(y)");
    Select(0, 6);
    // The selected "log(x)" is matched again to get its group, becomes "info(x)", and the search
    // then moves on to select "log(y)".
    finder->DoReplaceNext("log\\((\\w)\\)", true, true, false, true, "info($1)");
    EXPECT_EQ(Text(), "info(x) log(y)");
    EXPECT_EQ(Selected(), "log(y)");
}

TEST_F(FindReplaceTest, NothingFoundSaysSoInTheStatusBar)
{
    CFakeStatusBar status;
    SetText("alpha beta");
    Select(0, 0);
    finder->DoFindNext("gamma", true, false, false, false);
    // Stops the test when no text arrived, because last() must not be called on an empty list.
    ASSERT_FALSE(status.texts.isEmpty());
    EXPECT_EQ(status.texts.last(), "Cannot find \"gamma\"");
    finder->DoReplaceAll("gamma", "delta", false, false, false);
    EXPECT_EQ(status.texts.last(), "Cannot find \"gamma\": nothing replaced");
    // An expression that cannot be compiled has a message of its own, so the user does not take it
    // for a search without a match.
    finder->DoReplaceAll("(unclosed", "x", false, false, true);
    EXPECT_EQ(status.texts.last(), "The regular expression is not valid: (unclosed");
    finder->DoReplaceAll("a", "A", true, false, false);
    EXPECT_EQ(status.texts.last(), "3 occurrences replaced");
    EXPECT_EQ(Text(), "AlphA betA");
    // The three failures beep once each; the successful replacing of the letters at 0, 4 and 9
    // adds no sound.
    EXPECT_EQ(prompt.beeps, 3);
}

TEST_F(FindReplaceTest, ReplaceAllEndsAfterEmptyMatches)
{
    // As a script's "abx".replace(/x*/g, "-") and "".replace(/x*/g, "-").
    SetText("abx");
    // The matches are empty before "a", empty before "b", the "x" itself and empty at the end,
    // hence four dashes. After an empty match the search has to step over a character, or it would
    // find the same place forever.
    finder->DoReplaceAll("x*", "-", false, false, true);
    EXPECT_EQ(Text(), "-a-b--");
    SetText("");
    finder->DoReplaceAll("x*", "-", false, false, true);
    EXPECT_EQ(Text(), "-");
}

TEST_F(FindReplaceTest, ReplaceReplacesAMatchingSelectionThenFindsOn)
{
    SetText("one two one two");
    Select(0, 3);
    finder->DoReplaceNext("ONE", true, false, false, false, "1");
    EXPECT_EQ(Text(), "1 two one two");
    // After the replacement the text is "1 two one two", and the next "one" begins at 6.
    EXPECT_EQ(SelStart(), 6);
    EXPECT_EQ(theFindState.replaceText, "1");
    // With match case a differently cased selection is not replaced.
    finder->DoReplaceNext("ONE", true, true, false, false, "1");
    EXPECT_EQ(Text(), "1 two one two");
    EXPECT_EQ(prompt.beeps, 1);
    // A regular expression replaces whatever is selected.
    Select(2, 5);
    // The expression matches just the last letter of the selected "two", yet the whole selection
    // becomes "2". The search then stops at the "o" of "one".
    finder->DoReplaceNext("o", true, false, false, true, "2");
    EXPECT_EQ(Text(), "1 2 one two");
    EXPECT_EQ(Selected(), "o");
}

TEST_F(FindReplaceTest, OpeningTheDialogProposesTheSelectionOrTheLastSearch)
{
    SetText("alpha\nbeta");
    theFindState.findText = "previous";
    theFindState.matchCase = true;
    theFindState.regularExpression = true;
    // These eight characters are "alpha", the line break and "be". A selection over more than one
    // line is not proposed, so the remembered text is.
    Select(0, 8); // across a line break
    finder->ShowFindReplaceDialog(true);
    EXPECT_EQ(Control<QLineEdit>(IDC_FIND_WHAT)->text(), "previous");
    EXPECT_TRUE(Control<QCheckBox>(IDC_FIND_MATCH_CASE)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(IDC_FIND_REGEXP)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(IDC_FIND_DOWN)->isChecked());

    // Asking for Replace closes Find and opens Replace with the selected word.
    QPointer<CScintillaFindReplaceDlg> find = Dialog();
    Select(0, 5);
    finder->ShowFindReplaceDialog(false);
    // The Find dialog is destroyed a little later through the event loop, while Dialog() already
    // returns the new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return find.isNull(); }, 1000));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Dialog()->IsFindOnly());
    EXPECT_EQ(Control<QLineEdit>(IDC_FIND_WHAT)->text(), "alpha");

    // Asking again for the open kind keeps the same dialog.
    QPointer<CScintillaFindReplaceDlg> replace = Dialog();
    finder->ShowFindReplaceDialog(false);
    EXPECT_EQ(Dialog(), replace.data());

    // Closing it clears the record.
    Click(IDC_FIND_CANCEL);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(FindReplaceTest, BackwardsFromTheStartFailsAtOnce)
{
    SetText("abc abc");
    Select(0, 0);
    // Nothing lies before position 0, and a backward search does not wrap to the end to find one.
    EXPECT_FALSE(finder->SearchText("abc", false, false, false, false));
    EXPECT_TRUE(finder->SearchText("abc", true, false, false, false));
    EXPECT_EQ(SelStart(), 0);
    EXPECT_TRUE(finder->SearchText("abc", true, false, false, false));
    EXPECT_EQ(SelStart(), 4);
    // An invalid expression is reported as not found instead of stopping the program.
    EXPECT_FALSE(finder->SearchText("(", true, false, false, true));
}

TEST_F(FindReplaceTest, TheDialogMovesOffTheFoundText)
{
    // Sixty lines are more than a control 400 pixels high shows at once, so the target has to be
    // scrolled into view before it has a useful place on the screen.
    QByteArray text;
    for (int i = 0; i < 60; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    SetText(text + "target\n");
    ctrl->resize(600, 400);
    ctrl->move(0, 0);
    ctrl->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ctrl.get()));
    finder->ShowFindReplaceDialog(true);
    ASSERT_NE(Dialog(), nullptr);
    Select(0, 0);
    finder->DoFindNext("target", true, false, false, false);
    const long pos = SelStart();
    // The control gives the point inside its viewport; it is mapped to the screen because the
    // dialog's frame is measured there too.
    const QPoint point = ctrl->viewport()->mapToGlobal(
        QPoint(int(ctrl->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
               int(ctrl->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos))));
    // Wherever it stood, the dialog no longer covers the found text.
    Dialog()->move(point - QPoint(10, 10));
    finder->MoveFindDialogAside();
    EXPECT_FALSE(Dialog()->frameGeometry().contains(point));
}

} // namespace
