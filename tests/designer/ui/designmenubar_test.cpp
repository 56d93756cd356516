// The designer's own menu bar as the user clicks it: Insert > Web Menu > Add Menu
// puts a working web menu into the page's file and its folder; Table > Insert Row
// (and the other table commands) save a page whose table had no tbody as a
// well-formed page changed only there.
#include "designertest.h"

#include "designer/webmenu_ids.h"
#include "foundation/app/resstrings.h"
#include "foundation/settings/appsettings.h"
#include "platform/ui/resourceloader.h"
#include "support/menuclick.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace designer;
using designertest::CDesignerApp;
using designertest::WaitFor;

namespace {

// The macro is joined with the folder name at compile time, so it has to be a plain string
// literal. Tests take both the files they install and the files they compare against from here.
QString DataFile(const QString& name) { return QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/") + name; }

// Selects all the content of the element and collapses the range to its end, so a following
// command acts there. The id goes unescaped into a quoted script string and must hold no quote or
// backslash. With an id the page lacks, the script throws before it touches the selection.
void CaretAtEnd(CCEditView* view, const QString& id)
{
    designertest::Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                                           "r.selectNodeContents(e);r.collapse(false);const s=getSelection();"
                                           "s.removeAllRanges();s.addRange(r);return true;})()")
                                .arg(id));
}

class DesignMenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame shows the code editor's menus of its own and the designer's while a page is active.
        ASSERT_TRUE(d->mainWnd->LoadFrameMenu(129));
        // QFile::copy refuses to overwrite, so a copy left by an earlier test is removed first.
        // These files stand where the designer looks for the shipped menu, and the same DataFile
        // names serve as the expected content later.
        for (const char* name : {"webmenu.js", "lwebmenu.js", "webmenu.css"}) {
            const QString shipped = testenv::AppFolder() + "Bin/" + name;
            QFile::remove(shipped);
            QDir().mkpath(testenv::AppFolder() + "Bin");
            ASSERT_TRUE(QFile::copy(DataFile(name), shipped));
        }
        // An empty value means the user has not stopped the notice after Add Menu. A "0" left by
        // another test would suppress it, and the count of notices below would stay 0.
        GetSettings()->SetString("General", "HideTagInfo", "");
    }
    void TearDown() override
    {
        // TearDown also runs when a test stopped at an ASSERT, so a "0" set halfway through a test
        // does not reach the next one.
        GetSettings()->SetString("General", "HideTagInfo", "");
        d.reset();
    }
    bool Click(int id) { return testenv::ClickMenuItem(d->mainWnd->menuBar(), id); }
    // Reads an item as the user would find it: aboutToShow is emitted by hand on the menu that
    // owns the action, so whatever refreshes the items on opening runs before isEnabled is asked.
    // An id found in no menu counts as not enabled.
    bool Enabled(int id)
    {
        QAction* item = platform::FindMenuAction(d->mainWnd->menuBar(), id);
        auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
        if (menu)
            emit menu->aboutToShow();
        return item && item->isEnabled();
    }
    // The "Add Web menu" dialog answered with the kind, by its radio buttons.
    void AnswerMenuKind(bool left)
    {
        // Dialogs and their controls are both found by their numeric ids written as text. The
        // choice is captured by value because the handler runs long after this call has returned.
        // OK is really clicked, so the result comes from the dialog itself. A later call replaces
        // the handler, which lets each case set its own kind.
        prompt.dialogHandlers[QString::number(webmenu::IDD_SELECT_MENU_TYPE)] = [left](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QRadioButton*>(QString::number(left ? webmenu::IDC_LEFT_MENU : webmenu::IDC_TOP_MENU)),
                              Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(QString::number(IDOK)), Qt::LeftButton);
            return dialog.result();
        };
    }
    QByteArray Read(const QString& name) { return testenv::ReadFile(d->dir.filePath(name)); }

    // Members are destroyed in reverse order and TearDown resets d even earlier, so the prompt
    // outlives the application and can still answer what is asked while documents close.
    CFakePrompt prompt;
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
};

// Both kinds of menu put these same lines straight before the closing head tag. They are kept with
// CR LF here; Lf() turns them into what a page of LF lines should receive.
const QByteArray kHeadLinks = "<link rel=\"stylesheet\" type=\"text/css\" href=\"webmenu.css\">\r\n"
                              "<script type=\"text/javascript\" src=\"webmenu.js\"></script>\r\n";
// The leading space belongs to the value: the text is appended directly to the tag name or to the
// last attribute the body tag already has.
const QByteArray kBodyAttrs = " onload=\"writeMenus()\" onresize=\"if (isNS4) nsResizeHandler()\" leftmargin=\"0\" "
                              "topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\"";
// Starts with a line break and ends without one, because the page's own line break after the body
// tag follows it. The script therefore gets a line of its own and no empty line appears.
const QByteArray kTopInit = "\r\n<script type=\"text/javascript\">MenuInit();</script>";

// The parameter is a copy, since QByteArray::replace works in place and the shared constants must
// keep their CR LF.
QByteArray Lf(QByteArray text) { return text.replace("\r\n", "\n"); }

TEST_F(DesignMenuBar, AddMenuPutsTheMenuIntoThePageAndItsFolder)
{
    struct Case {
        const char* name;
        bool left;
        QByteArray page;
        QByteArray expected;
    };
    // The body tag has an attribute already, so the new ones must come after bgcolor without
    // disturbing it.
    const QByteArray crlf = "<html>\r\n<head>\r\n<title>Shop</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n"
                            "<p id=\"a\">Hello</p>\r\n</body>\r\n</html>\r\n";
    // The doctype and the upper-case body tag check that the tag is found whatever its case and is
    // written back as it was.
    const QByteArray lf = "<!DOCTYPE html>\n<html>\n<head>\n<title>Shop</title>\n</head>\n<BODY>\n<p id=\"a\">Hello</p>\n</BODY>\n</html>\n";
    const Case cases[] = {
        {"top.htm", false, crlf,
         "<html>\r\n<head>\r\n<title>Shop</title>\r\n" + kHeadLinks + "</head>\r\n<body bgcolor=\"#FFFFFF\"" + kBodyAttrs +
             ">" + kTopInit + "\r\n<p id=\"a\">Hello</p>\r\n</body>\r\n</html>\r\n"},
        // A page of LF lines keeps them; a left menu has no top bar script.
        {"left.htm", true, lf,
         "<!DOCTYPE html>\n<html>\n<head>\n<title>Shop</title>\n" + Lf(kHeadLinks) + "</head>\n<BODY" + kBodyAttrs +
             ">\n<p id=\"a\">Hello</p>\n</BODY>\n</html>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each page gets its own folder, such as top.htm.d/top.htm, because the menu's files land
        // beside the page. In a shared folder the left menu would meet the script of the top menu,
        // and a script already there is kept.
        const QString name = c.name + QStringLiteral(".d/") + c.name;
        CCEditView* view = d->OpenPage(name, c.page);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(d->mainWnd->GetShownMenuId(), 28254);
        // Neither the page nor its folder has a menu yet, so there is nothing to colour. The same
        // item is checked again after the menu is in.
        EXPECT_FALSE(Enabled(ID_SET_MENU_COLORS));
        AnswerMenuKind(c.left);
        int notices = 0;
        // The handler refers to the counter of this turn of the loop, so it must be set anew
        // before the next click; the one left from an earlier turn would write to a variable that
        // is gone.
        prompt.dialogHandlers[QString::number(webmenu::IDD_WEBMENU_INFO)] = [&notices](QDialog&) {
            ++notices;
            return IDOK;
        };
        ASSERT_TRUE(Click(ID_ADD_WEB_MENU));
        // The file is read without any save command: adding the menu writes the page by itself,
        // which is also why the document counts as unmodified further down. Compared as
        // std::string, a mismatch is printed as text.
        EXPECT_EQ(Read(name).toStdString(), c.expected.toStdString());
        const QString folder = d->dir.filePath(c.name + QStringLiteral(".d/"));
        // The left menu's script is shipped as lwebmenu.js but arrives in the folder as
        // webmenu.js. That is why the inserted head lines are the same for both kinds.
        EXPECT_EQ(testenv::ReadFile(folder + "webmenu.js"), testenv::ReadFile(DataFile(c.left ? "lwebmenu.js" : "webmenu.js")));
        EXPECT_EQ(testenv::ReadFile(folder + "webmenu.css"), testenv::ReadFile(DataFile("webmenu.css")));
        EXPECT_EQ(notices, 1);
        // The designer shows the page as it now is: a second menu cannot be added,
        // its colours and items can be edited.
        ASSERT_TRUE(WaitFor([view] {
            // The view may still show the old page when the click returns, so the count is polled.
            // The old page has no such link and cannot end the wait early; a menu inserted twice
            // would give 2 and fail.
            return designertest::Run(view, "document.querySelectorAll('link[href=\"webmenu.css\"]').length").toInt() == 1;
        }));
        EXPECT_FALSE(Enabled(ID_ADD_WEB_MENU));
        EXPECT_TRUE(Enabled(ID_SET_MENU_COLORS));
        EXPECT_TRUE(Enabled(ID_EDIT_WEB_MENU));
        EXPECT_FALSE(view->GetDocument()->IsModified());
        view->GetDocument()->OnCloseDocument();
        // Runs the deletions queued with deleteLater, which otherwise wait for control to return
        // to the event loop. The next case then starts without objects of the closed page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page of the top menu draws the menu in a browser: the inserted markup
    // loads the script and style sheet, draws the top bar and builds the items.
    QWebEngineProfile profile;
    // Declared after the profile so that it is destroyed before it; Qt WebEngine requires a page
    // to go before the profile it uses.
    QWebEnginePage page(&profile);
    bool loaded = false;
    // The flag takes the value of ok, so a failed load leaves it false and the test stops when the
    // wait runs out.
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded](bool ok) { loaded = ok; });
    page.load(QUrl::fromLocalFile(d->dir.filePath("top.htm.d/top.htm")));
    ASSERT_TRUE(WaitFor([&loaded] { return loaded; }, 30000));
    bool done = false;
    QString drawn;
    // The three answers are joined into one string. The links show that the script built the
    // items. The source page has no table at all, so the single coloured table must be the drawn
    // bar. The margin of 0px comes from the added body attributes, as a browser's default is not
    // zero. The result arrives by callback, and done rather than the text ends the wait, so an
    // empty answer is not mistaken for a late one.
    page.runJavaScript("[document.querySelectorAll('.wmLevel0 a').length > 0, document.querySelectorAll('table[bgcolor]').length,"
                       " getComputedStyle(document.body).marginTop].join()",
                       [&](const QVariant& v) {
                           drawn = v.toString();
                           done = true;
                       });
    ASSERT_TRUE(WaitFor([&done] { return done; }));
    EXPECT_EQ(drawn, "true,1,0px");
}

TEST_F(DesignMenuBar, AddMenuTakesTheUnsavedEditAndKeepsTheFoldersOwnMenu)
{
    QDir(d->dir.path()).mkdir("site");
    // Differs from the shipped script, so a copy written over it would show in the comparison near
    // the end.
    const QByteArray ownScript = "// the folder's own menu\n//{{MENUDEF\n//}}MENUDEF\n//{{COLORDEF\n//}}COLORDEF\n";
    ASSERT_TRUE(testenv::WriteFile(d->dir.filePath("site/webmenu.js"), ownScript));
    CCEditView* view = d->OpenPage("site/page.htm", "<html><head><title>T</title></head><body><p id=\"a\">Hello</p></body></html>");
    ASSERT_NE(view, nullptr);
    // Another page of the folder already has the menu: colours and items can be edited, a menu still added.
    EXPECT_TRUE(Enabled(ID_EDIT_WEB_MENU));
    CaretAtEnd(view, "a");
    // The view learns of a caret set by script only through the next command snapshot. Pasting
    // waits until that snapshot says the place can be edited.
    ASSERT_TRUE(designertest::WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); }));
    ASSERT_TRUE(view->PasteHTML(" there"));
    AnswerMenuKind(false);
    GetSettings()->SetString("General", "HideTagInfo", "0");
    ASSERT_TRUE(Click(ID_ADD_WEB_MENU));
    // No save was asked for, and still the pasted word is in the file: the command takes the
    // designer's current text, not the file as opened, and then adds the menu to it.
    const QByteArray saved = Read("site/page.htm");
    EXPECT_TRUE(saved.contains("<p id=\"a\">Hello there</p>")) << saved.constData();
    EXPECT_TRUE(saved.contains("MenuInit();")) << saved.constData();
    EXPECT_EQ(testenv::ReadFile(d->dir.filePath("site/webmenu.js")), ownScript);
    // With the notice stopped by the user, only the kind was asked.
    EXPECT_EQ(prompt.dialogsShown, QStringList{QString::number(webmenu::IDD_SELECT_MENU_TYPE)});
}

TEST_F(DesignMenuBar, AddMenuOnAPageWithoutItsTagsSaysWhichAndLeavesTheFile)
{
    struct Case {
        const char* name;
        bool left;
        QByteArray page;
        // A negative value marks the case in which the dialog is cancelled: no message, no change
        // to the page and no copied files.
        int message; // string id, or 0 when the menu goes in
    };
    // The browser's parser supplies a head and a body for every page, so the document in the view
    // never lacks them. The messages expected here therefore depend on the tags written in the
    // source.
    const Case cases[] = {
        // Cancel adds nothing.
        {"cancel.htm", false, "<html><head></head><body><p id=\"a\">Hello</p></body></html>", -1},
        {"nohead.htm", false, "<p id=\"a\">Hello</p>\n", webmenu::IDS_NO_HEAD_TAG},
        {"nobody.htm", false, "<html><head><title>T</title></head>\n<p id=\"a\">Hello</p>\n</html>\n", webmenu::IDS_NO_BODY_TAG},
        // A left menu needs no body tag: only the body's attributes are missing.
        {"nobodyleft.htm", true, "<html><head><title>T</title></head>\n<p id=\"a\">Hello</p>\n</html>\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCEditView* view = d->OpenPage(c.name, c.page);
        ASSERT_NE(view, nullptr);
        // Handlers stay registered from one case to the next, so each turn sets the kind dialog
        // again, or the cancel of the first case would also answer the later ones.
        if (c.message < 0)
            prompt.dialogHandlers[QString::number(webmenu::IDD_SELECT_MENU_TYPE)] = [](QDialog&) { return IDCANCEL; };
        else
            AnswerMenuKind(c.left);
        prompt.dialogHandlers[QString::number(webmenu::IDD_WEBMENU_INFO)] = [](QDialog&) { return IDOK; };
        // Messages pile up over the cases; cleared here, the size of 1 below counts this click
        // alone.
        prompt.messages.clear();
        ASSERT_TRUE(Click(ID_ADD_WEB_MENU));
        const QByteArray saved = Read(c.name);
        if (c.message > 0) {
            ASSERT_EQ(prompt.messages.size(), 1);
            EXPECT_EQ(prompt.messages.first().text, LoadStr(c.message));
            EXPECT_EQ(saved, c.page);
        } else if (c.message < 0) {
            EXPECT_TRUE(prompt.messages.isEmpty());
            EXPECT_EQ(saved, c.page);
            // All these pages lie in one folder, so this holds only while the cancelled case runs
            // before the one that really adds a menu.
            EXPECT_FALSE(QFileInfo::exists(d->dir.filePath("webmenu.js")));
        } else {
            EXPECT_TRUE(prompt.messages.isEmpty());
            // The lines go directly before the closing head tag, which here follows the title
            // without a line break, so the first link joins the title's line. LF is used because
            // the page has no CR LF.
            EXPECT_EQ(saved, "<html><head><title>T</title>" + Lf(kHeadLinks) + "</head>\n<p id=\"a\">Hello</p>\n</html>\n");
        }
        view->GetDocument()->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DesignMenuBar, TableCommandsOnATableWithoutTbodySaveAWellFormedPage)
{
    // The parser gives the table a tbody the source does not have.
    const QByteArray before = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Rows</title>\r\n</head>\r\n<body>\r\n"
                              "<p id=\"p\">Prices &amp; sizes&nbsp;here</p>\r\n";
    // The second table has no tbody tags either. If the whole page were written from the browser's
    // tree, this table would gain them and the comparison would fail; the entities before the
    // edited table are exposed in the same way.
    const QByteArray after = "\r\n<div id=\"d\">box</div>\r\n<table><tr><td>other</td></tr></table>\r\n</body>\r\n</html>\r\n";
    // The caret stands in the cell with id c. An inserted row follows the caret's row and has as
    // many cells, so two cells give two new ones, each holding a line break element. A new column
    // or cell goes to the right of the caret's cell.
    const struct {
        const char* name;
        int command;
        QByteArray table;
        // Whitespace between the rows stays as written: deleting the last row leaves the line
        // breaks from before and after it, hence two in a row. Merging with only a caret joins the
        // cell with its right neighbour, so "one" and "two" become "onetwo" with a colspan of 2.
        QByteArray expected;
    } cases[] = {
        {"plain.htm", ID_TABLE_INSERT_ROW, "<table border=\"1\">\r\n<tr><td id=\"c\">one</td><td>two</td></tr>\r\n</table>",
         "<table border=\"1\">\r\n<tr><td id=\"c\">one</td><td>two</td></tr><tr><td><br></td><td><br></td></tr>\r\n</table>"},
        {"second.htm", ID_TABLE_INSERT_ROW, "<table border=\"1\"><tr><td>zero</td></tr><tr><td id=\"c\">one</td></tr></table>",
         "<table border=\"1\"><tr><td>zero</td></tr><tr><td id=\"c\">one</td></tr><tr><td><br></td></tr></table>"},
        // Written tbody tags stay as they are.
        {"tbody.htm", ID_TABLE_INSERT_ROW, "<table><tbody><tr><td id=\"c\">one</td></tr></tbody></table>",
         "<table><tbody><tr><td id=\"c\">one</td></tr><tr><td><br></td></tr></tbody></table>"},
        // The other table commands on the same kind of table.
        {"column.htm", ID_TABLE_INSERT_COLUMN, "<table>\r\n<tr><td id=\"c\">one</td><td>two</td></tr>\r\n</table>",
         "<table>\r\n<tr><td id=\"c\">one</td><td><br></td><td>two</td></tr>\r\n</table>"},
        {"delcolumn.htm", ID_TABLE_DELETE_COLUMNS, "<table>\r\n<tr><td id=\"c\">one</td><td>two</td></tr>\r\n</table>",
         "<table>\r\n<tr><td>two</td></tr>\r\n</table>"},
        {"merge.htm", ID_TABLE_MERGE_CELLS, "<table>\r\n<tr><td id=\"c\">one</td><td>two</td></tr>\r\n</table>",
         "<table>\r\n<tr><td id=\"c\" colspan=\"2\">onetwo</td></tr>\r\n</table>"},
        {"insertcell.htm", ID_TABLE_INSERT_CELL, "<table>\r\n<tr><td id=\"c\">one</td></tr>\r\n</table>",
         "<table>\r\n<tr><td id=\"c\">one</td><td><br></td></tr>\r\n</table>"},
        {"delcell.htm", ID_TABLE_DELETE_CELLS, "<table>\r\n<tr><td>zero</td><td id=\"c\">one</td></tr>\r\n</table>",
         "<table>\r\n<tr><td>zero</td></tr>\r\n</table>"},
        {"delete.htm", ID_TABLE_DELETE_ROWS, "<table><tr><td>zero</td></tr>\r\n<tr><td id=\"c\">one</td></tr>\r\n</table>",
         "<table><tr><td>zero</td></tr>\r\n\r\n</table>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCEditView* view = d->OpenPage(c.name, before + c.table + after);
        ASSERT_NE(view, nullptr);
        CaretAtEnd(view, "c");
        // The wait is for the insert-row command in every case, also when a column or cell command
        // follows. It serves as the sign that the view knows the caret is in a table; a click
        // before that could find its item disabled.
        ASSERT_TRUE(designertest::WaitSnapshot(
            view, [](const CCommandSnapshot& s) { return (s.Flags(cmp::INSERT_ROW) & CMDF_ENABLED) != 0; }));
        ASSERT_TRUE(Click(c.command));
        ASSERT_TRUE(Click(ID_FILE_SAVE));
        const QByteArray saved = Read(c.name);
        EXPECT_EQ(saved.toStdString(), (before + c.expected + after).toStdString());
        // Catches a lone start or end tag: the counts are 0 and 0 where the source had no tbody,
        // and 1 and 1 for tbody.htm.
        EXPECT_EQ(saved.count("<tbody"), saved.count("</tbody>"));
        // Saved again without an edit: the same bytes.
        ASSERT_TRUE(Click(ID_FILE_SAVE));
        EXPECT_EQ(Read(c.name), saved);
        view->GetDocument()->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DesignMenuBar, AHeadingReplacesOnlyItsParagraphInTheSavedPage)
{
    const QByteArray paragraphs = "<p id=\"a\">one</p>\r\n<p id=\"b\">two</p>\r\n<p id=\"c\">three</p>\r\n";
    const QByteArray body = "<html><body>\r\n";
    const QByteArray end = "</body></html>\r\n";
    // The heading comes without the id of the paragraph it replaces, while the neighbours keep
    // theirs and the line breaks between them stay. bare-c.htm edits the last paragraph, which
    // nothing but a line break follows.
    const struct {
        const char* name;
        const char* at;
        QByteArray page;
        QByteArray expected;
    } cases[] = {
        // The parser makes the html, head and body the page leaves out.
        {"bare-b.htm", "b", paragraphs, "<p id=\"a\">one</p>\r\n<h1>two</h1>\r\n<p id=\"c\">three</p>\r\n"},
        {"bare-c.htm", "c", paragraphs, "<p id=\"a\">one</p>\r\n<p id=\"b\">two</p>\r\n<h1>three</h1>\r\n"},
        {"body-b.htm", "b", body + paragraphs + end,
         body + "<p id=\"a\">one</p>\r\n<h1>two</h1>\r\n<p id=\"c\">three</p>\r\n" + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCEditView* view = d->OpenPage(c.name, c.page);
        ASSERT_NE(view, nullptr);
        CaretAtEnd(view, c.at);
        // The heading command acts on the paragraph that holds the caret, so the click waits until
        // the view has been told of the new caret.
        ASSERT_TRUE(designertest::WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); }));
        ASSERT_TRUE(Click(ID_HEADING1));
        ASSERT_TRUE(Click(ID_FILE_SAVE));
        EXPECT_EQ(Read(c.name).toStdString(), c.expected.toStdString());
        view->GetDocument()->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
