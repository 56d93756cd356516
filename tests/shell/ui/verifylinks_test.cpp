/*
 * Drives the link verifier dialog in a running main window against a small web site served on the
 * loopback address. Site() answers each path with a fixed page, redirect, late reply or 404, so
 * the rows the dialog should list are known beforehand. The fixture starts the server and the
 * program and points the verifier's settings at temporary folders. A test then opens the dialog by
 * its command, works the controls by numeric id, pumps events until the crawler is idle and
 * compares the list as text. Messages land in the fake prompt and opened addresses in a string
 * list, so tests can check both.
 */
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/verifylinksdlg.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "platform/afxres.h"
#include "platform/profilestore.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "support/fakeprompt.h"
#include "support/loopbackhttp.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using testhttp::Reply;

// Eight links, each with a different outcome: a page, an anchor on the same page, two missing
// targets, a redirect chain, a redirect loop, an https address and a late page. PORT becomes the
// server's port when the page is served. The anchor counts as a link but gets no row of its own.
const QByteArray kIndex = "<html><body><a href=\"a.htm\">A</a><a href=\"#top\">top</a><a href=\"missing.htm\">gone</a>"
                          "<a href=\"img/missing.gif\">pic</a><a href=\"r1.htm\">moved</a><a href=\"loop1.htm\">loop</a>"
                          "<a href=\"https://127.0.0.1:PORT/secure.htm\">tls</a><a href=\"slow.htm\">slow</a>"
                          "</body></html>";

// Paths come with their leading slash. r1.htm goes by way of r2.htm to a.htm, so it ends as a good
// page; loop1.htm and loop2.htm point at each other and never end. Any path not named here gets a
// 404 with the four-byte body "gone", which is the size 4 in the expected rows.
Reply Site(const QByteArray& path, int port)
{
    Reply r;
    if (path == "/index.htm") {
        r.body = QByteArray(kIndex).replace("PORT", QByteArray::number(port));
    } else if (path == "/a.htm") {
        r.type = "text/html; charset=utf-8";
        r.body = "<a href=\"index.htm\">home</a>";
        r.lastModified = "Tue, 01 Dec 2026 10:00:00 GMT";
    } else if (path == "/r1.htm" || path == "/r2.htm") {
        r.status = path == "/r1.htm" ? 302 : 301;
        r.location = path == "/r1.htm" ? "/r2.htm" : "/a.htm";
    } else if (path == "/loop1.htm" || path == "/loop2.htm") {
        r.status = 302;
        r.location = path == "/loop1.htm" ? "/loop2.htm" : "/loop1.htm";
    } else if (path == "/slow.htm") {
        // Longer than the 1000 ms time-out the fixture sets, so a check gives up on this page, and
        // shorter than the 20000 ms of the stop test, where the request must still be open when
        // Stop is clicked.
        r.delayMs = 2500;
    } else {
        r.status = 404;
        r.body = "gone";
    }
    return r;
}

// Every test gets its own server, program and temporary folders. The members are destroyed in
// reverse order, so the program, declared last, would go before the server, folders and prompt it
// works with.
class VerifyLinks : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        // Set before the program starts, so addresses it opens from then on are recorded. The
        // lambda holds this fixture's pointer, which is why TearDown must replace it.
        platform::SetDesktopOpener([this](const QString& what) {
            opened << what;
            return true;
        });
        // The lambda reads the port member at each request, not when it is created. That matters
        // because the port is known only after Start returns; no page is asked for before the next
        // line has stored it.
        ASSERT_TRUE(server.Start([this](const QByteArray& path) { return Site(path, port); }));
        port = server.Port();
        host = QStringLiteral("127.0.0.1:%1").arg(port);
        ASSERT_TRUE(local.isValid() && reports.isValid());
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        app->GetMainFrame()->resize(1600, 1000);
        Pump(30);
        // Short time-outs for the slow page, set where the verifier reads them.
        theSettings.SetInt("VerifyLinks", "RequestTimeout", 1000);
        theSettings.SetString("VerifyLinks", "WebDir", local.path());
        theSettings.SetString("VerifyLinks", "ReportDir", reports.path());
        InstallLinkVerifier();
    }
    void TearDown() override
    {
        // The program ends first, while the server and the hooks it may still use are in place;
        // the shared hooks and factories are reset afterwards so the next test starts from the
        // defaults.
        EndProgram(app);
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {};
        platform::SetDesktopOpener([](const QString&) { return true; });
        server.Stop();
        // What the first start leaves in the program folder.
        for (const char* folder : {"Projects", "AutoScripts", "Template", "Reports"})
            QDir(testenv::AppFolder() + folder).removeRecursively();
    }
    // Runs the event loop for at least the given time. The do-while handles pending events once
    // even for 0 ms, and the 5 ms limit on each pass keeps a busy queue from holding the loop far
    // past its time.
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    // Goes through the main window's command, as a user would, and may return null, so callers
    // assert the pointer. Settings a test wants the dialog to start with must be written before
    // this call.
    CVerifyLinksDlg* Open()
    {
        app->GetMainFrame()->SendCommand(ID_VERIFY_LINKS);
        Pump(5);
        return GetLinkVerifier();
    }
    // Dialog controls carry their numeric id, in decimal, as object name. The result is null when
    // no child has that name or when it is of another type than T.
    template <class T> T* Ctrl(CVerifyLinksDlg* d, int id) { return d->findChild<T*>(QString::number(id)); }
    void Click(QWidget* parent, int id) { QTest::mouseClick(parent->findChild<QPushButton*>(QString::number(id)), Qt::LeftButton); }
    // Waits at most 30 seconds for the crawler. Being idle is not enough, since queued results may
    // not have reached the list yet, hence the extra pump; the status label then decides, so a
    // check that never ended returns false.
    bool WaitReady(CVerifyLinksDlg* d)
    {
        QElapsedTimer t;
        t.start();
        while (d->Crawler().IsBusy() && t.elapsed() < 30000)
            Pump(10);
        Pump(50); // the last reports are still on their way
        return Ctrl<QLabel>(d, IDC_VL_THREAD)->text() == "Ready";
    }
    // Joins the five columns with '|' in the list's current order. Empty cells stay, so a
    // timed-out page reads "host/slow.htm|Connection timed out|||".
    QStringList Rows(CVerifyLinksDlg* d)
    {
        QStringList rows;
        auto* list = Ctrl<QTreeWidget>(d, IDC_VL_RESULTS);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        return rows;
    }
    // The date is spelled in English whatever the locale of the machine, for example "Tuesday,
    // December 01, 2026". A blank line separates this block from the column names.
    QByteArray Header(const QString& address)
    {
        const QString date = QLocale(QLocale::English).toString(QDate::currentDate(), "dddd, MMMM dd, yyyy");
        return ("Link report for: " + address + ", " + date + "\r\nGenerated by Velquor Tolvane, https://www.ostrany.com/\r\n\r\n").toUtf8();
    }

    CFakePrompt prompt;
    testhttp::CLoopbackHttpServer server;
    int port = 0;
    QString host;
    QTemporaryDir local, reports;
    QStringList opened;
    std::unique_ptr<CEditMDIApp> app;
};

TEST_F(VerifyLinks, ChecksASiteListsTheResultsAndWritesTheReport)
{
    CVerifyLinksDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Ctrl<QLabel>(dlg, IDC_VL_CONNECTION)->text(), "Not connected");
    EXPECT_EQ(Ctrl<QLineEdit>(dlg, IDC_VL_REPORT_FILE)->text(), "LinkReport.txt");
    const QString address = "http://" + host + "/index.htm";
    QTest::keyClicks(Ctrl<QComboBox>(dlg, IDC_VL_ADDRESS), address);
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitReady(dlg));

    // Seven rows for eight links, as "#top" has none. r1.htm shows the type, size and date of
    // a.htm, where its redirects end; 28 is the length of that page's body. The https link reaches
    // the same port but gets no connection, and rows without a reply leave their last three cells
    // empty.
    const QStringList expected = {
        host + "/a.htm|OK|text/html; charset=utf-8|28|Tue, 01 Dec 2026 10:00:00 GMT",
        host + "/missing.htm|Not found|text/html|4|",
        host + "/img/missing.gif|Not found|text/html|4|",
        host + "/r1.htm|OK|text/html; charset=utf-8|28|Tue, 01 Dec 2026 10:00:00 GMT",
        host + "/loop1.htm|Resides under a different URL|text/html|0|",
        "https://" + host + "/secure.htm|no connection|||",
        host + "/slow.htm|Connection timed out|||",
    };
    // The rows come as the spider threads finish; each link once.
    QStringList rows = Rows(dlg);
    rows.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(rows, sorted) << qPrintable(Rows(dlg).join('\n'));
    EXPECT_EQ(Ctrl<QLabel>(dlg, IDC_VL_URL_COUNT)->text().toStdString(), "9"); // 8 on the index, 1 on a.htm
    EXPECT_EQ(Ctrl<QLabel>(dlg, IDC_VL_THREAD_COUNT)->text(), "0");
    EXPECT_EQ(Ctrl<QLabel>(dlg, IDC_VL_CONNECTION)->text(), "Connection closed");

    // The report with the default options, in the list's order; a content type with
    // its "; charset" stays one field.
    Click(dlg, IDC_VL_SAVE_REPORT);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().text, "Report saved");
    // A row is expected as its cells joined with ';', and the type holding a semicolon goes in
    // quotes: OK;"text/html; charset=utf-8";28. The comma in the date needs no quotes.
    QByteArray report = Header(address) + "URL;Status;Type;Size;Modified\r\n";
    for (QString row : Rows(dlg))
        report += row.replace("text/html; charset=utf-8", "\"text/html; charset=utf-8\"").replace('|', ';').toUtf8() + "\r\n";
    EXPECT_EQ(testenv::ReadFile(reports.filePath("LinkReport.txt")), report);

    // Options: Tab, no Type, no header; a removed row is not in the report.
    prompt.dialogHandlers[QString::number(IDD_LINK_OPTIONS)] = [](QDialog& d) {
        d.findChild<QCheckBox*>(QString::number(IDC_LO_TYPE))->setChecked(false);
        d.findChild<QCheckBox*>(QString::number(IDC_LO_HEADER))->setChecked(false);
        d.findChild<QRadioButton*>(QString::number(IDC_LO_TAB))->setChecked(true);
        d.accept();
        return int(IDOK);
    };
    Click(dlg, IDC_VL_OPTIONS);
    auto* list = Ctrl<QTreeWidget>(dlg, IDC_VL_RESULTS);
    // Taken before the row is deleted, so the index found here fits both the list widget and this
    // copy, from which the expected report is built.
    const QStringList listed = Rows(dlg);
    const int removed = int(listed.indexOf(host + "/img/missing.gif|Not found|text/html|4|"));
    ASSERT_GE(removed, 0);
    // Deleting a tree item also takes it out of its widget, which is how the row leaves the list.
    delete list->topLevelItem(removed);
    Click(dlg, IDC_VL_SAVE_REPORT);
    QByteArray shorter = "URL\tStatus\tSize\tModified\r\n";
    for (int i = 0; i < listed.size(); ++i) {
        if (i == removed)
            continue;
        QStringList cells = listed[i].split('|');
        // Index 2 is the type column, leaving URL, status, size and modified. The line of column
        // names remains although the header was switched off; that option covers the block above
        // it.
        cells.removeAt(2);
        shorter += cells.join('\t').toUtf8() + "\r\n";
    }
    // Same file name as the first save: comparing the whole content shows that saving replaces the
    // old report and does not append to it.
    EXPECT_EQ(testenv::ReadFile(reports.filePath("LinkReport.txt")), shorter);

    // A report folder that does not exist: the message says so.
    Ctrl<QLineEdit>(dlg, IDC_VL_REPORT_FOLDER)->setText(reports.filePath("no/such"));
    Click(dlg, IDC_VL_SAVE_REPORT);
    EXPECT_EQ(prompt.messages.last().text, "Could not save the file. Please check your paths and media.\n\nThe folder "
                                               + reports.filePath("no/such") + " does not exist.");
    // Looks at the first missing level, so a partly created path would be noticed too.
    EXPECT_FALSE(QFileInfo::exists(reports.filePath("no")));

    // Locate: the local copy of the page opens with the link's name selected.
    testenv::WriteFile(local.filePath("index.htm"), "<html>\n<a href=\"missing.htm\">gone</a>\n</html>\n");
    QTreeWidgetItem* missing = list->findItems(host + "/missing.htm", Qt::MatchExactly).value(0);
    ASSERT_TRUE(missing);
    list->setCurrentItem(missing);
    const QPoint at = list->visualItemRect(missing).center();
    // The mouse events go to the viewport, because it is the widget that receives them in an item
    // view and visualItemRect() gives its coordinates in it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    Pump(50);
    const QList<CDocument*> docs = app->GetDocTemplates().at(0)->GetDocuments();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0]->GetPathName(), local.filePath("index.htm"));
    auto* view = qobject_cast<CScintillaMDIView*>(docs[0]->GetFirstView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetSelectedText(), "missing.htm");

    // Checking again shows the new check's results only: every link once more.
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitReady(dlg));
    rows = Rows(dlg);
    rows.sort();
    EXPECT_EQ(rows, sorted);

    // Close stops, hides and keeps the history and folders.
    Click(dlg, IDCANCEL);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->Crawler().CheckedLinkCount(), 0);
    // Reads the file itself, not the settings in memory, so the values are known to have been
    // written. The address history is numbered from "0" in the section that also holds the
    // folders, while the report options are in a section of their own.
    CIniFile saved;
    saved.Load(SettingsPath());
    QString value;
    EXPECT_TRUE(saved.GetString("VerifyLinks", "0", value));
    EXPECT_EQ(value, address);
    EXPECT_TRUE(saved.GetString("VerifyLinks", "WebDir", value));
    EXPECT_EQ(value, local.path());
    EXPECT_TRUE(saved.GetString("LinkVerify", "VDelimiter", value));
    EXPECT_EQ(value, "0");

    // The command again: a new window with the history, the old one gone.
    QPointer<CVerifyLinksDlg> old = dlg;
    CVerifyLinksDlg* again = Open();
    EXPECT_TRUE(old.isNull());
    ASSERT_TRUE(again);
    auto* box = Ctrl<QComboBox>(again, IDC_VL_ADDRESS);
    // The address was checked twice and is still one entry.
    ASSERT_EQ(box->count(), 1);
    // An address differing only in letter case does not join the history.
    box->setEditText(address.toUpper());
    // This starts another check, which is why the crawler is stopped at the end of the test.
    Click(again, IDOK);
    EXPECT_EQ(box->count(), 1);
    again->Crawler().Stop();
}

TEST_F(VerifyLinks, StopAllThreadsEndsTheCheckAtOnce)
{
    theSettings.SetInt("VerifyLinks", "RequestTimeout", 20000);
    CVerifyLinksDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    QTest::keyClicks(Ctrl<QComboBox>(dlg, IDC_VL_ADDRESS), "http://" + host + "/slow.htm");
    Click(dlg, IDOK);
    QElapsedTimer wait;
    wait.start();
    // Stop has to meet a request in progress, so the test waits until the server has seen one, for
    // 5 seconds at most.
    while (server.Requests() == 0 && wait.elapsed() < 5000)
        Pump(5);
    QElapsedTimer t;
    t.start();
    Click(dlg, IDC_VL_STOP);
    // The page answers after 2500 ms, so staying under one second proves that Stop did not wait
    // for the reply. The message gives the count when Stop was clicked, 1, and the crawler has
    // none left afterwards.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(prompt.messages.last().text, "Number of threads still active 1");
    EXPECT_EQ(dlg->Crawler().SpiderThreadCount(), 0);
    Pump(20);
    EXPECT_EQ(Ctrl<QLabel>(dlg, IDC_VL_THREAD)->text(), "Ready");
    EXPECT_TRUE(Rows(dlg).isEmpty());
}

TEST_F(VerifyLinks, ANewAddressShowsOnlyItsOwnResultsAndTheStartPagesFailure)
{
    CVerifyLinksDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    auto* box = Ctrl<QComboBox>(dlg, IDC_VL_ADDRESS);
    // A start page that times out, one that ends in a redirect loop, one that is no page:
    // each is a row of its own, and the previous address's rows go.
    const struct {
        QString address;
        QString row;
    } cases[] = {
        {"http://" + host + "/slow.htm", host + "/slow.htm|Connection timed out|||"},
        {"http://" + host + "/loop1.htm", host + "/loop1.htm|Resides under a different URL|text/html|0|"},
        {"http://" + host + "/missing.htm", host + "/missing.htm|Not found|text/html|4|"},
    };
    // Selecting the text first makes the typed address replace the old one. The list must be empty
    // right after Return, before any events are pumped, so rows of the previous address cannot be
    // taken for new ones.
    for (const auto& c : cases) {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, c.address);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(Rows(dlg).isEmpty());
        ASSERT_TRUE(WaitReady(dlg));
        EXPECT_EQ(Rows(dlg), QStringList{c.row});
    }
    // With no redirect allowed, a moved page is reported as moved.
    auto* redirects = dlg->findChild<QSpinBox*>("1064");
    ASSERT_TRUE(redirects);
    EXPECT_EQ(redirects->value(), 10);
    // With the limit at 0, the 302 of r1.htm is itself the result: type text/html and size 0,
    // where the first test, following the redirects, got a.htm's 28 bytes.
    redirects->setValue(0);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, "http://" + host + "/index.htm");
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitReady(dlg));
    EXPECT_TRUE(Rows(dlg).contains(host + "/r1.htm|Resides under a different URL|text/html|0|")) << qPrintable(Rows(dlg).join('\n'));
    Click(dlg, IDCANCEL);
    int stored = 0;
    // The return value matters here, since stored starts at 0 and would equal the expected value
    // even if the key had not been written.
    EXPECT_TRUE(theSettings.GetInt("VerifyLinks", "MaxRedirects", stored));
    EXPECT_EQ(stored, 0);
}

TEST_F(VerifyLinks, TheProgramsReportFolderIsMadeWhenMissing)
{
    theSettings.SetString("VerifyLinks", "ReportDir", QString()); // an empty value removes the key
    const QString folder = testenv::AppFolder() + "Reports";
    QDir(folder).removeRecursively();
    CVerifyLinksDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Ctrl<QLineEdit>(dlg, IDC_VL_REPORT_FOLDER)->text(), folder);
    // No address has been checked, yet a report is saved, and the folder removed above is created
    // for it. A folder typed by the user is treated differently: the first test gets a message
    // instead.
    Click(dlg, IDC_VL_SAVE_REPORT);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().text, "Report saved");
    EXPECT_TRUE(testenv::ReadFile(folder + "/LinkReport.txt").startsWith("Link report for: "));
}

TEST_F(VerifyLinks, ReportFileNameFollowsTheAddressUnlessFixed)
{
    CVerifyLinksDlg* dlg = Open();
    auto* box = Ctrl<QComboBox>(dlg, IDC_VL_ADDRESS);
    auto* file = Ctrl<QLineEdit>(dlg, IDC_VL_REPORT_FILE);
    box->setEditText("http://host/docs/index.htm");
    EXPECT_EQ(file->text(), "LinkReport.txt");
    Ctrl<QCheckBox>(dlg, IDC_VL_SAME_REPORT)->setChecked(false);
    box->setEditText("http://host/docs/index.htm");
    box->setEditText("http://host/docs/index.html");
    const QDate d = QDate::currentDate();
    // The name comes from the last part of the address with its dot turned into an underscore,
    // then the date without leading zeros: on 1 December 2026, index_html-2026-12-1.txt.
    EXPECT_EQ(file->text(), QString("index_html-%1-%2-%3.txt").arg(d.year()).arg(d.month()).arg(d.day()));

    // Without a local folder, locating says so.
    Ctrl<QLineEdit>(dlg, IDC_VL_LOCAL_FOLDER)->clear();
    // The folder is checked before the address: with both wrong the folder message would come
    // first, so the folder is filled in again before the unusable address is tried.
    Click(dlg, IDC_VL_OPEN_EDIT);
    EXPECT_EQ(prompt.messages.last().text, "Please specify the local directory where the file is located.");
    Ctrl<QLineEdit>(dlg, IDC_VL_LOCAL_FOLDER)->setText(local.path());
    box->setEditText("no address");
    Click(dlg, IDC_VL_OPEN_EDIT);
    EXPECT_EQ(prompt.messages.last().text, "Error: could not parse the URL");
    // Unlike locating, opening in the browser does not parse the address; the text goes to the
    // desktop opener as typed.
    Click(dlg, IDC_VL_OPEN_BROWSER);
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last(), "no address");
}

}
