// The Project pane's file tree in the running frame: listing, opening, deleting to
// the trash or for good, properties, and its context menu running its commands on
// the tree.
#include "shell/filetree_ids.h"
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"
#include "shell/ui/shelltest.h"
#include "shell/ui/treefilectrl.h"

#include <QTabWidget>
#include <QTimer>

#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace filetree;

namespace {
// A running frame whose tree shows a fixture site; HOME and XDG_DATA_HOME point into
// the same temporary folder so the trash is a private one on the fixture's disk.
class FileTreeInFrame : public ShellTest {
protected:
    // The environment, the site's files and the desktop opener are all ready before the program is
    // created, so it sees the temporary home from its first step.
    void SetUp() override
    {
        ShellTest::SetUp();
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/.local/share"));
        QDir().mkpath(m_home.path() + "/.local/share");
        m_site = m_home.path() + "/site";
        for (const char* folder : {"img", "css", ".cache"})
            QDir().mkpath(m_site + "/" + folder);
        // The names are chosen for the listing: ".secret" must stay out of it, and "README" shows
        // whether case counts in the order.
        for (const char* file : {"index.htm", "app.js", "img/logo.gif", ".secret", "README"})
            testenv::WriteFile(m_site + "/" + file, "x");
        // Records the path instead of starting a desktop program; true reports it as opened.
        platform::SetDesktopOpener([this](const QString& path) {
            m_opened << path;
            return true;
        });
        m_app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_frame = m_app->GetMainFrame();
        m_tree = qobject_cast<CTreeFileCtrl*>(m_frame->GetProjectPane()->GetSitesPage());
        ASSERT_NE(m_tree, nullptr);
    }
    void TearDown() override
    {
        // The program ends first: until then it may still call the opener, which holds this
        // fixture, and read the temporary home.
        EndProgram(m_app);
        platform::SetDesktopOpener({});
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    // A null parent stands for the top level, which the tree widget reaches through different
    // calls than an item's children.
    QStringList Labels(QTreeWidgetItem* parent) const
    {
        QStringList labels;
        const int n = parent ? parent->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < n; ++i)
            labels << (parent ? parent->child(i) : m_tree->topLevelItem(i))->text(0);
        return labels;
    }
    void DoubleClick(QTreeWidgetItem* item)
    {
        // The rectangle is in viewport coordinates and exists only for an item that is laid out,
        // so its parent folders must be expanded.
        const QPoint at = m_tree->visualItemRect(item).center();
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, at);
    }
    // Drops answers that no question used, so a test step cannot be answered by the step before
    // it.
    void Answer(std::initializer_list<int> answers)
    {
        m_prompt.answers.clear();
        for (int a : answers)
            m_prompt.answers.enqueue(a);
    }
    // Goes through every document template, so a document opened under an unexpected one is
    // counted too.
    QStringList OpenDocuments() const
    {
        QStringList paths;
        for (CDocTemplate* t : m_app->GetDocTemplates())
            for (CDocument* d : t->GetDocuments())
                paths << d->GetPathName();
        return paths;
    }

    // Declared first and so destroyed last: the folder is removed after everything that uses it.
    QTemporaryDir m_home;
    QByteArray m_oldHome, m_oldData;
    QString m_site;
    QStringList m_opened;
    CFakePrompt m_prompt;
    std::unique_ptr<CEditMDIApp> m_app;
    // Both pointers are borrowed from the running program and are valid only until TearDown ends
    // it.
    CMainFrame* m_frame = nullptr;
    CTreeFileCtrl* m_tree = nullptr;
};
}

TEST_F(FileTreeInFrame, ListsTheSiteLazilyAndOpensByExtensionOnDoubleClick)
{
    // Without a site the tree is empty until F5 lists "/" and the home folder.
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
    m_tree->setFocus();
    QTest::keyClick(m_tree, Qt::Key_F5);
    EXPECT_EQ(Labels(nullptr), QStringList({"/", QDir::homePath() + "/"}));
    // The file lies several levels below the listed items, so SelectPath has to load the folders
    // on the way.
    EXPECT_NE(m_tree->SelectPath(m_site + "/img/logo.gif", false), nullptr);
    EXPECT_EQ(m_tree->GetSelectedPath(), m_site + "/img/logo.gif");

    m_tree->SetRootFolder(m_site);
    // Folders come before files and case is ignored: in byte order "README" would precede
    // "app.js". The dot folder is listed, the dot file is not.
    EXPECT_EQ(Labels(nullptr), QStringList({".cache", "css", "img", "app.js", "index.htm", "README"}));
    QTreeWidgetItem* img = m_tree->topLevelItem(2);
    EXPECT_EQ(img->childCount(), 0); // read only when expanded
    // The img folder has a file and shows its expander before any child item exists; the empty css
    // folder below shows none.
    EXPECT_EQ(img->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(m_tree->topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    img->setExpanded(true);
    EXPECT_EQ(Labels(img), QStringList({"logo.gif"}));
    EXPECT_EQ(m_tree->ItemToPath(img->child(0)), m_site + "/img/logo.gif");
    EXPECT_EQ(m_tree->SelectPath("/elsewhere/a.htm", false), nullptr);

    // Row 3 is app.js, which opens as a document and must not reach the desktop opener.
    DoubleClick(m_tree->topLevelItem(3));
    EXPECT_EQ(OpenDocuments(), QStringList({m_site + "/app.js"}));
    EXPECT_TRUE(m_opened.isEmpty());
    // The image and the file without extension go to the desktop instead, in this order, and the
    // document count stays at 1.
    DoubleClick(img->child(0));
    DoubleClick(m_tree->topLevelItem(5));
    EXPECT_EQ(m_opened, QStringList({m_site + "/img/logo.gif", m_site + "/README"}));
    EXPECT_EQ(OpenDocuments().size(), 1);

    // Refresh keeps the selection and the loaded folder's expansion; Backspace goes up.
    m_tree->SelectPath(m_site + "/img", false);
    testenv::WriteFile(m_site + "/img/new.png", "x");
    QTest::keyClick(m_tree, Qt::Key_F5);
    // Fetched anew, because a refresh may replace the items; the img pointer from before is not
    // used again.
    QTreeWidgetItem* selected = m_tree->currentItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(m_tree->GetSelectedPath(), m_site + "/img");
    EXPECT_TRUE(selected->isExpanded());
    EXPECT_EQ(Labels(selected), QStringList({"logo.gif", "new.png"}));
    // Child 1 is new.png, so the first Backspace goes to its folder img.
    m_tree->setCurrentItem(selected->child(1));
    QTest::keyClick(m_tree, Qt::Key_Backspace);
    EXPECT_EQ(m_tree->currentItem(), selected);
    QTest::keyClick(m_tree, Qt::Key_Backspace);
    EXPECT_EQ(m_tree->currentItem(), selected); // a top-level item has no parent to go to
}

TEST_F(FileTreeInFrame, DeleteAsksThenMovesToTheTrashShiftDeleteRemovesForGood)
{
    m_tree->SetRootFolder(m_site);
    m_tree->setFocus();
    ASSERT_NE(m_tree->SelectPath(m_site + "/index.htm", false), nullptr);

    Answer({IDNO});
    QTest::keyClick(m_tree, Qt::Key_Delete);
    // Counting the questions also proves that one was asked, so the file did not survive merely
    // because the key was ignored.
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_TRUE(m_prompt.messages[0].text.contains("trash"));
    EXPECT_TRUE(QFile::exists(m_site + "/index.htm"));

    Answer({IDYES});
    QTest::keyClick(m_tree, Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(m_site + "/index.htm"));
    // The trash keeps its files in Trash/files under XDG_DATA_HOME, which SetUp moved into the
    // temporary home.
    EXPECT_TRUE(QFile::exists(m_home.path() + "/.local/share/Trash/files/index.htm"));
    EXPECT_FALSE(Labels(nullptr).contains("index.htm"));

    // Shift+Delete asks twice; a No at the second question keeps the folder.
    ASSERT_NE(m_tree->SelectPath(m_site + "/img", false), nullptr);
    // Cleared so that the count of 2 below covers this key press alone.
    m_prompt.messages.clear();
    Answer({IDYES, IDNO});
    QTest::keyClick(m_tree, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(m_prompt.messages.size(), 2);
    EXPECT_TRUE(QFile::exists(m_site + "/img/logo.gif"));
    Answer({IDYES, IDYES});
    QTest::keyClick(m_tree, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(QFileInfo::exists(m_site + "/img"));
    // Looking in the trash tells removal for good apart from a move, as both take the folder out
    // of the site.
    EXPECT_FALSE(QFileInfo::exists(m_home.path() + "/.local/share/Trash/files/img"));
    EXPECT_FALSE(Labels(nullptr).contains("img"));

    // A drive item is never deleted.
    m_tree->SetRootFolder(QString());
    // Without a root the items are "/" and the home folder, so row 1 is the temporary home and not
    // the user's own.
    m_tree->setCurrentItem(m_tree->topLevelItem(1));
    m_prompt.messages.clear();
    QTest::keyClick(m_tree, Qt::Key_Delete);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_home.path()));
}

TEST_F(FileTreeInFrame, PropertiesShowTheFileFromKeysAndTheTreesOwnMenu)
{
    // 2048 bytes are exactly 2 * 1024, which the size label shows as "2.0 KB".
    testenv::WriteFile(m_site + "/big.txt", QByteArray(2048, 'a'));
    // Read and write for the owner, read for the group and nothing for others give "rw-r-----".
    QFile::setPermissions(m_site + "/big.txt", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    m_tree->SetRootFolder(m_site);
    ASSERT_NE(m_tree->SelectPath(m_site + "/big.txt", false), nullptr);
    QMap<int, QString> shown;
    // The labels are copied while the dialog exists. A label that is not found leaves its id out
    // of the map, and value() then gives an empty string, which fails the comparison.
    m_prompt.dialogHandlers[QString::number(IDD_FILE_PROPERTIES)] = [&](QDialog& d) {
        for (int id : {IDC_PROP_NAME, IDC_PROP_FOLDER, IDC_PROP_TYPE, IDC_PROP_SIZE, IDC_PROP_PERMISSIONS})
            if (auto* label = d.findChild<QLabel*>(QString::number(id)))
                shown[id] = label->text();
        return IDCANCEL;
    };
    m_tree->setFocus();
    QTest::keyClick(m_tree, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(shown.value(IDC_PROP_NAME), "big.txt");
    EXPECT_EQ(shown.value(IDC_PROP_FOLDER), m_site);
    EXPECT_EQ(shown.value(IDC_PROP_TYPE), "TXT file");
    EXPECT_EQ(shown.value(IDC_PROP_SIZE), "2.0 KB");
    EXPECT_EQ(shown.value(IDC_PROP_PERMISSIONS), "rw-r-----");

    // The context menu runs its items on the tree: Properties by its mnemonic.
    shown.clear();
    m_tree->setCurrentItem(m_tree->topLevelItem(1)); // after ".cache"
    // Queued before the menu opens, because the popup runs its own event loop and ShowContextMenu
    // returns only after it closes; the timer fires inside that loop.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_P);
    });
    m_tree->ShowContextMenu(m_tree->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(shown.value(IDC_PROP_NAME), "css");
    EXPECT_EQ(shown.value(IDC_PROP_TYPE), "Folder");

    // The same id in the frame's Help menu stays the Help command while the tree has the focus.
    shown.clear();
    m_tree->setFocus();
    m_frame->SendCommand(ID_TREE_PROPERTIES);
    // The handler fills the map whenever the properties dialog opens, so an empty map means the
    // command did not reach the tree.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(FileTreeInFrame, GetAndPutOfTheTreesMenuTransferTheSelectedFile)
{
    // The tree's own menu carries the two commands.
    QList<platform::MenuItemData> menu;
    ASSERT_TRUE(platform::LoadMenuResource(filetree::IDR_TREE_MENU, menu));
    // Only the first top-level entry is searched, which is the popup that holds the tree's
    // commands.
    const QList<int> ids = platform::MenuCommandIds({menu[0]});
    EXPECT_TRUE(ids.contains(filetree::ID_TREE_GET) && ids.contains(filetree::ID_TREE_PUT));

    m_tree->SetRootFolder(m_site);
    // A file of no site: the transfer offers the Site Manager instead (declined here).
    ASSERT_TRUE(m_tree->SelectPath(m_site + "/index.htm", false));
    Answer({IDNO});
    EXPECT_TRUE(m_tree->OnCmdMsg(filetree::ID_TREE_GET, CCmdTarget::Kind::Execute, nullptr));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_TRUE(m_prompt.messages[0].text.contains("does not belong to any of the defined sites"));
    // The first question used up its answer, so the second command needs one of its own.
    Answer({IDNO});
    EXPECT_TRUE(m_tree->OnCmdMsg(filetree::ID_TREE_PUT, CCmdTarget::Kind::Execute, nullptr));
    // The messages were not cleared in between, so 2 means one question for each command.
    EXPECT_EQ(m_prompt.messages.size(), 2);

    // A folder is never transferred.
    m_prompt.messages.clear();
    ASSERT_TRUE(m_tree->SelectPath(m_site + "/css", false));
    // True says that the tree handled the command; the empty message list shows that it stopped
    // before the question about sites.
    EXPECT_TRUE(m_tree->OnCmdMsg(filetree::ID_TREE_GET, CCmdTarget::Kind::Execute, nullptr));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}
