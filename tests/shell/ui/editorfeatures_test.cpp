// The template, component, solution and spelling features in the real main
// window: New from Template opens a filled document, Install Additional
// Components runs the package's installer in the script engine, Insert Solution
// shows the library, and the spell timer squiggles the active page.
#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "editor/ui/etreectrl.h"
#include "editor/ui/insertsolutiondlg.h"
#include "editor/ui/installcomponents.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/editorfeatures.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the whole program in each test: a CEditMDIApp with Scintilla documents and views, whose
// main frame receives the commands. A dialog raised by a command goes to the fake prompt, whose
// handler for that dialog id picks a row or clicks a button in it. Results are then read back from
// the active view, the Output list or the disk. Hooks and editor classes are shared by the whole
// process, so SetUp puts them in place before InitInstance and TearDown resets them after the
// program has ended.
class EditorFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QUARN_NO_SPLASH", "1");
        // Cleared before the program starts, so that values stored by an earlier test do not shape
        // this one.
        platform::UserProfile().DeleteKey("Software/Ostrany");
        // The reset has to come before the two installers below, as it would wipe any hook they
        // had set.
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        codeview::InstallScriptEditors();
        InstallEditorFeatures();
        app = std::make_unique<CEditMDIApp>();
        // A fatal failure here skips the test body, yet TearDown still runs, so app is created
        // before this check.
        ASSERT_TRUE(app->InitInstance({}));
        Pump(30);
    }
    void TearDown() override
    {
        EndProgram(app);
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {};
        // These folders lie in the program folder, which outlives the test; a leftover template
        // could take row 0 in the next test's list.
        for (const char* folder : {"Template", "Components", "Temp", "Solutions"})
            QDir(testenv::AppFolder() + folder).removeRecursively();
    }
    // Handles events for at least ms milliseconds. It waits for time and not for a result, and the
    // do loop makes one pass even when ms is 0.
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    QList<CDocument*> Docs() { return app->GetDocTemplates().at(0)->GetDocuments(); }
    // Null without an active view or when the view is of another class, so the tests check it
    // before they use it.
    CScintillaMDIView* Active() { return qobject_cast<CScintillaMDIView*>(F()->GetActiveView()); }

    // Members are destroyed in reverse order: a program still held by app goes first, while the
    // folder and the prompt still exist.
    CFakePrompt prompt;
    QTemporaryDir files;
    std::unique_ptr<CEditMDIApp> app;
};

TEST_F(EditorFeatures, NewFromTemplateOpensTheChosenTemplate)
{
    ASSERT_TRUE(testenv::WriteFile(testenv::AppFolder() + "Template/page.htm", "<p>from the template</p>"));
    // Handlers are keyed by the dialog id in decimal, and controls are found by object names made
    // the same way.
    prompt.dialogHandlers[QString::number(IDD_NEW_DOCUMENT)] = [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QString::number(IDC_NEW_DOCUMENT_LIST));
        list->setCurrentRow(0);
        d.accept();
        return IDOK;
    };
    F()->SendCommand(ID_FILE_NEW_FROM_TEMPLATE);
    Pump(5);
    ASSERT_EQ(Docs().size(), 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetCtrl().GetText(), "<p>from the template</p>");

    // Cancel opens nothing.
    prompt.dialogHandlers.clear();
    F()->SendCommand(ID_FILE_NEW_FROM_TEMPLATE);
    Pump(5);
    EXPECT_EQ(Docs().size(), 1);
}

TEST_F(EditorFeatures, ANewDocumentFromATemplateIsSavedAsTheTemplatesKindWhereTheUserLastWorked)
{
    ASSERT_TRUE(testenv::WriteFile(testenv::AppFolder() + "Template/page.htm", "<p>from the template</p>"));
    const QString site = files.filePath("site");
    const QString opened = site + "/index.js";
    ASSERT_TRUE(testenv::WriteFile(opened, "var a;\n"));
    // Save As should later propose this document's folder but not its .js extension, so the two
    // sources of the proposed path can be told apart.
    ASSERT_NE(app->OpenDocumentFile(opened), nullptr);
    Pump(5);
    prompt.dialogHandlers[QString::number(IDD_NEW_DOCUMENT)] = [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QString::number(IDC_NEW_DOCUMENT_LIST));
        list->setCurrentRow(0);
        d.accept();
        return IDOK;
    };
    F()->SendCommand(ID_FILE_NEW_FROM_TEMPLATE);
    Pump(5);
    ASSERT_NE(Active(), nullptr);
    const QString title = Active()->CView::GetDocument()->GetTitle();
    // Ctrl+S on the new document: Save As proposes the template's extension in the site's folder.
    prompt.fileAnswers.enqueue(QString());
    Active()->GetCtrl().setFocus();
    QTest::keyClick(Active()->GetCtrl().viewport(), Qt::Key_S, Qt::ControlModifier);
    Pump(5);
    ASSERT_EQ(prompt.lastFolders.size(), 1);
    // The modified mark is cut from the title: "X *" gives site/X.htm.
    EXPECT_EQ(prompt.lastFolders[0], site + "/" + QString(title).remove(" *") + ".htm");

    // A name typed without extension gets the template's too.
    prompt.fileAnswers.enqueue(site + "/about");
    // The empty answer to the first Save As left the document without a path, so Ctrl+S asks
    // again.
    QTest::keyClick(Active()->GetCtrl().viewport(), Qt::Key_S, Qt::ControlModifier);
    Pump(5);
    EXPECT_EQ(testenv::ReadFile(site + "/about.htm"), "<p>from the template</p>");
    EXPECT_EQ(Active()->CView::GetDocument()->GetPathName(), site + "/about.htm");
}

TEST_F(EditorFeatures, InstallRunsThePackagesScriptInTheScriptEngine)
{
    QDir().mkpath(ComponentFolder());
    // QFile::copy neither makes folders nor overwrites, so the folder is made first and must not
    // hold the package yet.
    ASSERT_TRUE(QFile::copy(testenv::Fixture("components/Sample.zip"), ComponentFolder() + "Sample.zip"));
    const QString page = files.filePath("page.js");
    ASSERT_TRUE(testenv::WriteFile(page, "var a = 1;\n"));
    app->OpenDocumentFile(page);
    Pump(5);
    ASSERT_NE(Active(), nullptr);
    prompt.dialogHandlers[QString::number(IDD_INSTALL_COMPONENTS)] = [](QDialog& d) {
        // The click runs the dialog's own OK code while the dialog is open; the install does not
        // hang on the IDCANCEL returned afterwards.
        QTest::mouseClick(d.findChild<QPushButton*>(QString::number(IDOK)), Qt::LeftButton);
        return IDCANCEL;
    };
    F()->SendCommand(ID_INSTALL_COMPONENTS);
    Pump(50);
    EXPECT_TRUE(F()->GetOutputList()->GetAllText().contains("Sample component installed"))
        << F()->GetOutputList()->GetAllText().toStdString();
}

TEST_F(EditorFeatures, BothComponentMenuItemsOpenTheInstaller)
{
    for (int id : {ID_INSTALL_COMPONENTS, ID_DOWNLOAD_COMPONENTS}) {
        prompt.dialogsShown.clear();
        QAction* item = platform::FindMenuAction(F()->menuBar(), id);
        ASSERT_TRUE(item) << id;
        item->trigger();
        Pump(5);
        EXPECT_EQ(prompt.dialogsShown, QStringList{QString::number(IDD_INSTALL_COMPONENTS)}) << id;
    }
}

TEST_F(EditorFeatures, InsertSolutionIsTheFramesWindowAndTheTimerChecksSpelling)
{
    F()->SendCommand(ID_INSERT_SOLUTION);
    auto* solution = qobject_cast<CInsertSolutionDlg*>(F()->GetOwnedWindow(IDD_INSERT_SOLUTION));
    ASSERT_NE(solution, nullptr);
    EXPECT_TRUE(solution->isVisible());
    EXPECT_EQ(solution->Tree()->topLevelItem(0)->text(0), "Solutions");

    const QString page = files.filePath("page.htm");
    ASSERT_TRUE(testenv::WriteFile(page, "<html><body>Helo there</body></html>"));
    app->OpenDocumentFile(page);
    Pump(5);
    ASSERT_NE(Active(), nullptr);
    CEditorSettings checking = F()->EditorSettings()->Get();
    checking.m_looks.m_backgroundSpellChecking = 1;
    F()->EditorSettings()->Set(checking);
    // The timer's tick, brought forward.
    F()->Timers().Set(TIMER_SPELL, 1);
    Pump(30);
    // Back to a long interval, so that the 1 ms timer does not go on firing during the checks.
    F()->Timers().Set(TIMER_SPELL, 15000);
    CScintillaCtrl& c = Active()->GetCtrl();
    // The two tags fill positions 0 to 11, so "Helo" is 12 to 15 and "there" 17 to 21: 13 lies in
    // the misspelt word, 18 in the correct one.
    EXPECT_NE(c.send(QsciScintillaBase::SCI_INDICATORVALUEAT, SPELL_INDICATOR, 13), 0);
    EXPECT_EQ(c.send(QsciScintillaBase::SCI_INDICATORVALUEAT, SPELL_INDICATOR, 18), 0);
}

} // namespace
