// Syntax Check and Execute from a real code window's Build menu commands.
#include "editor/editor_ids.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/appservices.h"
#include "foundation/mainframe.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/scriptcommands.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CFrame : public IMainFrame {
public:
    QStringList status, quickHelp;
    CView* GetActiveView() override { return nullptr; }
    void SetStatusText(const QString& text) override { status << text; }
    void ShowQuickHelp(const QString& topic) override { quickHelp << topic; }
    QString GetStyleBarFontName() override { return QString(); }
    int GetStyleBarBlockFormatIndex() override { return -1; }
    int GetStyleBarFontSize() override { return 0; }
};

class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InstallMainFrame(&frame);
        InstallScriptCommands();
        app = std::make_unique<CWinApp>();
        mainWnd = new CMDIFrameWnd;
        app->m_pMainWnd = mainWnd;
        app->AddDocTemplate(CMultiDocTemplate::Create<CScintillaMDIDoc, CMDIChildWnd, CScintillaMDIView>(
            IDR_CODE_EDITOR_MENU,
            QStringLiteral("\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File")));
        mainWnd->resize(800, 600);
        mainWnd->show();
    }
    void TearDown() override
    {
        app->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mainWnd;
        app.reset();
        InstallMainFrame(nullptr);
    }
    CScintillaMDIView* OpenScript(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("s%1.js").arg(++count));
        EXPECT_TRUE(testenv::WriteFile(path, text));
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
    }

    QTemporaryDir dir;
    int count = 0;
    CFakePrompt prompt;
    CFrame frame;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* mainWnd = nullptr;
};

TEST_F(ScriptCommandsTest, ExecuteShowsTheScriptsValue)
{
    ASSERT_TRUE(OpenScript("var a = 6*7;\na"));
    ASSERT_TRUE(mainWnd->ExecuteCommand(langtools::kIdExecute));
    ASSERT_FALSE(frame.status.isEmpty());
    EXPECT_EQ(frame.status.last(), QStringLiteral("Script returned: 42"));
    EXPECT_TRUE(frame.quickHelp.contains(QStringLiteral("Run")));
}

TEST_F(ScriptCommandsTest, SyntaxCheckSelectsTheErrorLineOfTheActiveWindow)
{
    CScintillaMDIView* first = OpenScript("var ok = 1;\n");
    CScintillaMDIView* bad = OpenScript("var a = 1;\nvar b = ;\nvar c = 3;\n");
    ASSERT_TRUE(first && bad);
    ASSERT_TRUE(mainWnd->ExecuteCommand(langtools::kIdSyntaxCheck));
    CScintillaCtrl& c = bad->GetCtrl();
    const long caret = long(c.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    EXPECT_EQ(c.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret), 1);
    EXPECT_TRUE(frame.quickHelp.contains(QStringLiteral("SyntaxCheck")));
    // A clean script checks without running it.
    bad->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "throw 1;");
    ASSERT_TRUE(mainWnd->ExecuteCommand(langtools::kIdSyntaxCheck));
    EXPECT_EQ(frame.status.last(), QStringLiteral("No errors found"));
}

TEST_F(ScriptCommandsTest, CommandsAreEnabledOnlyWithACodeWindow)
{
    EXPECT_FALSE(mainWnd->OnCmdMsg(langtools::kIdExecute, CCmdTarget::Kind::Probe, nullptr));
    ASSERT_TRUE(OpenScript("1"));
    EXPECT_TRUE(mainWnd->OnCmdMsg(langtools::kIdExecute, CCmdTarget::Kind::Probe, nullptr));
}
}
