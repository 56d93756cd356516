// The page viewer in the running main frame: F5 shows the active page in it, and
// the Functions list's Call runs the selected function there.
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/debuginfodlg.h"
#include "shell/ui/shelltest.h"

#include "browser/ui/pavilotest.h"
#include "designer/pageviewer_ids.h"
#include "designer/ui/internalviewer.h"
#include "foundation/files/appfolder.h"
#include "platform/ui/document.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <gtest/gtest.h>

using PageViewerInFrame = ShellTest;

// Sends the viewer's command by id rather than pressing the key. The command toggles: the first
// sending makes and shows the viewer, the last one hides it without destroying it.
TEST_F(PageViewerInFrame, F5ShowsTheActivePageAndCallRunsTheSelectedFunction)
{
    pavilotest::PrepareEngine();
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString page = pavilotest::WritePage(dir.path(), "calc.htm", "Calc",
                                               "<script>function add(a, b) { return a + b; }</script><p>calc</p>");
    auto app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->GetMainFrame();
    // Made by its first showing, with the web engine.
    EXPECT_EQ(frame->GetOwnedWindow(IDD_PAGE_VIEWER), nullptr);
    ASSERT_NE(app->OpenDocumentFile(page), nullptr);
    // The condition is never true, so this simply lets events run for 50 ms.
    pavilotest::WaitFor([] { return false; }, 50);

    frame->SendCommand(ID_VIEW_PAGE_VIEWER);
    auto* viewer = qobject_cast<CInternalViewer*>(frame->GetOwnedWindow(IDD_PAGE_VIEWER));
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isHidden());
    EXPECT_EQ(viewer->GetCurrentPage(), page);
    // Pages load asynchronously. The title shows that this page has arrived; calling its function
    // earlier could find no add to run.
    ASSERT_TRUE(pavilotest::WaitFor([&] { return viewer->GetBrowser()->title() == "Calc"; }));

    CBuildList* functions = frame->GetFunctionsListBox();
    functions->AddString("add (a, b)");
    // Selects the line just added, whatever the list already held, because Call works on the
    // selection.
    functions->SelectLine(functions->GetCount() - 1);
    // Plays the user in the argument dialog: fills in the values and presses OK.
    prompt.dialogHandlers[QString::number(pageviewer::IDD_FUNCTION_CALL)] = [](QDialog& d) {
        d.findChild<QLineEdit*>(QString::number(pageviewer::IDC_VALUES))->setText("2, 3");
        d.findChild<QPushButton*>(QString::number(IDOK))->click();
        return IDOK;
    };
    // Connected before the command is sent, so that the signal cannot be missed.
    bool finished = false;
    QObject::connect(viewer, &CInternalViewer::callFinished, [&] { finished = true; });
    frame->SendCommand(ID_FUNC_CALL);
    ASSERT_TRUE(pavilotest::WaitFor([&] { return finished; }));
    // The values must reach the script as numbers: 2 + 3 gives 5, whereas texts would be joined to
    // "23".
    EXPECT_EQ(viewer->GetStatusText(), "add () returned: 5");
    EXPECT_TRUE(prompt.messages.isEmpty());

    frame->SendCommand(ID_VIEW_PAGE_VIEWER);
    EXPECT_TRUE(viewer->isHidden());
    EndProgram(app);
    // Removed once the program has ended, so the history does not carry over into another case.
    QFile::remove(testenv::AppFolder() + pageviewer::kHistoryFile);
}

TEST_F(PageViewerInFrame, TheDebuggingPagesExampleOpensTheShippedSample)
{
    pavilotest::PrepareEngine();
    CFakePrompt prompt;
    auto app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->GetMainFrame();
    // The sample and its script ship in the program folder's Debugger folder.
    QDir(GetAppFolder()).mkpath(QStringLiteral("Debugger"));
    for (const char* name : {"RolloverSound.htm", "debugger.js"}) {
        const QString shipped = QStringLiteral(QUARN_SOURCE_DIR "/data/Debugger/") + QLatin1String(name);
        const QString placed = GetAppFolder() + QStringLiteral("Debugger/") + QLatin1String(name);
        // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(placed);
        ASSERT_TRUE(QFile::copy(shipped, placed)) << name;
    }
    const QString sample = GetAppFolder() + QStringLiteral("Debugger/RolloverSound.htm");

    // The dialog knows nothing of the frame; it is handed the action to run for its example
    // button.
    CDebugInfo info(nullptr, [frame] { frame->OpenDebuggerSample(); });
    info.show();
    // The click closes the dialog and opens the sample before it returns, so the document and the
    // viewer are checked without waiting. Only the page's title needs a wait.
    info.findChild<QPushButton*>(QString::number(CDebugInfo::IDC_EXAMPLE))->click();
    EXPECT_FALSE(info.isVisible());
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), sample);
    auto* viewer = qobject_cast<CInternalViewer*>(frame->GetOwnedWindow(IDD_PAGE_VIEWER));
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isHidden());
    EXPECT_EQ(viewer->GetCurrentPage(), sample);
    ASSERT_TRUE(pavilotest::WaitFor([&] { return viewer->GetBrowser()->title() == "Rollover sound"; }));
    // Shown again while it is up: still shown, on the sample.
    frame->OpenDebuggerSample();
    // Unlike the view command, which hides a visible viewer, opening the sample again must leave
    // it up.
    EXPECT_FALSE(viewer->isHidden());
    EXPECT_TRUE(prompt.messages.isEmpty());
    EndProgram(app);
}
