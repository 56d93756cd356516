// Pavilo's window in this process over the real web engine: the page it shows,
// the browsing commands, the address box, the Favorites and Font menus, and the
// close sequence as Quarn sees it over the link.
#include "browser/ui/oskadiview.h"
#include "browser/ui/paviloframe.h"
#include "foundation/app/applink.h"
#include "platform/ui/commandregistry.h"
#include "pavilotest.h"
#include "support/fakeprompt.h"
#include "support/menumnemonics.h"
#include "support/testenv.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QPrinterInfo>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using pavilotest::RunScript;
using pavilotest::WaitFor;
using pavilotest::WritePage;

namespace {
// Holds one Pavilo window per test inside the test's own process. A test writes its settings and
// pages first, then calls Open and acts on the frame through its view, its actions or key presses;
// the waits keep the event loop running while the engine works.
class PaviloWindow : public ::testing::Test {
protected:
    // The engine and the strings are prepared once for the whole suite, before any test creates a
    // window that needs them.
    static void SetUpTestSuite()
    {
        pavilotest::PrepareEngine();
        LoadPaviloStrings();
    }
    void SetUp() override
    {
        // The user's data folder becomes this test's temporary one, which is also where the
        // favorites are looked for. It has to be set before a frame is created.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // Settings of an earlier test would otherwise choose the start page or the home page of
        // this one.
        QFile::remove(testenv::AppFolder() + "Settings.ini");
    }
    // The window is hidden, not closed: closing would start the delayed close sequence with its
    // message to Quarn. A test that opened nothing has no frame here.
    void TearDown() override
    {
        if (frame) {
            frame->hide();
            frame.reset();
        }
    }
    // Creates the window, with the page given or, without one, whatever Create finds for itself.
    // Called again it replaces the frame; the new one is constructed before the old one is
    // destroyed, so pointers from the earlier call and from View are void afterwards.
    pavilo::CMainFrame* Open(const QString& page = QString())
    {
        frame = std::make_unique<pavilo::CMainFrame>();
        EXPECT_TRUE(frame->Create(page));
        frame->show();
        return frame.get();
    }
    COskadiView* View() { return frame->GetView(); }
    // The title and the end of the load (the view's location follows the finished load).
    bool WaitForTitle(const QString& title)
    {
        return WaitFor([&] { return View()->title() == title && View()->GetCurrentLocation() == View()->url(); });
    }
    // Runs a step of the user's and waits for the load that the step started, to its end
    // with the title: a wait on the title alone is met at once when the step reloads the
    // page shown, and the title of a history entry shows before its page is back, so the
    // next step would start while this one still loads.
    bool StepLoads(const std::function<void()>& step, const QString& title)
    {
        // The spy is set up before the step runs, so even a load that ends at once is counted.
        QSignalSpy finished(View(), &QWebEngineView::loadFinished);
        step();
        return WaitFor([&] { return !finished.isEmpty() && View()->title() == title &&
                                    View()->GetCurrentLocation() == View()->url(); });
    }
    QString BodyText() { return RunScript(View(), "document.body.innerText").toString().trimmed(); }
    QString Page(const QString& name, const QString& title, const QString& body = "text")
    {
        return WritePage(pages.path(), name, title, body);
    }
    // Replaces the whole settings file. The tests call it before Open, so that the new window
    // finds it there.
    void Settings(const QByteArray& text) { testenv::WriteFile(testenv::AppFolder() + "Settings.ini", text); }
    QAction* Action(int id) { return frame->CommandAction(id); }

    // Members are destroyed in reverse order, so the frame goes before the folders whose pages it
    // shows.
    QTemporaryDir data, pages;
    std::unique_ptr<pavilo::CMainFrame> frame;
};
}

TEST_F(PaviloWindow, ShowsThePageOfTheCommandLineOrOfTheSettings)
{
    const QString fromLine = Page("line page.html", "From the line", "Shown from the command line");
    const QString fromSettings = Page("set.html", "From the settings", "Shown from the settings");
    // The settings name a page in both cases, so the first case also proves that the command line
    // goes before them.
    Settings("[Pavilo]\r\nOpen=" + QFile::encodeName(fromSettings) + "\r\n");
    const struct {
        QString commandLine, title, text;
    } cases[] = {{fromLine, "From the line", "Shown from the command line"},
                 {QString(), "From the settings", "Shown from the settings"}};
    // The second round opens a new frame over the first, with the settings file unchanged.
    for (const auto& c : cases) {
        Open(c.commandLine);
        ASSERT_TRUE(WaitForTitle(c.title)) << c.title.toStdString();
        EXPECT_EQ(BodyText(), c.text);
        EXPECT_EQ(frame->windowTitle(), c.title + " - Pavilo");
        EXPECT_GT(View()->height(), frame->height() / 2); // the page has the window, not a strip of it
        // The address box shows the plain path as it was given, not the file URL that the view
        // works with.
        EXPECT_EQ(frame->findChild<QComboBox*>("59393")->currentText(),
                  c.commandLine.isEmpty() ? fromSettings : fromLine);
    }
}

TEST_F(PaviloWindow, WithoutAPageItShowsAnEmptyPage)
{
    Open();
    ASSERT_TRUE(WaitFor([&] { return View()->url().toString() == "about:blank"; }));
    // Enabled and checked states are brought up to date by this call, so the tests make it before
    // they look at an action.
    frame->UpdateCommands();
    // An empty page has no file that could be opened in the editor.
    EXPECT_FALSE(Action(32819)->isEnabled());
}

TEST_F(PaviloWindow, EveryMenuHasUniqueKeys)
{
    Open();
    // The duplicates are collected as text from both places and checked together, so a failure
    // names each of them.
    QStringList found = menutest::DuplicateMnemonics(frame->menuBar(), "Pavilo");
    found << menutest::DuplicateMnemonics(frame->GetFontMenu(), "Pavilo font button");
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

TEST_F(PaviloWindow, BackForwardRefreshHomeAndTheAddressBox)
{
    const QString one = Page("one.html", "One"), two = Page("two.html", "Two"), home = Page("home.html", "Home");
    // Each load of the counting page shows how often it was loaded in this tab.
    const QString counter = Page("count.html", "Count",
                                 "<script>var n = Number(sessionStorage.n || 0) + 1; sessionStorage.n = n;"
                                 "document.title = 'Count ' + n;</script>");
    Settings("[Pavilo]\r\nHome=" + QFile::encodeName(home) + "\r\n");
    Open(one);
    ASSERT_TRUE(WaitForTitle("One"));

    auto* box = frame->findChild<QComboBox*>("59393");
    ASSERT_TRUE(box);
    // The second time the page shown is typed again: it loads once more.
    for (const QString& target : {two, two}) {
        // Setting the text does not navigate; the Return key in the edit field does. In the second
        // round the title is already right, so StepLoads has to see a new load end.
        box->lineEdit()->setText(target);
        ASSERT_TRUE(StepLoads([&] { QTest::keyClick(box->lineEdit(), Qt::Key_Return); }, "Two"));
    }
    EXPECT_EQ(box->count(), 2); // typed twice, listed twice
    EXPECT_EQ(box->itemText(0), two);

    frame->UpdateCommands();
    EXPECT_TRUE(Action(32787)->isEnabled());
    // Alt+Left is sent to the window and not to the view. The address box must follow the history,
    // although nothing was typed.
    ASSERT_TRUE(StepLoads([&] { QTest::keyClick(frame.get(), Qt::Key_Left, Qt::AltModifier); }, "One"));
    EXPECT_EQ(box->currentText(), one);
    // Forward has a target only now that the step back was made, so its state is read anew.
    frame->UpdateCommands();
    EXPECT_TRUE(Action(32788)->isEnabled());
    ASSERT_TRUE(StepLoads([&] { Action(32788)->trigger(); }, "Two"));
    EXPECT_EQ(box->currentText(), two);

    ASSERT_TRUE(StepLoads([&] { Action(32789)->trigger(); }, "Home"));

    // A chosen item of the list is navigated to.
    box->addItem(one);
    // Adding an item does not choose it. The signal is emitted by hand, as the box does when the
    // user picks an entry, here the last one.
    ASSERT_TRUE(StepLoads([&] { emit box->activated(box->count() - 1); }, "One"));

    ASSERT_TRUE(StepLoads([&] { View()->Navigate(counter); }, "Count 1"));
    // The count is kept in the tab's session storage and survives a reload. Count 2 therefore
    // proves that F5 ran the page again, where an unchanged title would prove nothing.
    ASSERT_TRUE(StepLoads([&] { QTest::keyClick(frame.get(), Qt::Key_F5); }, "Count 2"));

    // The window system gives the key to the focused box, not to its edit field.
    const QString three = Page("three.html", "Three");
    // Taken before the key press, this number is also the index at which a newly appended entry
    // appears.
    const int listed = box->count();
    box->setFocus();
    box->lineEdit()->setText(three);
    ASSERT_TRUE(StepLoads([&] { QTest::keyClick(box, Qt::Key_Return); }, "Three"));
    // Exactly one entry more: the key was handled once, although both the box and its edit field
    // could see it.
    EXPECT_EQ(box->count(), listed + 1);
    EXPECT_EQ(box->itemText(listed), three);
}

TEST_F(PaviloWindow, StopEndsALoadThatDoesNotFinish)
{
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The sockets stay open, since the server owns them and nothing here closes them; a closed
    // connection would end the load by itself and hide whether Stop worked.
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    Open();
    ASSERT_TRUE(WaitFor([&] { return View()->url().toString() == "about:blank"; }));
    QSignalSpy finished(View(), &QWebEngineView::loadFinished);
    View()->Navigate(QStringLiteral("http://127.0.0.1:%1/slow").arg(silent.serverPort()));
    // Waits until the engine has really connected, so that Escape meets a load under way and not
    // one still to be started.
    ASSERT_TRUE(WaitFor([&] { return !held.isEmpty(); }));
    EXPECT_EQ(finished.count(), 0);
    QTest::keyClick(frame.get(), Qt::Key_Escape);
    // A stopped load still reports its end, with false for its success, so the signal itself is
    // waited for and its argument checked.
    ASSERT_TRUE(WaitFor([&] { return finished.count() > 0; }, 5000));
    EXPECT_FALSE(finished.last().at(0).toBool());
}

TEST_F(PaviloWindow, FavoritesFolderGivesTheMenu)
{
    // The folder lies under the data folder set in SetUp and is filled before Open, so the menu
    // finds its entries when it is read.
    const QString fav = data.path() + "/Quarn/Favorites";
    QDir().mkpath(fav + "/x");
    // This folder has no link in it, and the expected menu below has no entry for it.
    QDir().mkpath(fav + "/empty");
    const QString target = Page("fav.html", "Favorite page");
    testenv::WriteFile(fav + "/b.url", "[InternetShortcut]\nURL=http://127.0.0.1:1/b\n");
    // The target is a local page, so triggering this entry can be followed to the end of a load.
    // The other links are merely listed.
    testenv::WriteFile(fav + "/A.url", "[InternetShortcut]\nURL=" + QUrl::fromLocalFile(target).toEncoded() + "\n");
    testenv::WriteFile(fav + "/x/c.url", "[InternetShortcut]\nURL=http://127.0.0.1:1/c\n");
    Open();

    QStringList shown;
    // A submenu is written as its name with its first entry in braces, so one list of strings
    // shows order and nesting together: x{c} is the folder x holding c.
    for (QAction* a : frame->GetFavoritesMenu()->actions())
        shown << (a->menu() ? a->text() + "{" + a->menu()->actions().value(0)->text() + "}" : a->text());
    // Folders stand before links, and the names are shown without their .url ending.
    EXPECT_EQ(shown, QStringList({"x{c}", "A", "b"}));

    frame->GetFavoritesMenu()->actions().at(1)->trigger();
    EXPECT_TRUE(WaitForTitle("Favorite page"));
}

TEST_F(PaviloWindow, FontSizesSetTheZoomSteps)
{
    Open(Page("zoom.html", "Zoom"));
    ASSERT_TRUE(WaitForTitle("Zoom"));
    const struct {
        int command;
        qreal factor;
    } cases[] = {{32782, 1.5}, {32783, 1.25}, {32784, 1.0}, {32785, 0.9}, {32786, 0.75}};
    // Starts above every factor in the table, so the first comparison holds; after that each
    // command must give a smaller zoom than the one before it.
    qreal last = 10;
    for (const auto& c : cases) {
        QAction* item = nullptr;
        // The menu's items are found by the command number they carry, not by text or position, so
        // reordering the menu or changing its wording does not break the test.
        for (QAction* a : frame->GetFontMenu()->actions())
            if (a->property("commandId").toInt() == c.command)
                item = a;
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_DOUBLE_EQ(View()->zoomFactor(), c.factor);
        EXPECT_LT(c.factor, last);
        last = c.factor;
        frame->UpdateCommands();
        // The menu marks the size in use, but only once the states were brought up to date.
        EXPECT_TRUE(Action(c.command)->isChecked());
    }
}

TEST_F(PaviloWindow, OpenInEditorOnlyForAnExistingFile)
{
    QTcpServer web;
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&web, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = web.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            // No length is sent: the closing of the connection marks the end of the body. Every
            // request gets this same page, whatever address it asks for.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                     "<title>Web</title>web");
            // Closes only after the written bytes have gone out, so the answer is not cut off.
            s->disconnectFromHost();
        });
    });
    Open(Page("file.html", "File"));
    ASSERT_TRUE(WaitForTitle("File"));
    frame->UpdateCommands();
    EXPECT_TRUE(Action(32819)->isEnabled());
    View()->Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(web.serverPort()));
    ASSERT_TRUE(WaitForTitle("Web")) << View()->title().toStdString() << " " << View()->url().toString().toStdString();
    frame->UpdateCommands();
    // The command was enabled for the file shown before, so this also proves that its state
    // follows the page. A page from a web server has no file to hand over.
    EXPECT_FALSE(Action(32819)->isEnabled());
}

TEST_F(PaviloWindow, ClosingTellsQuarnOnceAndEndsAfterTheDelay)
{
    // Declared before the link whose handler writes to it, so it is still there when the link is
    // destroyed.
    QList<QPair<quint32, QByteArray>> received;
    CAppLink quarn;
    ASSERT_TRUE(quarn.Open([&](quint32 code, const QByteArray& text, LinkWindow) {
        received << qMakePair(code, text);
        return 1u;
    }, 424242));
    // Makes this process the receiver of messages to Quarn. It has to be registered before the
    // page opens, or the report of the first load would find no one; the path names no program, so
    // nothing can be started from it.
    ASSERT_TRUE(quarn.Register("QUARN", "/nonexistent/Quarn"));
    const QString page = Page("debug me.html", "Debugged");
    Open(page + "#start");
    ASSERT_TRUE(WaitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first().first, 3u);
    // The report carries the encoded address with its fragment: debug me.html becomes
    // debug%20me.html, followed by #start.
    EXPECT_EQ(received.first().second, QUrl::fromLocalFile(page).toEncoded() + "#start");

    QElapsedTimer t;
    t.start();
    frame->close();
    frame->close(); // a second request while closing changes nothing
    // The window stays up during the delay; close only begins the sequence.
    EXPECT_TRUE(frame->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !frame->isVisible(); }, 5000));
    // The two limits frame the wait: the window must not go at once, and it must not hang.
    EXPECT_GE(t.elapsed(), 790);
    EXPECT_LT(t.elapsed(), 3000);
    // The load report and one goodbye: the second close added no message of its own.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(1).first, 4u);
    EXPECT_EQ(received.at(1).second, "disconnect");
    QString path;
    LinkWindow w = 0;
    EXPECT_FALSE(LookupAppLink("PVL", path, w)); // its registration went with it
}

TEST_F(PaviloWindow, PrintWritesThePageToAPdfFileWhereNoPrinterExists)
{
    // The test answers the question for a file, which belongs to the case without a printer, so it
    // is skipped where one is installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    Open(Page("print.html", "Print me", "Printed text"));
    ASSERT_TRUE(WaitForTitle("Print me"));
    CFakePrompt prompt;
    const QString pdf = pages.filePath("page.pdf");
    // The answer is queued before the key is pressed, since the question comes up while the
    // command runs.
    prompt.fileAnswers.enqueue(pdf);
    QSignalSpy done(View(), &QWebEngineView::printFinished);
    QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
    // Rendering the page to PDF runs in the engine's own processes and takes long on a busy machine.
    ASSERT_TRUE(WaitFor([&] { return done.count() > 0; }, 90000));
    EXPECT_TRUE(done.first().at(0).toBool());
    // A success report alone could come with an empty or wrong file, so the file's own signature
    // is checked too.
    EXPECT_TRUE(testenv::ReadFile(pdf).startsWith("%PDF"));

    // Cancelled: nothing is printed.
    prompt.fileAnswers.enqueue(QString());
    Action(57607)->trigger();
    // There is no signal to wait for when nothing happens, so a print started by mistake gets this
    // time to show itself.
    QTest::qWait(200);
    EXPECT_EQ(done.count(), 1);
}

TEST_F(PaviloWindow, EveryCommandItShowsIsRegisteredForItAndRunsOrIsDisabled)
{
    const QString page = Page("walk.htm", "Walk");
    Open(page);
    ASSERT_TRUE(WaitForTitle("Walk"));
    frame->UpdateCommands();
    // The menu bar, the toolbars and the keys: every action that carries a command.
    QList<QAction*> shown = frame->actions();
    QList<QAction*> pending = frame->menuBar()->actions();
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        pending << bar->actions();
    // Works through the menus level by level: an action with a submenu is replaced by the
    // submenu's actions, so only the ends of the tree reach the list.
    while (!pending.isEmpty()) {
        QAction* a = pending.takeFirst();
        if (a->menu())
            pending << a->menu()->actions();
        else
            shown << a;
    }
    const CCommandRegistry& registry = CCommandRegistry::Instance();
    // Faults are gathered instead of failing at the first, so one run names every command that
    // needs attention.
    QStringList faults;
    int walked = 0;
    for (QAction* a : shown) {
        // An action without the property gives 0 here and is passed over, as separators are.
        const int id = a->property("commandId").toInt();
        if (id <= 0)
            continue;
        ++walked;
        const QString what = QString::number(id) + " " + QString(a->text()).remove('&');
        if (!registry.Find(id).Serves(CommandContext::Pavilo))
            faults << "not registered for Pavilo: " + what;
        else if (a->isEnabled() && !frame->HasCommandHandler(id))
            faults << "enabled, nothing runs: " + what;
    }
    // Guards the walk itself: were no actions found, the list of faults would be empty and the
    // test would pass without having checked anything.
    EXPECT_GT(walked, 20);
    // Compared as text, so that a failure prints the faults.
    EXPECT_EQ(faults.join('\n').toStdString(), "");
}

TEST_F(PaviloWindow, ARendererThatEndsShowsAMessageAndRefreshStartsANewOne)
{
    const QString page = Page("shown.html", "Shown", "shown text");
    Open(page);
    ASSERT_TRUE(WaitForTitle("Shown"));
    const QUrl pageUrl = QUrl::fromLocalFile(page);
    const struct {
        const char* what;
        std::function<void()> end;
        QUrl refreshed; // what Refresh shows again
    } cases[] = {
        // As the system ends it when memory runs out.
        {"killed", [&] { ::kill(pid_t(View()->page()->renderProcessPid()), SIGKILL); }, pageUrl},
        // A renderer that crashes; Refresh loads the crashing address again, and Pavilo still runs.
        {"crashed", [&] { View()->Navigate("chrome://crash"); }, QUrl("chrome://crash")},
    };
    for (const auto& c : cases) {
        // The process number is taken before the renderer ends; the message page must later come
        // from a different one.
        const qint64 renderer = View()->page()->renderProcessPid();
        ASSERT_GT(renderer, 0) << c.what;
        c.end();
        ASSERT_TRUE(WaitFor([&] { return View()->title() == "The page stopped"; }, 30000)) << c.what;
        // The view now shows the message, so its own address no longer tells what was open. The
        // ended page's address is kept apart for Refresh.
        EXPECT_EQ(View()->GetEndedPage(), c.refreshed) << c.what;
        EXPECT_TRUE(BodyText().contains("Refresh")) << c.what;
        EXPECT_NE(View()->page()->renderProcessPid(), renderer) << c.what;
        // F5 and the message's own link both run Refresh.
        if (QString(c.what) == "killed") {
            // The killed page itself is sound, so Refresh brings it back and clears the remembered
            // address.
            ASSERT_TRUE(StepLoads([&] { QTest::keyClick(frame.get(), Qt::Key_F5); }, "Shown")) << BodyText().toStdString();
            EXPECT_EQ(View()->url(), pageUrl);
            EXPECT_EQ(BodyText(), "shown text");
            EXPECT_TRUE(View()->GetEndedPage().isEmpty());
        } else {
            // Clicks the message's first link as the user would. It loads the crashing address
            // again, so this case waits for the message and not for a page.
            RunScript(View(), "document.querySelector('a').click()");
            // The crash comes again: the message again, in yet another renderer.
            ASSERT_TRUE(WaitFor([&] { return View()->GetEndedPage() == c.refreshed &&
                                             View()->title() == "The page stopped" &&
                                             View()->page()->renderProcessPid() > 0; },
                                30000));
            // Going elsewhere leaves the message behind: the page shown is what the address box says.
            View()->Navigate(page);
            ASSERT_TRUE(WaitForTitle("Shown"));
            EXPECT_TRUE(View()->GetEndedPage().isEmpty());
            EXPECT_EQ(View()->GetCurrentLocation(), pageUrl);
        }
    }
}

TEST_F(PaviloWindow, ADownloadIsSavedWhereTheUserChoseOrNotAtAll)
{
    // The line ending of two characters and the byte 0x80, which is not valid UTF-8 here, would be
    // altered by any treatment as text. The saved file must match byte for byte.
    testenv::WriteFile(pages.filePath("data.bin"), QByteArray("line one\r\nline two\x80\n"));
    Open(Page("links.html", "Links", "<a id=\"get\" download=\"saved.bin\" href=\"data.bin\">get</a>"));
    ASSERT_TRUE(WaitForTitle("Links"));
    CFakePrompt prompt;
    QTemporaryDir out;
    const QString target = out.filePath("chosen.bin");
    prompt.fileAnswers.enqueue(target);
    RunScript(View(), "document.getElementById('get').click()");
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(target); }, 30000));
    EXPECT_EQ(testenv::ReadFile(target), QByteArray("line one\r\nline two\x80\n"));
    // A download that worked says nothing to the user.
    EXPECT_TRUE(prompt.messages.isEmpty());
    // Cancelled: nothing is written; the page stays.
    prompt.fileAnswers.enqueue(QString());
    RunScript(View(), "document.getElementById('get').click()");
    // The empty queue shows that the question was asked and answered; the pause after it gives a
    // wrongly written file time to appear.
    ASSERT_TRUE(WaitFor([&] { return prompt.fileAnswers.isEmpty(); }, 30000));
    QTest::qWait(300);
    // The file of the first download is still the only one.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"chosen.bin"});
    EXPECT_EQ(View()->title(), "Links");
    // A folder that cannot be written is told, not taken for a save.
    prompt.fileAnswers.enqueue(out.filePath("no/such/folder/x.bin"));
    RunScript(View(), "document.getElementById('get').click()");
    ASSERT_TRUE(WaitFor([&] { return !prompt.messages.isEmpty(); }, 30000));
    EXPECT_TRUE(prompt.messages.first().text.contains("could not be downloaded")) << prompt.messages.first().text.toStdString();
}
