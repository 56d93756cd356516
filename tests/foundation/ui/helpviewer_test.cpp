/*
 * Checks the help viewer and the popup menu helpers. The shipped keyword indexes are read and
 * every local target is looked up on disk; the fixture then writes a tiny book to a temporary
 * folder and opens it through ShowHtmlHelp. The viewer is reached through GetHelpViewer and
 * outlives the call that opened it, so the fixture deletes it after each test. The menu tests
 * drive a real popup with key presses from a timer, and the last one checks when a window is moved
 * back on screen.
 */
#include "foundation/ui/helpviewer.h"
#include "foundation/ui/htmlhelp.h"
#include "foundation/ui/popupmenu.h"

#include "foundation/files/appfolder.h"
#include "platform/ui/cmdtarget.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(HelpBooks, ShippedIndexesPointAtRealPages)
{
    for (const char* book : {"jsmanual", "php_manual_en"}) {
        const QString folder = QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/Manual/") + QLatin1String(book);
        ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/index.html"))) << book;
        const QMap<QString, QString> index = CHelpViewer::ReadIndex(testenv::ReadFile(folder + QStringLiteral("/keywords.txt")));
        EXPECT_GT(index.size(), 20) << book;
        for (auto it = index.begin(); it != index.end(); ++it) {
            const QString target = it.value();
            // Online manual pages cannot be looked up on disk, so these entries are passed over.
            if (target.startsWith(QLatin1String("https://www.php.net/manual/en/")))
                continue;
            // "loops.html#for" gives the page "loops.html" and the anchor "for"; without a '#' the
            // anchor is empty and only the page has to exist.
            const QString page = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QByteArray html = testenv::ReadFile(folder + QLatin1Char('/') + page);
            ASSERT_FALSE(html.isEmpty()) << book << " " << it.key().toStdString() << " -> " << page.toStdString();
            if (!anchor.isEmpty()) {
                // The anchor must appear as a name attribute in double quotes; an id attribute
                // would not satisfy this check.
                EXPECT_TRUE(html.contains("name=\"" + anchor.toUtf8() + "\"")) << it.key().toStdString();
            }
        }
    }
}

class HtmlHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = dir.filePath(QStringLiteral("guide"));
        QDir().mkpath(book);
        testenv::WriteFile(book + QStringLiteral("/index.html"), "<html><head><title>Guide</title></head><body>start</body></html>");
        testenv::WriteFile(book + QStringLiteral("/loops.html"), "<html><body><a name=\"for\">for</a></body></html>");
        // Keyword and target are separated by a tab. The comment, the empty line and the line
        // without a tab are there to show that the two real entries still work beside them.
        testenv::WriteFile(book + QStringLiteral("/keywords.txt"), "# index\nfor\tloops.html#for\nWhile Loop\tloops.html\n\nbroken line\n");
    }
    void TearDown() override
    {
        // The viewer is shared by the whole process. Left open, it would make
        // MissingBookIsReported fail, since that test expects no viewer at all.
        if (CHelpViewer* v = GetHelpViewer())
            delete v;
    }
    QTemporaryDir dir;
    QString book;
    CFakePrompt prompt;
};

TEST_F(HtmlHelp, StartPageAndKeywords)
{
    // A book name without a folder is looked for below the application's Bin/Manual, with the .chm
    // ending dropped.
    EXPECT_EQ(GetHelpBookFolder(QStringLiteral("jsmanual.chm"), true), GetAppFolder() + QStringLiteral("Bin/Manual/jsmanual"));
    // The path ends in .chm although only a folder of that name exists; without a keyword the book
    // opens at index.html and the window takes that page's title.
    ShowHtmlHelp(nullptr, book + QStringLiteral(".chm"), QString(), false);
    CHelpViewer* viewer = GetHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentPage().toLocalFile(), book + QStringLiteral("/index.html"));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Guide"));

    // Keywords ignore letter case; the same book reuses its window.
    ShowHtmlHelp(nullptr, book, QStringLiteral("FOR"), false);
    EXPECT_EQ(GetHelpViewer(), viewer);
    EXPECT_EQ(viewer->CurrentPage().toLocalFile(), book + QStringLiteral("/loops.html"));
    EXPECT_EQ(viewer->CurrentPage().fragment(), QStringLiteral("for"));
    EXPECT_TRUE(viewer->ShowKeyword(QStringLiteral("while loop")));

    // An unknown keyword shows the index with the keyword typed in.
    EXPECT_FALSE(viewer->ShowKeyword(QStringLiteral("goto")));
    EXPECT_TRUE(viewer->IsIndexShown());
    EXPECT_EQ(viewer->IndexFilter(), QStringLiteral("goto"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(HtmlHelp, MissingBookIsReported)
{
    ShowHtmlHelp(nullptr, QStringLiteral("nosuchbook.chm"), QStringLiteral("x"), true);
    // A book that is not found must leave no empty window behind, just one message that names it.
    EXPECT_EQ(GetHelpViewer(), nullptr);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("nosuchbook.chm")));
}

// Owner for the menu test: it counts command 57600 and switches 57602 off through the update
// handler.
class CommandWidget : public QWidget, public CCmdTarget {
public:
    CommandWidget()
    {
        MapCommand(57600, [this] { ++newCount; });
        MapUpdate(57602, [](CCmdUI* ui) { ui->Enable(false); });
    }
    int newCount = 0;
};

TEST(PopupMenu, ChosenCommandReachesTheOwner)
{
    CommandWidget owner;
    owner.show();
    bool disabledSeen = false;
    // ShowPopupMenu returns only after the menu has closed, so the keys must come from a timer
    // that fires while the menu is open. It has to be started before that call.
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("PopupMenu129"));
        if (QAction* close = menu->findChild<QAction*>(QStringLiteral("57602")))
            disabledSeen = !close->isEnabled();
        // Down selects the first entry and Return chooses it, which closes the menu and lets
        // ShowPopupMenu return.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The id is returned and also delivered to the owner; the counter of 1 shows that it arrives
    // once, not twice.
    EXPECT_EQ(ShowPopupMenu(&owner, 100, 100, 129, 0), 57600);
    EXPECT_EQ(owner.newCount, 1);
    EXPECT_TRUE(disabledSeen);

    // A sub-menu that does not exist shows nothing.
    EXPECT_EQ(ShowPopupMenu(&owner, -1, -1, 129, 99), 0);
    EXPECT_EQ(ShowPopupMenu(&owner, -1, -1, 4242, 0), 0);
}

TEST(PopupMenu, KeepWindowOnScreen)
{
    QWidget window;
    window.resize(200, 100);
    window.move(300, 300);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The decision follows the coordinates passed in, not the window's own position of (300, 300).
    // At 20 pixels from the right edge nothing happens; at 5 pixels the window goes to (10, 10)
    // with its size kept.
    KeepWindowOnScreen(screen.width() - 20, 50, &window);
    EXPECT_EQ(window.pos(), QPoint(300, 300));
    KeepWindowOnScreen(screen.width() - 5, 50, &window);
    EXPECT_EQ(window.pos(), QPoint(10, 10));
    EXPECT_EQ(window.size(), QSize(200, 100));
    window.move(300, 300);
    // Here x is harmless and y alone, at the bottom edge, is enough to move the window.
    KeepWindowOnScreen(50, screen.height(), &window);
    EXPECT_EQ(window.pos(), QPoint(10, 10));
}
}
