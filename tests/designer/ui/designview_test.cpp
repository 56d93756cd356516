// The page designer with the real web engine: opening pages, typing and formatting,
// undo, saving with the load encoding and the server-code filter, failed saves.
#include "designertest.h"
#include "support/loopbackhttp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineSettings>

#include <sys/resource.h>
#include <csignal>

using namespace designer;
using designertest::CDesignerApp;
using designertest::Markup;

using designertest::WaitFor;
using designertest::WaitSnapshot;

namespace {
// Line ends are plain LF and there is a doctype, a title and one paragraph. Tests that must find
// the file unwritten compare the bytes on disk with this constant, so a change here changes what
// they expect.
const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head>\n<title>Start</title>\n</head>\n<body>\n<p id=\"a\">Hello</p>\n</body>\n</html>\n";

// Selects what is inside the element, not the element itself, so a formatting command puts its tag
// within the paragraph, as in <p id="a"><b>Hello world</b></p>. The id is pasted into a quoted
// script string, so it must hold no quote, and the element must already be in the page.
void SelectText(CCEditView* view, const QString& id)
{
    designertest::Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                             "r.selectNodeContents(e);const s=getSelection();s.removeAllRanges();s.addRange(r);"
                             "return true;})()").arg(id));
}

// Works like SelectText, but collapse(false) folds the range to its end point. Text typed next
// lands after the element's last character: "Hello" followed by " world" gives "Hello world".
void CaretAtEnd(CCEditView* view, const QString& id)
{
    designertest::Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                             "r.selectNodeContents(e);r.collapse(false);const s=getSelection();s.removeAllRanges();"
                             "s.addRange(r);return true;})()").arg(id));
}

// Gives the page the keyboard as a click would.
void Focus(CCEditView* view)
{
    // Key and mouse events have to go to the widget that stands in for the view's focus, not to
    // the web view itself. Type uses the same widget.
    QWidget* target = view->GetWebView()->focusProxy();
    // A fatal assertion inside a helper ends only the helper. The test that called it records the
    // failure and runs on.
    ASSERT_NE(target, nullptr);
    QApplication::setActiveWindow(view->window());
    view->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    // The predicate is never true, so this is a plain pause that keeps waiting up to its limit
    // while activation and focus settle.
    WaitFor([] { return false; }, 200);
    // The click also puts the caret where it lands. Where a page has more than one element, the
    // tests therefore call CaretAtEnd after Focus, not before.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    // Widget focus reaches the page with a delay, so the page itself is asked until it reports
    // having the focus. Keys sent earlier could be lost.
    ASSERT_TRUE(WaitFor([view] { return designertest::Run(view, QStringLiteral("document.hasFocus()")).toBool(); }));
    WaitFor([] { return false; }, 300);
}

// Returns once the key events are sent, not once the page has taken them. Callers wait for the
// text in Markup or for the document's modified state before going on.
void Type(CCEditView* view, const QString& text) { QTest::keyClicks(view->GetWebView()->focusProxy(), text); }

// Lets file writes fail the way a full or unwritable disk does.
class FileSizeLimit {
public:
    // The limit holds for the whole process, not for one file, so an object of this class should
    // live just around the write that has to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write call returns an error instead, and that error is what the save
        // code has to handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler. In the other order there would be a
        // moment when a write past the small limit could end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits found at construction, put back unchanged by the destructor.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
}

// Gives each test its own program and scripted answers to its prompts. The prompt is declared
// before the program, so it is built first and destroyed last, and a question asked while the
// program shuts down still finds it.
class DesignViewTest : public ::testing::Test {
protected:
    CFakePrompt prompt;
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
    // Ends the program while the prompt is still there to answer. A test may have reset the
    // pointer itself already; resetting an empty one does nothing.
    void TearDown() override { d.reset(); }
};

// Follows one page through the whole round: open, type, format, save. The modified mark is checked
// at each end of it, absent after loading, present after typing and gone after saving.
TEST_F(DesignViewTest, OpensAFileTypesBoldsAndSaves)
{
    CCEditView* view = d->OpenPage(QStringLiteral("page.htm"), kPage);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetSite() && view->GetSite()->IsActive());
    EXPECT_TRUE(view->Snapshot().IsEditable());
    EXPECT_FALSE(view->GetDocument()->IsModified());

    CaretAtEnd(view, QStringLiteral("a"));
    Focus(view);
    Type(view, QStringLiteral(" world"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("Hello world")); }));
    // The star in the title arrives separately from the text in the page, so it gets its own wait.
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->GetTitle().endsWith(QLatin1String("*")); }));

    SelectText(view, QStringLiteral("a"));
    // Waits for a snapshot taken with the new selection and bold still off. Without this, the next
    // wait for bold to be on could be met by an older state and prove nothing about the command.
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::BOLD) & CMDF_LATCHED) == 0 && s.IsEditable(); }));
    d->Execute(ID_BOLD);
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::BOLD) & CMDF_LATCHED) != 0; }));
    // The latched flag in the snapshot has to come out as a checked command, which is what a menu
    // item or toolbar button shows.
    EXPECT_EQ(d->Update(ID_BOLD).m_nCheck, 1);

    ASSERT_TRUE(view->GetDocument()->DoFileSave());
    const QByteArray saved = testenv::ReadFile(d->dir.filePath(QStringLiteral("page.htm")));
    // The doctype and the line break after it are no part of the edit, so they have to be in the
    // file as they were loaded.
    EXPECT_TRUE(saved.startsWith("<!DOCTYPE html>\n<html>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<b>Hello world</b>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<title>Start</title>"));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_FALSE(view->GetDocument()->GetTitle().endsWith(QLatin1String("*")));
}

TEST_F(DesignViewTest, UndoRestoresTheTypedText)
{
    CCEditView* view = d->OpenPage(QStringLiteral("undo.htm"), kPage);
    ASSERT_NE(view, nullptr);
    CaretAtEnd(view, QStringLiteral("a"));
    Focus(view);
    Type(view, QStringLiteral("XY"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("HelloXY")); }));
    // Whether Undo is possible is reported through the snapshot, which can lag behind the markup.
    // Executing the command before the flag is set could find it disabled.
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::UNDO) & CMDF_ENABLED) != 0; }));
    EXPECT_TRUE(d->Update(ID_EDIT_UNDO).m_bEnabled);
    d->Execute(ID_EDIT_UNDO);
    // Undoing typed text shows in the page with a delay, so the markup is polled, not read once.
    EXPECT_TRUE(WaitFor([&] { return !Markup(view).contains(QLatin1String("XY")); })) << Markup(view).toStdString();
    // The pattern includes the end of the opening tag and the closing tag, so neither a leftover
    // letter nor an extra element inside the paragraph would pass.
    EXPECT_TRUE(Markup(view).contains(QLatin1String(">Hello</p>")));
    // The page stays modified: it differs from what was loaded until saved or reloaded.
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// Typing comes from the keyboard and the line break from a command. Both must share one undo
// order, with the command as a step of its own, so the first Undo stops at "HelloXY" and the
// second goes back to "Hello".
TEST_F(DesignViewTest, UndoAfterAnInsertTakesBackTheInsertAndKeepsTheTypingBeforeIt)
{
    CCEditView* view = d->OpenPage(QStringLiteral("undoinsert.htm"), kPage);
    ASSERT_NE(view, nullptr);
    Focus(view);
    CaretAtEnd(view, QStringLiteral("a"));
    Type(view, QStringLiteral("XY"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("HelloXY")); }));
    // Kept whole, because undoing the insert must give back exactly this markup and not merely
    // drop the <br>.
    const QString typed = Markup(view);
    d->Execute(ID_NEW_LINE);
    // Read once without waiting: a command's insert has to be in the page by the time Execute
    // returns. The typing above needs a wait.
    ASSERT_TRUE(Markup(view).contains(QLatin1String("HelloXY<br>"))) << Markup(view).toStdString();
    d->Execute(ID_EDIT_UNDO);
    EXPECT_EQ(Markup(view).toStdString(), typed.toStdString());
    // The next Undo takes back the typing.
    d->Execute(ID_EDIT_UNDO);
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String(">Hello</p>")); })) << Markup(view).toStdString();
}

// Server code is placed where an HTML parser would treat it differently: before the doctype, in
// the title, between elements, inside an attribute value, between attributes, between table cells
// and in a script string. An edit elsewhere must leave each of these blocks as written.
TEST_F(DesignViewTest, ServerCodeAndLineBreaksSurviveASaveByteForByte)
{
    // Some blocks are harder than they look. One holds a tag and a percent sign inside a string,
    // which must not be taken for markup or for the end of the block. The loop around the cells
    // stands where a parser would move loose text out in front of the table.
    const QByteArray page =
        "<%@ Language=\"VBScript\" %>\r\n<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title><%= pageTitle %></title>\r\n"
        "<% Dim x : x = \"<b>%\" %>\r\n</head>\r\n<body>\r\n<p id=\"a\">Text</p>\r\n"
        "<% Response.Write(\"x\") %>\r\n<a href=\"<%= url %>\">link</a>\r\n"
        "<input type=\"checkbox\" <% If c Then %>checked<% End If %>>\r\n"
        "<table><tr><% For i = 1 To 3 %><td>c</td><% Next %></tr></table>\r\n"
        "<?php echo \"p\"; ?>\r\n<script>var s = '<%= js %>';</script>\r\n</body>\r\n</html>\r\n";
    CCEditView* view = d->OpenPage(QStringLiteral("page.asp"), page);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetSite()->IsActive());
    // Server code must not show up as source text in the markup of the page being edited.
    EXPECT_FALSE(Markup(view).contains(QLatin1String("Response.Write")));
    // The page is changed first, so the save has to write an edited document and cannot simply
    // hand back the loaded bytes.
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_ITALIC);
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<i>Text</i>")); }));
    ASSERT_TRUE(view->GetDocument()->DoFileSave());
    const QByteArray saved = testenv::ReadFile(d->dir.filePath(QStringLiteral("page.asp")));
    for (const char* block : {"<%@ Language=\"VBScript\" %>", "<title><%= pageTitle %></title>",
                              "<% Dim x : x = \"<b>%\" %>", "<% Response.Write(\"x\") %>", "href=\"<%= url %>\"",
                              "<% If c Then %>checked<% End If %>>", "<% For i = 1 To 3 %><td>c</td><% Next %>",
                              "<?php echo \"p\"; ?>", "var s = '<%= js %>';"})
        EXPECT_TRUE(saved.contains(block)) << block << "\n" << saved.constData();
    EXPECT_TRUE(saved.contains("<i>Text</i>"));
    // This word is nowhere in the source above, so finding it in the file would mean that
    // something added for editing had been written out.
    EXPECT_FALSE(saved.contains("qsrv"));
    // Each CR LF also counts as one LF, so the two counts agree only if no bare LF was written.
    EXPECT_EQ(saved.count("\n"), saved.count("\r\n"));
}

TEST_F(DesignViewTest, ALatin1PageKeepsItsBytes)
{
    // The page names no encoding, and the single byte e9 before a tag is not valid UTF-8. The load
    // has to settle on a one-byte encoding and the save has to use the same one.
    CCEditView* view = d->OpenPage(QStringLiteral("latin.htm"), "<html><body><p id=\"a\">caf\xe9</p></body></html>");
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_UNDERLINE);
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<u>")); }));
    ASSERT_TRUE(view->GetDocument()->DoFileSave());
    const QByteArray saved = testenv::ReadFile(d->dir.filePath(QStringLiteral("latin.htm")));
    // The letter must come back as one byte. Written as UTF-8 it would take two, and this
    // comparison would fail.
    EXPECT_TRUE(saved.contains("<u>caf\xe9</u>")) << saved.constData();
}

TEST_F(DesignViewTest, AnUnchangedPageIsNotRewrittenWhenItsWindowCloses)
{
    const QString path = d->Write(QStringLiteral("keep.htm"), kPage);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Sets the file's time a day back, so that even a rewrite with identical bytes would show
        // as a new time, however coarse the file system's clock is.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    // Read back from the disk instead of reusing the value just set, since the file system may
    // round it.
    const QDateTime before = QFileInfo(path).lastModified();
    CCEditDoc* doc = d->Open(path);
    CCEditView* view = CDesignerApp::ViewOf(doc);
    ASSERT_NE(view, nullptr);
    // The page must be live before it is closed. Closing it while it is still loading would not
    // show that a loaded, unchanged page is left alone.
    ASSERT_TRUE(WaitFor([&] { return !view->Snapshot().IsEmpty(); }));
    doc->OnFileClose();
    // Objects marked for later deletion go only when such events are delivered. Forcing that here
    // makes the checks below cover the teardown of the window as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(testenv::ReadFile(path), kPage);
}

// The save is stopped partway by the file size limit. The old content must survive, the document
// must still count as modified, and the user must be told exactly once.
TEST_F(DesignViewTest, AFailedSaveKeepsTheOldFileAndTheDocumentModified)
{
    CCEditView* view = d->OpenPage(QStringLiteral("fail.htm"), kPage);
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_BOLD);
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
    // Starts as true, so the check below passes only if DoFileSave really answered false.
    bool saved = true;
    {
        // 16 bytes is less than the page needs, so the write cannot finish. The block ends the
        // limit before the checks, so it does not touch anything they write.
        FileSizeLimit limit(16);
        saved = view->GetDocument()->DoFileSave();
    }
    EXPECT_FALSE(saved);
    // Holds only if a save leaves the existing file intact until the new content has been written
    // completely.
    EXPECT_EQ(testenv::ReadFile(d->dir.filePath(QStringLiteral("fail.htm"))), kPage);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QLatin1String("Failed to save document.")));
    // The user answers No when the window closes.
    prompt.answers.enqueue(IDNO);
}

TEST_F(DesignViewTest, APageThatCannotBeLoadedClosesItsWindow)
{
    const QString missing = d->dir.filePath(QStringLiteral("missing.htm"));
    CDocument* doc = d->app->GetDocTemplates().first()->OpenDocumentFile(missing);
    // The template still hands back a document although the load failed. The failure shows in the
    // messages, and the window closes later, which is why the last check waits.
    ASSERT_NE(doc, nullptr);
    // Two messages in a fixed order: first the kind of error, then the bare path that could not be
    // opened.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Path Name Invalid"));
    EXPECT_EQ(prompt.messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(prompt.messages[1].text, missing);
    EXPECT_TRUE(WaitFor([&] { return d->app->GetDocTemplates().first()->GetDocuments().isEmpty(); }));
}

TEST_F(DesignViewTest, TableAndPositioningCommandsChangeThePage)
{
    CCEditView* view = d->OpenPage(
        QStringLiteral("table.htm"),
        "<html><body><table border=\"1\"><tr><td id=\"c\">one</td><td>two</td></tr></table><div id=\"d\">box</div></body></html>");
    ASSERT_NE(view, nullptr);
    CaretAtEnd(view, QStringLiteral("c"));
    // Table commands depend on the caret being in a cell, and that reaches the program through the
    // snapshot. Until it does, the row command is not enabled.
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::INSERT_ROW) & CMDF_ENABLED) != 0; }));
    EXPECT_TRUE(d->Update(ID_TABLE_INSERT_ROW).m_bEnabled);
    // The table starts as one row of two cells. A new row makes 2 x 2 = 4 cells and a new column 2
    // x 3 = 6; deleting a column then leaves 2 x 2 = 4.
    d->Execute(ID_TABLE_INSERT_ROW);
    d->Execute(ID_TABLE_INSERT_COLUMN);
    EXPECT_EQ(designertest::Run(view, QStringLiteral("document.querySelectorAll('tr').length")).toInt(), 2);
    EXPECT_EQ(designertest::Run(view, QStringLiteral("document.querySelectorAll('td').length")).toInt(), 6);
    d->Execute(ID_TABLE_DELETE_COLUMNS);
    EXPECT_EQ(designertest::Run(view, QStringLiteral("document.querySelectorAll('td').length")).toInt(), 4);
    // The deleted column must be the one holding the caret, so the cell with "one" is gone, not
    // just any two cells.
    EXPECT_FALSE(Markup(view).contains(QLatin1String(">one<")));

    CaretAtEnd(view, QStringLiteral("d"));
    d->Execute(ID_POS_ABSOLUTE);
    EXPECT_TRUE(Markup(view).contains(QLatin1String("position: absolute")));
    // The command doubles as a state: with the caret in an absolutely positioned element it shows
    // as checked.
    EXPECT_EQ(d->Update(ID_POS_ABSOLUTE).m_nCheck, 1);
    d->Execute(ID_POS_BRING_FORWARD);
    // The box had no z-index before, so one step forward gives it 1.
    EXPECT_TRUE(Markup(view).contains(QLatin1String("z-index: 1")));
    // Move Object asks for the offset: Cancel moves nothing.
    EXPECT_TRUE(d->Update(ID_POS_MOVE_OBJECT).m_bEnabled);
    // Taken after the box was positioned and raised, so the comparison below sees only what Move
    // Object does.
    const QString placed = Markup(view);
    d->Execute(ID_POS_MOVE_OBJECT);
    // Dialogs are recorded by their resource number as text. This proves that the dialog was
    // really opened, so the unchanged markup comes from cancelling it and not from a command that
    // did nothing.
    EXPECT_EQ(prompt.dialogsShown.last(), QStringLiteral("188"));
    EXPECT_EQ(Markup(view), placed);
}

TEST_F(DesignViewTest, CommandsStillToComeAreGreyedAndDoNothing)
{
    CCEditView* view = d->OpenPage(QStringLiteral("pending.htm"), kPage);
    ASSERT_NE(view, nullptr);
    const QString before = Markup(view);
    // A tool item without the language tools is greyed out too.
    for (int id : {int(ID_TOGGLE_STYLE_BAR), int(ID_TOOL_FIRST + 7), 33259}) {
        d->Execute(id);
        // The last id is executed like the others, but its enabled state is not checked; for it
        // the test asks only that the page stays as it was.
        if (id != 33259) {
            EXPECT_FALSE(d->Update(id).m_bEnabled) << id;
        }
    }
    // One comparison after the loop covers all three commands, since any change made by one of
    // them would still be there.
    EXPECT_EQ(Markup(view), before);
    // Format/Font is no longer one of them: it opens the program's own Font dialog.
    EXPECT_EQ(d->Update(ID_FORMAT_FONT).m_bEnabled, view->Snapshot().IsEditable());
}

TEST_F(DesignViewTest, TextThatScriptsEscapeComesBackByteForByte)
{
    // Quotes, backslashes, a tab, a line separator, a character beyond the basic plane
    // and a control character, as they pass from the file into the page and back.
    const QByteArray text = "say \"hi\" \\ \\\" \\n \t end \xe2\x80\xa8 next \xf0\x9f\x98\x80 \x01.";
    // The difficult text sits in a <pre>, away from the paragraph that gets edited, so the save
    // must carry it through an edited page untouched. In the literal, a doubled backslash before n
    // puts a backslash and the letter n into the file, not a line break, while the tab is a real
    // one.
    CCEditView* view = d->OpenPage(QStringLiteral("escape.htm"),
                                   "<html><body><p id=\"a\">Go</p><pre>" + text + "</pre></body></html>");
    ASSERT_NE(view, nullptr);
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_BOLD);
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<b>Go</b>")); }));
    ASSERT_TRUE(view->GetDocument()->DoFileSave());
    const QByteArray saved = testenv::ReadFile(d->dir.filePath(QStringLiteral("escape.htm")));
    EXPECT_TRUE(saved.contains("<pre>" + text + "</pre>")) << saved.constData();
}

// After the first designer window a page is made ahead; the next window takes it
// and must behave as one made for it: its own address, rendering mode and history,
// editing and saving. The program ends it with its main window.
TEST_F(DesignViewTest, TheNextWindowTakesThePageMadeAheadAndWorksLikeTheFirst)
{
    // A page waiting for its window is a direct child of the main window. A page that has been
    // taken drops out of this list because it then belongs to its view.
    auto spares = [this] { return d->mainWnd->findChildren<CDesignPage*>(QString(), Qt::FindDirectChildrenOnly); };
    EXPECT_TRUE(spares().isEmpty()) << "no page is made before the designer is used";
    CCEditView* first = d->OpenPage(QStringLiteral("first.htm"), kPage);
    ASSERT_NE(first, nullptr);
    // A page still starting is not ready to be taken, so the test waits until it has finished
    // before opening the second window.
    ASSERT_TRUE(WaitFor([&] { return spares().size() == 1 && !spares().first()->IsStarting(); }));
    // Becomes null when the page is deleted, which lets the end of the test check its lifetime
    // without touching a dead object.
    QPointer<CDesignPage> spare = spares().first();
    EXPECT_NE(first->GetWebView()->page(), spare.data());

    // A page in quirks mode with a relative picture, unlike the spare's own document.
    d->Write(QStringLiteral("pic.png"), QByteArray());
    const QString path = d->Write(QStringLiteral("second.htm"), "<html><body><p id=\"a\">Two</p><img src=\"pic.png\"></body></html>");
    CCEditView* second = CDesignerApp::ViewOf(d->Open(path));
    ASSERT_NE(second, nullptr);
    // Everything after this is about a reused page. If the second window had made its own page,
    // the checks below would prove nothing, so the test stops here.
    ASSERT_EQ(second->GetWebView()->page(), spare.data());
    ASSERT_TRUE(second->GetSite()->IsActive());
    EXPECT_TRUE(second->Snapshot().IsEditable());
    EXPECT_EQ(designertest::Run(second, QStringLiteral("document.URL")).toString(), QUrl::fromLocalFile(path).toString());
    // The file has no doctype, so the page must be in quirks mode, whatever mode the waiting page
    // was in.
    EXPECT_EQ(designertest::Run(second, QStringLiteral("document.compatMode")).toString(), QStringLiteral("BackCompat"));
    // A relative picture address resolves against the folder of the opened file, so the page's
    // base must have changed along with its content. The picture itself may be empty, as only its
    // address is read.
    EXPECT_EQ(designertest::Run(second, QStringLiteral("document.images[0].src")).toString(),
              QUrl::fromLocalFile(d->dir.filePath(QStringLiteral("pic.png"))).toString());
    // The document the page held while waiting must not be reachable by going back.
    EXPECT_FALSE(spare->history()->canGoBack());
    // The page's own scripts stay switched off, while the scripts the program sends still run, as
    // the calls to Run around this show.
    EXPECT_FALSE(spare->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_TRUE(second->GetSite()->WaitPainted(20000));
    // The taken page belongs to its view now; a new one waits for the window after.
    ASSERT_TRUE(WaitFor([&] { return spares().size() == 1 && spares().first() != spare.data(); }));
    // Kept to check below that closing the second window does not take the newly waiting page with
    // it.
    QPointer<CDesignPage> next = spares().first();

    Focus(second);
    CaretAtEnd(second, QStringLiteral("a"));
    Type(second, QStringLiteral("!"));
    ASSERT_TRUE(WaitFor([&] { return Markup(second).contains(QLatin1String("Two!")); }));
    SelectText(second, QStringLiteral("a"));
    d->Execute(ID_BOLD);
    ASSERT_TRUE(WaitFor([&] { return Markup(second).contains(QLatin1String("<b>Two!</b>")); }));
    ASSERT_TRUE(second->GetDocument()->DoFileSave());
    EXPECT_TRUE(testenv::ReadFile(path).contains("<b>Two!</b>")) << testenv::ReadFile(path).constData();
    EXPECT_FALSE(second->GetDocument()->IsModified());
    // The first window is untouched by all this.
    EXPECT_TRUE(Markup(first).contains(QLatin1String("<p id=\"a\">Hello</p>")));
    EXPECT_FALSE(first->GetDocument()->IsModified());

    // Closing the window ends its page; the page made ahead stays for the next one.
    second->GetDocument()->OnCloseDocument();
    // Delivers the pending deletions, so that the page of the closed window is really gone before
    // its pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(spare.isNull());
    EXPECT_FALSE(next.isNull());
    // Ends the program in the middle of the test on purpose, to see the waiting page go with the
    // main window. TearDown then finds an empty pointer.
    d.reset();
    EXPECT_TRUE(next.isNull());
}

TEST_F(DesignViewTest, APageFromAnAddressIsEditedInPlaceAndNotSavedThere)
{
    testhttp::CLoopbackHttpServer server;
    // Each request gets the same small page, whatever it asks for.
    ASSERT_TRUE(server.Start([](const QByteArray&) {
        testhttp::Reply reply;
        reply.body = "<!DOCTYPE html><html><body><p id=\"a\">Served</p></body></html>";
        return reply;
    }));
    // A local file is opened first to have a live site. The address is then loaded into that same
    // site, replacing the file's page.
    CCEditView* view = d->OpenPage(QStringLiteral("start.htm"), kPage);
    ASSERT_NE(view, nullptr);
    CSite* site = view->GetSite();
    const QString url = QStringLiteral("http://127.0.0.1:%1/served.htm").arg(server.Port());
    ASSERT_TRUE(site->Load(url, 0));
    EXPECT_TRUE(site->IsActive());
    EXPECT_TRUE(site->Snapshot().IsEditable());
    EXPECT_TRUE(site->WaitPainted(20000));
    EXPECT_EQ(designertest::Run(view, QStringLiteral("document.getElementById('a').textContent")).toString(), QStringLiteral("Served"));
    SelectText(view, QStringLiteral("a"));
    d->Execute(ID_BOLD);
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<b>Served</b>")); }));
    QString error;
    // An empty path means saving to where the page came from, which is refused for an address. The
    // reason comes back through the error argument.
    EXPECT_FALSE(site->Save(QString(), &error));
    EXPECT_EQ(error, QStringLiteral("A page loaded from an address cannot be saved there."));
    // The page was changed and could not be saved, so closing it asks whether to save; this queues
    // the answer No for that question.
    prompt.answers.enqueue(IDNO);
}

// A parser and serializer would normally tidy up a page. Here, saving must give back the original
// bytes, whether it is the first save or a repeated one, and an edit may change only the paragraph
// it is made in.
TEST_F(DesignViewTest, SavingAnUnchangedPageGivesBackItsBytesAndEverySaveTheSame)
{
    struct Case {
        // Also the name of the file to open, so its extension decides whether the page is handled
        // as .htm or .asp. It labels failures as well.
        const char* name;
        QByteArray page;
        QByteArray tail; // what follows the edit, as written
    };
    // Each page has details that are easily lost: unquoted attributes and upper case tags,
    // character references, no final line end, mixed line ends, several blank lines, or no html,
    // head and body tags at all.
    const Case cases[] = {
        {"nolineend.htm", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><body>\n<p id=\"a\">A&nbsp;b &#169;</p>\n"
                          "<P ALIGN=center class=x>c<br/>d</P>\n</body></html>", "\n<P ALIGN=center class=x>c<br/>d</P>\n</body></html>"},
        {"mixed.asp", "<html>\r\n<head><style>\r\nb{}\n</style></head>\r\n<body>\n<p id=\"a\">x</p>\r\n<% y %>\n</body>\r\n</html>\r\n\r\n",
         "</p>\r\n<% y %>\n</body>\r\n</html>\r\n\r\n"},
        {"latin.htm", "<html><body><p id=\"a\">caf\xe9 &eacute;</p>\n\n\n</body></html>\n", "</p>\n\n\n</body></html>\n"},
        {"fragment.htm", "<p>no html, head or body\n<p id=\"a\">b<ul><li>c</ul>\n", "<ul><li>c</ul>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCEditView* view = d->OpenPage(QString::fromLatin1(c.name), c.page);
        ASSERT_NE(view, nullptr);
        const QString path = view->GetPathName();
        // The second round shows that the first save did not change anything the next one depends
        // on.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(d->Execute(ID_FILE_SAVE));
            EXPECT_EQ(testenv::ReadFile(path).toStdString(), c.page.toStdString()) << "save " << round + 1;
        }
        // An edit changes its paragraph only, and saving it again changes nothing more.
        Focus(view);
        // Placed after Focus because its click moves the caret, and these pages have other content
        // the click could land in.
        CaretAtEnd(view, QStringLiteral("a"));
        Type(view, QStringLiteral("Z"));
        ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
        ASSERT_TRUE(d->Execute(ID_FILE_SAVE));
        const QByteArray first = testenv::ReadFile(path);
        ASSERT_TRUE(d->Execute(ID_FILE_SAVE));
        EXPECT_EQ(testenv::ReadFile(path).toStdString(), first.toStdString());
        // The file is checked in three parts: the bytes before the paragraph, the typed letter
        // somewhere after its start, and the bytes after the edit. The paragraph itself is not
        // compared exactly.
        const int at = first.indexOf("<p id=\"a\">");
        ASSERT_GE(at, 0) << first.constData();
        EXPECT_EQ(first.left(at), c.page.left(at));
        EXPECT_GT(first.indexOf("Z", at), at) << first.constData();
        EXPECT_TRUE(first.endsWith(c.tail)) << first.constData();
        // Catches a line break added or dropped inside the edited paragraph, which the checks on
        // either side of it would not see.
        EXPECT_EQ(first.count('\n'), c.page.count('\n')) << first.constData();
        // Closes this page before the next case, so that the commands there act on the new page
        // alone.
        d->app->CloseAllDocuments();
    }
}

TEST_F(DesignViewTest, AParagraphMadeAHeadingKeepsThePagesEnd)
{
    // The caret goes into the nested <b>, but the heading applies to the paragraph around it. The
    // byte e9 in the title and the line end after </html> show whether the rest of the file is
    // kept.
    const QByteArray page = "<html><head><title>Caf\xe9</title></head><body>\n<p>Hello <b id=\"b\">there</b></p>\n</body></html>\n";
    CCEditView* view = d->OpenPage(QStringLiteral("heading.htm"), page);
    ASSERT_NE(view, nullptr);
    Focus(view);
    CaretAtEnd(view, QStringLiteral("b"));
    ASSERT_TRUE(d->Execute(ID_HEADING1));
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
    ASSERT_TRUE(d->Execute(ID_FILE_SAVE));
    // Compares the whole file: only the paragraph's two tags may differ, and the inner element
    // keeps its id.
    EXPECT_EQ(testenv::ReadFile(view->GetPathName()).toStdString(),
              "<html><head><title>Caf\xe9</title></head><body>\n<h1>Hello <b id=\"b\">there</b></h1>\n</body></html>\n");
}

// A page too large to lay out at once shows its top first and the rest over the
// next frames; whatever reads or edits the page, whenever it comes, has all of it.
TEST_F(DesignViewTest, ALargePageIsWholeForEveryReadAndEditWhileItGoesIn)
{
    // Server code, CR LF line ends, and a wrapper element the first part ends inside.
    QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<head><title>Big</title></head>\r\n<body>\r\n<div id=\"wrap\">\r\n";
    const int rows = 3000;
    for (int i = 0; i < rows; ++i) {
        page += "<p class=\"row\">Row " + QByteArray::number(i) + " with <b>some</b> <% =x %> text</p>\r\n";
        // True for rows 0, 500 and so on up to 2500, which scatters six tables among the 3000
        // paragraphs.
        if (i % 500 == 0)
            page += "<table><tr><td>" + QByteArray::number(i) + "</td></tr></table>\r\n";
    }
    page += "</div>\r\n<p id=\"last\">End</p>\r\n</body>\r\n</html>\r\n";

    // Read at once after opening. A hidden window draws no frames, so the rest of
    // the page is still waiting when the reads come.
    d->mainWnd->hide();
    CCEditView* view = d->OpenPage(QStringLiteral("big.asp"), page);
    ASSERT_NE(view, nullptr);
    // Makes sure the page is really still incomplete. If it had gone in at once, the reads below
    // would pass without testing anything.
    ASSERT_TRUE(designertest::Run(view, QStringLiteral("window.__quarnDesigner.loading")).toBool());
    // Putting in the rest of the page is part of loading and must not count as an edit, neither
    // before nor after the read completes it.
    EXPECT_FALSE(designertest::Run(view, QStringLiteral("window.__quarnDesigner.isDirty()")).toBool());
    const QString markup = Markup(view);
    // Reading the markup has to bring in whatever is still waiting, so all 3000 rows are there
    // although no frame was drawn.
    EXPECT_EQ(markup.count(QLatin1String("<p class=\"row\">")), rows);
    // Row 2999 is the last one. It must come before the closing paragraph, so the late part went
    // in at its proper place and not at the end.
    EXPECT_LT(markup.indexOf(QLatin1String("Row 2999 ")), markup.indexOf(QLatin1String("id=\"last\"")));
    // The read itself finished the loading, so the flag is now off.
    EXPECT_FALSE(designertest::Run(view, QStringLiteral("window.__quarnDesigner.loading")).toBool());
    EXPECT_FALSE(designertest::Run(view, QStringLiteral("window.__quarnDesigner.isDirty()")).toBool());
    EXPECT_FALSE(view->GetDocument()->IsModified());
    d->app->CloseAllDocuments();

    // Edited at once after opening: only the edit differs, byte for byte.
    view = d->OpenPage(QStringLiteral("big.asp"), page);
    ASSERT_NE(view, nullptr);
    // The main window is still hidden from the first half, so this page too is incomplete when the
    // edit begins.
    ASSERT_TRUE(designertest::Run(view, QStringLiteral("window.__quarnDesigner.loading")).toBool());
    // Keyboard focus needs a visible window. From here on frames may be drawn, so the rest can go
    // in while the edit is being made.
    d->mainWnd->show();
    Focus(view);
    CaretAtEnd(view, QStringLiteral("last"));
    Type(view, QStringLiteral("Z"));
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
    ASSERT_TRUE(d->Execute(ID_FILE_SAVE));
    QByteArray expected = page;
    // The paragraph occurs once, so the expected file differs from the source by a single letter.
    expected.replace("<p id=\"last\">End</p>", "<p id=\"last\">EndZ</p>");
    const QByteArray saved = testenv::ReadFile(view->GetPathName());
    // Compared as one truth value, so that a failure prints the sizes and the last 200 bytes
    // instead of two very large pages.
    EXPECT_TRUE(saved == expected) << "sizes " << saved.size() << " and " << expected.size() << "; the tail saved: "
                                   << saved.right(200).constData();
}
