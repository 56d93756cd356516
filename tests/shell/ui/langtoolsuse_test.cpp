// The language tools as a user meets them in the running program: what they write
// into documents and files, macros loaded from their files, and PHP started from a
// code window. Real Tidy, the real editing control, real php-cli.
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/files/programfiles.h"
#include "langtools/exetool.h"
#include "langtools/cleanup_ids.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/macrocommands.h"
#include "langtools/ui/phprun.h"
#include "langtools/ui/scriptcommands.h"
#include "langtools/ui/toolcommands.h"
#include "platform/afxres.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using namespace langtools;

// Fixture that runs the real program against temporary files. A test first writes whatever must
// exist at startup (tool definitions, macro files, PATH), then calls Start(), opens documents, and
// drives them with menu commands and key presses. It then checks the editor text, the files on
// disk, the output list, or the messages and dialogs caught by the fake prompt. SetUp and TearDown
// reset the state that outlives a single test: hooks, editor classes, tool and macro folders, and
// PATH.
class LangToolsUse : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Hooks and editor classes live outside the fixture object, so each test starts from
        // default hooks before the language tools are installed, and TearDown clears both again.
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        InstallScriptCommands();
        InstallCleanupCommands();
        InstallToolCommands();
        InstallMacroCommands();
        // QFile::link does not replace an existing name, so a link left by an earlier test has to
        // go first.
        QFile::remove(testenv::AppFolder() + kRunnerName);
        ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_APP_DIR "/Tamble"), testenv::AppFolder() + kRunnerName));
        // Tools and macros left by an earlier test would change what the first tool command runs
        // and what the Macros list offers.
        QDir(GetToolsFolder()).removeRecursively();
        QDir(testenv::AppFolder() + "Macros").removeRecursively();
        ASSERT_TRUE(files.isValid());
        savedPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        // The program ends while its hooks and editor classes are still in place; only then are
        // they cleared.
        EndProgram(app);
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {};
        qputenv("PATH", savedPath);
    }
    void Start()
    {
        theSettings.SetInt("Init", "ConsoleWarn", 1);
        // The full path lets PHP be found even when a test replaces PATH. Its folder, /usr/bin, is
        // also the working folder that the console run is checked against.
        theSettings.SetString("General", "PHPExe", "/usr/bin/php");
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        QApplication::setActiveWindow(F());
        ASSERT_TRUE(QTest::qWaitForWindowActive(F()));
        ReleaseModifiers();
        Pump(30);
    }
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        // The body runs before the time is checked, so even Pump(0) processes events once.
        // Otherwise it keeps going for the whole time, even when nothing is waiting.
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    static bool WaitFor(const std::function<bool()>& done, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // The condition is tested before any pumping, so one that already holds costs no time.
        // After a timeout it is evaluated once more, and that last answer is what the caller gets.
        while (!done() && t.elapsed() < ms)
            Pump(20);
        return done();
    }
    void ReleaseModifiers()
    {
        // A key event without modifiers, sent after startup and after each Ctrl+F5, so that Ctrl
        // does not count as held in what follows.
        QTest::keyClick(F()->menuBar(), Qt::Key_Escape, Qt::NoModifier);
        Pump(5);
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    // Writes the bytes as given into this test's own temporary folder and returns the full path. A
    // name used twice means the same path.
    QString File(const QString& name, const QByteArray& text)
    {
        const QString path = files.filePath(name);
        testenv::WriteFile(path, text);
        return path;
    }
    CScintillaMDIView* Open(const QString& path)
    {
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        Pump(5);
        // Null when the file did not open or opened as another document type, so callers assert
        // the result before using it.
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
    }
    // The menu item as the user clicks it.
    void Click(int id)
    {
        QAction* a = platform::FindMenuAction(F()->menuBar(), id);
        ASSERT_NE(a, nullptr) << id;
        // A user cannot click a disabled item, so a disabled one fails here by its id, not later
        // as a missing effect.
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        Pump(5);
    }
    // Runs a macro file from the Macros list, which loads it from its file.
    void RunFromMacrosList(const QString& file)
    {
        // The handler must be registered before the click that opens the dialog. It captures the
        // name by value because it stays in the prompt after this function has returned.
        prompt.dialogHandlers[QString::number(IDD_DIRLIST)] = [file](QDialog& d) {
            // Dialog controls are found by object name, which is their numeric id written as text.
            auto* list = d.findChild<QListWidget*>(QString::number(IDC_DIRLIST_LIST));
            const auto found = list->findItems(file, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << file.toStdString();
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            d.findChild<QPushButton*>(QString::number(1))->click();
            return 1;
        };
        Click(kIdMacros);
    }
    // A terminal that shows what its window would show in a file and "closes" at
    // once: the test machine has no display for a real one.
    QString InstallTerminal()
    {
        const QString bin = files.filePath("bin");
        QDir().mkpath(bin);
        const QString log = files.filePath("terminal.log");
        const QString script = bin + "/x-terminal-emulator";
        // Drops a leading -e and replaces itself with the rest: "-e sh page" runs "sh page".
        // Output and errors both go to the log, and input from /dev/null makes a wait for Enter
        // end at once.
        testenv::WriteFile(script, "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" >'" + log.toUtf8() + "' 2>&1 </dev/null\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeUser);
        // The new folder goes in front, so this terminal is found before an installed one while
        // other programs can still be found through the old PATH.
        qputenv("PATH", bin.toUtf8() + ":" + savedPath);
        return log;
    }

    QTemporaryDir files;
    CFakePrompt prompt;
    // Declared after the folder and the prompt, so a program still held here is destroyed before
    // either of them.
    std::unique_ptr<CEditMDIApp> app;
    QByteArray savedPath;
};

TEST_F(LangToolsUse, AutoFormattedXmlShowsAsModifiedAndOneUndoGivesTheFileBack)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list><item a='1'>caf&#233; \xe2\x82\xac</item></list>\n";
    const QString xmlPath = File("data.xml", xml);
    const QString jsPath = File("edit.js", "var a;\n");
    // /bin/true prints nothing and changes nothing, so any file that differs after the tool run
    // was written by the save that comes before it.
    CExeTool tool;
    tool.m_menuText = "True";
    tool.m_command = "/bin/true";
    tool.m_useOutput = 1;
    QDir().mkpath(GetToolsFolder());
    testenv::WriteFile(GetExternalToolsFile(), CExeToolMgr::WriteTools({tool}));
    Start();

    // Formatted on opening: the window shows it as a change and the status bar says why.
    CScintillaMDIView* formatted = Open(xmlPath);
    ASSERT_TRUE(formatted);
    CDocument* xmlDoc = formatted->CView::GetDocument();
    // Kept for the end of the test, where the file saved after Redo must hold exactly this text.
    const QByteArray shown = formatted->GetCtrl().GetText();
    // Without a real change here, the Undo check below would pass without proving anything.
    ASSERT_NE(shown, xml) << "the document was not formatted on opening";
    EXPECT_TRUE(shown.contains("caf&#233; \xe2\x82\xac")) << shown.constData();
    EXPECT_TRUE(xmlDoc->IsModified());
    EXPECT_TRUE(xmlDoc->GetTitle().endsWith(" *")) << xmlDoc->GetTitle().toStdString();
    QLabel* status = F()->statusBar()->findChild<QLabel*>("0");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().contains("data.xml was formatted on opening")) << status->text().toStdString();

    // One Undo: the file's own text, unmodified; nothing writes it.
    formatted->GetCtrl().setFocus();
    Click(afx::ID_EDIT_UNDO);
    EXPECT_TRUE(formatted->GetCtrl().GetText() == xml) << formatted->GetCtrl().GetText().constData();
    EXPECT_FALSE(xmlDoc->IsModified());

    CScintillaMDIView* edited = Open(jsPath);
    ASSERT_TRUE(edited);
    edited->GetCtrl().setFocus();
    // The caret is at the start of the new window, so "var a;" becomes "bvar a;".
    QTest::keyClicks(edited->GetCtrl().viewport(), "b");
    ASSERT_TRUE(edited->CView::GetDocument()->IsModified());
    // A tool run saves the document the user edited, and only that one.
    Click(kIdFirstTool);
    EXPECT_EQ(testenv::ReadFile(jsPath), "bvar a;\n");
    EXPECT_EQ(testenv::ReadFile(xmlPath), xml);

    // Redo brings the format back; saving it then is the user's choice.
    F()->MDIActivate(formatted->GetParentFrame());
    // The JavaScript window was active last, so the XML window is activated and focused for Redo
    // to reach it.
    formatted->GetCtrl().setFocus();
    Pump(5);
    Click(afx::ID_EDIT_REDO);
    EXPECT_TRUE(xmlDoc->IsModified());
    Click(ID_FILE_SAVE_ALL);
    EXPECT_EQ(testenv::ReadFile(xmlPath), shown);
}

TEST_F(LangToolsUse, AVeryLargeXmlFileOpensAsItIsWithANoteAndIsFormattedOnlyOnRequest)
{
    // Over 4 MB, with its own line ends: shown byte for byte, not formatted.
    QByteArray xml = "<?xml version=\"1.0\"?>\r\n<list>\r\n";
    // Stops at the first size above 4 << 20, which is 4194304 bytes, so the file is only slightly
    // over the limit. The double blanks and CRLF line ends would show any rewriting.
    for (int i = 0; xml.size() <= (4 << 20); ++i)
        xml += "<item n='" + QByteArray::number(i) + "'><name>caf\xc3\xa9</name>  <v>1</v></item>\r\n";
    xml += "</list>\r\n";
    const QString path = File("large.xml", xml);
    Start();
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of over 4 MB.
    EXPECT_TRUE(view->GetCtrl().GetText() == xml);
    EXPECT_FALSE(view->CView::GetDocument()->IsModified());
    QLabel* status = F()->statusBar()->findChild<QLabel*>("0");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().contains("not formatted")) << status->text().toStdString();
    Click(ID_FILE_SAVE_ALL);
    EXPECT_TRUE(testenv::ReadFile(path) == xml);
    // The user's own Format still formats it.
    view->GetCtrl().setFocus();
    Click(kIdXmlFormat);
    EXPECT_FALSE(view->GetCtrl().GetText() == xml);
    EXPECT_TRUE(view->GetCtrl().GetText().contains("caf\xc3\xa9"));
}

TEST_F(LangToolsUse, MacroTypingBlanksAndBackQuotesPlaysTheSameFromItsFile)
{
    Start();
    CScintillaMDIView* first = Open(File("one.js", ""));
    ASSERT_TRUE(first);
    first->GetCtrl().setFocus();
    // Accepts the dialog as it comes, without typing anything; the macro is later picked from the
    // list as Untitled.mac.
    prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& d) {
        d.accept();
        return int(IDOK);
    };
    Click(kIdRecordMacro);
    ASSERT_TRUE(GetMacroRecorder().IsRecording());
    // Double blanks, a trailing blank, back quotes and ${a} are the parts that trimming or quoting
    // in the macro file could lose or change.
    const QByteArray typed = "Hello macro `v ${a}`  x ";
    QTest::keyClicks(first->GetCtrl().viewport(), QString::fromLatin1(typed));
    // The same command that started the recording ends it.
    Click(kIdRecordMacro);
    ASSERT_FALSE(GetMacroRecorder().IsRecording());
    ASSERT_EQ(first->GetCtrl().GetText(), typed);

    // An empty second document, so all its text must come from the playback.
    CScintillaMDIView* second = Open(File("two.js", ""));
    ASSERT_TRUE(second);
    second->GetCtrl().setFocus();
    RunFromMacrosList("Untitled.mac");
    EXPECT_EQ(second->GetCtrl().GetText(), typed);
}

TEST_F(LangToolsUse, MacroSearchFlagsFromAFileCannotPickTheRecursiveEngine)
{
    // The C++11 engine's flag with the regular-expression flag: (a|b)*c over a long
    // text recursed until the stack overflowed.
    QDir().mkpath(testenv::AppFolder() + "Macros");
    testenv::WriteFile(testenv::AppFolder() + "Macros/Deep.mac",
                       "[Deep_Control]\nMaxCommands=3\n[Deep]\n0=2366,0,\n1=2367,10485760,(a|b)*c\n2=2170,0,!\n");
    Start();
    // Becomes "abab..." with 300000 characters and no c, so (a|b)* can repeat over the whole text
    // and the pattern still never matches.
    QByteArray text = QByteArray(300000, 'a');
    for (int i = 1; i < text.size(); i += 2)
        text[i] = 'b';
    CScintillaMDIView* view = Open(File("long.txt", text));
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    RunFromMacrosList("Deep.mac");
    // The search ran with the component's own engine, found nothing and ended the
    // playback; the program is still here.
    EXPECT_EQ(view->GetCtrl().GetText().size(), text.size());
    ASSERT_NE(GetMacroRecorder().GetContext(), nullptr);
    // Playback stopped at command 1, the search. Had command 2 run, its "!" would also have
    // changed the text size checked above.
    EXPECT_EQ(GetMacroRecorder().GetContext()->GetIndex(), 1);
}

TEST_F(LangToolsUse, CtrlF5RunsPhpInATerminalThatStaysOpen)
{
    const QString log = InstallTerminal();
    Start();
    // The blank in the file name checks that the path reaches PHP as one argument through the
    // terminal command.
    const QString page = File("run me.php", "<?php echo 'from php in ' . getcwd(); ?>\n");
    CScintillaMDIView* view = Open(page);
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    const QString before = QDir::currentPath();
    QTest::keyClick(view->GetCtrl().viewport(), Qt::Key_F5, Qt::ControlModifier);
    ReleaseModifiers();
    // The terminal is a separate process, so the log fills over time. The closing line comes after
    // PHP's output, so once it is there the page's text is complete.
    ASSERT_TRUE(WaitFor([&] { return testenv::ReadFile(log).contains("Press Enter"); })) << testenv::ReadFile(log).constData();
    const QByteArray shown = testenv::ReadFile(log);
    // Here PHP runs in the page's own folder, and its output comes first in the window.
    EXPECT_TRUE(shown.startsWith("from php in " + files.path().toUtf8())) << shown.constData();
    EXPECT_TRUE(shown.contains("[PHP ended with status 0. Press Enter to close this window.]"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(LangToolsUse, CtrlF5WithoutATerminalSaysSoAndRunsNothing)
{
    // A folder that does not exist, so no terminal can be found, while PHP itself is still
    // reachable by its full path. TearDown puts PATH back.
    qputenv("PATH", files.filePath("nothing-here").toUtf8());
    Start();
    const QString mark = files.filePath("ran.txt");
    // __DIR__ places the mark beside the page whatever the working folder is, so a run would be
    // noticed in any case.
    CScintillaMDIView* view = Open(File("run.php", "<?php file_put_contents(__DIR__ . '/ran.txt', 'yes'); ?>\n"));
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    QTest::keyClick(view->GetCtrl().viewport(), Qt::Key_F5, Qt::ControlModifier);
    ReleaseModifiers();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.last().text.contains("no terminal program (x-terminal-emulator) was found"))
        << prompt.messages.last().text.toStdString();
    // Gives a PHP process started by mistake time to write its mark before the check.
    Pump(300);
    EXPECT_FALSE(QFileInfo::exists(mark));
}

TEST_F(LangToolsUse, RunsKeepTheProgramsCurrentFolder)
{
    // Prints its working folder, which makes the folder set for the tool visible in the output
    // list.
    const QString tool = File("where.sh", "#!/bin/sh\npwd\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeUser);
    const QString folder = files.filePath("start here");
    QDir().mkpath(folder);
    CExeTool where;
    where.m_menuText = "Where";
    where.m_command = tool.toUtf8();
    where.m_folder = folder.toUtf8();
    where.m_useOutput = 1;
    QDir().mkpath(GetToolsFolder());
    testenv::WriteFile(GetExternalToolsFile(), CExeToolMgr::WriteTools({where}));
    Start();
    const QString before = QDir::currentPath();
    CScintillaMDIView* view = Open(File("cwd.php", "<?php echo 'cwd=' . getcwd();"));
    ASSERT_TRUE(view);
    Click(kIdExecuteThroughConsole);
    // PHP still runs in its own folder; the program's stays where it was.
    QStringList out;
    for (int i = 0; i < F()->GetOutputList()->GetCount(); ++i)
        out << F()->GetOutputList()->GetText(i);
    // The folder of the PHP program set in Start(), not the folder of the page. The match is on a
    // whole output line.
    EXPECT_TRUE(out.contains("cwd=/usr/bin")) << out.join('|').toStdString();
    EXPECT_EQ(QDir::currentPath(), before);

    Click(kIdFirstTool);
    // Cleared so that the check below looks at the list as it stands after the tool run, not at
    // lines copied earlier.
    out.clear();
    for (int i = 0; i < F()->GetOutputList()->GetCount(); ++i)
        out << F()->GetOutputList()->GetText(i);
    EXPECT_TRUE(out.contains(folder)) << out.join('|').toStdString();
    EXPECT_EQ(QDir::currentPath(), before);
}
}
