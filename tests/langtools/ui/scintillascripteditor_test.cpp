// The script host on a real editing control (offscreen): errors select their
// line or move the caret, with a call tip; the natives edit the control's text.
#include "../scriptfakes.h"

#include "langtools/scriptapi.h"
#include "langtools/ui/scintillascripteditor.h"

#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

namespace {

// Puts a script host on a real Scintilla control and checks the results by asking the control for
// its selection, caret and text. The host works through the editor, and the editor works on the
// control, so the members are declared in that order and destroyed in reverse. The fake site names
// this editor as the active one, which the script's own functions need, and it records the status
// texts. Line numbers sent to the control count from zero.
struct ControlFixture {
    QsciScintillaBase control;
    CScintillaScriptEditor editor{&control, [] { return QStringLiteral("/web/page.js"); }};
    CFakeSite site;
    CScriptHost host{editor, site};

    ControlFixture() { site.active = &editor; }
    // The message takes zero-terminated text, so anything after a zero byte is lost here; text
    // with such bytes goes through the editor instead.
    void SetText(const QByteArray& text) { control.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData()); }
    long Send(unsigned msg, unsigned long w = 0, long l = 0) { return control.SendScintilla(msg, w, l); }
    int Line(long pos) { return int(Send(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)pos)); }
};

// Builds numbered declarations such as "var v3 = 3;" and puts the bad text at the zero-based line
// badLine. Every other line is valid, so an error can come from that line only.
QByteArray Lines(int count, int badLine, const QByteArray& bad)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += i == badLine ? bad + "\n" : "var v" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    return text;
}

TEST(ScriptHostOnControl, SyntaxErrorSelectsTheLineAndShowsACallTip)
{
    ControlFixture f;
    f.SetText(Lines(8, 5, "var broken = = 1;"));
    f.host.RunScript(false, nullptr, nullptr, true);
    const long anchor = f.Send(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = f.Send(QsciScintillaBase::SCI_GETCURRENTPOS);
    EXPECT_EQ(anchor, f.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, 5));
    // The selection stops at the end of the line's text and leaves the line break out.
    EXPECT_EQ(caret, f.Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, 5));
    EXPECT_TRUE(f.Send(QsciScintillaBase::SCI_CALLTIPACTIVE));
    // The quoted source starts at the second "=", the first character that can't continue the
    // statement.
    EXPECT_TRUE(f.site.LastStatus().endsWith("\nSee: = 1;")) << f.site.LastStatus().toStdString();
}

TEST(ScriptHostOnControl, ErrorInARunSelectionMovesTheCaretToItsLine)
{
    ControlFixture f;
    f.SetText(Lines(15, 11, "throw new Error('second line');"));
    f.Send(QsciScintillaBase::SCI_SETSEL, (unsigned long)f.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, 13),
           f.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, 10));  // selected upwards
    f.host.RunScript(true, nullptr, nullptr, true);
    const long caret = f.Send(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Anchor and caret are equal: the old selection is gone and no new one is made.
    EXPECT_EQ(f.Send(QsciScintillaBase::SCI_GETANCHOR), caret);
    EXPECT_EQ(caret, f.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, 11));
    EXPECT_TRUE(f.Send(QsciScintillaBase::SCI_CALLTIPACTIVE));
}

TEST(ScriptHostOnControl, NativesReadAndChangeTheControlsText)
{
    ControlFixture f;
    f.site.activeDocumentPath = "/web/page.js";
    f.SetText("alpha beta\ngamma");
    f.Send(QsciScintillaBase::SCI_SETSEL, 6, 10);
    const QByteArray script = "QuarnexSetSelectedText(QuarnexGetSelectedText().toUpperCase() + '\\t' + getScriptFolder());"
                              "QuarnexGetText().length";
    f.host.RunScript(true, &script, nullptr, true);
    // The text is now "alpha BETA", a tab, "/web", a line break and "gamma": 10 + 1 + 4 + 1 + 5 =
    // 21 characters.
    EXPECT_EQ(f.site.LastStatus(), "Script returned: 21");
    EXPECT_EQ(f.editor.GetText(), "alpha BETA\t/web\ngamma");
    // Whole text with a zero byte survives.
    f.editor.SetText(QByteArray("a\0b", 3));
    EXPECT_EQ(f.editor.GetText(), QByteArray("a\0b", 3));
    EXPECT_EQ(f.editor.TabWidth(), int(f.Send(QsciScintillaBase::SCI_GETTABWIDTH)));
}
}
