// The documentation-comment helper of the code views, on a real code window.
#include "langtools/ui/xmldocumenter.h"

#include "editor/ui/scintillactrl.h"
#include "foundation/app/foundation_ids.h"
#include "support/codewindowapp.h"
#include "support/fakeprompt.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using B = QsciScintillaBase;

// Edits a real code window through its documentation helper: the test sets a selection by byte
// offsets, calls one operation and compares the whole text. The helper belongs to a view but works
// on a target control, which the setup has to assign before any operation can succeed. Operations
// report success as a bool, and the text must stay as it was when they return false. Values for
// attributes come from a dialog, answered by a handler of the fake prompt.
class XmlDocumenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallXmlDocumenter();
        view = win.OpenScript("alpha\nbeta\ngamma\n");
        ASSERT_NE(view, nullptr);
        doc = XmlDocumenterOf(*view);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetTarget(), nullptr); // a view's documenter starts without a target
        doc->SetTarget(&view->GetCtrl());
    }
    CScintillaCtrl& Ctrl() { return view->GetCtrl(); }
    // Start is the anchor and end the caret; equal values mean that nothing is selected.
    void Select(long start, long end) { Ctrl().send(B::SCI_SETSEL, uintptr_t(start), end); }

    CFakePrompt prompt;
    CCodeWindowApp win;
    CScintillaMDIView* view = nullptr;
    CXMLDocumenter* doc = nullptr;
};

TEST_F(XmlDocumenterTest, WrapsTheSelectionOrPutsTheCaretBetweenTheTags)
{
    Select(0, 5);
    ASSERT_TRUE(doc->WrapSelection("c"));
    EXPECT_EQ(Ctrl().GetText(), QByteArray("<c>alpha</c>\nbeta\ngamma\n"));
    Select(0, 0);
    ASSERT_TRUE(doc->WrapSelection("summary"));
    EXPECT_EQ(Ctrl().GetText().left(19), QByteArray("<summary></summary>"));
    // Position 9 is the length of "<summary>", so typing continues between the two tags.
    EXPECT_EQ(Ctrl().GetCurrentPos(), 9);
    // Without a target there is nothing to edit, and the call returns false.
    CXMLDocumenter none;
    EXPECT_FALSE(none.WrapSelection("c"));
}

TEST_F(XmlDocumenterTest, ElementWithAnAttributeAsksForItsValue)
{
    // Builds a handler that types the value and accepts. The handler keeps only the pointer, which
    // is fine for the string literals passed here.
    auto answer = [](const char* value) {
        return [value](QDialog& d) {
            d.show();
            QTest::keyClicks(d.findChild<QLineEdit*>(), QString::fromLatin1(value));
            d.accept();
            return int(QDialog::Accepted);
        };
    };
    const QString ask = QString::number(IDD_GETSTR);
    prompt.dialogHandlers[ask] = answer("x");
    Select(6, 10);
    // With both flags false the selection is wrapped and the value stands in single quotes; with
    // both true, below, the value is in double quotes and the element closes itself.
    ASSERT_TRUE(doc->InsertElementWithAttribute("see", "cref", false, false));
    EXPECT_EQ(Ctrl().GetText(), QByteArray("alpha\n<see cref='x'>beta</see>\ngamma\n"));
    prompt.dialogHandlers[ask] = answer("T");
    Select(0, 0);
    ASSERT_TRUE(doc->InsertElementWithAttribute("param", "name", true, true));
    EXPECT_TRUE(Ctrl().GetText().startsWith("<param name=\"T\"/>alpha"));
    prompt.dialogHandlers[ask] = [](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    };
    const QByteArray before = Ctrl().GetText();
    // A rejected dialog ends the operation before anything is inserted, so the text can be
    // compared as a whole.
    EXPECT_FALSE(doc->InsertElementWithAttribute("see", "cref", false, false));
    EXPECT_EQ(Ctrl().GetText(), before);
}

TEST_F(XmlDocumenterTest, LineCommentsGoOnAndOffAndTheListTemplate)
{
    Select(0, 8); // alpha and part of beta
    ASSERT_TRUE(doc->ToggleLineComments());
    EXPECT_EQ(Ctrl().GetText(), QByteArray("///alpha\n///beta\ngamma\n"));
    Select(0, Ctrl().PositionFromLine(2)); // ends at gamma's start: gamma stays out
    ASSERT_TRUE(doc->ToggleLineComments());
    EXPECT_EQ(Ctrl().GetText(), QByteArray("alpha\nbeta\ngamma\n"));
    // A single undo brings back the marks on both lines, so the toggle is one undo step however
    // many lines it changes.
    Ctrl().send(B::SCI_UNDO);
    EXPECT_EQ(Ctrl().GetText(), QByteArray("///alpha\n///beta\ngamma\n"));

    Ctrl().SetText("");
    ASSERT_TRUE(doc->InsertListTemplate(CXMLDocumenter::Table));
    // The template starts with a line break of its own, even in an empty text, and uses "\r\n"
    // throughout. The nesting is shown by tabs after the "///", so each line stays a comment.
    EXPECT_EQ(Ctrl().GetText(), QByteArray("\r\n/// <list type=\"table\">"
                                           "\r\n///\t<listheader>\r\n///\t\t<term></term>\r\n///\t\t<description></description>"
                                           "\r\n///\t</listheader>"
                                           "\r\n///\t<item>\r\n///\t\t<term></term>\r\n///\t\t<description></description>"
                                           "\r\n///\t</item>\r\n/// </list>"));
}
} // namespace
