// Build and Run for PHP and XML, the user's external tools and the macro recorder
// in the running program: real php-cli, the console runner Tamble, the frame's
// Output list, error list and F4.
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/output.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/files/programfiles.h"
#include "langtools/exetool.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/macrocommands.h"
#include "langtools/ui/phprun.h"
#include "langtools/ui/scriptcommands.h"
#include "langtools/ui/toolcommands.h"
#include "platform/afxres.h"
#include "platform/profilestore.h"
#include "platform/resourcedata.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using namespace langtools;

// A test first lays out files, tools and settings, then calls Start, which builds the real
// application inside the test process. After that it drives the frame by commands or key presses
// and checks the Output list, the error list, the status bar and the files written. CFakePrompt
// answers the dialogs, so none of them waits for a user.
class BuildTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QUARN_NO_SPLASH", "1");
        // Settings live in the user profile, in the ini file and in the global theSettings. All of
        // them are emptied, since removing the file alone would leave the values of the previous
        // test in memory.
        platform::UserProfile().DeleteKey("Software/Ostrany");
        QFile::remove(testenv::AppFolder() + "Settings.ini");
        theSettings.RemoveAll();
        // The hooks belong to the process, not to an application object, so they are emptied here
        // and again in TearDown to keep one test's hooks out of the next.
        MainFrameHooks() = CMainFrameHooks();
        // These factories decide which document and view classes the application creates; Open
        // relies on them when it casts to the Scintilla classes.
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        InstallScriptCommands();
        InstallCleanupCommands();
        InstallToolCommands();
        InstallMacroCommands();
        // QFile::link fails when the name is already taken, so the link of an earlier test has to
        // go first.
        QFile::remove(testenv::AppFolder() + kRunnerName);
        ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_APP_DIR "/Tamble"), testenv::AppFolder() + kRunnerName));
        // Tools, macros and the PHP log lie in the program's folder and not in the temporary one,
        // so they would outlive a test.
        QDir(GetToolsFolder()).removeRecursively();
        QDir(testenv::AppFolder() + "Macros").removeRecursively();
        QFile::remove(testenv::AppFolder() + "php_errors.txt");
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        // The program ends while its hooks and editor classes are still in place, since closing
        // documents may need them.
        Stop();
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {};
        // A run may have changed the current folder. Leaving it here keeps the process out of the
        // temporary folder, which is deleted after this.
        QDir::setCurrent(QDir::tempPath());
    }
    void Start()
    {
        // ConsoleWarn 1 means the warning before a console run is switched off. Both values must
        // be set before InitInstance so that the program has them from the start.
        theSettings.SetInt("Init", "ConsoleWarn", 1);
        theSettings.SetString("General", "PHPExe", "/usr/bin/php");
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        // Accelerators reach an active window only.
        QApplication::setActiveWindow(F());
        ASSERT_TRUE(QTest::qWaitForWindowActive(F()));
        ReleaseModifiers();
        Pump(30);
    }
    void Stop()
    {
        // TearDown also runs for a test that never got as far as Start.
        if (!app)
            return;
        EndProgram(app);
    }
    // Makes at least one pass, even for 0 ms, and then keeps handling events until the time is up.
    // Queued slots, repaints and menu updates get their turn here, as no event loop runs in a
    // test.
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    QString File(const QString& name, const QByteArray& text)
    {
        const QString path = files.filePath(name);
        testenv::WriteFile(path, text);
        return path;
    }
    // Gives null when the file did not open or opened as some other kind of document, so callers
    // check the result before they use it.
    CScintillaMDIView* Open(const QString& path)
    {
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        Pump(5);
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
    }
    // Takes a copy of the texts, so a test can still compare them after a later run has changed
    // the list.
    QStringList Output()
    {
        QStringList lines;
        for (int i = 0; i < F()->GetOutputList()->GetCount(); ++i)
            lines << F()->GetOutputList()->GetText(i);
        return lines;
    }
    static int CaretLine(CScintillaMDIView* v)
    {
        CScintillaCtrl& c = v->GetCtrl();
        return int(c.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, c.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    }
    // The macro name prompt ends with OK and its initial "Untitled".
    void AcceptMacroName()
    {
        // Handlers are looked up by the dialog's id as text and stay until replaced. It has to be
        // in place before recording starts, because that command opens the prompt.
        prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& d) {
            d.accept();
            return int(IDOK);
        };
    }
    // QTest leaves the last modifiers as the application's keyboard state.
    void ReleaseModifiers()
    {
        QTest::keyClick(F()->menuBar(), Qt::Key_Escape, Qt::NoModifier);
        Pump(5);
    }
    QMenu* ToolsMenu() { return platform::FindTopMenu(F()->menuBar(), "Tools"); }
    // Separators come out as "-", so the whole menu can be compared as one list.
    QStringList ToolItems()
    {
        QStringList texts;
        for (QAction* a : ToolsMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    // The bytes come from the program's own writer. The folder must be made first, as SetUp
    // removed it.
    void WriteTools(const QList<CExeTool>& tools)
    {
        QDir().mkpath(GetToolsFolder());
        testenv::WriteFile(GetExternalToolsFile(), CExeToolMgr::WriteTools(tools));
    }
    static CExeTool Tool(const QByteArray& menu, const QByteArray& command, const QByteArray& args, bool captured)
    {
        CExeTool t;
        t.m_menuText = menu;
        t.m_command = command;
        t.m_arguments = args;
        t.m_useOutput = captured ? 1 : 0;
        return t;
    }

    // Members are destroyed in reverse order: an application still alive would go first, then the
    // prompt that answers its dialogs, then the folder with its documents.
    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};

TEST_F(BuildTools, PhpConsoleRunFramesTheOutputAndReadsOnlyItsOwnLogLines)
{
    // An older entry of the log is not listed again.
    testenv::WriteFile(testenv::AppFolder() + "php_errors.txt", "[x] PHP Warning:  old in /old.php on line 1\n");
    Start();
    ASSERT_TRUE(Open(File("echo.php", "<?php echo \"a\\nb\";")));
    ASSERT_TRUE(F()->SendCommand(kIdExecuteThroughConsole));
    // A run is framed by three lines in front and three behind. The echoed text "a\nb" has no line
    // end of its own, yet its last part still becomes a line.
    EXPECT_EQ(Output(), (QStringList{" ", "Initializing...", " ", "a", "b", " ", "Process closed!", " "}));
    // A count of 0 also shows that the log entry written before the start was skipped.
    EXPECT_EQ(GetErrorListCount(), 0);
    // The interpreter's folder is PHP's own, not the program's.
    EXPECT_NE(QDir::currentPath(), "/usr/bin");

    // A run's warnings follow its own output, each with its Output line.
    ASSERT_TRUE(Open(File("warn.php", "<?php\necho \"x\";\necho $u;\necho $v;\n")));
    ASSERT_TRUE(F()->SendCommand(kIdExecuteThroughConsole));
    // They come before the run's end line.
    const QStringList out = Output();
    // Nine lines: three that open the run, the "x", one warning for each undefined variable, and
    // three that close the run.
    ASSERT_EQ(out.size(), 9);
    EXPECT_EQ(out[3], "x");
    EXPECT_EQ(out[4], "PHP Warning:  Undefined variable $u in " + files.filePath("warn.php") + " on line 3");
    EXPECT_TRUE(out[5].endsWith("on line 4"));
    EXPECT_EQ(out.mid(6), (QStringList{" ", "Process closed!", " "}));
    EXPECT_EQ(GetErrorListCount(), 2);
}

TEST_F(BuildTools, SyntaxCheckOfAPhpFileListsTheParseErrorAndF4OpensItsLine)
{
    Start();
    // The statement without a value is on the third line. The php4 extension has to count as PHP
    // too.
    const QString bad = File("bad.php4", "<?php\necho 1;\n$a = ;\n");
    CScintillaMDIView* view = Open(bad);
    ASSERT_TRUE(view);
    ASSERT_TRUE(F()->SendCommand(kIdSyntaxCheck));
    // The parse error stands with the run's output, before its end line.
    const QStringList out = Output();
    ASSERT_GE(out.size(), 4);
    // The last three lines close the run, so the error is the fourth from the end.
    const QString error = out[out.size() - 4];
    EXPECT_TRUE(error.endsWith("on line 3")) << out.join('|').toStdString();
    EXPECT_TRUE(error.startsWith("PHP Parse error:"));
    EXPECT_EQ(out.mid(out.size() - 3), (QStringList{" ", "Process closed!", " "}));
    ASSERT_EQ(GetErrorListCount(), 1);

    // Puts the caret elsewhere first, so that the jump to the error can be seen.
    view->GoToLine(0);
    ASSERT_TRUE(F()->SendCommand(ID_ERROR_NEXT));
    Pump(5);
    EXPECT_EQ(CaretLine(view), 2);
    // Going to an error also selects its line in the Output list, which ties the error list entry
    // to the line that reported it.
    EXPECT_EQ(F()->GetOutputList()->GetSelectedIndex(), out.size() - 4);
}

TEST_F(BuildTools, TheMenusKeysGoByTheDocumentsTypeAndShiftF8ChecksJavaScript)
{
    theSettings.SetInt("General", "XMLAutoformat", 0);
    Start();
    // The paths are needed in the table before the files exist; filePath only joins the names and
    // creates nothing.
    const QString php = files.filePath("c1.php");
    const QString xml = files.filePath("d.xml");
    // The same key means different things by document type: Ctrl+F8 checks a1.js as a script but
    // sends c1.php to the interpreter. Lines count from 0 over the whole page, so the fault in
    // e.html is at 2 although it is the first line of code in its block.
    const struct {
        const char* name;
        QByteArray text;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* status;    // the status text starts so; "" when a console run is expected
        int selectedLine;      // the error's line, or -1
        QString output;        // an Output line the run writes, or empty
    } cases[] = {
        // The accelerator's own Ctrl is no held Ctrl: a script is checked and run as a script.
        {"a1.js", "var a = 1;\nvar b = = 2;\n", Qt::Key_F8, Qt::ControlModifier, "SyntaxError", 1, {}},
        {"a2.js", "var a = 1;\nvar b = = 2;\n", Qt::Key_F8, Qt::ShiftModifier, "SyntaxError", 1, {}},
        {"b1.js", "var a = 6 * 7;\na\n", Qt::Key_F5, Qt::ControlModifier, "Script returned: 42", -1, {}},
        {"b2.js", "var a = 6 * 7;\na\n", Qt::Key_F8, Qt::ControlModifier, "No errors found", -1, {}},
        {"c1.php", "<?php echo 1;\n", Qt::Key_F8, Qt::ControlModifier, "", -1, "No syntax errors detected in " + php},
        // Shift+F8 checks a PHP file's text as JavaScript.
        {"c2.php", "<?php echo 1;\n", Qt::Key_F8, Qt::ShiftModifier, "SyntaxError", 0, {}},
        {"d.xml", "<?xml version=\"1.0\"?>\n<a>\n<b></a>\n", Qt::Key_F8, Qt::ControlModifier, "", -1, xml + "(3)"},
        // A page's script blocks alone, at their own lines.
        {"e.html", "<html>\n<script>\nvar b = ;\n</script>\n</html>\n", Qt::Key_F8, Qt::ShiftModifier, "SyntaxError", 2, {}},
        {"f.html", "<html>\n<script>\nvar b = 1;\n</script>\n</html>\n", Qt::Key_F8, Qt::ShiftModifier, "No errors found", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + QKeySequence(c.key | c.mods).toString().toStdString());
        CScintillaMDIView* view = Open(File(c.name, c.text));
        ASSERT_TRUE(view);
        // Both places are emptied before the key press, otherwise a text of the previous case
        // could satisfy this one.
        F()->GetOutputList()->Clear();
        F()->SetStatusText(QString());
        view->GetCtrl().setFocus();
        // A real key press and not SendCommand, since the test is about which command the
        // accelerator reaches and what it takes the modifiers for.
        QTest::keyClick(view->GetCtrl().viewport(), c.key, c.mods);
        ReleaseModifiers();
        EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.value(0).text.toStdString();
        const QStringList out = Output();
        const QString joined = out.join('|');
        // An empty status marks the cases that run a program and report in the Output list. The
        // others are handled inside the editor, so no console run may have started.
        if (QByteArray(c.status).isEmpty()) {
            EXPECT_TRUE(joined.contains(c.output)) << joined.toStdString();
        } else {
            EXPECT_FALSE(out.contains("Initializing...")) << joined.toStdString();
            EXPECT_TRUE(F()->GetStatusPane(0)->text().startsWith(c.status)) << F()->GetStatusPane(0)->text().toStdString();
        }
        // The selection has to begin at the first character of the faulty line.
        if (c.selectedLine >= 0) {
            CScintillaCtrl& ctrl = view->GetCtrl();
            EXPECT_EQ(ctrl.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                      ctrl.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, c.selectedLine));
        }
        // Messages pile up in the prompt, so they are dropped here to keep a failing case from
        // failing those after it.
        prompt.messages.clear();
    }
}

TEST_F(BuildTools, CtrlOrShiftHeldWhileClickingTheMenuItemPicksTheLanguage)
{
    Start();
    CScintillaMDIView* js = Open(File("a.js", "var a = 6 * 7;\na\n"));
    ASSERT_TRUE(js);
    QAction* check = platform::FindMenuAction(F()->menuBar(), kIdSyntaxCheck);
    QAction* execute = platform::FindMenuAction(F()->menuBar(), kIdExecute);
    ASSERT_TRUE(check && execute);
    // trigger() carries no modifiers, so the command can only learn of a held key from the
    // application's keyboard state. The key is therefore pressed before the click and released
    // after it; Key_unknown stands for no key.
    const auto clickHolding = [this](QAction* item, Qt::Key modifier, Qt::KeyboardModifiers mods) {
        F()->SetStatusText(QString());
        if (modifier != Qt::Key_unknown)
            QTest::keyPress(F()->menuBar(), modifier, mods);
        item->trigger();
        if (modifier != Qt::Key_unknown)
            QTest::keyRelease(F()->menuBar(), modifier, Qt::NoModifier);
        ReleaseModifiers();
    };
    // Nothing held: by type.
    clickHolding(execute, Qt::Key_unknown, Qt::NoModifier);
    // 6 * 7 is the value of the script's last expression, which shows that it ran as JavaScript.
    EXPECT_EQ(F()->GetStatusPane(0)->text(), "Script returned: 42");
    EXPECT_TRUE(prompt.messages.isEmpty());
    // Ctrl held: PHP, which cannot run a script file.
    clickHolding(check, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.last().text, "The browser cannot view .js files");
    clickHolding(execute, Qt::Key_Control, Qt::ControlModifier);
    // The count includes the message of the check before it, so the second command added exactly
    // one.
    EXPECT_EQ(prompt.messages.size(), 2);

    // Shift held on a PHP file: its text checked as JavaScript, no console run.
    ASSERT_TRUE(Open(File("b.php", "<?php echo 1;\n")));
    // Clears the list, so that a console run started by this click would be noticed.
    F()->GetOutputList()->Clear();
    clickHolding(check, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(Output().contains("Initializing..."));
    EXPECT_TRUE(F()->GetStatusPane(0)->text().startsWith("SyntaxError")) << F()->GetStatusPane(0)->text().toStdString();
}

TEST_F(BuildTools, SyntaxCheckOfAnXmlFileRunsTheXmlCheck)
{
    theSettings.SetInt("General", "XMLAutoformat", 0);
    Start();
    ASSERT_TRUE(Open(File("a.xml", "<?xml version=\"1.0\"?>\n<a>\n<b></a>\n")));
    ASSERT_TRUE(F()->SendCommand(kIdSyntaxCheck));
    const QString joined = Output().join('\n');
    EXPECT_TRUE(joined.contains(files.filePath("a.xml") + "(3)")) << joined.toStdString();
    // One fault can give more than one parser message, so the exact count is left open.
    EXPECT_GE(GetErrorListCount(), 1);
}

TEST_F(BuildTools, ToolsMenuShowsTheFirst26ToolsAndNoPlaceholders)
{
    QList<CExeTool> tools;
    // Four more tools than the menu has room for.
    for (int i = 0; i < 30; ++i)
        tools << Tool("Tool " + QByteArray::number(i), "/bin/true", "", false);
    WriteTools(tools);
    Start();
    // Without an open document only the two fixed items are there; the tools appear once a file is
    // opened.
    EXPECT_EQ(ToolItems(), (QStringList{"&Add/Edit...", "-"}));
    ASSERT_TRUE(Open(File("a.js", "1")));
    const QStringList items = ToolItems();
    // 26 tools and the two fixed items make 28. Tools count from 0, so the last one shown is "Tool
    // 25".
    ASSERT_EQ(items.size(), 28);
    EXPECT_EQ(items[2], "Tool 0");
    EXPECT_EQ(items.last(), "Tool 25");
    EXPECT_FALSE(items.join(',').contains("TOOL_"));
    // The object name is the command id, so tools take the ids from kIdFirstTool to kIdLastTool in
    // the order of the file.
    EXPECT_EQ(ToolsMenu()->actions().last()->objectName(), QString::number(kIdLastTool));
}

TEST_F(BuildTools, ADamagedToolsFileIsReportedOnceAndItsGoodToolsKept)
{
    // Two good tools around one whose texts are garbage, and a count that promises
    // two more than the file holds.
    QByteArray bytes = CExeToolMgr::WriteTools({Tool("Lint", "/bin/true", "", false),
                                                Tool("\x01\x02garbage", "\x7f\x03", "", false),
                                                Tool("Tidy", "/bin/true", "", false)});
    // The file begins with the number of its tools. Turning 3 into 5 makes entries 4 and 5
    // missing, while the three real ones stay readable up to the garbage in entry 2.
    bytes[0] = 5;
    QDir().mkpath(GetToolsFolder());
    ASSERT_TRUE(testenv::WriteFile(GetExternalToolsFile(), bytes));
    Start();
    ASSERT_TRUE(Open(File("a.js", "1")));
    EXPECT_EQ(ToolItems(), (QStringList{"&Add/Edit...", "-", "Lint", "Tidy"}));
    // The file was read for the start and for the menu, yet only one message was shown.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              "The tools file " + GetExternalToolsFile()
                  + " is damaged: entry 2, entries 4 to 5 (the file ends early) could not be read. Those entries are "
                    "left out; the other tools are kept. Saving the tools in Tools/Add/Edit writes the file anew.");

    // Running a tool and the tools dialog read the file again: no second message.
    ToolsMenu()->actions()[2]->trigger();
    // Item 2 was Lint, the first one after the two fixed items. Item 0, triggered next, opens the
    // tools dialog.
    Pump(5);
    ToolsMenu()->actions()[0]->trigger();
    Pump(5);
    EXPECT_EQ(ToolItems(), (QStringList{"&Add/Edit...", "-", "Lint", "Tidy"}));
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.dialogsShown.contains(QString::number(kIdAddToolsDlg))) << prompt.dialogsShown.join(',').toStdString();
}

TEST_F(BuildTools, CapturedToolGetsTheFileAsOneArgumentAndItsFilterFeedsF4)
{
    // Prints every argument in brackets on its own line, so an argument that was split at a blank
    // would show as several lines.
    const QString printer = File("args.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
    // The file is written without the right to execute, and the system refuses to start a script
    // that lacks it.
    QFile::setPermissions(printer, QFile::permissions(printer) | QFile::ExeUser);
    const QString target = File("t.js", "line1\nline2\nline3\nline4\n");
    // Imitates a checker that reports as path:line:column. The plain "done" line must not become
    // an error.
    const QString lint = File("lint.sh", "#!/bin/sh\necho \"$1:3:1: error: x\"\necho done\n");
    QFile::setPermissions(lint, QFile::permissions(lint) | QFile::ExeUser);
    CExeTool filtered = Tool("Lint", lint.toUtf8(), "$(FilePath)", true);
    // Sends the tool's output through a script that is found by the tool's menu name; that is why
    // the template is copied to Lint.js below.
    filtered.m_useScript = 1;
    WriteTools({Tool("Args", printer.toUtf8(), "$(FilePath) $(FileName)", true), filtered,
                Tool("Missing", "/no/such/tool", "", true)});
    QDir().mkpath(GetToolsFolder());
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/tools.js"), GetToolsFolder() + "Lint.js"));
    Start();

    // The name holds a blank, a semicolon, quotes and something shaped like a placeholder. It
    // arrives whole only if no shell sees the command line and a value already filled in is not
    // expanded again.
    const QString odd = File("a;b $(x) \"q\".js", "1");
    ASSERT_TRUE(Open(odd));
    ASSERT_TRUE(F()->SendCommand(kIdFirstTool));
    QStringList out = Output();
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out[0], " ");
    EXPECT_TRUE(out.contains("[" + odd + "]")) << out.join('|').toStdString();
    // $(FileName) is the name without folder and extension, and it too stays one argument despite
    // its blanks.
    EXPECT_TRUE(out.contains("[a;b $(x) \"q\"]"));

    CScintillaMDIView* view = Open(target);
    ASSERT_TRUE(view);
    ASSERT_TRUE(F()->SendCommand(kIdFirstTool + 1));
    out = Output();
    // The filter turned "path:3:1: error: x" into "path;3;1: error: x", the form from which the
    // error list takes file and line.
    EXPECT_TRUE(out.contains(target + ";3;1: error: x")) << out.join('|').toStdString();
    ASSERT_EQ(GetErrorListCount(), 1);
    view->GoToLine(0);
    ASSERT_TRUE(F()->SendCommand(ID_ERROR_NEXT));
    Pump(5);
    EXPECT_EQ(CaretLine(view), 2);

    // The third tool's program does not exist, so the command ends in a message that names it.
    ASSERT_TRUE(F()->SendCommand(kIdFirstTool + 2));
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().text, "/no/such/tool not found. Please use Tools/Edit to edit the file location.");
}

TEST_F(BuildTools, ScriptAddsAToolToTheFileAndTheMenu)
{
    Start();
    CScintillaMDIView* view = Open(File("add.js", "QuarnexAddTool('Added', '/bin/echo', '$(FilePath)', '', '', 1, 0);"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(F()->SendCommand(kIdExecute));
    // Reads the file anew, so the check is of what reached the disk and not of what the program
    // holds in memory.
    CExeToolMgr tools;
    ASSERT_TRUE(tools.Load(GetExternalToolsFile()));
    ASSERT_EQ(tools.GetSize(), 1);
    EXPECT_EQ(tools[0].Command(), "/bin/echo");
    EXPECT_EQ(tools[0].m_useOutput, 1);
    // The menu follows the script's change at once, without a restart or another file being
    // opened.
    EXPECT_EQ(ToolItems(), (QStringList{"&Add/Edit...", "-", "Added"}));
}

TEST_F(BuildTools, AddEditToolsDialogAddsMovesAndDeletes)
{
    WriteTools({Tool("One", "/bin/true", "", false), Tool("Two", "/bin/true", "", false)});
    Start();
    ASSERT_TRUE(Open(File("a.js", "1")));
    // New asks for the tool's name in a second dialog, which opens while the handler of the tools
    // dialog below is still running.
    prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& d) {
        d.findChild<QLineEdit*>(QString::number(IDC_GETSTR_TEXT))->setText("Three");
        d.accept();
        return int(IDOK);
    };
    prompt.dialogHandlers[QString::number(kIdAddToolsDlg)] = [](QDialog& d) {
        // A click on a disabled button does nothing and gives no error, so the helper first checks
        // that the button can be used.
        auto click = [&d](int id) {
            auto* b = d.findChild<QPushButton*>(QString::number(id));
            EXPECT_TRUE(b && b->isEnabled()) << id;
            if (b && b->isEnabled())
                b->click();
        };
        auto* list = d.findChild<QListWidget*>(QString::number(kIdToolList));
        EXPECT_EQ(list->count(), 2);
        // The fields stay locked until New or Edit begins a change.
        EXPECT_FALSE(d.findChild<QLineEdit*>(QString::number(kIdToolCommand))->isEnabled());
        click(kIdToolNew);
        EXPECT_EQ(list->count(), 3);
        // The new tool goes to the end of the list and is selected, so the fields filled in next
        // belong to it.
        EXPECT_EQ(list->currentRow(), 2);
        d.findChild<QLineEdit*>(QString::number(kIdToolCommand))->setText("/usr/bin/my tool");
        d.findChild<QLineEdit*>(QString::number(kIdToolArguments))->setText("$(FilePath)");
        click(kIdToolUpdate);
        click(kIdToolMoveTop);
        EXPECT_EQ(list->item(0)->text(), "Three");
        // After the move the order is Three, One, Two, so row 2 is Two and deleting it leaves
        // Three and One.
        list->setCurrentRow(2);
        click(kIdToolDelete); // the fake answers OK
        EXPECT_EQ(list->count(), 2);
        click(kIdToolClose);
        return int(IDOK);
    };
    ASSERT_TRUE(F()->SendCommand(kIdEditTools));
    CExeToolMgr tools;
    ASSERT_TRUE(tools.Load(GetExternalToolsFile()));
    ASSERT_EQ(tools.GetSize(), 2);
    EXPECT_EQ(tools[0].MenuText(), "Three");
    // The path was typed without quotes. It is stored with them, as the blank would otherwise end
    // the program's name.
    EXPECT_EQ(tools[0].Command(), "\"/usr/bin/my tool\"");
    EXPECT_EQ(tools[0].Arguments(), "$(FilePath)");
    EXPECT_EQ(tools[1].MenuText(), "One");
    EXPECT_EQ(ToolItems(), (QStringList{"&Add/Edit...", "-", "Three", "One"}));
}

TEST_F(BuildTools, RecordedTypingPlaysIntoASecondWindow)
{
    Start();
    CScintillaMDIView* first = Open(File("one.js", ""));
    ASSERT_TRUE(first);
    first->GetCtrl().setFocus();
    AcceptMacroName();
    ASSERT_TRUE(F()->SendCommand(kIdRecordMacro));
    EXPECT_TRUE(GetMacroRecorder().IsRecording());
    QAction* record = platform::FindMenuAction(F()->menuBar(), kIdRecordMacro);
    EXPECT_EQ(record->text(), "Stop Macro Recording");
    EXPECT_TRUE(record->isChecked());
    // Two characters and the Return key make the three commands expected in the file.
    QTest::keyClicks(first->GetCtrl().viewport(), "ab");
    QTest::keyClick(first->GetCtrl().viewport(), Qt::Key_Return);
    // The same command starts and stops; stopping also writes the macro file, which is read next.
    ASSERT_TRUE(F()->SendCommand(kIdRecordMacro));
    EXPECT_FALSE(GetMacroRecorder().IsRecording());
    const QByteArray file = testenv::ReadFile(testenv::AppFolder() + "Macros/Untitled.mac");
    EXPECT_TRUE(file.contains("MaxCommands=3")) << file.constData();
    EXPECT_EQ(platform::FindMenuAction(F()->menuBar(), kIdPlayMacro)->text(), "Play Macro: Untitled\tCtrl+M");

    CScintillaMDIView* second = Open(File("two.js", ""));
    ASSERT_TRUE(second);
    second->GetCtrl().setFocus();
    Pump(5);
    // The macro just recorded is the current one, so Ctrl+M plays it without asking. It goes to
    // the active window, not to the one it was recorded in.
    QTest::keyClick(second->GetCtrl().viewport(), Qt::Key_M, Qt::ControlModifier);
    ReleaseModifiers();
    EXPECT_EQ(second->GetCtrl().GetText(), "ab\n");
}

TEST_F(BuildTools, PlaybackStopsAtAFoundSearchAndRefusesForeignMessages)
{
    QDir().mkpath(testenv::AppFolder() + "Macros");
    // A macro file has its count in the section ending in _Control and its steps under numbers
    // from 0, each with a message, a number and a text. Here step 1 is the search, and steps 2 and
    // 3 would put in text.
    testenv::WriteFile(testenv::AppFolder() + "Macros/Find.mac",
                       "[Find_Control]\nMaxCommands=4\n[Find]\n0=2366,0,\n1=2367,0,needle\n2=2170,0,after\n3=2170,0,more\n");
    testenv::WriteFile(testenv::AppFolder() + "Macros/Bad.mac", "[Bad_Control]\nMaxCommands=2\n[Bad]\n0=2170,0,x\n1=2181,0,gone\n");
    Start();
    CScintillaMDIView* view = Open(File("f.js", "one needle two"));
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    // Starts a macro the way a user does: the handler picks the name in the list and presses the
    // dialog's button. The name is captured by value because the handler stays installed after
    // this function returns.
    auto run = [this](const char* name) {
        prompt.dialogHandlers[QString::number(IDD_DIRLIST)] = [name](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QString::number(IDC_DIRLIST_LIST));
            const auto found = list->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << name;
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            d.findChild<QPushButton*>(QString::number(1))->click();
            return 1;
        };
        ASSERT_TRUE(F()->SendCommand(kIdMacros));
    };
    run("Find.mac");
    // The found position is not 0: playback ends after the search.
    EXPECT_EQ(view->GetCtrl().GetText(), "one needle two");
    ASSERT_NE(GetMacroRecorder().GetContext(), nullptr);
    // Steps count from 0 and "needle" is found at position 4, so playback stands at the search and
    // the two texts after it were not inserted.
    EXPECT_EQ(GetMacroRecorder().GetContext()->GetIndex(), 1);

    run("Bad.mac");
    // The refused step is the second one, yet the first has left no "x" either: the macro is
    // turned down before any of it plays.
    EXPECT_EQ(view->GetCtrl().GetText(), "one needle two");
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.messages.last().text.contains("2181,0,gone")) << prompt.messages.last().text.toStdString();
}

TEST_F(BuildTools, RecordingStopsWhenItsViewCloses)
{
    Start();
    CScintillaMDIView* view = Open(File("c.js", ""));
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    AcceptMacroName();
    ASSERT_TRUE(F()->SendCommand(kIdRecordMacro));
    ASSERT_TRUE(GetMacroRecorder().IsRecording());
    QTest::keyClicks(view->GetCtrl().viewport(), "z");
    // An unchanged document closes without asking whether to save it.
    view->CView::GetDocument()->SetModifiedFlag(false);
    view->CView::GetDocument()->OnCloseDocument();
    // Delivers waiting deleteLater calls at once, since processEvents may leave them pending
    // outside an event loop. The view must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Pump(10);
    EXPECT_FALSE(GetMacroRecorder().IsRecording());
    EXPECT_EQ(GetMacroRecorder().GetTarget(), nullptr);
    // Closing the view ends the recording as the command would: the single typed key is still
    // saved.
    EXPECT_TRUE(testenv::ReadFile(testenv::AppFolder() + "Macros/Untitled.mac").contains("MaxCommands=1"));
}
}

namespace {
TEST_F(BuildTools, CtrlF5RunsTheInterpreterOnTheSavedPhpPageOnItsOwn)
{
    // A terminal that runs what it is given without a window.
    const QString terminal = File("x-terminal-emulator", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" </dev/null\n");
    // Only an executable file is found as a program through PATH.
    QFile::setPermissions(terminal, QFile::permissions(terminal) | QFile::ExeUser);
    // Restores PATH in its destructor, so the old value comes back even when an ASSERT leaves the
    // test early.
    struct PathBack {
        QByteArray path = qgetenv("PATH");
        ~PathBack() { qputenv("PATH", path); }
    } back;
    // The temporary folder goes in front, so this terminal is found before any the system has. The
    // old PATH stays behind it for sh and the other programs.
    qputenv("PATH", files.path().toUtf8() + ":" + back.path);
    Start();
    // The page writes this file itself, which makes it the proof that the interpreter ran the
    // page.
    const QString mark = files.filePath("ran.txt");
    CScintillaMDIView* view = Open(File("run.php", "<?php file_put_contents(__DIR__ . '/ran.txt', 'yes'); ?>\n"));
    ASSERT_TRUE(view);
    view->GetCtrl().setFocus();
    QTest::keyClick(view->GetCtrl().viewport(), Qt::Key_F5, Qt::ControlModifier);
    ReleaseModifiers();
    QElapsedTimer t;
    t.start();
    // The page runs in a process of its own, so the command returns before it is done. The wait
    // ends as soon as the file is there, and after 20 seconds at the latest.
    while (!QFileInfo::exists(mark) && t.elapsed() < 20000)
        Pump(20);
    EXPECT_EQ(testenv::ReadFile(mark), "yes");
    // Nothing of it reaches the Output list.
    EXPECT_FALSE(Output().contains("Initializing..."));
}

TEST_F(BuildTools, ConsoleWarningCanBeSwitchedOffAndCancelStopsTheRun)
{
    Start();
    // Has to come after Start, which switches the warning off.
    theSettings.SetInt("Init", "ConsoleWarn", 0);
    ASSERT_TRUE(Open(File("w.php", "<?php echo 'ran';")));
    int shown = 0;
    prompt.dialogHandlers[QString::number(IDD_ZVMESSAGE)] = [&shown](QDialog&) {
        ++shown;
        return int(IDCANCEL);
    };
    ASSERT_TRUE(F()->SendCommand(kIdExecuteThroughConsole));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Output().contains("ran"));
    // Starts at a value the setting never has here, so the 0 below must have been read. Cancel
    // leaves the setting alone.
    short warn = -1;
    EXPECT_TRUE(theSettings.GetInt("Init", "ConsoleWarn", warn));
    EXPECT_EQ(warn, 0);

    prompt.dialogHandlers[QString::number(IDD_ZVMESSAGE)] = [&shown](QDialog& d) {
        ++shown;
        // The box only counts together with OK; this run goes ahead and the setting becomes 1.
        d.findChild<QCheckBox*>(QString::number(IDC_ZV_CHECK))->setChecked(true);
        d.accept();
        return int(IDOK);
    };
    ASSERT_TRUE(F()->SendCommand(kIdExecuteThroughConsole));
    EXPECT_TRUE(Output().contains("ran"));
    ASSERT_TRUE(F()->SendCommand(kIdExecuteThroughConsole));
    // One dialog for the cancelled run and one for the confirmed run; the third run started
    // without asking.
    EXPECT_EQ(shown, 2);
    // The choice is written to the file at once, not only when the program ends.
    EXPECT_TRUE(testenv::ReadFile(testenv::AppFolder() + "Settings.ini").contains("ConsoleWarn=1"));
}

TEST_F(BuildTools, MissingInterpreterDialogStoresTheChosenProgram)
{
    Start();
    // The answer is queued before the dialog opens, because the button pressed in the handler asks
    // for a file straight away.
    prompt.fileAnswers.enqueue("/opt/php8/bin/php");
    prompt.dialogHandlers["29003"] = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Missing: PHP Interpreter");
        d.findChild<QPushButton*>("1082")->click();
        // Returns what the button's own code left as the result, so the call succeeds only if
        // choosing a file closed the dialog with success.
        return d.result();
    };
    EXPECT_TRUE(ShowPhpNotFound());
    EXPECT_EQ(prompt.fileDialogTitles.last(), "Locate php.exe");
    QString stored;
    EXPECT_TRUE(theSettings.GetString("General", "PHPExe", stored));
    EXPECT_EQ(stored, "/opt/php8/bin/php");
    prompt.dialogHandlers["29003"] = [](QDialog&) { return int(IDCANCEL); };
    // Cancel gives false, which tells the caller that there is still no interpreter.
    EXPECT_FALSE(ShowPhpNotFound());
}
}

namespace {
TEST_F(BuildTools, EditScriptStartsTheToolsScriptFromTheTemplate)
{
    CExeTool lint = Tool("Lint", "/bin/true", "", true);
    lint.m_useScript = 1;
    WriteTools({lint});
    QDir().mkpath(testenv::AppFolder() + "Bin");
    // QFile::copy does not overwrite, so a template left by an earlier test is removed first.
    QFile::remove(testenv::AppFolder() + "Bin/tools.js");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/tools.js"), testenv::AppFolder() + "Bin/tools.js"));
    Start();
    ASSERT_TRUE(Open(File("a.js", "1")));
    prompt.dialogHandlers[QString::number(kIdAddToolsDlg)] = [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QString::number(kIdToolList));
        list->setCurrentRow(0);
        auto* editScript = d.findChild<QPushButton*>(QString::number(kIdToolEditScript));
        // Selecting a tool only shows it. Editing its script becomes possible after Edit, and then
        // because this tool has both its output and its script switched on.
        EXPECT_FALSE(editScript->isEnabled());
        d.findChild<QPushButton*>(QString::number(kIdToolEdit))->click();
        EXPECT_TRUE(editScript->isEnabled());
        // Clearing the output window clears the script box and disables the button.
        d.findChild<QCheckBox*>(QString::number(kIdToolUseOutput))->setChecked(false);
        EXPECT_FALSE(d.findChild<QCheckBox*>(QString::number(kIdToolUseScript))->isChecked());
        EXPECT_FALSE(editScript->isEnabled());
        // Throws the cleared boxes away, so the second Edit starts again from the stored tool and
        // the script button can be pressed.
        d.findChild<QPushButton*>(QString::number(kIdToolCancelUpdate))->click();
        d.findChild<QPushButton*>(QString::number(kIdToolEdit))->click();
        editScript->click();
        d.findChild<QPushButton*>(QString::number(kIdToolCancelUpdate))->click();
        d.findChild<QPushButton*>(QString::number(kIdToolClose))->click();
        return int(IDOK);
    };
    ASSERT_TRUE(F()->SendCommand(kIdEditTools));
    const QString script = GetToolsFolder() + "Lint.js";
    // The tool had no script yet, so the new one must equal the template byte for byte.
    EXPECT_EQ(testenv::ReadFile(script), testenv::ReadFile(testenv::AppFolder() + "Bin/tools.js"));
    bool open = false;
    // Looks for the script by its full path among the open documents, since the button should also
    // open it for editing.
    for (CDocument* d : app->GetDocTemplates().at(0)->GetDocuments())
        open = open || d->GetPathName() == script;
    EXPECT_TRUE(open);
    CExeToolMgr tools;
    ASSERT_TRUE(tools.Load(GetExternalToolsFile()));
    // The boxes were cleared only in an edit that was cancelled, so the file still has the script
    // switched on.
    EXPECT_EQ(tools[0].m_useScript, 1);
}
}
