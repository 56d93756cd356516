// Files as they are on disk, opened and saved through the running program's keys:
// line ends, single-byte pages, read-only files, folders that take no new file, a
// full disk and file names with '&'.
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/afxres.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/enginewait.h"
#include "support/smalldisk.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using B = QsciScintillaBase;

const auto kRwx = QFileDevice::Permissions(0x7777);
const auto kRx = QFileDevice::Permissions(0x5555);
const auto kRw = QFileDevice::Permissions(0x6666);
const auto kR = QFileDevice::Permissions(0x4444);

class DocumentFiles : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(files.isValid());
        // Other users reach the files (the read-only cases check as one).
        QFile::setPermissions(files.path(), kRwx);
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        // Accelerators reach an active window only.
        QApplication::setActiveWindow(F());
        ASSERT_TRUE(QTest::qWaitForWindowActive(F()));
        Pump(20);
    }
    void TearDown() override
    {
        EndProgram(app);
        CEditMDIApp::CodeEditorClasses() = {};
    }
    static void Pump(int ms)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    CScintillaMDIView* Open(const QString& path)
    {
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        Pump(5);
        auto* view = doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
        if (view)
            view->GetCtrl().setFocus();
        return view;
    }
    static CScintillaMDIDoc* Doc(CScintillaMDIView* view) { return view->GetDocument(); }
    // Keys go to the focused editing control; the frame's accelerators see them first.
    void Key(CScintillaMDIView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->GetCtrl().viewport(), key, modifiers);
        Pump(2);
    }
    // A key per character; beyond ASCII, the key of the letter with its text, as a
    // keyboard with that letter sends it.
    void Type(CScintillaMDIView* view, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClicks(view->GetCtrl().viewport(), QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, view->GetCtrl().viewport(), Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        }
        Pump(2);
    }
    void Save(CScintillaMDIView* view)
    {
        Key(view, Qt::Key_S, Qt::ControlModifier);
        // QTest leaves the last modifiers as the application's keyboard state.
        QTest::keyClick(F()->menuBar(), Qt::Key_Escape, Qt::NoModifier);
        Pump(5);
    }
    QString EncodingPane()
    {
        // The panes follow on the frame's idle tick.
        Pump(600);
        auto* pane = F()->statusBar()->findChild<QLabel*>(QString::number(ID_INDICATOR_ENCODING));
        return pane ? pane->text() : QStringLiteral("(no pane)");
    }
    QString TabText(CScintillaMDIView* view)
    {
        QMdiArea* area = F()->GetMdiArea();
        auto* tabs = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        const int index = int(area->subWindowList().indexOf(view->GetParentFrame()));
        return tabs && index >= 0 ? tabs->tabText(index) : QStringLiteral("(no tab)");
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& m : prompt.messages)
            texts << m.text;
        return texts;
    }

    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};

TEST_F(DocumentFiles, CtrlSOverAnOutsideChangeWhoseReloadWasDeclinedAsksFirst)
{
    const QString path = files.filePath("s.js");
    ASSERT_TRUE(testenv::WriteFile(path, "first\n"));
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    Type(view, "mine ");
    // Another program rewrites the file (the same size, as an editor may) and the
    // reload the file watcher offers is declined.
    // (The watcher may see the write as more than one change: each is declined.)
    prompt.defaultAnswer = IDNO;
    ASSERT_TRUE(testenv::WriteFile(path, "other\n"));
    ASSERT_TRUE(testenv::WaitFor([&] { return !prompt.messages.isEmpty(); }, 10000));
    Pump(300);
    for (const auto& m : prompt.messages)
        EXPECT_TRUE(m.text.endsWith("Reload it and lose your changes?")) << m.text.toStdString();
    prompt.messages.clear();
    prompt.defaultAnswer = 0;

    // Ctrl+S asks once more; No keeps the other program's bytes and the changes.
    prompt.answers.enqueue(IDNO);
    Save(view);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              path + " has been changed outside the editor since it was read. Save over it and lose those changes?");
    EXPECT_EQ(testenv::ReadFile(path), "other\n");
    EXPECT_TRUE(Doc(view)->IsModified());

    // Yes saves; the next save of the program's own file asks nothing.
    prompt.answers.enqueue(IDYES);
    Save(view);
    EXPECT_EQ(testenv::ReadFile(path), "mine first\n");
    EXPECT_FALSE(Doc(view)->IsModified());
    Type(view, "again ");
    Save(view);
    EXPECT_EQ(testenv::ReadFile(path), "mine again first\n");
    EXPECT_EQ(prompt.messages.size(), 2);
}

TEST_F(DocumentFiles, EnterAndPastedLinesKeepTheFilesLineEnds)
{
    struct Case {
        const char* name;
        QByteArray before, after;
    };
    const Case cases[] = {
        {"crlf.js", "a\r\nb\r\n", "a\r\nx1\r\n2\r\nb\r\n"},
        {"lf.js", "a\nb\n", "a\nx1\n2\nb\n"},
        {"cr.js", "a\rb\r", "a\rx1\r2\rb\r"},
        // The first line end decides; a file without one takes LF.
        {"mixed.js", "a\r\nb\nc", "a\r\nx1\r\n2\r\nb\nc"},
        {"none.js", "a", "a\nx1\n2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = File(c.name, c.before);
        CScintillaMDIView* view = Open(path);
        ASSERT_TRUE(view);
        // Saved without an edit, the file stays as it was.
        Save(view);
        EXPECT_EQ(testenv::ReadFile(path), c.before);
        Key(view, Qt::Key_End);
        Key(view, Qt::Key_Return);
        Type(view, "x");
        QApplication::clipboard()->setText("1\n2");
        Key(view, Qt::Key_V, Qt::ControlModifier);
        Save(view);
        EXPECT_EQ(testenv::ReadFile(path), c.after);
        EXPECT_FALSE(Doc(view)->IsModified());
    }
    EXPECT_EQ(Messages(), QStringList());
}

TEST_F(DocumentFiles, TheCrlfSampleTakesNewLinesAsCrlf)
{
    const QByteArray sample = testenv::ReadFile(testenv::Fixture("files/crlf.js"));
    ASSERT_TRUE(sample.contains("\r\n"));
    const QString path = File("crlf.js", sample);
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    Key(view, Qt::Key_Down);
    Key(view, Qt::Key_End);
    Key(view, Qt::Key_Return);
    Type(view, "b();");
    Save(view);
    const QByteArray saved = testenv::ReadFile(path);
    EXPECT_TRUE(saved.contains("b();\r\n}\r\n")) << saved.toStdString();
    EXPECT_EQ(saved.count("\r\n"), sample.count("\r\n") + 1);
    EXPECT_EQ(saved.count('\n'), saved.count("\r\n"));
}

TEST_F(DocumentFiles, ASingleBytePageIsShownTypedAndSavedInItsOwnEncoding)
{
    const QByteArray page = testenv::ReadFile(testenv::Fixture("files/latin1.htm"));
    ASSERT_FALSE(page.isEmpty());
    const QString path = File("latin1.htm", page);
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    EXPECT_TRUE(Doc(view)->IsSingleByte());
    EXPECT_EQ(EncodingPane(), "Windows-1252");
    Save(view);
    EXPECT_EQ(testenv::ReadFile(path), page);

    // Letters of the code page take their one byte each, the euro sign included; a
    // letter it lacks is refused.
    Key(view, Qt::Key_End);
    Type(view, QString::fromUtf8("é€“ł"));
    Save(view);
    QByteArray expected = page;
    expected.insert(page.indexOf("\r\n"), "\xe9\x80\x93");
    EXPECT_EQ(testenv::ReadFile(path), expected);

    // A UTF-8 page next to it stays UTF-8, and so does what is typed into it.
    const QString utf8 = File("utf8.htm", "<p>Caf\xc3\xa9</p>\n");
    CScintillaMDIView* other = Open(utf8);
    ASSERT_TRUE(other);
    EXPECT_FALSE(Doc(other)->IsSingleByte());
    EXPECT_EQ(EncodingPane(), "UTF-8");
    Key(other, Qt::Key_End);
    Type(other, QString::fromUtf8("é"));
    Save(other);
    EXPECT_EQ(testenv::ReadFile(utf8), "<p>Caf\xc3\xa9</p>\xc3\xa9\n");
    EXPECT_EQ(Messages(), QStringList());
}

TEST_F(DocumentFiles, TheEncodingIsDecidedByTheWholeFile)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool singleByte;
    };
    const Case cases[] = {
        {"ASCII", "var a = 1;\n", false},
        {"UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", false},
        // A character split between two pieces of the load.
        {"UTF-8 across pieces", QByteArray(4095, 'a') + "\xc3\xa9", false},
        {"Latin-1", "caf\xe9", true},
        {"Latin-1 far in", QByteArray(9000, 'a') + "\xe9", true},
        {"cut short", "caf\xc3", true},
        {"overlong", "\xc0\xaf", true},
        {"surrogate", "\xed\xa0\x80", true},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = File(QStringLiteral("e%1.txt").arg(n++), c.bytes);
        CScintillaMDIView* view = Open(path);
        ASSERT_TRUE(view);
        EXPECT_EQ(Doc(view)->IsSingleByte(), c.singleByte);
        Save(view);
        EXPECT_EQ(testenv::ReadFile(path), c.bytes);
    }
}

TEST_F(DocumentFiles, AReadOnlyFileSaysSoInItsTitleAndWhenSaved)
{
    const QString path = File("ro.js", "var a;\n");
    QFile::setPermissions(path, kR);
    CScintillaMDIView* view = nullptr;
    {
        const CAsOtherUser other;
        view = Open(path);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->GetParentFrame()->windowTitle(), "ro.js [Read-Only]");
        EXPECT_EQ(TabText(view), "ro.js [Read-Only]");
        Type(view, "x");
        Save(view);
        EXPECT_FALSE(Doc(view)->IsModified());
    }
    EXPECT_EQ(testenv::ReadFile(path), "var a;\n");
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages[0].text, "Unable to write to " + path
                                           + ", it is read-only or opened by someone else.\nPermission denied");
    // Then the program offers another name (cancelled here).
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{"Save As"});

    // Saved under a name that can be written, it is an ordinary document.
    const QString copy = files.filePath("rw.js");
    prompt.fileAnswers.enqueue(copy);
    {
        const CAsOtherUser other;
        Save(view);
    }
    EXPECT_EQ(testenv::ReadFile(copy), "var a;\n");
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "rw.js");
    Type(view, "y");
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "rw.js *");
}

TEST_F(DocumentFiles, AFolderThatTakesNoNewFileStillTakesTheSave)
{
    struct Case {
        const char* name;
        QFileDevice::Permissions folder, file;
        bool saved;
    };
    const Case cases[] = {
        {"open", kRwx, kRw, true},
        // The temporary file is refused; the file is rewritten in place.
        {"locked", kRx, kRw, true},
        // Neither works: the user is told, the file stays.
        {"closed", kRx, kR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        const QString folder = files.filePath(c.name);
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = folder + "/page.js";
        ASSERT_TRUE(testenv::WriteFile(path, "old\r\n"));
        QFile::setPermissions(path, c.file);
        QFile::setPermissions(folder, c.folder);
        CScintillaMDIView* view = nullptr;
        {
            const CAsOtherUser other;
            view = Open(path);
            ASSERT_TRUE(view);
            Type(view, "n");
            Doc(view)->SetModifiedFlag(true);
            Save(view);
        }
        QFile::setPermissions(folder, kRwx);
        EXPECT_EQ(testenv::ReadFile(path), c.saved ? "nold\r\n" : "old\r\n");
        EXPECT_EQ(Doc(view)->IsModified(), !c.saved);
        EXPECT_EQ(prompt.messages.isEmpty(), c.saved) << Messages().join('|').toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"page.js"});
        Doc(view)->OnCloseDocument();
        Pump(5);
    }
}

TEST_F(DocumentFiles, AFullDiskKeepsTheOldFileAndTheDocumentModified)
{
    // Below and above what a buffered file holds back before it writes.
    for (const int size : {5, 15000, 25000}) {
        SCOPED_TRACE(size);
        CSmallDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        prompt.messages.clear();
        const QByteArray old = QByteArray(size - 1, 'o') + "\n";
        const QString path = disk.Path("page.js");
        ASSERT_TRUE(testenv::WriteFile(path, old));
        disk.Fill();
        CScintillaMDIView* view = Open(path);
        ASSERT_TRUE(view);
        Type(view, "new ");
        Save(view);
        EXPECT_EQ(testenv::ReadFile(path), old);
        EXPECT_TRUE(Doc(view)->IsModified());
        EXPECT_TRUE(view->GetParentFrame()->windowTitle().endsWith(" *"));
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].text, "Failed to save document.\n" + path + "\nNo space left on device");
        EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList{"page.js"});

        // With room again, the same key saves.
        disk.Empty();
        Save(view);
        EXPECT_EQ(testenv::ReadFile(path), "new " + old);
        EXPECT_FALSE(Doc(view)->IsModified());
        Doc(view)->OnCloseDocument();
        Pump(5);
    }
}

TEST_F(DocumentFiles, AnAmpersandInTheNameShowsAsItIs)
{
    const QString path = File("a&b.js", "x\n");
    CScintillaMDIView* view = Open(path);
    ASSERT_TRUE(view);
    CMDIChildWnd* frame = view->GetParentFrame();
    EXPECT_EQ(frame->windowTitle(), "a&b.js");
    // Tab and menu texts double the '&' so that it is not taken for a mnemonic.
    EXPECT_EQ(TabText(view), "a&&b.js");
    Type(view, "y");
    EXPECT_EQ(frame->windowTitle(), "a&b.js *");
    EXPECT_EQ(TabText(view), "a&&b.js *");
    QMenu* window = platform::FindTopMenu(F()->menuBar(), "Window");
    ASSERT_TRUE(window);
    emit window->aboutToShow();
    QStringList items;
    for (QAction* a : window->actions())
        items << a->text();
    EXPECT_TRUE(items.contains("&1 a&&b.js *")) << items.join('|').toStdString();
    // A second file takes its own tab with its own text.
    CScintillaMDIView* second = Open(File("c&&d.js", "z\n"));
    ASSERT_TRUE(second);
    EXPECT_EQ(TabText(second), "c&&&&d.js");
    EXPECT_EQ(TabText(view), "a&&b.js *");
}
}
