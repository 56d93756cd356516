// Install Additional Components and Insert Solution with real packages and a real
// library folder: the read-me shown, the installer handed to the script runner,
// unsafe and damaged packages refused; the solution tree, its steps and inserts.
#include "editor/codetemplates.h"
#include "editor/editor_ids.h"
#include "editor/solutionlibrary.h"
#include "editor/ui/etreectrl.h"
#include "editor/ui/insertsolutiondlg.h"
#include "editor/ui/installcomponents.h"
#include "editor/zipfixture.h"
#include "foundation/settings/appsettings.h"
#include "foundation/ui/linklabel.h"
#include "foundation/ui/timedmsgdlg.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/view.h"
#include "support/codewindowapp.h"
#include "support/fakeprompt.h"
#include "platform/ui/desktopopen.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "support/fakeframeroles.h"
#include "support/controlbyid.h"

namespace {
using B = QsciScintillaBase;

// Runs the two dialogs against real files in the program folder. Packages or solution files are
// written first, then the dialog is built and its buttons are clicked. Results are read from the
// disk, from the messages caught by prompt and from the scripts handed to Runner, which records
// them without running them.
class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleaned before as well as after, so files left by an aborted run cannot change what the
        // dialogs list.
        Clean();
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        // The window goes before the folders, so nothing is still open on files that are being
        // removed.
        win.reset();
        Clean();
    }
    // Also removes the places where a refused package would have written, so that a later check
    // for those files starts from their absence. Names that do not exist are simply passed over.
    static void Clean()
    {
        for (const char* folder : {"Components", "Temp", "Solutions", "Evil"})
            QDir(testenv::AppFolder() + folder).removeRecursively();
        QFile::remove(testenv::AppFolder() + "evil.txt");
    }
    // The copy can take another name than the fixture, which decides how the package is listed and
    // sorted. A failed assertion leaves only this helper; the calling test goes on.
    static void AddPackage(const char* fixture, const QString& as)
    {
        QDir().mkpath(ComponentFolder());
        ASSERT_TRUE(QFile::copy(testenv::Fixture(QStringLiteral("components/") + fixture), ComponentFolder() + as));
    }
    // Opens a script and makes it the active view, which Install and the insert buttons need to
    // find a target.
    CScintillaMDIView* Window(const QByteArray& text)
    {
        CScintillaMDIView* view = win->OpenScript(text);
        frame.view = view;
        return view;
    }

    CFakePrompt prompt;
    CFakeActiveWindow frame; // the active view is the one the test opened last
    std::unique_ptr<CCodeWindowApp> win;
    // Each run adds two entries, the script text and then its path, so a size of 2 means exactly
    // one run.
    QStringList scripts;
    // The returned function captures the fixture, so a dialog holding it must not outlive the
    // test.
    CInstallComponents::ScriptRunner Runner()
    {
        return [this](CScintillaMDIView&, const QByteArray& text, const QString& path) {
            scripts << QString::fromUtf8(text) << path;
        };
    }
};

TEST_F(ComponentsTest, APackageIsUnpackedItsReadMeShownAndItsInstallerRun)
{
    // The extra dot checks that only the final ".zip" is dropped for the list: "Sample.v2.zip"
    // shows as "Sample.v2".
    AddPackage("Sample.zip", "Sample.v2.zip");
    AddPackage("Stored.zip", "Stored.zip");
    // A file left from an earlier run goes; a folder no package wrote stays.
    ASSERT_TRUE(testenv::WriteFile(ComponentScratchFolder() + "old.txt", "old"));
    ASSERT_TRUE(testenv::WriteFile(ComponentScratchFolder() + "keep/inner.txt", "kept"));
    Window("");
    // Built after the packages are in place, since the list is expected to be filled straight
    // after construction.
    CInstallComponents dialog(Runner());
    auto* list = Child<QListWidget>(dialog, IDC_COMPONENT_LIST);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Sample.v2");
    // The test has selected nothing yet, so the first row must be current from the start and its
    // read-me already loaded.
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, IDC_COMPONENT_DESCRIPTION)->toPlainText(), "Sample component\nAdds a helper script.\n");
    // Selecting reads the read-me from the package and writes nothing.
    EXPECT_TRUE(QFile::exists(ComponentScratchFolder() + "old.txt"));
    EXPECT_FALSE(QFile::exists(ComponentScratchFolder() + "scripts/lib/helper.js"));
    auto* install = Child<QPushButton>(dialog, IDOK);
    ASSERT_TRUE(install->isEnabled());
    // Install empties the scratch folder of loose old files, unpacks the current package there and
    // passes its Install.js to the runner.
    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_TRUE(scripts[0].contains("write(\"Sample component installed\")"));
    // QFileInfo compares the files referred to, so a different spelling of the same path is
    // accepted.
    EXPECT_EQ(QFileInfo(scripts[1]), QFileInfo(ComponentScratchFolder() + "Install.js"));
    EXPECT_FALSE(QFile::exists(ComponentScratchFolder() + "old.txt"));
    EXPECT_TRUE(QFile::exists(ComponentScratchFolder() + "keep/inner.txt"));
    EXPECT_TRUE(QFile::exists(ComponentScratchFolder() + "scripts/lib/helper.js"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The scratch folder in the program folder is its owner's alone.
    EXPECT_EQ(QFileInfo(ComponentScratchFolder()).permissions() & ~QFileDevice::Permissions(0x7700),
              QFileDevice::Permissions());

    // The second package: installed from a scratch folder without the first one's files.
    list->setCurrentRow(1);
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, IDC_COMPONENT_DESCRIPTION)->toPlainText(), "Stored entries\n");
    scripts.clear();
    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_EQ(scripts.size(), 2);
    // The runner must get the unpacked file's content unchanged, compared here byte for byte after
    // conversion back to UTF-8.
    EXPECT_EQ(scripts[0].toUtf8(), testenv::ReadFile(ComponentScratchFolder() + "Install.js"));
    EXPECT_FALSE(scripts[0].contains("Sample component"));
    // The first package wrote this file, so it has to go before the second is unpacked; the keep
    // folder, which no package wrote, survives both runs.
    EXPECT_FALSE(QFile::exists(ComponentScratchFolder() + "scripts/lib/helper.js"));
    EXPECT_TRUE(QFile::exists(ComponentScratchFolder() + "keep/inner.txt"));

    // Without a code window nothing runs.
    frame.view = nullptr;
    scripts.clear();
    // With no active view there is no window to pass to the runner, so it must not be called even
    // though a package is selected.
    QTest::mouseClick(install, Qt::LeftButton);
    EXPECT_TRUE(scripts.isEmpty());
}

TEST_F(ComponentsTest, UnsafeAndDamagedPackagesAreRefusedWithAMessage)
{
    // The order of adding does not matter: the list is sorted by name, giving Absolute in row 0,
    // Damaged in row 1 and Evil in row 2.
    AddPackage("Evil.zip", "Evil.zip");
    AddPackage("Absolute.zip", "Absolute.zip");
    AddPackage("Damaged.zip", "Damaged.zip");
    Window("");
    CInstallComponents dialog(Runner());
    auto* list = Child<QListWidget>(dialog, IDC_COMPONENT_LIST);
    ASSERT_EQ(list->count(), 3);
    // Row 0 was already current when the dialog opened and gave the first message. Row 1 adds
    // none, because its names are fine and only its data is bad; row 2 gives the second.
    list->setCurrentRow(1);
    list->setCurrentRow(2);
    // Unsafe names are refused on selection; damaged data shows when the package is unpacked.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Cannot install Absolute")) << prompt.messages[0].text.toStdString();
    EXPECT_TRUE(prompt.messages[0].text.contains("outside its folder"));
    EXPECT_TRUE(prompt.messages[1].text.contains("../evil.txt"));
    list->setCurrentRow(1);
    // Unpacking is the first step that reads the damaged data, so the third message comes only
    // now.
    QTest::mouseClick(Child<QPushButton>(dialog, IDOK), Qt::LeftButton);
    ASSERT_EQ(prompt.messages.size(), 3);
    EXPECT_TRUE(prompt.messages[2].text.startsWith("Cannot install Damaged")) << prompt.messages[2].text.toStdString();
    EXPECT_TRUE(prompt.messages[2].text.contains("damaged"));
    // Nothing outside the scratch folder, and nothing of the refused packages in it.
    EXPECT_FALSE(QFile::exists(testenv::AppFolder() + "evil.txt"));
    // The absolute name in the package points here, outside the program folder, so it is checked
    // separately from the relative "../evil.txt".
    EXPECT_FALSE(QFile::exists("/tmp/quarn-absolute-evil.txt"));
    EXPECT_FALSE(QFile::exists(ComponentScratchFolder() + "Readme.txt"));
    EXPECT_FALSE(QFile::exists(ComponentScratchFolder() + "Install.js"));
    EXPECT_TRUE(scripts.isEmpty());

    // An unsafe package selected for Install: refused again, nothing to run.
    list->setCurrentRow(0);
    // Only the last message is looked at, since moving back to row 0 can add a refusal of its own
    // before the click adds another.
    QTest::mouseClick(Child<QPushButton>(dialog, IDOK), Qt::LeftButton);
    EXPECT_TRUE(prompt.messages.last().text.startsWith("Cannot install Absolute"));
    EXPECT_TRUE(scripts.isEmpty());
}

TEST_F(ComponentsTest, APackageChosenAfterAnotherNeverRunsTheOthersInstaller)
{
    // The leading letters fix the rows: the good package is 0, the damaged one 1 and the one with
    // only a read-me 2.
    AddPackage("Sample.zip", "A Sample.zip");
    AddPackage("Damaged.zip", "B Damaged.zip");
    // Built in memory because it needs just one entry; Finish gives the complete archive bytes to
    // write.
    CZipFixture readmeOnly;
    readmeOnly.Add("Readme.txt", "Nothing to install\r\n");
    ASSERT_TRUE(testenv::WriteFile(ComponentFolder() + "C Readme only.zip", readmeOnly.Finish()));
    Window("");
    CInstallComponents dialog(Runner());
    auto* list = Child<QListWidget>(dialog, IDC_COMPONENT_LIST);
    ASSERT_EQ(list->count(), 3);
    auto* install = Child<QPushButton>(dialog, IDOK);
    // Leaves the good package's Install.js in the scratch folder, which is what the later steps
    // could wrongly pick up.
    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_EQ(scripts.size(), 2); // the good package's own installer

    // A package whose data is damaged after it: refused, and the good one's installer is gone.
    scripts.clear();
    list->setCurrentRow(1);
    QTest::mouseClick(install, Qt::LeftButton);
    // Unpacking fails, so the file still lying there from the first package must neither be run
    // nor stay.
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_TRUE(prompt.messages.last().text.startsWith("Cannot install B Damaged"));
    EXPECT_FALSE(QFile::exists(ComponentScratchFolder() + "Install.js"));

    // A package without an installer after the good one: there is none to run.
    list->setCurrentRow(0);
    QTest::mouseClick(install, Qt::LeftButton);
    // The good package runs once more so that its installer is on disk again; without that the
    // check on the third package would prove nothing.
    ASSERT_EQ(scripts.size(), 2);
    scripts.clear();
    list->setCurrentRow(2);
    // The read-me ends in a carriage return and line feed, which the text box gives back as a
    // single line feed.
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, IDC_COMPONENT_DESCRIPTION)->toPlainText(), "Nothing to install\n");
    QTest::mouseClick(install, Qt::LeftButton);
    EXPECT_TRUE(scripts.isEmpty());
    // This package unpacks without error, so the message is about the missing script and not a
    // refusal.
    EXPECT_EQ(prompt.messages.last().text, "Could not find installer script: Install.js");
}

TEST_F(ComponentsTest, CraftedPackagesAreRefusedOnSelectionWithoutWritingAnything)
{
    // Eight directory records for one 4 MB entry.
    const QByteArray big(4 << 20, 'x');
    CZipFixture shared;
    shared.Add("Readme.txt", "shared");
    // Add returns where the entry starts, and the extra records below point to that same place.
    const quint32 at = shared.Add("Install.js", big, true);
    // The extra records must state the true packed size and checksum, so that sharing the data is
    // the only thing wrong with them. Method 8 is deflate in the ZIP format.
    const QByteArray packed = CZipFixture::Deflated(big);
    // With the entry's own record this makes nine names for one block of data: 9 times 4 MB, or 36
    // MB, would be written from a single stored copy.
    for (int i = 0; i < 8; ++i)
        shared.AddRecord("copy" + QByteArray::number(i) + ".js", at, 8, CZipFixture::Crc(big), quint32(packed.size()),
                         quint32(big.size()));
    QDir().mkpath(ComponentFolder());
    ASSERT_TRUE(testenv::WriteFile(ComponentFolder() + "Shared.zip", shared.Finish()));
    // Entries that together unpack to more than a package may hold.
    const QByteArray zeros(30 << 20, '\0');
    // Packed once and added ten times, which keeps the archive small while each entry still has
    // its own data, so this package is refused for size and not for sharing.
    const QByteArray zeroPacked = CZipFixture::Deflated(zeros);
    CZipFixture large;
    large.Add("Readme.txt", "large");
    // Ten parts of 31,457,280 bytes and the 5 bytes of the read-me make 314,572,805, just over 300
    // MB. The message rounds up, hence 301.
    for (int i = 0; i < 10; ++i)
        large.AddPacked("part" + QByteArray::number(i), zeroPacked, 8, CZipFixture::Crc(zeros), quint32(zeros.size()));
    ASSERT_TRUE(testenv::WriteFile(ComponentFolder() + "Large.zip", large.Finish()));

    Window("");
    CInstallComponents dialog(Runner());
    auto* list = Child<QListWidget>(dialog, IDC_COMPONENT_LIST);
    ASSERT_EQ(list->count(), 2);
    // Large is row 0 and was refused when the dialog opened; moving to Shared gives the second
    // message.
    list->setCurrentRow(1);
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Cannot install Large: The archive would unpack to 301 MB"))
        << prompt.messages[0].text.toStdString();
    EXPECT_TRUE(prompt.messages[1].text.startsWith("Cannot install Shared"));
    EXPECT_TRUE(prompt.messages[1].text.contains("share their data")) << prompt.messages[1].text.toStdString();
    // Refusal on selection comes from the archive's directory alone, so the scratch folder is not
    // even created.
    EXPECT_FALSE(QDir(ComponentScratchFolder()).exists());

    // Install writes nothing of either and runs nothing.
    for (int row : {0, 1}) {
        list->setCurrentRow(row);
        QTest::mouseClick(Child<QPushButton>(dialog, IDOK), Qt::LeftButton);
        // A missing folder also lists as empty, so this holds whether or not Install created the
        // folder before refusing.
        EXPECT_TRUE(QDir(ComponentScratchFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
    EXPECT_TRUE(scripts.isEmpty());
}

TEST_F(ComponentsTest, AZip64PackageIsRefusedNamingWhyAndRunsNothing)
{
    CZipFixture many;
    many.Add("Readme.txt", "many");
    // The plain ZIP form counts entries in 16 bits, at most 65535. These 65535 empty entries, the
    // read-me and the installer make 65537, so the archive needs the ZIP64 form that Finish64
    // writes.
    for (int i = 0; i < 65535; ++i)
        many.Add("f" + QByteArray::number(i), "");
    // Added last, so a reader that lost count of the entries could miss it and report a missing
    // installer instead of the real reason.
    many.Add("Install.js", "run();");
    QDir().mkpath(ComponentFolder());
    ASSERT_TRUE(testenv::WriteFile(ComponentFolder() + "Many.zip", many.Finish64()));

    Window("");
    CInstallComponents dialog(Runner());
    auto* list = Child<QListWidget>(dialog, IDC_COMPONENT_LIST);
    ASSERT_EQ(list->count(), 1);
    // Row 0 is already current, so this changes nothing and the message count stays at the one
    // from opening.
    list->setCurrentRow(0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Cannot install Many: The archive is in the ZIP64 form"))
        << prompt.messages[0].text.toStdString();
    QTest::mouseClick(Child<QPushButton>(dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(prompt.messages.size(), 2);
    // Install must repeat the refusal and not go on to look for a script in a package it did not
    // unpack.
    EXPECT_FALSE(prompt.messages.last().text.contains("installer script")) << prompt.messages.last().text.toStdString();
    EXPECT_TRUE(scripts.isEmpty());
}

TEST_F(ComponentsTest, AnEmptyPackageFolderGivesNothingToInstall)
{
    // Clean removed the package folder and nothing was added, so this also covers a folder that
    // does not exist.
    CInstallComponents dialog(Runner());
    EXPECT_EQ(Child<QListWidget>(dialog, IDC_COMPONENT_LIST)->count(), 0);
    EXPECT_FALSE(Child<QPushButton>(dialog, IDOK)->isEnabled());
    EXPECT_FALSE(QDir(ComponentScratchFolder()).exists());
}

TEST_F(ComponentsTest, DownloadMoreOpensTheComponentSiteOnlyWhenOneIsSet)
{
    QStringList opened;
    // The opener is shared by the whole program and this one refers to a local list, so it has to
    // be replaced before the test returns.
    platform::SetDesktopOpener([&](const QString& target) {
        opened << target;
        return true;
    });
    CInstallComponents dialog(Runner());
    auto* download = Child<QPushButton>(dialog, IDC_COMPONENT_DOWNLOAD);
    ASSERT_TRUE(download);
    // A setting of blanks alone counts as not set, the same as an empty one.
    for (const char* setting : {"", "   "}) {
        theSettings.SetString(QStringLiteral("General"), QStringLiteral("ComponentSite"), QString::fromLatin1(setting));
        // Cleared in each round, so the count of one below belongs to this setting alone.
        prompt.messages.clear();
        QTest::mouseClick(download, Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(prompt.messages.size(), 1) << setting;
        EXPECT_TRUE(prompt.messages[0].text.startsWith("There is no component site")) << prompt.messages[0].text.toStdString();
    }
    // The blanks around the value are there to be trimmed; the opener must receive the target
    // without them.
    theSettings.SetString(QStringLiteral("General"), QStringLiteral("ComponentSite"), QStringLiteral(" https://components.test/quarn "));
    prompt.messages.clear();
    QTest::mouseClick(download, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://components.test/quarn")});
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The settings are shared between tests, so the site is emptied again, and the next line drops
    // the function that refers to the local list.
    theSettings.SetString(QStringLiteral("General"), QStringLiteral("ComponentSite"), QString());
    platform::SetDesktopOpener({});
}

TEST_F(ComponentsTest, SolutionsAreShownWithTheirStepsAndInsertTheirCode)
{
    const QString library = SolutionLibraryFolder() + "/";
    // Files with the same base name make up one solution: its description, the code for the head,
    // the code for the body and a "Res" folder with the files to copy.
    ASSERT_TRUE(testenv::WriteFile(library + "Animation/Fader.description", "Fades text."));
    // Two lines on purpose, so that indenting the second one can be seen after the insert.
    ASSERT_TRUE(testenv::WriteFile(library + "Animation/Fader.head.template", "<script src=\"fader.js\"></script>\r\n<style></style>"));
    // The byte A9 marks where the caret goes; it is taken out of the inserted text.
    ASSERT_TRUE(testenv::WriteFile(library + "Animation/Fader.template", "<div>\xA9</div>"));
    ASSERT_TRUE(testenv::WriteFile(library + "Animation/FaderRes/fader.js", "function fade() {}"));
    ASSERT_TRUE(testenv::WriteFile(library + "Forms/Confirm.description", "Confirms."));

    CInsertSolutionDlg dialog;
    CETreeCtrl* tree = dialog.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Solutions");
    // The first folder is selected without any click. It has no description, so the steps start
    // disabled and grey.
    EXPECT_EQ(tree->GetSelectedPath(), "Solutions\\Animation"); // selected at start
    auto* insertObject = Child<QPushButton>(dialog, IDC_SOLUTION_INSERT_OBJECT);
    EXPECT_FALSE(insertObject->isEnabled());
    EXPECT_EQ(Child<CLinkLabel>(dialog, IDC_SOLUTION_STEP_C)->GetTextColor(), RGB(128, 128, 128));

    // Selecting an entry that has a description fills the text box, enables the steps it has files
    // for and turns their labels green.
    tree->setCurrentItem(CETreeCtrl::FindChild(tree->topLevelItem(0)->child(0), "Fader"));
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, IDC_SOLUTION_DESCRIPTION)->toPlainText(), "Fades text.");
    EXPECT_TRUE(insertObject->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, IDC_SOLUTION_COPY)->isEnabled());
    // There is no Fader.htm here, so there is no demo to show.
    EXPECT_FALSE(Child<QPushButton>(dialog, IDC_SOLUTION_DEMO)->isEnabled());
    EXPECT_EQ(Child<CLinkLabel>(dialog, IDC_SOLUTION_STEP_A)->GetTextColor(), RGB(0, 128, 0));

    // A: an unsaved document is refused; a saved one gets the resources beside it.
    CScintillaMDIView* view = Window("<html>\r\n  <head>\r\n  </HEAD>\r\n<body>\r\n  x\r\n</body></html>");
    QTest::mouseClick(Child<QPushButton>(dialog, IDC_SOLUTION_COPY), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(QFileInfo(view->GetDocPathName()).absolutePath() + "/fader.js"));

    // B: before "</head>" (any case), the code's lines indented like that place.
    QTest::mouseClick(Child<QPushButton>(dialog, IDC_SOLUTION_LOCATE_HEAD), Qt::LeftButton);
    // The first line takes 8 bytes with its line end and the second 10, then come 2 spaces: 8 + 10
    // + 2 = 20, the start of "</HEAD>".
    EXPECT_EQ(view->GetCtrl().send(B::SCI_GETCURRENTPOS), 20);
    // The code goes in at 20, so its first line uses the two spaces already there and the second
    // gets two of its own. The tag then follows on a new line without them.
    QTest::mouseClick(Child<QPushButton>(dialog, IDC_SOLUTION_INSERT_HEAD), Qt::LeftButton);
    EXPECT_TRUE(view->GetCtrl().GetText().startsWith(
        "<html>\r\n  <head>\r\n  <script src=\"fader.js\"></script>\r\n  <style></style>\r\n</HEAD>"))
        << view->GetCtrl().GetText().constData();

    // C: at the caret, the caret mark honoured.
    const long at = view->GetCtrl().GetText().indexOf("  x") + 2;
    // Selects the single letter "x", so the insert must replace the selection and not just add
    // text at the caret.
    view->GetCtrl().send(B::SCI_SETSEL, at, at + 1);
    QTest::mouseClick(insertObject, Qt::LeftButton);
    // The insert brings its own line end and the one after "x" stays, which leaves the empty line
    // before "</body>".
    EXPECT_TRUE(view->GetCtrl().GetText().contains("  <div></div>\r\n\r\n</body>"));
    // Five bytes on from the start of the insert is just after "<div>", where the mark stood.
    EXPECT_EQ(view->GetCtrl().send(B::SCI_GETCURRENTPOS), at + 5);

    // A folder without a description of its own offers nothing.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(tree->GetSelectedPath(), "Solutions\\Forms");
    // The button was enabled for Fader, so moving to a folder has to switch it off again and clear
    // the description.
    EXPECT_FALSE(insertObject->isEnabled());
    EXPECT_TRUE(Child<QPlainTextEdit>(dialog, IDC_SOLUTION_DESCRIPTION)->toPlainText().isEmpty());
}

TEST_F(ComponentsTest, SeeDemoSaysSoWhenNoBrowserCanBeStarted)
{
    const QString library = SolutionLibraryFolder() + "/";
    ASSERT_TRUE(testenv::WriteFile(library + "Animation/Fader.description", "Fades text."));
    // The page with the solution's base name is what enables the demo button.
    ASSERT_TRUE(testenv::WriteFile(library + "Animation/Fader.htm", "<p>demo</p>"));
    CInsertSolutionDlg dialog;
    dialog.Tree()->setCurrentItem(CETreeCtrl::FindChild(dialog.Tree()->topLevelItem(0)->child(0), "Fader"));
    auto* demo = Child<QPushButton>(dialog, IDC_SOLUTION_DEMO);
    ASSERT_TRUE(demo->isEnabled());
    // Returning false stands for a desktop that could not start a browser.
    platform::SetDesktopOpener([](const QString&) { return false; });
    QTest::mouseClick(demo, Qt::LeftButton);
    // Replaced straight after the click, before an assertion can leave the test, so that later
    // tests do not inherit the failing opener.
    platform::SetDesktopOpener([](const QString&) { return true; });
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("No web browser was found to show " + library + "Animation/Fader.htm."))
        << prompt.messages[0].text.toStdString();
}

TEST_F(ComponentsTest, CopyingResourcesNeedsASavedDocument)
{
    ASSERT_TRUE(testenv::WriteFile(SolutionLibraryFolder() + "/Animation/Fader.description", "x"));
    ASSERT_TRUE(testenv::WriteFile(SolutionLibraryFolder() + "/Animation/FaderRes/fader.js", "x"));
    CInsertSolutionDlg dialog;
    dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0)->child(0)->child(0));
    // A new document has no path, unlike one opened through Window, so there is no folder to copy
    // the resources to.
    win->app->OnFileNew();
    // The new document is the last in its template's list; its view is made the active one by hand
    // because Window was not used.
    frame.view = CCodeWindowApp::ViewOf(qobject_cast<CScintillaMDIDoc*>(win->app->GetDocTemplates().first()->GetDocuments().last()));
    ASSERT_NE(frame.view, nullptr);
    QTest::mouseClick(Child<QPushButton>(dialog, IDC_SOLUTION_COPY), Qt::LeftButton);
    // A timed notice, no message box, nothing copied.
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The notice is a child of the dialog and is found by its type; findChild gives null when none
    // was shown.
    auto* notice = dialog.findChild<CTimedMsgDlg*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Text(), "Please save the document first");
    EXPECT_EQ(notice->Timeout(), 2000);
}

} // namespace
