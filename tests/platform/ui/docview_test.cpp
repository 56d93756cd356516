// The document/view layer driven as the programs drive it: templates open and
// save files, frames ask before closing, commands find their handlers.
#include "platform/afxres.h"
#include "platform/archive.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A document that is nothing but its bytes, so a test can compare file and memory exactly. It can
// also be told to fail in the middle of a save.
class CTextDoc : public CDocument {
public:
    QByteArray text;
    qint64 failAfter = -1; // make the store fail after this many bytes
    // Loading appends to text, so text has to be empty before it starts; DeleteContents sees to
    // that.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            char buf[7]; // small pieces: the loop must join them exactly
            qint64 n;
            // A 12-byte file arrives as 7 bytes, then 5, then 0, which ends the loop. The count is
            // passed to append because the data may hold zero bytes.
            while ((n = ar.Read(buf, sizeof buf)) > 0)
                text.append(buf, int(n));
        } else if (failAfter >= 0) {
            // Writes a part first and reports the error after it, so the failure comes when some
            // output already exists. The limit is capped at the length of the text.
            ar.Write(text.constData(), qMin<qint64>(failAfter, text.size()));
            ar.SetError(QStringLiteral("disk full"));
        } else {
            ar.Write(text.constData(), text.size());
        }
    }
    void DeleteContents() override { text.clear(); }
    using CCmdTarget::MapCommand;
    using CCmdTarget::MapUpdate;
    void SetModifiedFlag(bool m = true) override
    {
        // The flag is set first, so that the mark in the title is worked out from the new state.
        CDocument::SetModifiedFlag(m);
        UpdateModifiedMark();
    }
};

class CTextView : public CView {
public:
    QStringList* log = nullptr;
    int activations = 0;
    // Views are told of losing the activation as well; only gaining it is counted.
    void OnActivateView(bool activate, CView*, CView*) override
    {
        if (activate)
            ++activations;
    }
    using CCmdTarget::MapCommand;
    using CCmdTarget::MapUpdate;
};

class CTestFrame : public CMDIFrameWnd {
public:
    using CCmdTarget::MapCommand;
    using CCmdTarget::MapUpdate;
};

class CTestApp : public CWinApp {
public:
    QStringList recent;
    // Records the path instead of passing it to the base class, so tests can see what was
    // reported.
    void AddToRecentFileList(const QString& path) override { recent << path; }
    using CCmdTarget::MapCommand;
};

// Objects released with deleteLater go only when their event is delivered, and no event loop runs
// in these tests. Checks that a window or document is gone need this call first.
void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Gives each test its own application, main window and template, a temporary folder and a fake for
// the message boxes and file dialogs.
class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CTestApp>();
        frame = new CTestFrame;
        app->m_pMainWnd = frame;
        // The fields are separated by line breaks, and the first is empty. The tests depend on two
        // of them: Untitled, the base of new titles, and .js, the extension added on Save As.
        tmpl = CMultiDocTemplate::Create<CTextDoc, CMDIChildWnd, CTextView>(
            129, "\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File");
        app->AddDocTemplate(tmpl);
        frame->resize(800, 600);
        frame->show();
    }
    void TearDown() override
    {
        // Documents close while the main window still exists, because their child windows live in
        // it. The application goes last, and the second Flush clears whatever those two deletions
        // queued.
        app->CloseAllDocuments();
        Flush();
        delete frame;
        app.reset();
        Flush();
    }
    // Replaces a file of the same name, which lets a test reset its contents between rounds.
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        testenv::WriteFile(path, bytes);
        return path;
    }
    // The cast holds because the only template creates CTextDoc objects; a failed open stays null.
    CTextDoc* Open(const QString& path) { return static_cast<CTextDoc*>(app->OpenDocumentFile(path)); }

    // These two members outlive TearDown, so documents closed there still have their folder and
    // the fake prompt.
    QTemporaryDir dir;
    CFakePrompt prompt;
    std::unique_ptr<CTestApp> app;
    CTestFrame* frame = nullptr;
    CDocTemplate* tmpl = nullptr;
};

TEST_F(DocViewTest, OpenEditSaveKeepsBytesTitleAndMark)
{
    // The text has 11 bytes and the count of 12 takes in the closing zero. Mixed line ends, zero
    // bytes and bytes that are not valid UTF-8 would each show up any text conversion on the way.
    const QByteArray bytes("a\r\nb\rc\n\0d\xff\xfe", 12);
    const QString path = File("one.js", bytes);
    CTextDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text, bytes);
    EXPECT_EQ(doc->GetTitle(), "one.js");
    EXPECT_EQ(doc->GetPathName(), QDir::cleanPath(path));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app->recent, QStringList{QDir::cleanPath(path)});
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(frame->MDIGetActive()->windowTitle(), "one.js");

    // Changing the bytes does not mark the document; the flag has to be set separately.
    doc->text += "more";
    doc->SetModifiedFlag(true);
    EXPECT_EQ(doc->GetTitle(), "one.js *");
    EXPECT_EQ(frame->MDIGetActive()->windowTitle(), "one.js *");
    doc->SetModifiedFlag(true); // never a second mark
    EXPECT_EQ(doc->GetTitle(), "one.js *");

    // Goes through the command route and not straight to the document, so the routing to the
    // active document is tested too.
    EXPECT_TRUE(frame->ExecuteCommand(afx::ID_FILE_SAVE));
    EXPECT_EQ(testenv::ReadFile(path), bytes + "more");
    EXPECT_EQ(doc->GetTitle(), "one.js");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(DocViewTest, EmptyFileOpensUnmodifiedAndSavesEmpty)
{
    const QString path = File("empty.js", QByteArray());
    CTextDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->text.isEmpty());
    EXPECT_FALSE(doc->IsModified());
    // Saving no bytes must still succeed and leave a file of length 0.
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(QFileInfo(path).exists());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(DocViewTest, OpeningAnOpenFileActivatesItByCanonicalPath)
{
    const QString a = File("a.js", "A");
    const QString b = File("b.js", "B");
    QDir(dir.path()).mkdir("sub");
    // A link has a different name but the same target, so comparing cleaned-up names would not be
    // enough to recognise it.
    QFile::link(a, dir.filePath("link.js"));
    CTextDoc* docA = Open(a);
    CTextDoc* docB = Open(b);
    ASSERT_TRUE(docA && docB);
    EXPECT_EQ(frame->GetActiveDocument(), docB);
    for (const QString& spelling : {a, dir.path() + "/sub/../a.js", dir.filePath("link.js")}) {
        EXPECT_EQ(Open(spelling), docA) << spelling.toStdString();
        EXPECT_EQ(frame->GetActiveDocument(), docA);
        // Brings b to the front again; otherwise a would already be active in the next round and
        // the activation check would prove nothing.
        Open(b);
    }
    EXPECT_EQ(tmpl->GetDocuments().size(), 2);
    // Case matters on this platform: another spelling of the name is another file.
    File("A.js", "other");
    CTextDoc* upper = Open(dir.filePath("A.js"));
    EXPECT_NE(upper, docA);
    EXPECT_EQ(tmpl->GetDocuments().size(), 3);
}

TEST_F(DocViewTest, FailedOpenLeavesNoDocumentOrWindow)
{
    EXPECT_EQ(Open(dir.filePath("missing.js")), nullptr);
    // A folder exists but cannot be read as a document, so it has to fail just like a missing
    // file.
    EXPECT_EQ(Open(dir.path()), nullptr);
    Flush();
    EXPECT_TRUE(tmpl->GetDocuments().isEmpty());
    EXPECT_TRUE(frame->GetChildFrames().isEmpty());
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[0].text.contains("missing.js"));
}

TEST_F(DocViewTest, SavePromptAnswers)
{
    struct Case { int answer; bool result; bool saved; };
    // Yes saves and goes on, No goes on without saving, Cancel stops the caller and leaves the
    // file alone.
    const Case cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
    for (const Case& c : cases) {
        const QString path = File("p.js", "old");
        CTextDoc* doc = Open(path);
        ASSERT_TRUE(doc);
        doc->text = "new";
        doc->SetModifiedFlag(true);
        prompt.messages.clear();
        prompt.answers.enqueue(c.answer);
        EXPECT_EQ(doc->SaveModified(), c.result) << c.answer;
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].text, "Save changes to " + QDir::cleanPath(path) + "?");
        // The type also carries bits for the icon and the like; the mask leaves only the set of
        // buttons.
        EXPECT_EQ(prompt.messages[0].type & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));
        EXPECT_EQ(testenv::ReadFile(path), c.saved ? QByteArray("new") : QByteArray("old"));
        // Closed in each round, so the next Open reads the file afresh instead of activating the
        // document of the round before.
        doc->OnCloseDocument();
        Flush();
    }
}

TEST_F(DocViewTest, ClosingTheLastFrameOfAModifiedDocumentCanBeCancelled)
{
    CTextDoc* doc = Open(File("c.js", "x"));
    ASSERT_TRUE(doc);
    doc->SetModifiedFlag(true);
    CMDIChildWnd* child = frame->MDIGetActive();
    // The answer has to be queued before close(), which asks while it runs. After Cancel both the
    // document and its window remain, so child can be closed again below.
    prompt.answers.enqueue(IDCANCEL);
    child->close();
    Flush();
    EXPECT_EQ(tmpl->GetDocuments().size(), 1);
    EXPECT_EQ(frame->GetChildFrames().size(), 1);

    prompt.answers.enqueue(IDNO);
    child->close();
    Flush();
    EXPECT_TRUE(tmpl->GetDocuments().isEmpty());
    EXPECT_TRUE(frame->GetChildFrames().isEmpty());
    EXPECT_EQ(frame->GetActiveView(), nullptr);
}

TEST_F(DocViewTest, MainFrameCloseAsksForEveryModifiedDocument)
{
    CTextDoc* a = Open(File("m1.js", "1"));
    CTextDoc* b = Open(File("m2.js", "2"));
    a->SetModifiedFlag(true);
    b->SetModifiedFlag(true);
    // The first document may be dropped, but the second answer cancels. Both must still be open
    // afterwards, so all questions have to be settled before anything is closed.
    prompt.answers.enqueue(IDNO);
    prompt.answers.enqueue(IDCANCEL);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(tmpl->GetDocuments().size(), 2);
    // No answers are left in the queue, so this one serves for both documents.
    prompt.defaultAnswer = IDNO;
    EXPECT_TRUE(frame->close());
    Flush();
    EXPECT_TRUE(tmpl->GetDocuments().isEmpty());
}

TEST_F(DocViewTest, UntitledDocumentsSaveThroughSaveAs)
{
    app->OnFileNew();
    app->OnFileNew();
    ASSERT_EQ(tmpl->GetDocuments().size(), 2);
    auto* doc = static_cast<CTextDoc*>(tmpl->GetDocuments().at(1));
    EXPECT_EQ(tmpl->GetDocuments().at(0)->GetTitle(), "Untitled1");
    // The template numbers its new documents, 1 and then 2.
    EXPECT_EQ(doc->GetTitle(), "Untitled2");
    doc->text = "hello";
    doc->SetModifiedFlag(true);

    // Cancelling the dialog saves nothing and keeps the document modified.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{"Save As"});
    // The suggested name is the title plus the template's default extension.
    EXPECT_EQ(prompt.lastFolders.value(0), "Untitled2.js");
    EXPECT_TRUE(doc->IsModified());

    const QString target = dir.filePath("saved"); // no extension: the default one is added
    prompt.fileAnswers.enqueue(target);
    // Save on a document without a path turns into Save As. The command reaches the second
    // document because it was created last and is the active one.
    EXPECT_TRUE(frame->ExecuteCommand(afx::ID_FILE_SAVE));
    EXPECT_EQ(testenv::ReadFile(target + ".js"), "hello");
    EXPECT_EQ(doc->GetPathName(), QDir::cleanPath(target + ".js"));
    EXPECT_EQ(doc->GetTitle(), "saved.js");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocViewTest, FailedSaveKeepsOldFileAndModifiedState)
{
    const QString path = File("keep.js", "precious old text");
    CTextDoc* doc = Open(path);
    ASSERT_TRUE(doc);
    doc->text = "new text that never fully reaches the disk";
    doc->SetModifiedFlag(true);
    // The store writes "new t" and then reports an error. The old file must survive this whole, so
    // the new bytes cannot go straight into it.
    doc->failAfter = 5;
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(testenv::ReadFile(path), "precious old text");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "keep.js *");
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Failed to save document."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.js"}); // no temporary left behind

    // A folder that is gone.
    doc->failAfter = -1;
    prompt.messages.clear();
    // The target folder does not exist. The document takes on a new path only after a successful
    // save, so it keeps its old one here.
    EXPECT_FALSE(doc->DoSave(dir.filePath("gone/keep.js")));
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(doc->GetPathName(), QDir::cleanPath(path));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocViewTest, SaveKeepsFilePermissions)
{
    const QString path = File("perm.sh", "echo");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup);
    CTextDoc* doc = Open(path);
    doc->text = "echo hi";
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(QFile::permissions(path) & 0x0FFF & ~0x0F00,
              (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup) & 0x0FFF & ~0x0F00);
}

// Which target handles a command that several map: the first of view, document,
// main frame, application; update handlers likewise, and a disabled command does not run.
TEST_F(DocViewTest, CommandRoutingFirstHandlerWins)
{
    CTextDoc* doc = Open(File("r.js", ""));
    ASSERT_TRUE(doc);
    auto* view = static_cast<CTextView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    QStringList log;
    CTextDoc* d = doc;
    // Each id is mapped by one target fewer from the front: kAll by all four, kDocFrameApp by
    // three, kFrameApp by two, kApp by the application alone. Run in turn, they log view, doc,
    // frame, app. Nobody maps kNone, so it reports failure.
    const int kAll = 40001, kDocFrameApp = 40002, kFrameApp = 40003, kApp = 40004, kNone = 40005;
    view->MapCommand(kAll, [&] { log << "view"; });
    d->MapCommand(kAll, [&] { log << "doc"; });
    d->MapCommand(kDocFrameApp, [&] { log << "doc"; });
    for (int id : {kAll, kDocFrameApp, kFrameApp})
        frame->MapCommand(id, [&] { log << "frame"; });
    for (int id : {kAll, kDocFrameApp, kFrameApp, kApp})
        app->MapCommand(id, [&] { log << "app"; });
    for (int id : {kAll, kDocFrameApp, kFrameApp, kApp})
        EXPECT_TRUE(frame->ExecuteCommand(id));
    EXPECT_FALSE(frame->ExecuteCommand(kNone));
    EXPECT_EQ(log, (QStringList{"view", "doc", "frame", "app"}));

    // Update handlers: first wins; a command without update handler is enabled
    // when it has a handler, disabled when nobody handles it.
    const int kChecked = 40010, kDisabled = 40011;
    bool ran = false;
    // Executing asks the update handler first. The view's handler disables the command and ends
    // the search, so the frame's handler that would enable it is not reached.
    view->MapCommand(kDisabled, [&] { ran = true; });
    view->MapUpdate(kDisabled, [](CCmdUI* ui) { ui->Enable(false); });
    frame->MapUpdate(kDisabled, [](CCmdUI* ui) { ui->Enable(true); });
    frame->MapCommand(kChecked, [] {});
    frame->MapUpdate(kChecked, [](CCmdUI* ui) { ui->SetCheck(1); ui->SetText("&Checked"); });
    EXPECT_FALSE(frame->ExecuteCommand(kDisabled));
    EXPECT_FALSE(ran);

    // The actions belong to the frame and are shared, so one state serves the menu and every other
    // place that shows the command.
    QMenu menu;
    QMenu* sub = menu.addMenu("Sub");
    for (int id : {kAll, kNone, kChecked})
        menu.addAction(frame->GetCommandAction(id));
    sub->addAction(frame->GetCommandAction(kDisabled));
    // Must come before the signal, since attaching is what connects the menu to the update.
    // Emitting aboutToShow by hand stands for the user opening it.
    frame->AttachMenu(&menu);
    emit menu.aboutToShow();
    EXPECT_TRUE(frame->GetCommandAction(kAll)->isEnabled());
    EXPECT_FALSE(frame->GetCommandAction(kNone)->isEnabled());
    EXPECT_TRUE(frame->GetCommandAction(kChecked)->isChecked());
    EXPECT_EQ(frame->GetCommandAction(kChecked)->text(), "&Checked");
    EXPECT_TRUE(frame->GetCommandAction(kDisabled)->isEnabled()); // sub-menu not opened yet
    emit sub->aboutToShow();
    EXPECT_FALSE(frame->GetCommandAction(kDisabled)->isEnabled());

    // Triggering the action runs the routed command; a context target goes first.
    log.clear();
    frame->GetCommandAction(kAll)->trigger();
    EXPECT_EQ(log, QStringList{"view"});
    // The application is passed as the context target, so its handler runs although the active
    // view maps kAll as well. The log is not cleared in between, which is why "view" is still in
    // front.
    CTestApp* context = app.get();
    frame->ExecuteCommand(kAll, context);
    EXPECT_EQ(log, (QStringList{"view", "app"}));

    // Without an active view the document's and view's handlers are out of reach.
    doc->OnCloseDocument();
    Flush();
    log.clear();
    frame->ExecuteCommand(kAll);
    EXPECT_EQ(log, QStringList{"frame"});
}

TEST_F(DocViewTest, IdleTickUpdatesIndicatorsAndActions)
{
    CTextDoc* doc = Open(File("i.js", ""));
    ASSERT_TRUE(doc);
    auto* view = static_cast<CTextView*>(frame->GetActiveView());
    int n = 0;
    // Counts its own calls, so the label shows how often one idle tick asked: exactly once.
    view->MapUpdate(213, [&](CCmdUI* ui) { ui->SetText(QString::number(++n)); });
    view->MapUpdate(40020, [](CCmdUI* ui) { ui->Enable(false); });
    QLabel label;
    frame->AddIndicator(213, &label);
    // Asking for the action creates it without any menu, so the tick itself must refresh it.
    QAction* action = frame->GetCommandAction(40020);
    frame->OnIdle();
    EXPECT_EQ(label.text(), "1");
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(DocViewTest, ActivationNotifiesViews)
{
    Open(File("v1.js", ""));
    auto* v1 = static_cast<CTextView*>(frame->GetActiveView());
    Open(File("v2.js", ""));
    auto* v2 = static_cast<CTextView*>(frame->GetActiveView());
    ASSERT_NE(v1, v2);
    // Opening v1 has already activated it, so only the difference counts. Returning to its window
    // must notify it once, not twice.
    const int before = v1->activations;
    frame->MDIActivate(v1->GetParentFrame());
    EXPECT_EQ(frame->GetActiveView(), v1);
    EXPECT_EQ(v1->activations, before + 1);
}
}
