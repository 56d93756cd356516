// The quick help popup in the running frame: Syntax Check shows its page unless
// quick help is switched off, and the window's geometry goes with the workspace.
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/quickhelp.h"
#include "shell/ui/shelltest.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/scriptcommands.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/document.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMenuBar>
#include <QToolBar>
#include <QTemporaryDir>
#include "shell/ui/toolwindowplace.h"
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {
class QuickHelpInFrame : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // As the program's start does: real code windows with the script commands.
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        InstallScriptCommands();
        const QString pages = testenv::AppFolder() + "Bin/QuickHelp/";
        QDir().mkpath(pages);
        QFile::remove(pages + "SyntaxCheck.htm");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR) + "/data/Bin/QuickHelp/SyntaxCheck.htm",
                                pages + "SyntaxCheck.htm"));
        testenv::WriteFile(m_dir.path() + "/a.js", "var a = 1;\n");
        // Nothing is handed to the desktop (the first start's welcome page).
        platform::SetDesktopOpener([](const QString&) { return true; });
        // Each test starts as a first start: a place or a window size stored by an earlier
        // test of this process would decide where the popup goes.
        theSettings.RemoveAll();
        QFile::remove(testenv::AppFolder() + "Settings.ini");
        platform::UserProfile().DeleteValue(QStringLiteral("Software/Ostrany/Velquor Tolvane/Settings"),
                                            QStringLiteral("Wnd"));
    }
    void Start()
    {
        m_app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_frame = m_app->GetMainFrame();
        // The code window is the active one only in a shown frame.
        m_frame->show();
        m_help = qobject_cast<CQuickHelp*>(m_frame->GetOwnedWindow(IDD_QUICK_HELP));
        ASSERT_NE(m_help, nullptr);
        ASSERT_NE(m_app->OpenDocumentFile(m_dir.path() + "/a.js"), nullptr);
    }
    void Stop()
    {
        EndProgram(m_app);
    }
    void TearDown() override
    {
        if (m_app)
            Stop();
        QDir(testenv::AppFolder() + "Bin").removeRecursively();
        platform::SetDesktopOpener({});
        CEditMDIApp::CodeEditorClasses() = {};
    }

    // The popup lies inside the main window and over none of its bars, nor over the caret.
    void ExpectClearOfTheFrameBars()
    {
        const QRect help = m_help->geometry();
        EXPECT_TRUE(m_frame->geometry().contains(help));
        EXPECT_FALSE(help.intersects(QRect(m_frame->menuBar()->mapToGlobal(QPoint(0, 0)), m_frame->menuBar()->size())));
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>()) {
            if (bar->isVisible()) {
                EXPECT_FALSE(help.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
                    << bar->windowTitle().toStdString();
            }
        }
        const QRect caret = ActiveCaretRect();
        EXPECT_FALSE(caret.isEmpty());
        EXPECT_FALSE(help.intersects(caret));
    }

    QTemporaryDir m_dir;
    CFakePrompt m_prompt;
    std::unique_ptr<CEditMDIApp> m_app;
    CMainFrame* m_frame = nullptr;
    CQuickHelp* m_help = nullptr;
};
}

TEST_F(QuickHelpInFrame, SyntaxCheckShowsItsPageAtTheDefaultPlace)
{
    Start();
    EXPECT_TRUE(m_help->isHidden());
    m_frame->SendCommand(langtools::kIdSyntaxCheck);
    EXPECT_FALSE(m_help->isHidden());
    EXPECT_EQ(m_help->GetCurrentWord(), "SyntaxCheck");
    EXPECT_EQ(m_help->GetBrowser()->documentTitle(), "Syntax Check");
    // Not at a fixed place of the screen (over the Build menu): in a corner of the
    // editing area, over no menu, toolbar or caret, at its default size.
    ExpectClearOfTheFrameBars();
    EXPECT_EQ(m_help->size(), QSize(216, 348));

    // A page that is missing says so inside the window.
    m_help->ShowWord("NoSuchWord");
    EXPECT_TRUE(m_help->GetBrowser()->toPlainText().contains("NoSuchWord"));

    // Escape hides it.
    QTest::keyClick(m_help, Qt::Key_Escape);
    EXPECT_TRUE(m_help->isHidden());
}

TEST_F(QuickHelpInFrame, ItTakesACornerFreeOfTheProgramsOtherWindows)
{
    Start();
    // A window of the program (as the Resource Browser) over the editing area's
    // bottom right corner, where the popup would go first.
    const QRect corner = PlaceInEditingAreaCorner(m_help->size(), m_frame);
    QWidget other(m_frame, Qt::Tool);
    other.setGeometry(corner.adjusted(-20, -20, 20, 20));
    other.show();
    // Only this program's windows count: a window an earlier test of this process left
    // open would cover the other corners too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_frame && w != m_help && w != &other && w->isVisible() && w->window() != m_frame)
            w->hide();
    m_frame->SendCommand(langtools::kIdSyntaxCheck);
    EXPECT_FALSE(m_help->isHidden());
    EXPECT_FALSE(m_help->frameGeometry().intersects(other.frameGeometry()))
        << m_help->frameGeometry().x() << "," << m_help->frameGeometry().y();
    ExpectClearOfTheFrameBars();
}

TEST_F(QuickHelpInFrame, SwitchedOffItStaysHidden)
{
    Start();
    m_frame->SendCommand(ID_OPT_NO_QUICKHELP);
    ASSERT_TRUE(m_frame->Options().noQuickHelp);
    m_frame->SendCommand(langtools::kIdSyntaxCheck);
    EXPECT_TRUE(m_help->isHidden());
    m_frame->SendCommand(ID_OPT_NO_QUICKHELP);
    m_frame->SendCommand(langtools::kIdSyntaxCheck);
    EXPECT_FALSE(m_help->isHidden());
}

TEST_F(QuickHelpInFrame, GeometryIsSavedWithTheWorkspaceAndTooSmallSidesGrow)
{
    theSettings.SetInt("QuickHelp", "Height", 10);
    theSettings.SetInt("QuickHelp", "x", 100);
    Start();
    m_help->ShowWord("SyntaxCheck");
    EXPECT_EQ(m_help->size(), QSize(216, 50));
    ExpectClearOfTheFrameBars();
    // Where the user puts it inside the main window, it comes back.
    const QRect area(m_frame->centralWidget()->mapToGlobal(QPoint(0, 0)), m_frame->centralWidget()->size());
    const QRect chosen(area.left() + 10, area.bottom() - 160, 200, 150);
    m_help->setGeometry(chosen);
    m_help->hide();
    m_frame->SaveWorkspace();
    Stop();

    theSettings.RemoveAll();
    Start();
    m_help->ShowWord("SyntaxCheck");
    EXPECT_EQ(m_help->geometry(), chosen);
}
