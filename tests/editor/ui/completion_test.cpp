/*
 * Types real key strokes into a control with a completion controller and checks which lists, call
 * tips and item reports come out. The fixture writes a small completion database to a temporary
 * folder and loads it before the controller is made, so the expected names and tips come from
 * those few entries. Two kinds of tip are told apart: the control's own call tip, used for
 * parentheses and mouse dwell, and a separate tip window beside an open list. The database, the
 * switches and the call tip depth are global, so SetUp sets them again for each test.
 */
#include "editor/completiondatabase.h"
#include "editor/completionswitches.h"
#include "editor/editor_ids.h"
#include "editor/ui/autocompletelayer.h"
#include "editor/ui/calltipwindow.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/completionimages.h"
#include "editor/ui/scintillactrl.h"

#include "support/testenv.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

class CompletionUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + "/AutoComplete/";
        // The alias makes "thing." list the four members in obj.ini, while f and g in _Global.ini
        // give tips for calls without an object.
        testenv::WriteFile(folder + "AutoComplete.ini", "[Alias]\r\nthing=obj\r\n");
        testenv::WriteFile(folder + "_Global.ini", "[_Global]\r\n0=3,f,f(a, b)\r\n1=3,g,g(x)\r\n");
        testenv::WriteFile(folder + "obj.ini",
                           "[obj]\r\n0=3,first,first(x)\r\n1=3,second,second(y, z)\r\n2=3,third,third()\r\n3=2,size,number of items\r\n");
        ResetCompletionDatabase();
        LoadCompletionDatabase(folder + "AutoComplete.ini");
        SetAutoCompleteOn(true);
        SetListUniqueOn(false);
        // A test may end with a parenthesis still open, as the one with completion switched off
        // does at depth 1, and the next one must start from 0.
        theCallTipDepth = 0;

        ctrl = std::make_unique<QsciScintillaBase>();
        ctrl->SendScintilla(Sci::SCI_SETCODEPAGE, 65001L);
        // Lists are passed as one string of names separated by blanks, as in "for?4 forin?4".
        ctrl->SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, 32L);
        // Keeps the list open when the typed letters match no item; the test that types "sq"
        // depends on it.
        ctrl->SendScintilla(Sci::SCI_AUTOCSETAUTOHIDE, 0L);
        ctrl->SendScintilla(Sci::SCI_AUTOCSETDROPRESTOFWORD, 1L);
        ctrl->SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1L);
        RegisterCompletionImages(ctrl.get());
        controller = new CCompletionController(ctrl.get());
        controller->ConnectControl();
        controller->SetKeywordSets("alpha alps beta", "");
        // Collects the reports in the order they are emitted, so tests can look at the first, the
        // last or their number.
        QObject::connect(&controller->Layer(), &CAutoCompleteLayer::itemChanged,
                         [this](const CListItemReport& r) { reports << r; });
        ctrl->resize(600, 300);
        ctrl->show();
        QApplication::setActiveWindow(ctrl.get());
        ctrl->setFocus();
        // Lets the show and focus events arrive before a test starts typing.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The control goes before the database is emptied, so no list or tip is open over cleared
        // data.
        ctrl.reset();
        ResetCompletionDatabase();
    }

    void Type(const char* text) { QTest::keyClicks(ctrl.get(), text); }
    void Key(Qt::Key key) { QTest::keyClick(ctrl.get(), key); }
    // The helper shares its name with the alias above. That works because a name in front of :: is
    // looked up among types and namespaces only, so Sci::SCI_... still finds the alias.
    long Sci(unsigned int msg, unsigned long w = 0, long l = 0) { return ctrl->SendScintilla(msg, w, l); }
    bool ListShown() { return Sci(Sci::SCI_AUTOCACTIVE) != 0; }
    // Asks for Scintilla's built-in call tip, not the window that Tip() returns.
    bool ControlTipShown() { return Sci(Sci::SCI_CALLTIPACTIVE) != 0; }
    CCallTipWindow* Tip() { return controller->Layer().TipWindow(); }
    QStringList ReportTexts()
    {
        QStringList texts;
        // Joins code and text, so a move to "third" reads "2024:third" and one comparison covers
        // both.
        for (const CListItemReport& r : reports)
            texts << QString::number(r.code) + ":" + QString::fromUtf8(r.text);
        return texts;
    }

    QTemporaryDir dir;
    std::unique_ptr<QsciScintillaBase> ctrl;
    CCompletionController* controller = nullptr;
    QList<CListItemReport> reports;
};

TEST_F(CompletionUiTest, NestedCallTipsFollowTheParentheses)
{
    // The typing adds up to "f(g(1))": the depth goes 1, 2, 1, 0, and closing g leaves a tip up
    // for the call to f that is still open.
    Type("f(");
    ASSERT_TRUE(ControlTipShown());
    EXPECT_EQ(controller->Layer().LastTipText(), "f(a, b)");
    EXPECT_EQ(theCallTipDepth, 1);
    Type("g(");
    ASSERT_TRUE(ControlTipShown());
    EXPECT_EQ(controller->Layer().LastTipText(), "g(x)");
    EXPECT_EQ(theCallTipDepth, 2);
    EXPECT_FALSE(ListShown()); // letters typed under a tip open no list
    Type("1)");
    EXPECT_TRUE(ControlTipShown());
    EXPECT_EQ(theCallTipDepth, 1);
    Type(")");
    EXPECT_FALSE(ControlTipShown());
    EXPECT_EQ(theCallTipDepth, 0);
}

TEST_F(CompletionUiTest, DownInMemberListReportsAndShowsTipBesideOpenList)
{
    Type("thing.");
    ASSERT_TRUE(ListShown());
    EXPECT_TRUE(reports.isEmpty()); // nothing entered: no report until a move
    QListWidget* list = controller->Layer().ListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    EXPECT_FALSE(list->item(0)->icon().isNull()); // the list images are registered

    Key(Qt::Key_Down);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].code, sci::SCN_AUTOCITEMCHANGED);
    EXPECT_EQ(reports[0].listType, 0);
    // The six characters of "thing." put the caret at 6.
    EXPECT_EQ(reports[0].position, 6);
    const QByteArray highlighted = reports[0].text;
    // Down gives "first" if no row was selected when the list opened and "second" if the first row
    // already was; both are accepted, and the expected tip is built from whichever it is.
    EXPECT_TRUE(highlighted == "first" || highlighted == "second") << highlighted.constData();
    EXPECT_TRUE(ListShown());
    ASSERT_TRUE(Tip()->isVisible());
    EXPECT_EQ(Tip()->TipText(), highlighted + "(" + (highlighted == "first" ? "x" : "y, z") + ")");

    Key(Qt::Key_End);
    Key(Qt::Key_Down); // on the last item: reported again
    // mid(1) leaves out the report of the first Down, so one report is for End and one for the
    // Down after it. "third" is the last row although size follows it in obj.ini, so the list does
    // not keep the order of the file.
    EXPECT_EQ(ReportTexts().mid(1), (QStringList{"2024:third", "2024:third"}));
    EXPECT_EQ(Tip()->TipText(), "third()");
    EXPECT_TRUE(ListShown());

    Key(Qt::Key_Escape);
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(Tip()->isVisible());
}

TEST_F(CompletionUiTest, TypedTextReportsTheMatchingOrFirstItem)
{
    Type("thing.");
    Type("s");
    ASSERT_FALSE(reports.isEmpty());
    // Both "second" and "size" start with s, and the first of them is taken.
    EXPECT_EQ(reports.last().text, "second");
    // Letters behind the dot still give the tips of the object's members.
    EXPECT_EQ(Tip()->TipText(), "second(y, z)");
    Type("q");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(reports.last().text, "first"); // nothing matches: the first item
    const int before = int(reports.size());
    QListWidget* list = controller->Layer().ListWindow();
    ASSERT_NE(list, nullptr);
    // The row clicked is not the one reported last, so the click does land on another item and
    // still adds no report.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(reports.size(), before); // a click reports nothing
}

TEST_F(CompletionUiTest, WordListShownWithTextEnteredReportsAtOnce)
{
    Type("x = al");
    ASSERT_TRUE(ListShown());
    EXPECT_TRUE(controller->IsWordListOpen());
    ASSERT_FALSE(reports.isEmpty());
    // "al" fits both alpha and alps from the keyword set, and the earlier one is reported without
    // any arrow key.
    EXPECT_EQ(reports.first().text, "alpha");
    Type("p");
    EXPECT_TRUE(ListShown());
    Type(" ");
    EXPECT_FALSE(ListShown());
}

TEST_F(CompletionUiTest, TipStandsClearOfTheTypedLineAndTheList)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "// line\n";
    ctrl->SendScintilla(Sci::SCI_SETTEXT, 0UL, text.constData());
    const long onScreen = Sci(Sci::SCI_LINESONSCREEN);
    const long line = onScreen - 1; // the last line that is fully visible
    Sci(Sci::SCI_GOTOPOS, Sci(Sci::SCI_GETLINEENDPOSITION, line));
    // Going to the position may scroll the text. The view is put back to the top so that the line
    // stays at the bottom edge, and the check after typing makes sure it did not scroll again.
    Sci(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Type(" thing.");
    ASSERT_TRUE(ListShown());
    ASSERT_EQ(Sci(Sci::SCI_GETFIRSTVISIBLELINE), 0);
    Key(Qt::Key_Down);
    ASSERT_TRUE(Tip()->isVisible());
    QListWidget* list = controller->Layer().ListWindow();
    ASSERT_NE(list, nullptr);
    const QRect listRect(list->mapToGlobal(QPoint(0, 0)), list->size());
    const QRect tipRect(Tip()->mapToGlobal(QPoint(0, 0)), Tip()->size());
    // Clear of the list and of the typed line.
    EXPECT_FALSE(tipRect.intersects(listRect));
    // Read after typing, since the insertion has moved the end of the line.
    const long typedEnd = Sci(Sci::SCI_GETLINEENDPOSITION, line);
    const int typedTop =
        ctrl->viewport()->mapToGlobal(QPoint(0, int(Sci(Sci::SCI_POINTYFROMPOSITION, 0, typedEnd)))).y();
    // QRect::bottom() is the last row inside the rectangle: a tip with top 100 and height 20 has
    // bottom 119, which is clear of a line starting at 120.
    EXPECT_LE(tipRect.bottom(), typedTop - 1);
    EXPECT_TRUE(ListShown());

    // Higher up, the tip stands above the line, left where the expression starts.
    Key(Qt::Key_Escape);
    Sci(Sci::SCI_GOTOPOS, Sci(Sci::SCI_GETLINEENDPOSITION, 3));
    Type(" thing.");
    Key(Qt::Key_Down);
    ASSERT_TRUE(Tip()->isVisible());
    // Lines count from 0. Taking off the 6 characters of "thing." leaves the position of its t,
    // without the blank typed before it.
    const long exprStart = Sci(Sci::SCI_GETLINEENDPOSITION, 3) - 6;
    const QPoint at = ctrl->viewport()->mapToGlobal(
        QPoint(int(Sci(Sci::SCI_POINTXFROMPOSITION, 0, exprStart)), int(Sci(Sci::SCI_POINTYFROMPOSITION, 0, exprStart))));
    EXPECT_EQ(Tip()->mapToGlobal(QPoint(0, 0)).x(), at.x());
    EXPECT_LT(Tip()->mapToGlobal(QPoint(0, 0)).y(), at.y());
    // Wholly above: the typed word stays in view.
    EXPECT_LE(Tip()->mapToGlobal(QPoint(0, Tip()->height())).y(), at.y());

    // On the first line there is no room above: below the line, beside the list.
    Key(Qt::Key_Escape);
    Sci(Sci::SCI_GOTOPOS, Sci(Sci::SCI_GETLINEENDPOSITION, 0));
    Type(" thing.");
    Key(Qt::Key_Down);
    ASSERT_TRUE(Tip()->isVisible());
    const long firstLineEnd = Sci(Sci::SCI_GETLINEENDPOSITION, 0);
    // The y of a position is the top of its line, so the text height is added to reach the lower
    // edge.
    const int lineBottom = ctrl->viewport()->mapToGlobal(QPoint(0, int(Sci(Sci::SCI_POINTYFROMPOSITION, 0, firstLineEnd)
                                                                      + Sci(Sci::SCI_TEXTHEIGHT, 0)))).y();
    EXPECT_GE(Tip()->mapToGlobal(QPoint(0, 0)).y(), lineBottom);
    QListWidget* shownList = controller->Layer().ListWindow();
    ASSERT_NE(shownList, nullptr);
    EXPECT_FALSE(QRect(Tip()->mapToGlobal(QPoint(0, 0)), Tip()->size())
                     .intersects(QRect(shownList->mapToGlobal(QPoint(0, 0)), shownList->size())));
}

TEST_F(CompletionUiTest, NoListsOrTipsWhileSwitchedOffButParenthesesCount)
{
    SetAutoCompleteOn(false);
    QList<int> indented;
    controller->SetSmartIndent([&](int ch) { indented << ch; });
    Type("thing.al f(");
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(ControlTipShown());
    EXPECT_EQ(theCallTipDepth, 1);
    // Of the 11 characters typed, 10 are not "(". The depth of 1 shows that the parenthesis is
    // still counted with completion off.
    EXPECT_EQ(indented.size(), 10); // every character but "(" reaches auto-indent
    SetAutoCompleteOn(true);
}

TEST_F(CompletionUiTest, NothingCompletesInsideBlockComments)
{
    ctrl->SendScintilla(Sci::SCI_SETLEXER, 3L); // the C-family lexer
    ctrl->SendScintilla(Sci::SCI_SETTEXT, 0UL, "/* ");
    Sci(Sci::SCI_GOTOPOS, 3);
    Type("thing.");
    EXPECT_FALSE(ListShown());
    Type("*/ thing.");
    EXPECT_TRUE(ListShown());
}

// With the text before the caret coloured already, the check reads the colour of
// the character before the typed one (near comment marks it colours as before).
TEST_F(CompletionUiTest, ColouredTextTellsWhetherTypingIsInsideABlockComment)
{
    ctrl->SendScintilla(Sci::SCI_SETLEXER, 3L); // the C-family lexer
    const struct {
        const char* text;
        bool listed;
    } cases[] = {
        {"/* open thing", false},         {"/* closed */ thing", true}, {"/*/ still open thing", false},
        {"x = 1; /* a\nb thing", false},  {"/* a */\nthing", true},     {"s = '/*'; thing", true},
        {"/* a */thing", true},            {"thing", true},
    };
    for (const auto& t : cases) {
        ctrl->SendScintilla(Sci::SCI_SETTEXT, 0UL, t.text);
        // Colours the whole text, -1 meaning up to its end, so the styles are in place before the
        // dot is typed.
        Sci(Sci::SCI_COLOURISE, 0, -1);
        Sci(Sci::SCI_GOTOPOS, Sci(Sci::SCI_GETLENGTH));
        Type(".");
        EXPECT_EQ(ListShown(), t.listed) << t.text;
        // Closes the list so that the next case does not find it still open.
        controller->Layer().CancelList();
    }
}

TEST_F(CompletionUiTest, DwellShowsTheTipOfTheNameUnderTheMouse)
{
    if (!ctrl->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    ctrl->SendScintilla(Sci::SCI_SETTEXT, 0UL, "var n = thing.second(1);\n");
    // The handler is called directly, so no mouse or dwell time is involved. In this text "thing"
    // covers positions 8 to 12 and "second" 14 to 19, which puts 16 in the member name and 10 in
    // the object name.
    controller->OnDwellStart(16); // inside "second"
    ASSERT_TRUE(ControlTipShown());
    EXPECT_EQ(controller->Layer().LastTipText(), "second(y, z)");
    controller->OnDwellEnd();
    EXPECT_FALSE(ControlTipShown());
    controller->OnDwellStart(2); // "var": no tip
    EXPECT_FALSE(ControlTipShown());
    controller->OnDwellStart(10); // "thing" alone has no tip either
    EXPECT_FALSE(ControlTipShown());
}

TEST_F(CompletionUiTest, ChosenTemplateIsInsertedInsteadOfTheItem)
{
    QByteArray inserted;
    controller->SetTemplateInserter([&](const QByteArray& name) { inserted = name; });
    ctrl->SendScintilla(Sci::SCI_SETTEXT, 0UL, "fo");
    Sci(Sci::SCI_GOTOPOS, 2);
    // Marks the two letters "fo" as the template's range; the 2 passed to ShowList says that as
    // many characters are already entered.
    controller->SetTemplateRange(0, 2);
    controller->Layer().ShowList(2, "for?4 forin?4");
    ASSERT_TRUE(ListShown());
    Key(Qt::Key_Return);
    EXPECT_EQ(inserted, "for");
    // The inserter here only notes the name, which arrives without its "?4". The text staying "fo"
    // shows that the control did not insert the item itself.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ctrl->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER))), "fo");
}

} // namespace
