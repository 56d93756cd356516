// Syntax Check and Execute from a real code window's Build menu commands.
#include "langtools/langtools_ids.h"
#include "langtools/ui/scriptcommands.h"
#include "support/codewindowapp.h"
#include "support/fakeframeroles.h"
#include "support/fakeprompt.h"

#include <gtest/gtest.h>

namespace {

// Sends the syntax check and execute commands through the main window, as its menu does, and reads
// the outcome from the fake status bar, the quick help topics and the caret. The commands are
// installed before the window is created, and the window is closed while the fakes still exist.
// Both commands work on the active code window, so a test has to open a script first.
class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallScriptCommands();
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        win.reset();
    }
    CScintillaMDIView* OpenScript(const QByteArray& text) { return win->OpenScript(text); }

    CFakePrompt prompt;
    CFakeStatusBar status;
    CFakeQuickHelp quickHelp;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(ScriptCommandsTest, ExecuteShowsTheScriptsValue)
{
    // The second line is a bare expression; its value is what the script returns.
    ASSERT_TRUE(OpenScript("var a = 6*7;\na"));
    ASSERT_TRUE(win->mainWnd->ExecuteCommand(langtools::kIdExecute));
    ASSERT_FALSE(status.texts.isEmpty());
    EXPECT_EQ(status.texts.last(), QStringLiteral("Script returned: 42"));
    EXPECT_TRUE(quickHelp.topics.contains(QStringLiteral("Run")));
}

TEST_F(ScriptCommandsTest, SyntaxCheckSelectsTheErrorLineOfTheActiveWindow)
{
    CScintillaMDIView* first = OpenScript("var ok = 1;\n");
    // The window opened last is the active one. The script in the first window has no errors, so a
    // check of the wrong window would not find one.
    CScintillaMDIView* bad = OpenScript("var a = 1;\nvar b = ;\nvar c = 3;\n");
    ASSERT_TRUE(first && bad);
    ASSERT_TRUE(win->mainWnd->ExecuteCommand(langtools::kIdSyntaxCheck));
    CScintillaCtrl& c = bad->GetCtrl();
    const long caret = long(c.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    // Lines count from zero, so 1 is the second line, the one with "var b = ;".
    EXPECT_EQ(c.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret), 1);
    EXPECT_TRUE(quickHelp.topics.contains(QStringLiteral("SyntaxCheck")));
    // A clean script checks without running it.
    bad->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "throw 1;");
    // "throw 1;" is valid syntax but would fail if it were run, so the message "No errors found"
    // proves that it was only parsed.
    ASSERT_TRUE(win->mainWnd->ExecuteCommand(langtools::kIdSyntaxCheck));
    EXPECT_EQ(status.texts.last(), QStringLiteral("No errors found"));
}

TEST_F(ScriptCommandsTest, CommandsAreEnabledOnlyWithACodeWindow)
{
    // A probe asks whether some target would handle the command, without executing it. The answer
    // turns true as soon as a script is open.
    EXPECT_FALSE(win->mainWnd->OnCmdMsg(langtools::kIdExecute, CCmdTarget::Kind::Probe, nullptr));
    ASSERT_TRUE(OpenScript("1"));
    EXPECT_TRUE(win->mainWnd->OnCmdMsg(langtools::kIdExecute, CCmdTarget::Kind::Probe, nullptr));
}
}
