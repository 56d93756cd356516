// The page viewer and the function-call dialog with the real web engine: showing
// the active page, moving through its history, and calling its script functions.
#include "designer/pageviewer_ids.h"
#include "designer/ui/internalviewer.h"

#include "browser/ui/pavilotest.h"
#include "support/codewindowapp.h"
#include "support/fakeframeroles.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace pageviewer;
using pavilotest::WaitFor;

namespace {
// One function for each outcome the tests need: a sum, an unchanged argument, a type name, no
// result and an exception. The variable title is there to be called by mistake. The page's alert
// is replaced by a flag, so a script that calls it leaves a trace the tests can read and opens no
// dialog.
const char kScripts[] = "<script>"
                        "function add(a, b) { return a + b; }"
                        "function echo(s) { return s; }"
                        "function typeOf(v) { return typeof v; }"
                        "function nothing() {}"
                        "function boom() { throw new Error('bad'); }"
                        "var title = 'not a function';"
                        "window.alerted = false; window.alert = function () { window.alerted = true; };"
                        "</script>";

// Fixture joining a viewer to a fake active window and a code-window application that holds the
// opened documents. Tests click the viewer's buttons by id, then wait on the page's title or on
// callFinished, since loads and script calls finish later. The call history is a file in the
// application folder shared by all tests, so it is removed around each one.
class Viewer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pavilotest::PrepareEngine(); }
    void SetUp() override
    {
        // Removed before the viewer is built, so that it starts without remembered calls.
        QFile::remove(HistoryFile());
        one = pavilotest::WritePage(code.dir.path(), "one.htm", "One",
                                    QString::fromLatin1(kScripts) + "<p>First page</p><a id='next' href='two.htm'>next</a>");
        two = pavilotest::WritePage(code.dir.path(), "two.htm", "Two", "<p>Second page</p>");
        viewer = std::make_unique<CInternalViewer>();
        viewer->show();
    }
    void TearDown() override
    {
        // The viewer goes first, so the file is deleted only when no viewer is left to write it.
        viewer.reset();
        QFile::remove(HistoryFile());
    }
    static QString HistoryFile() { return testenv::AppFolder() + kHistoryFile; }

    void ShowDocument(const QString& path)
    {
        // The fake frame now reports this document's view as the active one, which is what View
        // current page acts on. A failed assertion here ends only this helper, not the test that
        // called it.
        frame.view = CCodeWindowApp::ViewOf(code.Open(path));
        ASSERT_NE(frame.view, nullptr);
    }
    // Shows the first page as View current page does and waits for it.
    void ShowFirstPage()
    {
        ShowDocument(one);
        Click(IDC_VIEW_CURRENT);
        ASSERT_TRUE(WaitForTitle("One"));
    }
    bool WaitForTitle(const QString& title)
    {
        // The title alone is not enough: it is known while the rest of the page is still being
        // parsed, when its elements may be missing. The script asking for readyState runs only
        // once the title matches.
        return WaitFor([&] {
            return viewer->GetBrowser()->title() == title &&
                   pavilotest::RunScript(viewer->GetBrowser(), "document.readyState").toString() == "complete";
        });
    }
    void Click(int id)
    {
        // Controls carry their numeric id, written in decimal, as their object name.
        auto* button = viewer->findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Runs a call and waits for its status line.
    QString Call(const QString& text)
    {
        bool finished = false;
        // Connected before the call, so an answer that comes at once is not missed.
        auto c = QObject::connect(viewer.get(), &CInternalViewer::callFinished, [&] { finished = true; });
        viewer->CallScriptFunction(text);
        WaitFor([&] { return finished; }, 10000);
        // The handler refers to a local variable, so it must be gone before this function returns.
        QObject::disconnect(c);
        // After ten seconds without an answer the text returned can match no expected status, so
        // the comparison in the test fails and shows why.
        return finished ? viewer->GetStatusText() : QStringLiteral("<no answer>");
    }
    QVariant Page(const QString& script) { return pavilotest::RunScript(viewer->GetBrowser(), script); }
    // The dialog's answer: fills the values and presses OK.
    void AnswerWith(const QString& values)
    {
        // The handler stays in place for later calls until another replaces it. It keeps its own
        // copy of the values, but writes what it saw into the fixture.
        prompt.dialogHandlers[QString::number(IDD_FUNCTION_CALL)] = [this, values](QDialog& d) {
            // Read before anything is filled in, so these are the name and parameters the viewer
            // passed to the dialog.
            seenName = d.findChild<QComboBox*>(QString::number(IDC_FUNCTION))->currentText();
            seenDeclared = d.findChild<QLineEdit*>(QString::number(IDC_DECLARED))->text();
            d.findChild<QLineEdit*>(QString::number(IDC_VALUES))->setText(values);
            d.findChild<QPushButton*>(QString::number(IDOK))->click();
            // The answer follows the dialog's own result: if OK did not close it as accepted, the
            // viewer is told Cancel.
            return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        };
    }

    CFakePrompt prompt;
    CCodeWindowApp code;
    CFakeActiveWindow frame;
    std::unique_ptr<CInternalViewer> viewer;
    QString one, two, seenName, seenDeclared;
};
}

TEST_F(Viewer, ShowsTheActivePageAndMovesThroughItsHistory)
{
    ShowFirstPage();
    EXPECT_EQ(viewer->windowTitle(), one);
    EXPECT_EQ(viewer->GetCurrentPage(), one);
    EXPECT_EQ(viewer->findChild<QWebEngineView*>(QString::number(IDC_BROWSER)), viewer->GetBrowser());
    // Enter does nothing; Escape hides the viewer, which keeps its page.
    QTest::keyClick(viewer.get(), Qt::Key_Return);
    EXPECT_TRUE(viewer->isVisible());
    QTest::keyClick(viewer.get(), Qt::Key_Escape);
    EXPECT_TRUE(viewer->isHidden());
    viewer->show();
    EXPECT_EQ(viewer->GetBrowser()->title(), "One");

    // Following a link (the engine skips on Back the pages that moved on by script alone).
    viewer->GetBrowser()->load(QUrl::fromLocalFile(two));
    ASSERT_TRUE(WaitForTitle("Two"));
    Click(IDC_BACK);
    ASSERT_TRUE(WaitForTitle("One"));
    Click(IDC_FORWARD);
    ASSERT_TRUE(WaitForTitle("Two"));
    // Waiting for the title again would prove nothing, as it is already "Two". The reload below
    // ends on the same page, which confirms that this click did not move.
    Click(IDC_FORWARD); // nothing ahead: stays
    Page("window.marker = 1");
    Click(IDC_REFRESH);
    // A global variable lives only as long as its document, so its loss proves a reload; the title
    // is the same before and after.
    ASSERT_TRUE(WaitFor([&] { return Page("typeof window.marker").toString() == "undefined"; }));
    EXPECT_EQ(viewer->GetBrowser()->title(), "Two");
    // The history's page stays the one shown with View current page.
    EXPECT_EQ(viewer->GetCurrentPage(), one);

    // Stop ends a load that would never finish.
    QTcpServer silent;
    // With no port given the system picks a free one. The server takes the connection but never
    // replies, so the load stays open.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    bool failed = false;
    QObject::connect(viewer->GetBrowser(), &QWebEngineView::loadFinished, [&](bool ok) { failed = !ok; });
    viewer->GetBrowser()->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())));
    // Stop is clicked only once the engine has connected; earlier there might be no load to end.
    ASSERT_TRUE(WaitFor([&] { return silent.hasPendingConnections(); }));
    Click(IDC_STOP);
    EXPECT_TRUE(WaitFor([&] { return failed; }, 10000));
}

TEST_F(Viewer, AScriptFileIsNotShown)
{
    const QString script = code.dir.filePath("a.js");
    ASSERT_TRUE(testenv::WriteFile(script, "var a;\n"));
    ShowDocument(script);
    Click(IDC_VIEW_CURRENT);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "The browser cannot view .js files");
    // The refusal leaves the viewer as it was before any page: no current page and the default
    // title.
    EXPECT_EQ(viewer->GetCurrentPage(), "");
    EXPECT_EQ(viewer->windowTitle(), "Page preview");
}

TEST_F(Viewer, AModifiedPageIsOfferedForSavingFirst)
{
    ShowDocument(two);
    auto* view = static_cast<CScintillaMDIView*>(frame.view);
    // This changes only the editor's text; the file on disk still has the title "Two".
    view->GetCtrl().SetText("<!DOCTYPE html><html><head><title>Edited</title></head><body></body></html>");
    ASSERT_TRUE(view->GetDocument()->IsModified());
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    prompt.answers << IDYES;
    Click(IDC_VIEW_CURRENT);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Save changes to")) << prompt.messages[0].text.toStdString();
    // The new title can only come from the saved text, so the save came before the load.
    EXPECT_TRUE(WaitForTitle("Edited"));
    EXPECT_TRUE(testenv::ReadFile(two).contains("<title>Edited</title>"));
}

TEST_F(Viewer, CallsTheFunctionWithTypedArgumentsAndRemembersThem)
{
    ShowFirstPage();
    // A Functions-list entry with parameters asks for the values.
    AnswerWith("2, 3");
    // Unquoted values arrive as numbers, so 2 + 3 gives 5. Joined as strings they would give 23.
    EXPECT_EQ(Call("add (a, b)"), "add () returned: 5");
    EXPECT_EQ(seenName, "add");
    EXPECT_EQ(seenDeclared, "a, b");
    AnswerWith("'2', 3");
    // The quoted '2' arrives as a string, and JavaScript's + then joins: "2" and 3 make "23".
    EXPECT_EQ(Call("add (a, b)"), "add () returned: 23");
    AnswerWith("1.5, 'x'");
    // typeOf takes one parameter; the second value is passed over by the function and does no
    // harm.
    EXPECT_EQ(Call("typeOf (v)"), "typeOf () returned: number");

    // Text that would break out of a spliced script arrives as it was typed.
    AnswerWith("'\"); alert(1); (\"'");
    // Only the outer single quotes come off; the double quotes and brackets inside them come back
    // unchanged.
    EXPECT_EQ(Call("echo (s)"), "echo () returned: \"); alert(1); (\"");
    EXPECT_EQ(Page("window.alerted").toBool(), false);
    EXPECT_TRUE(prompt.messages.isEmpty());

    // One without parameters is called at once.
    const int dialogs = prompt.dialogsShown.size();
    // The function returns undefined, which the status line shows as the word "nothing". The
    // unchanged dialog count shows that no values were asked for.
    EXPECT_EQ(Call("nothing ()"), "nothing () returned: nothing");
    EXPECT_EQ(prompt.dialogsShown.size(), dialogs);

    // A restart: a new viewer shows the same page; Call JS Function offers the history.
    viewer = std::make_unique<CInternalViewer>();
    viewer->show();
    ShowFirstPage();
    QStringList offered;
    QString values;
    prompt.dialogHandlers[QString::number(IDD_FUNCTION_CALL)] = [&](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>(QString::number(IDC_FUNCTION));
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        combo->setCurrentIndex(combo->findText("add"));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to make the dialog fill in the values.
        emit combo->activated(combo->currentIndex());
        values = d.findChild<QLineEdit*>(QString::number(IDC_VALUES))->text();
        d.findChild<QPushButton*>(QString::number(IDOK))->click();
        return IDOK;
    };
    bool finished = false;
    QObject::connect(viewer.get(), &CInternalViewer::callFinished, [&] { finished = true; });
    Click(IDC_CALL_FUNCTION);
    ASSERT_TRUE(WaitFor([&] { return finished; }, 10000));
    // The calls were made in the order add, typeOf, echo, but the list is alphabetical. add
    // appears once despite its two calls, and nothing, called without the dialog, is not
    // remembered.
    EXPECT_EQ(offered, (QStringList{"add", "echo", "typeOf"}));
    // The later of add's two value lists has replaced "2, 3".
    EXPECT_EQ(values, "'2', 3");
    EXPECT_EQ(viewer->GetStatusText(), "add () returned: 23");
}

TEST_F(Viewer, FailedCallsSayWhy)
{
    ShowFirstPage();
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {"missing ()", "JavaScript error: JSCall Error:\nThe page has no function named \"missing\"."},
        {"title ()", "JavaScript error: JSCall Error:\n\"title\" is not a function."},
        {"boom ()", "JavaScript error: JSCall Error:\nError: bad"},
    };
    for (const auto& c : cases) {
        prompt.messages.clear();
        const QString status = Call(QString::fromLatin1(c.entry));
        // A failed call still ends with callFinished and a status line. For "missing ()" the part
        // before the space is "missing", giving "missing () returned: nothing"; the reason is only
        // in the message box.
        EXPECT_EQ(status, QString::fromLatin1(c.entry).section(' ', 0, 0) + " () returned: nothing");
        ASSERT_EQ(prompt.messages.size(), 1) << c.entry;
        EXPECT_EQ(prompt.messages[0].text, QString::fromLatin1(c.message));
    }
}

TEST_F(Viewer, TheDialogCanBeCancelledAndItsHistoryCleared)
{
    ShowFirstPage();
    // Cancel calls nothing.
    prompt.dialogHandlers[QString::number(IDD_FUNCTION_CALL)] = [](QDialog&) { return IDCANCEL; };
    // Call() is not used here, since it would wait its full ten seconds if no call finishes.
    viewer->CallScriptFunction("()");
    EXPECT_EQ(viewer->GetStatusText(), "");

    AnswerWith("1, 2");
    // An accepted call writes the history file, which gives the first round below something to
    // delete.
    EXPECT_EQ(Call("add (a, b)"), "add () returned: 3");
    ASSERT_TRUE(QFile::exists(HistoryFile()));

    // Clear history, twice: the second time there is no file left to delete.
    for (int round = 0; round < 2; ++round) {
        // Starts at -1, so a dialog that was never shown is not taken for an empty list.
        int count = -1;
        QString name;
        prompt.dialogHandlers[QString::number(IDD_FUNCTION_CALL)] = [&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>(QString::number(IDC_FUNCTION));
            // Text typed but not yet called must survive the clearing, which empties only the
            // list.
            combo->setEditText("typed");
            d.findChild<QPushButton*>(QString::number(IDC_CLEAR_HISTORY))->click();
            count = combo->count();
            name = combo->currentText();
            // Cancelling keeps the typed name from being called and put into a new history.
            return IDCANCEL;
        };
        viewer->CallScriptFunction("()");
        EXPECT_EQ(count, 0) << round;
        EXPECT_EQ(name, "typed") << round;
        EXPECT_FALSE(QFile::exists(HistoryFile()));
        EXPECT_TRUE(prompt.messages.isEmpty());
    }
}
