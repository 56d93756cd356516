// Files changed by other programs reload in their open code windows.
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/scintillatext.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

namespace {

// Opens a file in the running program, changes it on disk from outside and checks what the code
// window shows. The first two tests let the change arrive through the frame's file watcher while
// WaitForText runs the event loop; the last calls OnFileChanged itself to control the path. The
// editor classes must be set before a document is opened, because Open returns null for any view
// that is not a Scintilla one.
class FileReload : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(files.isValid());
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; },
                                            [] { return new CScintillaMDIView; }};
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Documents are closed while the program still runs, then it exits, and the object goes
        // last.
        app->CloseAllDocuments();
        app->ExitInstance();
        app.reset();
        CEditMDIApp::CodeEditorClasses() = {};
    }
    CScintillaMDIView* Open(const QString& path)
    {
        CDocument* doc = app->OpenDocumentFile(path);
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetFirstView()) : nullptr;
    }
    static QByteArray Text(CScintillaMDIView* view)
    {
        QsciScintillaBase* ctrl = &view->GetCtrl();
        // The length is asked for first, so the range covers the whole text as bytes.
        return SciTextRange(ctrl, 0, ctrl->SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH));
    }
    // Another program appends a line, as a shell's "echo x >> file" does.
    static void AppendByShell(const QString& path)
    {
        // The path is passed as $1 and quoted, so the shell does not split or expand it. The call
        // waits for the shell to end, so the line is on disk when it returns.
        ASSERT_EQ(0, QProcess::execute("/bin/sh", {"-c", "echo x >> \"$1\"", "sh", path}));
    }
    // Runs the event loop until the view shows the text, at most ms.
    static bool WaitForText(CScintillaMDIView* view, const QByteArray& text, int ms)
    {
        QElapsedTimer t;
        t.start();
        // The text is looked at after each round of events, so a match returns early; a text that
        // never comes costs the full ms.
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (Text(view) == text)
                return true;
        }
        return false;
    }

    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};

TEST_F(FileReload, AppendedLineReloadsTheOpenView)
{
    const QString path = files.filePath("a.js");
    testenv::WriteFile(path, "var a = 1;\n");
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    // Checked first, since a missing watch would otherwise show only as a timeout below.
    ASSERT_TRUE(app->GetMainFrame()->GetFileWatcher().IsWatched(path));

    AppendByShell(path);
    EXPECT_TRUE(WaitForText(view, "var a = 1;\nx\n", 5000));
    EXPECT_FALSE(view->GetDocument()->IsModified());

    // Again after the reload: the file is still watched.
    AppendByShell(path);
    EXPECT_TRUE(WaitForText(view, "var a = 1;\nx\nx\n", 5000));
}

TEST_F(FileReload, WithReloadModifiedFilesOffTheViewKeepsItsText)
{
    const QString path = files.filePath("b.js");
    testenv::WriteFile(path, "b\n");
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    app->GetMainFrame()->Options().autoReload = false;
    AppendByShell(path);
    // Here the timeout is the expected result, so this line takes the whole 1500 ms.
    EXPECT_FALSE(WaitForText(view, "b\nx\n", 1500));
    EXPECT_EQ(QByteArray("b\n"), Text(view));
}

TEST_F(FileReload, ChangeOfAnotherPathOrAClosedDocumentReloadsNothing)
{
    const QString path = files.filePath("c.js");
    testenv::WriteFile(path, "c\n");
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    testenv::WriteFile(path, "changed\n");
    // The path is compared exactly.
    app->GetMainFrame()->OnFileChanged(4, files.filePath("C.js"));
    EXPECT_EQ(QByteArray("c\n"), Text(view));
    // The same call with the exact path reloads at once, without the test running the event loop.
    app->GetMainFrame()->OnFileChanged(4, path);
    EXPECT_EQ(QByteArray("changed\n"), Text(view));

    app->CloseAllDocuments();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->GetMainFrame()->GetFileWatcher().IsWatched(path));
}

} // namespace
