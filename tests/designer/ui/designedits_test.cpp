// Edits in the designer window as a user makes them, with the frame's own keys
// and menu commands, checked in the bytes the save writes: undo and redo of typed
// and inserted steps, one window a page, inserts beside a selection, pages in a
// Western single-byte charset, and the preview and browser commands.
#include "designertest.h"

#include "designer/insertmarkup.h"
#include "designer/ui/designergenerators.h"
#include "designer/ui/designfind.h"
#include "designer/ui/insertdlgs.h"
#include "designer/ui/designerdialogs.h"
#include "designer/designeroptions.h"
#include "editor/editor_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/ui/bmpbtn.h"
#include "platform/afxres.h"
#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/resourceloader.h"
#include "editor/ui/textprompt.h"
#include "foundation/app/resstrings.h"
#include "support/controlbyid.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace designer;
using designertest::CDesignerApp;
using designertest::Markup;
using designertest::WaitFor;
using designertest::WaitSnapshot;

namespace {
// Js and the page share one script world, so a flag set by one call, such as window.__clicked, can
// be read by a later one. The call is synchronous and takes at most ten seconds.
QVariant Js(CCEditView* view, const QString& script) { return designertest::Run(view, script); }

// Selects the text of the element with the id, or puts the caret at its end.
void Select(CCEditView* view, const QString& id, bool collapseToEnd = false)
{
    // Both arguments go in with a single arg call: %1 is the id, %2 is either r.collapse(false),
    // which leaves a caret at the end, or nothing, which leaves the whole text selected. The id
    // lands inside a quoted script string, so it must not hold a single quote.
    Js(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                             "r.selectNodeContents(e);%2const s=getSelection();s.removeAllRanges();s.addRange(r);"
                             "return true;})()")
                  .arg(id, collapseToEnd ? QStringLiteral("r.collapse(false);") : QString()));
    // The frame's commands work from the view's snapshot, which follows the page with a delay.
    // Without this wait a command could still act on the selection before this one.
    WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); });
}

// The web view itself does not take the input events; its focus proxy does, so every simulated key
// and click has to go there. It can be null, which ClickIntoPage turns into a failed result.
QWidget* Keys(CCEditView* view) { return view->GetWebView()->focusProxy(); }

// Gives the page the keyboard with a click, as the user does.
bool ClickIntoPage(CCEditView* view)
{
    QWidget* target = Keys(view);
    if (!target)
        return false;
    QApplication::setActiveWindow(view->window());
    view->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    // The flag is cleared on each call, so an earlier click cannot satisfy the wait below.
    Js(view, QStringLiteral("window.__clicked = false; document.addEventListener('mouseup', function() { window.__clicked = true; });"));
    // Five pixels in from the lower right corner lies clear of the short texts these pages have,
    // so the click gives focus without landing on an element under test.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 5, target->height() - 5));
    // The page handles the click later than mouseClick returns. Waiting for its mouseup keeps a
    // late caret placement from undoing the selection a test makes next.
    return WaitFor([view] { return Js(view, QStringLiteral("document.hasFocus() && window.__clicked")).toBool(); });
}

// A key of the frame pressed in the page; the frame's commands take their state
// at its idle update, so the key waits for that first.
void PressFrameKey(CDesignerApp& d, CCEditView* view, int command, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The command number is used only to find the action and see that it is enabled; what runs is
    // whatever the key is bound to. A failed ASSERT here leaves this helper, not the test that
    // called it.
    QAction* action = d.mainWnd->FindCommandAction(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(WaitFor([action] { return action->isEnabled(); })) << command;
    QTest::keyClick(Keys(view), key, modifiers);
}

// Reads the file from disk anew at each call, so it can be polled until a save started by a key
// has arrived.
QByteArray Saved(CDesignerApp& d, const QString& name) { return testenv::ReadFile(d.dir.filePath(name)); }

}

// Each test gets a new application, temporary folder and prompt. Dialogs and message boxes are
// answered through prompt, by handlers or queued answers set before the command that raises them,
// and addresses meant for the desktop are collected in opened.
class DesignEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QList<platform::AccelData> accel;
        // The test application has no shortcuts of its own. Without this table Ctrl+Z, Ctrl+S and
        // F2 would reach the page as plain keys.
        ASSERT_TRUE(platform::LoadAccelResource(128, accel));
        platform::InstallAccelerators(accel, d->mainWnd);
        // Stands in for the desktop, so no real browser starts. Returning true reports the opening
        // as done.
        platform::SetDesktopOpener([this](const QString& target) {
            opened << target;
            return true;
        });
    }
    void TearDown() override
    {
        // The application goes first, while the opener and the generators are still in place,
        // because closing its documents still runs program code. The two process-wide hooks are
        // cleared after it, so nothing passes to the next test.
        d.reset();
        platform::SetDesktopOpener({});
        InstallHtmlGenerators(nullptr);
    }

    // Declared before d, so it exists before the application starts and outlasts it.
    CFakePrompt prompt;
    QStringList opened;
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
};

TEST_F(DesignEditsTest, RedoBringsBackEveryUndoneStepOfTypingAndInserts)
{
    // Upper-case tags and CRLF line ends make it visible in the saved bytes whether untouched
    // source was kept or written anew.
    const QByteArray page = "<HTML>\r\n<HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n<P id=\"a\">Hello</P>\r\n"
                            "<P id=\"b\">next</P>\r\n</BODY>\r\n</HTML>\r\n";
    CCEditView* view = d->OpenPage(QStringLiteral("redo.htm"), page);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickIntoPage(view));
    // The list holds the serialized page after each step: 0 as loaded, 1 with " world", 2 with the
    // rule, 3 with "next!", 4 with the bold word. Serialized text is compared only with serialized
    // text, never with the raw bytes of the file.
    QStringList states{Markup(view)};
    // Typing, a rule from the menu, typing again, a bold word with its key.
    Select(view, QStringLiteral("a"), true);
    // Six key presses but one entry in states, so the run has to come back with a single undo.
    QTest::keyClicks(Keys(view), QStringLiteral(" world"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("Hello world")); }));
    states << Markup(view);
    ASSERT_TRUE(d->Execute(ID_HORIZONTAL_RULE));
    // There is no wait here: the insert must be in the page by the time Execute returns.
    ASSERT_NE(Markup(view), states.last());
    states << Markup(view);
    Select(view, QStringLiteral("b"), true);
    QTest::keyClicks(Keys(view), QStringLiteral("!"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("next!")); }));
    states << Markup(view);
    // Bold needs the word selected, so this time the selection is not collapsed to a caret.
    Select(view, QStringLiteral("b"));
    PressFrameKey(*d, view, ID_BOLD, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<b>next!</b>")); })) << Markup(view).toStdString();
    states << Markup(view);

    // Ctrl+Z goes back one step at a time, to the page as loaded.
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        // With five states the first undo must give states[3] and the fourth states[0]. The index
        // is signed, so the loop can end below zero.
        PressFrameKey(*d, view, ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] { return Markup(view) == states[i]; })) << "undo to " << i << "\n" << Markup(view).toStdString();
    }
    // Four undos used up the history, so no step was split in two and loading the page added none.
    EXPECT_FALSE(d->Update(ID_EDIT_UNDO).m_bEnabled);
    // Ctrl+Y brings back every step, the rule too.
    for (qsizetype i = 1; i < states.size(); ++i) {
        PressFrameKey(*d, view, ID_EDIT_REDO, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] { return Markup(view) == states[i]; })) << "redo to " << i << "\n" << Markup(view).toStdString();
    }
    EXPECT_FALSE(d->Update(ID_EDIT_REDO).m_bEnabled);

    // Two undos and a new edit: what was undone is gone for good.
    PressFrameKey(*d, view, ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier);
    // From states[4] two undos lead to states[2]: the bold and the "!" are gone, the rule and "
    // world" remain.
    PressFrameKey(*d, view, ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return Markup(view) == states[2]; }));
    Select(view, QStringLiteral("a"), true);
    QTest::keyClicks(Keys(view), QStringLiteral("?"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("world?")); }));
    // The typed "?" starts a new branch, so the two undone steps can no longer be redone.
    EXPECT_FALSE(d->Update(ID_EDIT_REDO).m_bEnabled);

    PressFrameKey(*d, view, ID_FILE_SAVE, Qt::Key_S, Qt::ControlModifier);
    // The save runs after the key press returns, so the file is polled until it differs from what
    // was loaded.
    ASSERT_TRUE(WaitFor([&] { return Saved(*d, QStringLiteral("redo.htm")) != page; }));
    const QByteArray saved = Saved(*d, QStringLiteral("redo.htm"));
    EXPECT_TRUE(saved.startsWith("<HTML>\r\n<HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n")) << saved.constData();
    // The match starts at the attribute, so the edited paragraph may have its tag name in either
    // case.
    EXPECT_TRUE(saved.contains("id=\"a\">Hello world?")) << saved.constData();
    EXPECT_TRUE(saved.contains("<hr>")) << saved.constData();
    // The second paragraph was typed into and made bold, then undone. Its source has to return
    // byte for byte, upper-case tags included.
    EXPECT_TRUE(saved.endsWith("<P id=\"b\">next</P>\r\n</BODY>\r\n</HTML>\r\n")) << saved.constData();
}

// The counterpart of the test above with the insert coming first, which shows that typed runs and
// command inserts share one history instead of each having its own.
TEST_F(DesignEditsTest, UndoTakesBackATypedRunAndAnInsertInTheirOrder)
{
    CCEditView* view = d->OpenPage(QStringLiteral("order.htm"),
                                   "<html><body><p id=\"a\">Hello</p><p id=\"b\">next</p></body></html>");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickIntoPage(view));
    const QString loaded = Markup(view);
    // A rule first, then typing after it: the typing goes first, then the rule.
    Select(view, QStringLiteral("a"), true);
    ASSERT_TRUE(d->Execute(ID_HORIZONTAL_RULE));
    const QString ruled = Markup(view);
    Select(view, QStringLiteral("b"), true);
    QTest::keyClicks(Keys(view), QStringLiteral("abc"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("nextabc")); }));
    PressFrameKey(*d, view, ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return Markup(view) == ruled; })) << Markup(view).toStdString();
    PressFrameKey(*d, view, ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return Markup(view) == loaded; })) << Markup(view).toStdString();
}

TEST_F(DesignEditsTest, ADesignerPageHasOneWindowAndItsEditIsSaved)
{
    const QByteArray page = "<html><body><p id=\"a\">Hello</p></body></html>\n";
    CCEditView* view = d->OpenPage(QStringLiteral("p.html"), page);
    ASSERT_NE(view, nullptr);
    CDocument* doc = view->GetDocument();
    // Window > New Window is greyed out for a designer page...
    EXPECT_FALSE(d->Update(afx::ID_WINDOW_NEW).m_bEnabled);
    // Execute reports false for a disabled command, so the menu route does nothing.
    EXPECT_FALSE(d->Execute(afx::ID_WINDOW_NEW));
    // ...and, sent all the same, shows the one window there is.
    d->mainWnd->OnCmdMsg(afx::ID_WINDOW_NEW, CCmdTarget::Kind::Execute, nullptr);
    // Lets queued events run first, so a second window opened with a delay would be counted too.
    QCoreApplication::processEvents();
    // Counted from both sides: the frames of the document and the child windows of the main frame.
    EXPECT_EQ(doc->GetFrames().size(), 1);
    EXPECT_EQ(d->mainWnd->GetChildFrames().size(), 1);
    // Opening the page again brings its window to the front.
    EXPECT_EQ(d->app->OpenWithTemplate(QStringLiteral("Zolt"), view->GetPathName()), doc);
    EXPECT_EQ(d->mainWnd->GetChildFrames().size(), 1);

    ASSERT_TRUE(ClickIntoPage(view));
    Select(view, QStringLiteral("a"), true);
    QTest::keyClicks(Keys(view), QStringLiteral(" there"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("Hello there")); }));
    PressFrameKey(*d, view, ID_FILE_SAVE, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return Saved(*d, QStringLiteral("p.html")) != page; }));
    // The whole file is compared: only the typed text is new, and the final line feed is still
    // there.
    EXPECT_EQ(Saved(*d, QStringLiteral("p.html")), "<html><body><p id=\"a\">Hello there</p></body></html>\n");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DesignEditsTest, InsertTableBesideASelectedWordKeepsTheWordAndWritesTbodyOnlyWithACaption)
{
    InstallDesignerGenerators();
    const QByteArray page = "<html>\r\n<body>\r\n<p>Hello <span id=\"w\">world</span> again</p>\r\n</body>\r\n</html>\r\n";
    struct Case {
        // An empty caption types nothing into the field, which gives the case without caption and
        // tbody.
        const char* caption;
        QByteArray table;
    };
    const Case cases[] = {
        {"", "<table border=\"1\">\n  <tr>\n    <td>&nbsp;</td>\n    <td>&nbsp;</td>\n  </tr>\n"
             "  <tr>\n    <td>&nbsp;</td>\n    <td>&nbsp;</td>\n  </tr>\n</table>"},
        {"Sums", "<table border=\"1\"><caption>Sums</caption><tbody>\n  <tr>\n    <td>&nbsp;</td>\n    <td>&nbsp;</td>\n"
                 "  </tr>\n  <tr>\n    <td>&nbsp;</td>\n    <td>&nbsp;</td>\n  </tr>\n</tbody></table>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A name for each case, table0.htm and table1.htm, so no case reads the file another one
        // saved.
        const QString name = QStringLiteral("table%1.htm").arg(n++);
        CCEditView* view = d->OpenPage(name, page);
        ASSERT_NE(view, nullptr);
        Select(view, QStringLiteral("w"));
        // Handlers are looked up by the dialog's number as text. This one refers to the current
        // case and is replaced in the next round before the command runs again.
        prompt.dialogHandlers[QString::number(insdlg::IDD_INSERT_TABLE)] = [&c](QDialog& dialog) {
            dialog.show();
            QLineEdit* caption = dialog.findChild<QLineEdit*>(QString::number(insdlg::IDC_TABLE_CAPTION));
            QTest::keyClicks(caption, QString::fromLatin1(c.caption));
            // Pressing the real OK button runs the dialog's own closing code; returning Accepted
            // alone would skip it.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(IDOK)), Qt::LeftButton);
            return dialog.result();
        };
        ASSERT_TRUE(d->Execute(designer::ID_INSERT_TABLE));
        ASSERT_TRUE(view->GetDocument()->DoFileSave());
        // The word stays where it was and the table follows its paragraph, on lines
        // of its own: the insert brings its own line break, the page's stays as it was.
        QByteArray saved = Saved(*d, name);
        QByteArray expected = page;
        // The offset 6 is the four characters of the closing tag plus CR and LF, so the table goes
        // at the start of the next line. After it come the break the insert brings and one more,
        // which leaves an empty line before the body's end tag.
        expected.insert(expected.indexOf("</p>\r\n") + 6, c.table + "\r\n\r\n");
        // The generated table has bare line feeds while the page has CRLF. Both sides are reduced
        // to LF, so this compares content and the number of lines, not the kind of line end.
        EXPECT_EQ(saved.replace("\r\n", "\n").toStdString(), expected.replace("\r\n", "\n").toStdString());
        view->GetDocument()->OnCloseDocument();
        // Closing only schedules the windows for deletion. With no event loop running here, the
        // deletion has to be forced so that the next case starts without the old view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The pages are plain ASCII when loaded, so their bytes say nothing of the charset; only the
// declaration can decide how the new character is written.
TEST_F(DesignEditsTest, AnAsciiPageDeclaringLatin1GetsTheEuroAsItsSingleByte)
{
    InstallDesignerGenerators();
    struct Case {
        const char* name;
        QByteArray declaration;
        QByteArray euro;
    };
    // Web browsers read iso-8859-1 as windows-1252, where the euro is the byte 80 hex, so the
    // first two cases expect the same byte. In UTF-8 it takes three bytes.
    const Case cases[] = {
        {"meta charset", "<META charset=\"iso-8859-1\">", "\x80"},
        {"http-equiv", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">", "\x80"},
        {"utf-8", "<meta charset=\"utf-8\">", "\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray page = "<HTML>\r\n<HEAD>\r\n" + c.declaration + "\r\n<TITLE>Prices</TITLE>\r\n</HEAD>\r\n"
                                "<BODY>\r\n<P id=\"p\">Price: 5 <SPAN id=\"u\">EUR</SPAN></P>\r\n</BODY>\r\n</HTML>\r\n";
        const QString name = QStringLiteral("%1.htm").arg(QString::fromLatin1(c.name).replace(' ', '_'));
        CCEditView* view = d->OpenPage(name, page);
        ASSERT_NE(view, nullptr);
        Select(view, QStringLiteral("u"));
        prompt.dialogHandlers[QString::number(insdlg::IDD_INSERT_SYMBOL)] = [](QDialog& dialog) {
            dialog.show();
            // Offset 2 is the third symbol button, the euro, as the markup check below confirms.
            QTest::mouseClick(dialog.findChild<CBmpBtn*>(QString::number(kFirstSymbolButton + 2)), Qt::LeftButton);
            return dialog.result();
        };
        ASSERT_TRUE(d->Execute(designer::ID_INSERT_SYMBOL));
        // The selected word EUR is replaced inside its span, and the span itself stays.
        ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QStringLiteral("5 <span id=\"u\">\u20ac</span>")); }))
            << Markup(view).toStdString();
        ASSERT_TRUE(view->GetDocument()->DoFileSave());
        // The euro as the page's charset has it, and the rest of the page as it was.
        const QByteArray saved = Saved(*d, name);
        EXPECT_TRUE(saved.contains(">" + c.euro + "</")) << saved.constData();
        // The three UTF-8 bytes do not include 80 hex, so each euro counts once whichever way it
        // is written. A sum of 1 rules out a second copy in the other encoding.
        EXPECT_EQ(saved.count("\x80") + saved.count("\xe2\x82\xac"), 1) << saved.constData();
        EXPECT_TRUE(saved.startsWith(page.left(page.indexOf("<P id")))) << saved.constData();
        view->GetDocument()->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DesignEditsTest, Windows1252QuotesAndDashesShowAndCopyAsThemselvesAndKeepTheirBytes)
{
    // No charset is declared, and these bytes are not valid UTF-8, so the page has to be read as
    // windows-1252: 93 and 94 hex are the double quotes, 96 the dash, 92 the apostrophe and 80 the
    // euro.
    const QByteArray page = "<HTML>\r\n<HEAD>\r\n<TITLE>\x93Quoted\x94 title</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                            "<P id=\"q\">\x93Hi\x94 \x96 it\x92s \x80 5</P>\r\n<P id=\"e\">edit</P>\r\n</BODY>\r\n</HTML>\r\n";
    CCEditView* view = d->OpenPage(QStringLiteral("cp1252.htm"), page);
    ASSERT_NE(view, nullptr);
    const QString shown = QStringLiteral("\u201cHi\u201d \u2013 it\u2019s \u20ac 5");
    // The design view.
    EXPECT_EQ(Js(view, QStringLiteral("document.getElementById('q').textContent")).toString(), shown);
    EXPECT_EQ(Js(view, QStringLiteral("document.title")).toString(), QStringLiteral("\u201cQuoted\u201d title"));
    // The clipboard.
    ASSERT_TRUE(ClickIntoPage(view));
    // Emptied first, so the wait for text below cannot be met by something copied earlier.
    QApplication::clipboard()->clear();
    Select(view, QStringLiteral("q"));
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::COPY) & CMDF_ENABLED) != 0; }));
    ASSERT_TRUE(d->Execute(ID_EDIT_COPY));
    EXPECT_TRUE(WaitFor([] { return !QApplication::clipboard()->text().isEmpty(); }));
    EXPECT_EQ(QApplication::clipboard()->text(), shown);
    // The title in Page Properties.
    QString title;
    prompt.dialogHandlers[QString::number(CPagePropsDlg::IDD)] = [&title](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>(QString::number(CPagePropsDlg::IDC_TITLE)))
            title = edit->text();
        // Rejected leaves the page unchanged. If the field is not found, title stays empty and the
        // check after the command fails.
        return int(QDialog::Rejected);
    };
    d->Execute(ID_PAGE_PROPERTIES);
    EXPECT_EQ(title, QStringLiteral("\u201cQuoted\u201d title"));
    // Find.
    ASSERT_TRUE(d->Execute(ID_EDIT_FIND));
    // The find dialog stays open after Execute returns, so it is driven directly here and needs no
    // prompt handler.
    CDesignFindDlg* find = CDesignFindDlg::Current();
    ASSERT_NE(find, nullptr);
    // The spy has to be connected before the click, or a result that comes at once would be
    // missed.
    QSignalSpy matches(find, &CDesignFindDlg::Found);
    Child<QLineEdit>(*find, IDC_FIND_WHAT)->insert(QStringLiteral("\u201cHi\u201d \u2013"));
    QTest::mouseClick(Child<QPushButton>(*find, IDC_FIND_NEXT), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !matches.isEmpty(); }));
    EXPECT_EQ(matches.last().at(1).toInt(), 1);
    find->close();

    // An edit elsewhere leaves every byte of the paragraph as it was.
    Select(view, QStringLiteral("e"), true);
    QTest::keyClicks(Keys(view), QStringLiteral("ed"));
    ASSERT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("edited")); }));
    ASSERT_TRUE(view->GetDocument()->DoFileSave());
    const QByteArray saved = Saved(*d, QStringLiteral("cp1252.htm"));
    // The compared part runs from the file's start to the edited paragraph, so it covers the bytes
    // of the title as well as those of the quoted text.
    EXPECT_TRUE(saved.startsWith(page.left(page.indexOf("<P id=\"e\">")))) << saved.constData();
    EXPECT_TRUE(saved.contains("edited")) << saved.constData();
}

TEST_F(DesignEditsTest, F2PreviewsThePageWithoutTheDesignersOutlines)
{
    // The options are shared by the whole program; ApplyDesignerOptions below brings this value to
    // the open view.
    TheDesignerOptions().m_bShowZeroBorders = 1;
    CCEditView* view = d->OpenPage(QStringLiteral("f2.htm"),
                                   "<html><body><p id=\"a\">Hello</p><table><tr><td>c</td></tr></table></body></html>");
    ASSERT_NE(view, nullptr);
    view->ApplyDesignerOptions();
    const QString outline = QStringLiteral("getComputedStyle(document.querySelector('td')).outlineStyle");
    // The dashed outline must be seen first, or finding none during the preview would prove
    // nothing.
    ASSERT_TRUE(WaitFor([&] { return Js(view, outline).toString() == QLatin1String("dashed"); }));
    ASSERT_TRUE(ClickIntoPage(view));
    bool browsing = false;
    QString outlineMeanwhile;
    // Runs while the preview is up, the only moment at which browse mode and the missing outline
    // can be observed. Both are stored and checked after it ends.
    prompt.dialogHandlers[QStringLiteral("28260")] = [&](QDialog&) {
        browsing = (view->Snapshot().Flags(cmp::BROWSE_MODE) & CMDF_LATCHED) != 0;
        outlineMeanwhile = Js(view, outline).toString();
        return int(QDialog::Accepted);
    };
    QTest::keyClick(Keys(view), Qt::Key_F2);
    ASSERT_TRUE(WaitFor([&] { return !outlineMeanwhile.isEmpty(); }));
    EXPECT_TRUE(browsing);
    EXPECT_EQ(outlineMeanwhile, QStringLiteral("none"));
    // Back to editing, with the outlines; the key typed nothing into the page.
    EXPECT_TRUE(WaitFor([&] { return Js(view, outline).toString() == QLatin1String("dashed"); }));
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(DesignEditsTest, ViewInBrowserLocalhostOpensNothingWhenTheRootQuestionIsCancelled)
{
    // The settings outlive a single test, so the section is removed before the root question is
    // provoked and again at the end.
    theSettings.RemoveSection(QStringLiteral("Server"));
    CCEditView* view = d->OpenPage(QStringLiteral("local.htm"), "<html><body><p>x</p></body></html>");
    ASSERT_NE(view, nullptr);
    // Queued beforehand, because the question is asked and answered inside Execute.
    prompt.answers.enqueue(IDCANCEL);
    d->Execute(ID_VIEW_IN_BROWSER_LOCAL);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().text.startsWith(QStringLiteral("The root folder of the local server is not specified")));
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    // With the root set the page opens at its address.
    theSettings.SetString(QStringLiteral("Server"), QStringLiteral("Root"), d->dir.path());
    d->Execute(ID_VIEW_IN_BROWSER_LOCAL);
    // The page lies directly in the root folder, so only its file name follows the host. The exact
    // list also shows that the command opened one address and no more.
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://localhost/local.htm")});
    theSettings.RemoveSection(QStringLiteral("Server"));
}

TEST_F(DesignEditsTest, TheDesignersSmallDialogsShowEveryFieldWholeAndTheProgramsTitle)
{
    InstallDesignerGenerators();
    CCEditView* view = d->OpenPage(QStringLiteral("small.htm"), "<html><body><p id=\"a\">Hello</p></body></html>");
    ASSERT_NE(view, nullptr);
    Select(view, QStringLiteral("a"), true);
    // The anchor's field says what it asks for.
    QString label;
    prompt.dialogHandlers[QString::fromLatin1(kTextPromptName)] = [&label](QDialog& dialog) {
        auto* name = dialog.findChild<QLabel*>(QStringLiteral("label"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit"));
        // The text is taken only if the label is tied to this edit field, so a label standing
        // elsewhere leaves it empty and fails the check.
        if (name && name->buddy() == edit && edit)
            label = name->text();
        QTest::keyClicks(edit, QStringLiteral("top"));
        return int(QDialog::Accepted);
    };
    d->Execute(designer::ID_INSERT_ANCHOR);
    // The ampersand marks the letter after it as the access key.
    EXPECT_EQ(label, QStringLiteral("Anchor &name:"));
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<a name=\"top\"></a>")); }));
    // The table's border is one field with its arrows.
    prompt.dialogHandlers[QString::number(insdlg::IDD_INSERT_TABLE)] = [](QDialog& dialog) {
        auto* form = dialog.findChild<QFormLayout*>();
        EXPECT_NE(form, nullptr);
        // EXPECT_NE does not stop the handler, so the loop tests the pointer itself.
        for (int row = 0; form && row < form->rowCount(); ++row) {
            auto* text = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            if (text && text->text() == QLatin1String("Border:")) {
                // The row's field must be the spin box itself, not a container with an edit and
                // separate arrows.
                EXPECT_EQ(form->itemAt(row, QFormLayout::FieldRole)->widget(),
                          dialog.findChild<QSpinBox*>(QString::number(insdlg::IDC_TABLE_BORDER_SPIN)));
            }
        }
        // The search goes through all levels of children, so a second edit with this number
        // anywhere in the dialog would be counted.
        EXPECT_EQ(dialog.findChildren<QLineEdit*>(QString::number(insdlg::IDC_TABLE_BORDER)).size(), 1);
        return int(QDialog::Rejected);
    };
    d->Execute(designer::ID_INSERT_TABLE);
    // Every tab of the option sheet shows whole.
    prompt.dialogHandlers[QStringLiteral("DesignerOptions")] = [](QDialog& dialog) {
        // The tabs get their final geometry when the dialog is shown, so it must be visible before
        // they are measured.
        dialog.show();
        QTabBar* tabs = dialog.findChild<QTabBar*>();
        EXPECT_NE(tabs, nullptr);
        for (int i = 0; tabs && i < tabs->count(); ++i)
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
        return int(QDialog::Rejected);
    };
    d->Execute(ID_DESIGNER_OPTIONS);
    // The save question carries the program's title, as its main window does.
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->IsModified(); }));
    // Answering No discards the anchor, the one edit made here, and SaveModified returns true
    // because closing may go on.
    prompt.answers.enqueue(IDNO);
    EXPECT_TRUE(view->GetDocument()->SaveModified());
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.messages.last().text.startsWith(QStringLiteral("Save changes to")));
    EXPECT_EQ(prompt.messages.last().caption, LoadStr(57344));
    // Equality alone would also pass if the resource string were this text, so that is ruled out
    // separately.
    EXPECT_NE(prompt.messages.last().caption, QStringLiteral("Quarn"));
}
