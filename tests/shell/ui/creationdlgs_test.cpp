// The project and page creation dialogs open, collect their texts and close.
#include "shell/ui/creationdlgs.h"

#include "foundation/files/appfolder.h"
#include "platform/ui/desktopopen.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Drives the creation dialogs as a user would, by filling in their controls and clicking their
// buttons, and reads the results back from the dialogs and from disk. Controls are found by their
// resource id, which is also their object name. The first test covers titles, cancelling and
// collected values; the second writes a page into a temporary folder, with the desktop opener
// replaced so that the preview only records a path.
template <class W>
W* Child(QWidget& parent, int id)
{
    return parent.findChild<W*>(QString::number(id));
}

// Leaves the dialog hidden but alive, so the caller can go on setting and reading its controls.
void OpenAndCancel(QDialog& dialog)
{
    dialog.show();
    EXPECT_TRUE(dialog.isVisible()) << dialog.windowTitle().toStdString();
    Child<QPushButton>(dialog, IDCANCEL)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
}

TEST(CreationDialogs, EachOpensAndClosesAndTheSmallOnesCollectTheirTexts)
{
    CNewDlg path;
    EXPECT_EQ(path.windowTitle(), "Path");
    OpenAndCancel(path);
    Child<QLineEdit>(path, 1001)->setText("http://localhost/");
    EXPECT_EQ(path.GetUrl(), "http://localhost/");

    CNewProject project;
    EXPECT_EQ(project.GetFolder(), GetAppFolder() + "Projects");
    QPushButton* ok = Child<QPushButton>(project, IDOK);
    // OK starts disabled and is enabled once field 1018 has text.
    EXPECT_FALSE(ok->isEnabled());
    Child<QLineEdit>(project, 1018)->setText("Shop");
    EXPECT_TRUE(ok->isEnabled());
    OpenAndCancel(project);

    CBuildDlg build({"Debug", "Release"});
    build.show();
    Child<QListWidget>(build, 102)->setCurrentRow(1);
    Child<QPushButton>(build, IDOK)->click();
    EXPECT_EQ(build.GetSelection(), "Release");

    CNewFileDlg file;
    EXPECT_EQ(file.windowTitle(), "File");
    OpenAndCancel(file);
    CNewProjectDlg design;
    EXPECT_EQ(design.windowTitle(), "New Design");
    OpenAndCancel(design);
}

TEST(CreationDialogs, NewFileWritesThePageWithItsMenuFilesAndPreviewsIt)
{
    CFakePrompt prompt;
    QTemporaryDir dir;
    // The page's menu files are copied from the program's Bin folder, so they must exist there
    // before OK is clicked.
    QDir().mkpath(testenv::AppFolder() + "Bin");
    testenv::WriteFile(testenv::AppFolder() + "Bin/webmenu.js", "// menu");
    testenv::WriteFile(testenv::AppFolder() + "Bin/webmenu.css", "/* menu */");
    QStringList opened;
    platform::SetDesktopOpener([&](const QString& p) {
        opened << p;
        return true;
    });
    CNewFileDlg dialog;
    dialog.show();
    Child<QLineEdit>(dialog, 1076)->setText(dir.path());
    Child<QLineEdit>(dialog, 1003)->setText("welcome");
    Child<QLineEdit>(dialog, 1071)->setText("Welcome");
    Child<QRadioButton>(dialog, 1092)->setChecked(true);
    Child<QPushButton>(dialog, IDOK)->click();
    const QString page = dir.path() + "/welcome.htm";
    EXPECT_EQ(dialog.GetCreatedPage(), page);
    EXPECT_TRUE(testenv::ReadFile(page).contains("MenuInit();"));
    EXPECT_EQ(testenv::ReadFile(dir.path() + "/webmenu.js"), "// menu");
    EXPECT_EQ(opened, QStringList({page}));
    EXPECT_TRUE(dialog.isVisible()); // Create! leaves the dialog open for the next page

    Child<QLineEdit>(dialog, 1076)->setText(dir.path() + "/missing");
    Child<QPushButton>(dialog, IDOK)->click();
    // Exactly one message also proves that writing the first page raised none.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].caption, "Folder not found");
    // The opener refers to the local list of opened paths, so it must be replaced before the test
    // returns.
    platform::SetDesktopOpener({});
    QDir(testenv::AppFolder() + "Bin").removeRecursively();
}
