// Web sites in the real main window: the Site Manager and Website Settings write
// the settings file as the user edits, the open site shows on the Sites tab, the
// Local Server dialog sets the server root, and a code window's browser, designer
// and transfer commands act on its file.
#include "editor/editor_ids.h"
#include "editor/ui/filecommands.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "platform/profilestore.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "shell/ftppublish.h"
#include "shell/shell_ids.h"
#include "shell/sitepasswords.h"
#include "shell/websites.h"
#include "shell/websites_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"
#include "shell/ui/treefilectrl.h"
#include "shell/ui/websitesrole.h"
#include "support/controlbyid.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs the whole program against its real settings file in the program folder. Since that file,
// the settings in memory and the hooks outlive a test, SetUp clears them before starting the
// program and TearDown removes what a test leaves behind.
class WebSites : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QUARN_NO_SPLASH", "1");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // never the keyring of whoever runs the tests
        platform::UserProfile().DeleteKey("Software/Ostrany");
        // The file and the settings in memory are cleared separately, since emptying one leaves
        // the other as it was. The password file has to go too, as passwords are not kept in the
        // settings.
        QFile::remove(SettingsPath());
        QFile::remove(websites::SitePasswordFile());
        theSettings.RemoveAll();
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        InstallWebSiteCommands();
        InstallFileCommands();
        // Must be in place before InitInstance, because the first start already opens a page;
        // without it that page would go to the desktop and not into the list cleared below.
        platform::SetDesktopOpener([this](const QString& target) {
            opened << target;
            return true;
        });
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        Pump(30);
        opened.clear(); // the first start's welcome page
    }
    void TearDown() override
    {
        EndProgram(app);
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {};
        // The recording opener holds a pointer to this fixture, so it must not outlast the test.
        platform::SetDesktopOpener({});
        // The job file, the program and its output come from the transfer test. Left in place, an
        // old received.txt would satisfy a later wait before any transfer had run.
        for (const QString& f : {GetAppFolder() + websites::kFtpJobFile, GetAppFolder() + websites::kFtpProgram,
                                 GetAppFolder() + "received.txt", websites::SitePasswordFile()})
            QFile::remove(f);
        QDir(GetAppFolder() + "Temp").removeRecursively();
    }
    static QString SettingsPath() { return testenv::AppFolder() + QLatin1String(kSettingsFile); }
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    // Null when no window is active or the active one is no code window; tests use that to see
    // that a window has closed.
    CScintillaMDIView* Active() { return qobject_cast<CScintillaMDIView*>(F()->GetActiveView()); }
    // Creates the folders in between, so a name such as "sub/page.htm" works, and returns the full
    // path.
    QString File(const QString& name, const QByteArray& text = "<p>x</p>")
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        testenv::WriteFile(path, text);
        return path;
    }
    // Returns whatever code window is active afterwards, so a file that opened elsewhere or not at
    // all gives null.
    CScintillaMDIView* Open(const QString& path)
    {
        app->OpenDocumentFile(path);
        Pump(5);
        return Active();
    }
    // The settings file as it is on disk.
    static QString Stored(const QString& section, const QString& key)
    {
        // Loads the file afresh on each call, so a value shows up here once the program has saved
        // it. A missing key reads as an empty string, which is how the tests check that something
        // was removed.
        CIniFile disk;
        disk.Load(SettingsPath());
        QString value;
        disk.GetString(section, key, value);
        return value;
    }
    // Runs the Site Manager with the steps given; the manager then closes.
    void WithManager(const std::function<void(QDialog&)>& steps)
    {
        // The steps run while the manager is open, and their effects are checked after SendCommand
        // returns. The manager is always left with Cancel, so whatever a test then finds stored
        // was written while it was open.
        prompt.dialogHandlers[QString::number(IDD_WEB_MANAGER)] = [steps](QDialog& d) {
            steps(d);
            return IDCANCEL;
        };
        F()->SendCommand(ID_MANAGE_WEBSITES);
    }
    // The name prompt answers name; the settings dialog gets the values and OK.
    void AnswerNewSite(const QString& name, const QMap<int, QString>& values)
    {
        // Both handlers stay registered until replaced, so a test calls this again, even from
        // within the manager's steps, before adding a site with other answers.
        prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [name](QDialog& d) {
            d.findChild<QLineEdit*>(QString::number(IDC_GETSTR_TEXT))->setText(name);
            d.accept();
            return IDOK;
        };
        prompt.dialogHandlers[QString::number(IDD_WEBSITE_SETTINGS)] = [values](QDialog& d) {
            // The keys are control ids. A control not in the map keeps what the dialog put there,
            // so an empty map accepts the defaults, while an empty value clears its field.
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                Child<QLineEdit>(d, it.key())->setText(it.value());
            // Clicks the real button so that the dialog's own handling of OK reads and stores the
            // fields.
            QTest::mouseClick(Child<QPushButton>(d, IDOK), Qt::LeftButton);
            return IDOK;
        };
    }
    static QStringList ListTexts(QDialog& d)
    {
        QStringList texts;
        auto* list = Child<QListWidget>(d, IDC_SITE_LIST);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static void Select(QDialog& d, const QString& name)
    {
        auto* list = Child<QListWidget>(d, IDC_SITE_LIST);
        // An unknown name gives a null item, which leaves the list without a current one.
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
    }
    static void Click(QDialog& d, int id) { QTest::mouseClick(Child<QPushButton>(d, id), Qt::LeftButton); }
    void InstallFtpProgram()
    {
        const QString program = GetAppFolder() + websites::kFtpProgram;
        // A shell script takes the FTP program's place and appends the job file it finds to
        // received.txt. Its relative names work because it is started in the program folder;
        // appending keeps the jobs of successive transfers together.
        ASSERT_TRUE(testenv::WriteFile(program, "#!/bin/sh\ncat zvFTP.ini >> received.txt\n"));
        // Without the execute permission the script could not be started.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    static bool WaitForReceived(const char* text)
    {
        QElapsedTimer t;
        t.start();
        // The script runs as a process of its own, so the file is polled, for 20 seconds at most.
        // It is read once more at the end, and that last look decides the result.
        while (!testenv::ReadFile(GetAppFolder() + "received.txt").contains(text) && t.elapsed() < 20000)
            QThread::msleep(20);
        return testenv::ReadFile(GetAppFolder() + "received.txt").contains(text);
    }
    // A site "Web" whose root is the test's folder.
    void DefineSite(const QString& url = QString())
    {
        // A site is an entry in the numbered list of "Sites" plus a section carrying its name. The
        // defaults are written first so that the values after them win; the host folder
        // "httpdocs/" seen in the transfer test comes from them.
        theSettings.SetString("Sites", "0", "Web");
        websites::WriteSiteDefaults(theSettings, "Web");
        theSettings.SetString("Web", "RootFolder", files.path());
        theSettings.SetString("Web", "URL", url);
        theSettings.SetString("Web", "Host", "ftp.example.org");
    }

    CFakePrompt prompt;
    QTemporaryDir files;
    QStringList opened;
    std::unique_ptr<CEditMDIApp> app;
};

// Follows one site through its life: created, shown for editing, opened in the pane and deleted,
// with the settings file read again after each step. A second site makes the order of the list
// visible.
TEST_F(WebSites, SitesAddedEditedAndDeletedThroughTheManagerPersist)
{
    const QString root = files.filePath("beta");
    QDir().mkpath(root);
    AnswerNewSite("Beta", {{IDC_SITE_ROOT_FOLDER, root},
                           {IDC_SITE_URL, "http://beta.example.org"},
                           {IDC_SITE_FTP_HOST, "ftp.beta.example.org"},
                           {IDC_SITE_USER, "me"},
                           {IDC_SITE_PASSWORD, "s3cret"},
                           {IDC_SITE_HOST_FOLDER, ""}});
    WithManager([&](QDialog& d) {
        // No site is defined yet, so there is nothing to select or edit.
        EXPECT_FALSE(Child<QPushButton>(d, IDC_EDIT_SITE)->isEnabled());
        // The name prompt and the settings dialog both open and close within this click, so the
        // list can be checked right after it.
        Click(d, IDC_NEW_SITE);
        EXPECT_EQ(ListTexts(d), QStringList({"Beta"}));
        EXPECT_TRUE(Child<QPushButton>(d, IDC_DELETE_SITE)->isEnabled());
        AnswerNewSite("alpha", {});
        Click(d, IDC_NEW_SITE);
        EXPECT_EQ(ListTexts(d), QStringList({"alpha", "Beta"})); // sorted regardless of case
    });
    // Stored in the order of creation, with the edited values and the defaults.
    EXPECT_EQ(Stored("Sites", "0"), "Beta");
    // The manager shows alpha first, but the numbers follow creation: Beta is 0 and alpha is 1.
    EXPECT_EQ(Stored("Sites", "1"), "alpha");
    EXPECT_EQ(Stored("Beta", "RootFolder"), root);
    EXPECT_EQ(Stored("Beta", "URL"), "http://beta.example.org");
    EXPECT_EQ(Stored("Beta", "Host"), "ftp.beta.example.org");
    EXPECT_EQ(Stored("Beta", "User"), "me");
    // Port and Passive were not in the map, so these are the defaults.
    EXPECT_EQ(Stored("Beta", "Port"), "21");
    EXPECT_EQ(Stored("Beta", "Passive"), "1");
    EXPECT_EQ(Stored("Beta", "HostFolder"), ""); // emptied: the key is gone
    EXPECT_EQ(Stored("alpha", "HostFolder"), "httpdocs/");
    // Neither the password nor a key for it may get into the settings file; it is kept in the
    // separate password file.
    EXPECT_FALSE(testenv::ReadFile(SettingsPath()).contains("s3cret"));
    EXPECT_FALSE(testenv::ReadFile(SettingsPath()).contains("Password"));

    // Editing shows the stored values, password included; Cancel writes nothing.
    prompt.dialogHandlers[QString::number(IDD_WEBSITE_SETTINGS)] = [&](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SITE_NAME)->text(), "Beta");
        // The name cannot be edited here; it is also the name of the section holding the site's
        // values.
        EXPECT_FALSE(Child<QLineEdit>(d, IDC_SITE_NAME)->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SITE_PASSWORD)->text(), "s3cret");
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SITE_PASSWORD)->echoMode(), QLineEdit::Password);
        // No secret store runs here: the dialog says which file holds the password.
        const QString note = Child<QLabel>(d, IDC_SITE_PASSWORD_NOTE)->text();
        // SetUp removed the session bus address, so no desktop store can be reached and the note
        // must name the file used instead.
        EXPECT_TRUE(note.startsWith("No secret store of the desktop runs")) << note.toStdString();
        EXPECT_TRUE(note.contains(websites::SitePasswordFile())) << note.toStdString();
        EXPECT_TRUE(Child<QCheckBox>(d, IDC_SITE_PASSIVE)->isChecked());
        // This change must be lost, because the handler leaves with Cancel; User is read from disk
        // afterwards to prove it.
        Child<QLineEdit>(d, IDC_SITE_USER)->setText("changed");
        return IDCANCEL;
    };
    WithManager([&](QDialog& d) {
        Select(d, "Beta");
        Click(d, IDC_EDIT_SITE);
    });
    EXPECT_EQ(Stored("Beta", "User"), "me");

    // Open site in project pane: stored, and the Sites tab shows the site.
    WithManager([&](QDialog& d) {
        Select(d, "Beta");
        Click(d, IDC_OPEN_SITE);
    });
    EXPECT_EQ(Stored("Sites", "Open"), "Beta");
    CProjTabBar* pane = F()->GetProjectPane();
    auto* tree = qobject_cast<CTreeFileCtrl*>(pane->GetSitesPage());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetRootFolder(), root);
    // The tab takes the name of the open site as its label.
    EXPECT_EQ(pane->GetTabs()->tabText(pane->GetTabs()->indexOf(tree)), "Beta");

    // Deleting rewrites the list in the shown order and forgets the site's password.
    prompt.answers.enqueue(IDOK);
    WithManager([&](QDialog& d) {
        Select(d, "Beta");
        Click(d, IDC_DELETE_SITE);
        EXPECT_EQ(ListTexts(d), QStringList({"alpha"}));
        // After the deletion no site is selected, so the buttons that need one are disabled,
        // although alpha is still listed.
        EXPECT_FALSE(Child<QPushButton>(d, IDC_OPEN_SITE)->isEnabled());
    });
    EXPECT_EQ(prompt.messages.last().text, "Delete Beta?");
    // alpha moves from number 1 to 0 and the old key 1 disappears, so the numbering has no gap.
    EXPECT_EQ(Stored("Sites", "0"), "alpha");
    EXPECT_EQ(Stored("Sites", "1"), "");
    EXPECT_EQ(Stored("Beta", "RootFolder"), "");
    EXPECT_EQ(websites::GetSitePassword(theSettings, "Beta"), "");
    EXPECT_EQ(Stored("Sites", "Open"), "Beta"); // left as it was
}

TEST_F(WebSites, RefusedAndDuplicateNames)
{
    DefineSite();
    theSettings.Save();
    int edits = 0;
    AnswerNewSite("General", {});
    // Replaces the settings handler that AnswerNewSite has just installed, so that openings of the
    // dialog are counted and nothing gets stored.
    prompt.dialogHandlers[QString::number(IDD_WEBSITE_SETTINGS)] = [&](QDialog& d) {
        ++edits;
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SITE_NAME)->text(), "Web");
        return IDCANCEL;
    };
    WithManager([&](QDialog& d) {
        Click(d, IDC_NEW_SITE);
        EXPECT_EQ(ListTexts(d), QStringList({"Web"}));
        // "General" is turned down before the settings dialog opens. That section holds options of
        // the program itself, such as GetPut, and a site of that name would share it.
        EXPECT_EQ(edits, 0);
        prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& g) {
            // The blanks around the name are dropped before the comparison, so this counts as the
            // existing Web and leads to editing it.
            g.findChild<QLineEdit*>(QString::number(IDC_GETSTR_TEXT))->setText(" Web ");
            g.accept();
            return IDOK;
        };
        Click(d, IDC_NEW_SITE);
        EXPECT_EQ(ListTexts(d), QStringList({"Web"}));
    });
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[0].text.contains("\"General\"")) << prompt.messages[0].text.toStdString();
    EXPECT_EQ(prompt.messages[1].text, "The site already exists. Click OK to edit it.");
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Stored("Sites", "1"), "");
    // Not even the defaults were written for the refused name.
    EXPECT_EQ(Stored("General", "Port"), "");
}

TEST_F(WebSites, LocalServerRootAndViewInBrowserLocalhost)
{
    prompt.dialogHandlers[QString::number(IDD_LOCAL_SERVER)] = [&](QDialog& d) {
        Child<QLineEdit>(d, IDC_SERVER_ROOT)->setText(files.path());
        QTest::mouseClick(Child<QPushButton>(d, IDOK), Qt::LeftButton);
        return IDOK;
    };
    F()->SendCommand(ID_LOCAL_SERVER);
    EXPECT_EQ(Stored("Server", "Root"), files.path());

    ASSERT_NE(Open(File("sub/page.htm")), nullptr);
    // Changes the text without saving, so the file on disk shows below whether the command saved
    // it before opening the browser.
    Active()->GetCtrl().SetText("<p>changed</p>");
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER_LOCALHOST);
    EXPECT_EQ(opened, QStringList({"http://localhost/sub/page.htm"}));
    EXPECT_EQ(testenv::ReadFile(files.filePath("sub/page.htm")), "<p>changed</p>"); // saved first

    // Cancel keeps the root; an emptied field removes it.
    prompt.dialogHandlers[QString::number(IDD_LOCAL_SERVER)] = [](QDialog& d) {
        Child<QLineEdit>(d, IDC_SERVER_ROOT)->clear();
        return IDCANCEL;
    };
    F()->SendCommand(ID_LOCAL_SERVER);
    EXPECT_EQ(Stored("Server", "Root"), files.path());
    prompt.dialogHandlers[QString::number(IDD_LOCAL_SERVER)] = [](QDialog& d) {
        Child<QLineEdit>(d, IDC_SERVER_ROOT)->clear();
        QTest::mouseClick(Child<QPushButton>(d, IDOK), Qt::LeftButton);
        return IDOK;
    };
    F()->SendCommand(ID_LOCAL_SERVER);
    // Searches the raw file, since Stored() could not tell a removed key from one left with an
    // empty value.
    EXPECT_FALSE(testenv::ReadFile(SettingsPath()).contains("Root="));

    // Without a root, Cancel on the question whether to set one opens nothing.
    opened.clear();
    prompt.messages.clear();
    // The queued Cancel answers the question about setting a root, so the Local Server dialog is
    // not wanted and no address may be opened.
    prompt.answers.enqueue(IDCANCEL);
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER_LOCALHOST);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("The root folder of the local server is not specified"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebSites, BrowserViewsOfTheFile)
{
    // The address ends in a slash, and the result still has a single one before docs/page.htm.
    DefineSite("http://example.org/");
    ASSERT_NE(Open(File("docs/page.htm")), nullptr);
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER);
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER_INTERNET);
    // The plain command passes the local path, the Internet one the site's address with the path
    // below its root folder added.
    EXPECT_EQ(opened, QStringList({files.filePath("docs/page.htm"), "http://example.org/docs/page.htm"}));

    opened.clear();
    ASSERT_NE(Open(File("Script.JS", "var a;")), nullptr);
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1);
    // The file is named Script.JS, but the message gives the extension in lower case, so the check
    // does not depend on how the name is written.
    EXPECT_EQ(prompt.messages[0].text, "The browser cannot view .js files");

    // A file outside every site offers the Site Manager.
    QTemporaryDir elsewhere;
    // A second temporary folder, because everything under the fixture's own folder belongs to the
    // site Web.
    const QString outside = elsewhere.filePath("x.htm");
    testenv::WriteFile(outside, "x");
    ASSERT_NE(Open(outside), nullptr);
    prompt.answers.enqueue(IDNO);
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER_INTERNET);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompt.messages.last().text.startsWith("This file does not belong to any of the defined sites."));
}

TEST_F(WebSites, SwitchingToTheDesignerOpensTheSavedFileThere)
{
    const QString page = File("page.htm", "<p>old</p>");
    ASSERT_NE(Open(page), nullptr);
    Active()->GetCtrl().SetText("<p>new</p>");
    F()->SendCommand(ID_CODE_VIEW_DESIGNER);
    Pump(10);
    EXPECT_EQ(testenv::ReadFile(page), "<p>new</p>");
    // Template 0 holds the code windows and template 1 the designer. The file has left the first
    // when it appears in the second, so it is not open in both with diverging texts.
    EXPECT_TRUE(app->GetDocTemplates().at(0)->GetDocuments().isEmpty());
    const QList<CDocument*> designs = app->GetDocTemplates().at(1)->GetDocuments();
    ASSERT_EQ(designs.size(), 1);
    EXPECT_EQ(designs[0]->GetPathName(), page);
}

TEST_F(WebSites, PutAndGetHandTheFileToTheFtpProgram)
{
    DefineSite();
    InstallFtpProgram();
    const QString page = File("a/page.htm", "<p>local</p>");
    ASSERT_NE(Open(page), nullptr);
    prompt.answers.enqueue(IDOK);
    F()->SendCommand(ID_CODE_FILE_PUT);
    EXPECT_EQ(prompt.messages.last().text, "Upload your local file to the Internet?");
    // The remote folder is the site's host folder plus the file's place below the local root:
    // httpdocs/ and a/ give httpdocs/a/.
    ASSERT_TRUE(WaitForReceived("RemoteDir0=httpdocs/a/"));
    EXPECT_TRUE(testenv::ReadFile(GetAppFolder() + "received.txt").contains(("LocalPath0=" + page).toUtf8()));
    ASSERT_NE(Active(), nullptr); // Put keeps the window

    // Get answered with Cancel starts nothing, makes no backup and still closes the window.
    prompt.answers.enqueue(IDCANCEL);
    F()->SendCommand(ID_CODE_FILE_GET);
    Pump(5);
    // Get closes the code window even when the question is answered with Cancel, so the page has
    // to be opened again for the next step.
    EXPECT_EQ(Active(), nullptr);
    EXPECT_FALSE(QFile::exists(GetAppFolder() + kTransferBackupFile));

    // Without the question, Get keeps the local file as the backup.
    theSettings.SetInt("General", "GetPut", 0);
    const int asked = int(prompt.messages.size());
    ASSERT_NE(Open(page), nullptr);
    F()->SendCommand(ID_CODE_FILE_GET);
    EXPECT_EQ(prompt.messages.size(), asked);
    // The backup is checked right after the command, without waiting for the FTP program, so it
    // has to be written before the transfer can replace the local file.
    EXPECT_EQ(testenv::ReadFile(GetAppFolder() + kTransferBackupFile), "<p>local</p>");
    ASSERT_TRUE(WaitForReceived("RemotePath0=httpdocs/a/page.htm"));
    EXPECT_TRUE(testenv::ReadFile(GetAppFolder() + "received.txt").contains("Upload=0"));
}
}

TEST_F(WebSites, ViewInBrowserSaysSoWhenNoBrowserCanBeStarted)
{
    const QString page = File("docs/page.htm");
    ASSERT_NE(Open(page), nullptr);
    // Replaces the recording opener with one that reports failure. The program is already running,
    // so its first start is not affected, and TearDown resets the opener.
    platform::SetDesktopOpener([](const QString&) { return false; });
    F()->SendCommand(ID_CODE_VIEW_IN_BROWSER);
    // One message, naming the full path of the page, takes the place of the browser.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("No web browser was found to show " + page + "."))
        << prompt.messages[0].text.toStdString();
}
