// A script opened in a code window is coloured only as far as it is shown; what
// reads the colours or fold levels of text further down colours it first, so that
// it answers as if the whole text had been coloured.
#include "editor/editor_ids.h"
#include "editor/ui/scintillactrl.h"
#include "editor/ui/scintillamdiview.h"
#include "support/codewindowapp.h"

#include <QTest>

namespace {
using B = QsciScintillaBase;

// About a megabyte of a real script's lines (with Windows line ends), ending in a
// block whose string holds a closing brace.
QByteArray Script()
{
    QByteArray out;
    for (int n = 0; out.size() < (1 << 20); ++n) {
        const QByteArray id = QByteArray::number(n);
        out += "/* part " + id + " */\r\nfunction load" + id + "(src, opt) {\r\n    return src.length - \"x\".length;\r\n}\r\n";
    }
    return out + "function last() {\r\n    var s = \"}\";\r\n    return s;\r\n}\r\n";
}

class VisibleColouringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win = std::make_unique<CCodeWindowApp>();
        view = win->OpenScript(Script());
        ASSERT_TRUE(view);
        // Settled as a user sees it: painted, and idle styling done.
        QTest::qWait(300);
    }
    long EndStyled() { return long(view->GetCtrl().send(B::SCI_GETENDSTYLED)); }
    long Find(const char* text) { return long(view->GetCtrl().GetText().lastIndexOf(text)); }

    std::unique_ptr<CCodeWindowApp> win;
    CScintillaMDIView* view = nullptr;
};

TEST_F(VisibleColouringTest, OnlyTheShownTextIsColouredWhenItOpens)
{
    CScintillaCtrl& c = view->GetCtrl();
    const long shownEnd = c.PositionFromLine(c.send(B::SCI_GETFIRSTVISIBLELINE) + c.send(B::SCI_LINESONSCREEN));
    EXPECT_GE(EndStyled(), shownEnd);
    EXPECT_LT(EndStyled(), c.GetLength() / 4);
    // The first keyword has its colour.
    EXPECT_NE(c.GetStyleAt(c.GetText().indexOf("function")), c.GetStyleAt(c.GetText().indexOf("load0")));
}

// Text brought into view (the end of the script) is coloured when it is drawn, not
// drawn plain and coloured later.
TEST_F(VisibleColouringTest, TheEndIsColouredWhenItIsFirstDrawn)
{
    CScintillaCtrl& c = view->GetCtrl();
    const long last = Find("function last");
    ASSERT_GT(last, EndStyled());
    const int keywordStyle = c.GetStyleAt(c.GetText().indexOf("function"));
    c.send(B::SCI_DOCUMENTEND);
    c.viewport()->repaint();
    EXPECT_EQ(c.GetStyleAt(last), keywordStyle);
}

// Select to Brace from the last block's opening brace skips the brace in the string.
TEST_F(VisibleColouringTest, SelectToBraceBeyondTheColouredTextSkipsBracesInStrings)
{
    CScintillaCtrl& c = view->GetCtrl();
    const long open = Find("{\r\n    var s");
    ASSERT_GT(open, EndStyled());
    c.send(B::SCI_SETSEL, uintptr_t(open), open);
    ASSERT_TRUE(win->Execute(ID_EDIT_SELECT_TO_BRACE));
    EXPECT_EQ(c.send(B::SCI_GETSELECTIONSTART), open);
    EXPECT_EQ(c.send(B::SCI_GETSELECTIONEND), Find("}\r\n") + 1);
}

// Fold Selection is offered only outside a block, also where the text is not coloured yet.
TEST_F(VisibleColouringTest, FoldSelectionBeyondTheColouredTextKnowsItIsInsideABlock)
{
    CScintillaCtrl& c = view->GetCtrl();
    const long inside = Find("var s");
    const long outside = Find("function last");
    ASSERT_GT(outside, EndStyled());
    const struct {
        long pos;
        bool enabled;
    } cases[] = {{inside, false}, {outside, true}};
    for (const auto& t : cases) {
        c.send(B::SCI_SETSEL, uintptr_t(t.pos), t.pos);
        CCmdUI ui(ID_EDIT_FOLD_SELECTION);
        ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_FOLD_SELECTION, CCmdTarget::Kind::Update, &ui));
        EXPECT_EQ(ui.m_bEnabled, t.enabled) << "at " << t.pos;
    }
}
} // namespace
