// The path tree's item moving (by dragging with the mouse, when switched on), its
// profile file, and the tree that hands its commands to a target.
#include "editor/ui/etreectrl.h"
#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// "Top(Child(Grandchild),Other)": the tree's items in order.
QString Dump(const QTreeWidgetItem* item)
{
    // A leaf gives its bare text and brackets appear when there are children, so an item emptied
    // by a move prints like a leaf: Animation without its branch is just "Animation".
    QString out = item->text(0);
    if (item->childCount()) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << Dump(item->child(i));
        out += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return out;
}

// Top items are joined with semicolons, which keeps two trees side by side apart from two children
// of one parent. An empty tree gives an empty string.
QString Dump(const QTreeWidget& tree)
{
    QStringList tops;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        tops << Dump(tree.topLevelItem(i));
    return tops.join(QLatin1Char(';'));
}

QTreeWidgetItem* Item(CETreeCtrl& tree, const QString& path)
{
    // The search starts at the first top item whatever its name, and mid(1) drops the first part
    // of the path unread. Items under a second top item cannot be reached this way; the tests
    // fetch those with topLevelItem and FindChild.
    QTreeWidgetItem* item = tree.topLevelItem(0);
    for (const QString& part : path.split(QLatin1Char('\\')).mid(1))
        item = CETreeCtrl::FindChild(item, part);
    return item;
}

// The name goes through both a drag and the profile file, so a copy that cut it short would show
// in the dump or in the saved entry.
const QString kLong = QStringLiteral("A solution whose name is longer than forty-eight characters, kept whole");

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget needs a real size and must be shown, because Drag takes its mouse points from
        // the rectangles of the laid-out items.
        tree.resize(400, 600);
        tree.insertTopLevelItem(0, new QTreeWidgetItem(QStringList(QStringLiteral("Solutions"))));
        // These paths hang below the top item already there, so "Menus\Top" ends up as
        // "Solutions\Menus\Top". Top is given before Left and stays before it: adding keeps the
        // given order, while a later move looks for a sorted place.
        tree.AddPaths({QStringLiteral("Animation\\Fader\\") + kLong, QStringLiteral("Animation\\Fader\\b"),
                       QStringLiteral("Animation\\Zoom"), QStringLiteral("Menus\\Top"), QStringLiteral("Menus\\Left")});
        // Fader alone gets a number and images. The values 7, 2 and 3 differ from one another, so
        // a mix-up of the roles while moving or saving shows.
        Item(tree, QStringLiteral("Solutions\\Animation\\Fader"))->setData(0, CETreeCtrl::kDataRole, 7u);
        tree.SetItemImage(Item(tree, QStringLiteral("Solutions\\Animation\\Fader")), 2, 3);
        // Items in a collapsed branch have no visible rectangle to press on or drop onto.
        tree.expandAll();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // Presses on from, moves over to and releases there, as the user drags.
    void Drag(const QString& from, const QString& to, Qt::MouseButton button = Qt::LeftButton)
    {
        // An item view gets its mouse events on the viewport, and visualItemRect answers in the
        // viewport's coordinates as well.
        QWidget* port = tree.viewport();
        const QPoint start = tree.visualItemRect(Item(tree, from)).center();
        const QTreeWidgetItem* target = to.isEmpty() ? nullptr : Item(tree, to);
        const QPoint end = target ? tree.visualItemRect(target).center() : QPoint(200, 590);
        QTest::mousePress(port, button, {}, start);
        // The pointer first moves 3 pixels and then 12, so it passes Qt's default drag distance of
        // 10 before it jumps to the target. A single jump would not show the small movement a real
        // drag starts with.
        QTest::mouseMove(port, start + QPoint(0, 3));
        QTest::mouseMove(port, start + QPoint(0, 12));
        QTest::mouseMove(port, end);
        QTest::mouseRelease(port, button, {}, end);
    }

    CETreeCtrl tree;
};

TEST_F(TreeTest, DraggingAnItemOntoAnotherMovesItsBranchThereInSortedPlace)
{
    const QString before = Dump(tree);
    EXPECT_EQ(before, "Solutions(Animation(Fader(" + kLong + ",b),Zoom),Menus(Top,Left))");
    // Off as the program has it: a drag changes nothing.
    Drag(QStringLiteral("Solutions\\Animation\\Fader"), QStringLiteral("Solutions\\Menus"));
    EXPECT_EQ(Dump(tree), before);

    tree.SetDragEnabled(true);
    // The item is selected before the drag so that the selection can be checked afterwards: it has
    // to follow the branch to its new place.
    tree.SetSelectItem(Item(tree, QStringLiteral("Solutions\\Animation\\Fader")));
    Drag(QStringLiteral("Solutions\\Animation\\Fader"), QStringLiteral("Solutions\\Menus"));
    // Fader comes before Top because it sorts lower. Top and Left keep their unsorted order, so
    // the move picks a place for the new item without sorting its siblings.
    EXPECT_EQ(Dump(tree), "Solutions(Animation(Zoom),Menus(Fader(" + kLong + ",b),Top,Left))");
    // The item is looked up again by its new path, since a move builds a new item there and a
    // pointer taken before the drag would not lead to it.
    QTreeWidgetItem* moved = Item(tree, QStringLiteral("Solutions\\Menus\\Fader"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(tree.LastMoved(), moved);
    EXPECT_EQ(moved->data(0, CETreeCtrl::kDataRole).toUInt(), 7u);
    EXPECT_EQ(moved->data(0, CETreeCtrl::kImageRole).toInt(), 2);
    EXPECT_EQ(moved->data(0, CETreeCtrl::kSelectedImageRole).toInt(), 3);
    EXPECT_EQ(tree.GetSelectItem(), moved);

    // Refused with the tree as it was: onto itself, into its own branch, onto its
    // own parent; the right button drags too.
    const QString after = Dump(tree);
    const struct {
        const char* from;
        const char* to;
    } refused[] = {
        {"Solutions\\Menus\\Fader", "Solutions\\Menus\\Fader"},
        {"Solutions\\Menus", "Solutions\\Menus\\Fader\\b"},
        {"Solutions\\Menus\\Fader", "Solutions\\Menus"},
    };
    // One dump serves the three cases because a refused drag must leave nothing behind, not even a
    // changed order.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.from);
        Drag(QString::fromLatin1(r.from), QString::fromLatin1(r.to), Qt::RightButton);
        EXPECT_EQ(Dump(tree), after);
    }
    // This drag succeeds with the right button, so the refusals above came from the targets and
    // not from the button. Top was a leaf and now opens brackets for Zoom, while Animation loses
    // its last child and its brackets.
    Drag(QStringLiteral("Solutions\\Animation\\Zoom"), QStringLiteral("Solutions\\Menus\\Top"), Qt::RightButton);
    EXPECT_EQ(Dump(tree), "Solutions(Animation,Menus(Fader(" + kLong + ",b),Top(Zoom),Left))");
}

TEST_F(TreeTest, MoveItemAndCopyBranchCalledDirectly)
{
    QTreeWidgetItem* animation = Item(tree, QStringLiteral("Solutions\\Animation"));
    // Onto the top level, sorted among the top items.
    ASSERT_TRUE(tree.MoveItem(animation, nullptr));
    // MoveItem leaves the old item to its caller. Deleting it here does not touch the moved
    // branch, which hangs on the new item at the top level.
    delete animation;
    EXPECT_EQ(Dump(tree), "Animation(Fader(" + kLong + ",b),Zoom);Solutions(Menus(Top,Left))");
    // A copy at the end keeps the original's children moved under it.
    QTreeWidgetItem* menus = CETreeCtrl::FindChild(tree.topLevelItem(1), QStringLiteral("Menus"));
    // Animation sorts before Solutions, so after the move Solutions is the top item with index 1.
    ASSERT_TRUE(menus);
    // With false the copy goes behind the existing children instead of to its sorted place: Fader
    // and Zoom are 0 and 1, so it gets index 2, where sorting would have put Menus between them.
    QTreeWidgetItem* copy = tree.CopyBranch(menus, tree.topLevelItem(0), false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Dump(copy), "Menus(Top,Left)");
    EXPECT_EQ(tree.topLevelItem(0)->indexOfChild(copy), 2);
    // The children were taken over and not duplicated, so the original is still there but empty.
    EXPECT_EQ(menus->childCount(), 0);
    EXPECT_FALSE(tree.MoveItem(nullptr, copy));
}

class ProfileTest : public TreeTest {
protected:
    // The directory is removed together with the fixture, so the tests write their profile without
    // leaving files behind.
    QTemporaryDir dir;
};

TEST_F(ProfileTest, TheFirstTopItemsBranchGoesToTheProfileAndComesBack)
{
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Contents"));
    tree.SetProfileFile(file);
    // Another section of the file stays as it is.
    ASSERT_TRUE(testenv::WriteFile(file, "[Other]\nKeep=1\n"));
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList(QStringLiteral("Sibling, not written"))));
    // The text is the last field of an entry, which is why a comma in it can be written as it is.
    Item(tree, QStringLiteral("Solutions\\Menus\\Left"))->setText(0, QStringLiteral("Left, with a comma"));
    tree.SetSelectItem(Item(tree, QStringLiteral("Solutions\\Menus")));
    ASSERT_TRUE(tree.SaveItems(QStringLiteral("Tree")));

    CIniFile ini;
    ASSERT_TRUE(ini.Load(file));
    EXPECT_EQ(ini.GetIntOr("Other", "Keep", 0), 1);
    // Nine items are Solutions and its eight descendants; the sibling added above is not counted.
    EXPECT_EQ(ini.GetIntOr("Tree", "Items", 0), 9);
    QString value;
    ini.GetString("Tree", "Name", value);
    EXPECT_EQ(value, "Solutions");
    // Parents first; an item without a number gets the next one no item has (Fader
    // keeps its 7).
    const QStringList expected = {"8,0,0,0,Solutions", "9,1,0,0,Animation", "7,2,2,3,Fader", "10,3,0,0," + kLong,
                                  "11,3,0,0,b", "12,2,0,0,Zoom", "13,1,0,0,Menus", "14,2,0,0,Top",
                                  "15,2,0,0,Left, with a comma"};
    // An entry holds number, depth, image, selected image and text. Fader's "7,2,2,3" is number 7
    // at depth 2 with images 2 and 3. New numbers start at 8, one above the 7 already in use.
    for (int i = 0; i < expected.size(); ++i) {
        ini.GetString("Tree", QString::number(i), value);
        EXPECT_EQ(value, expected[i]) << i;
    }
    // Select holds the item's number and SelPos its place in the list: Menus has number 13 and is
    // entry 6, counted from 0.
    ini.GetString("Tree", "Select", value);
    EXPECT_EQ(value, "13");
    ini.GetString("Tree", "SelPos", value);
    EXPECT_EQ(value, "6");
}

TEST_F(ProfileTest, LoadingRebuildsTheTreeAndSkipsEntriesWithoutAPlace)
{
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Contents"));
    tree.SetProfileFile(file);
    tree.SetSelectItem(Item(tree, QStringLiteral("Solutions\\Animation\\Fader")));
    ASSERT_TRUE(tree.SaveItems(QStringLiteral("Tree")));
    const QString saved = Dump(tree);

    CETreeCtrl loaded;
    loaded.SetProfileFile(file);
    ASSERT_TRUE(loaded.LoadItems(QStringLiteral("Tree")));
    EXPECT_EQ(Dump(loaded), saved);
    QTreeWidgetItem* fader = Item(loaded, QStringLiteral("Solutions\\Animation\\Fader"));
    ASSERT_TRUE(fader);
    EXPECT_EQ(loaded.currentItem(), fader);
    EXPECT_EQ(loaded.GetSelectItem(), fader);
    // The dump compares texts alone, so the images that came back are checked on the item itself.
    EXPECT_EQ(fader->data(0, CETreeCtrl::kImageRole).toInt(), 2);
    EXPECT_EQ(fader->data(0, CETreeCtrl::kSelectedImageRole).toInt(), 3);
    // A new item saved later gets a number above every loaded one.
    loaded.AddPath(QStringLiteral("New"));
    ASSERT_TRUE(loaded.SaveItems(QStringLiteral("Again")));
    CIniFile ini;
    ASSERT_TRUE(ini.Load(file));
    QString value;
    // The entries are numbered from 0, so the last is at Items - 1. The loaded numbers run up to
    // 15, which makes the new item 16, and its depth of 1 shows that it went below Solutions.
    ini.GetString("Again", QString::number(ini.GetIntOr("Again", "Items", 0) - 1), value);
    EXPECT_EQ(value, "16,1,0,0,New");

    // Hand-written entries: too deep for "TopLevel", without a parent, or damaged.
    ASSERT_TRUE(testenv::WriteFile(file, "[Hand]\nItems=7\nTopLevel=2\nSelect=5\n"
                                         "0=1,0,0,0,Root\n1=2,1,0,0,Kid\n2=3,2,0,0,Too deep\n3=4,3,0,0,Orphan\n"
                                         "4=x,1,0,0,Damaged\n5=5,1,1,1,Second, kid\n6=short\n"));
    ASSERT_TRUE(loaded.LoadItems(QStringLiteral("Hand")));
    // Two levels are kept, depths 0 and 1, so "Too deep" at depth 2 drops out and the orphan at
    // depth 3 with it. The children are "Kid" and "Second, kid"; the second comma belongs to the
    // text.
    EXPECT_EQ(Dump(loaded), "Root(Kid,Second, kid)");
    EXPECT_EQ(loaded.currentItem()->text(0), "Second, kid");
    EXPECT_FALSE(loaded.LoadItems(QStringLiteral("Missing")));
    // A failed load does not keep the earlier tree: the items are gone even though the section was
    // not found.
    EXPECT_EQ(loaded.topLevelItemCount(), 0);
}

TEST(ExTreeCtrl, DoubleClickEnterAndRightClickSendTheCommands)
{
    CExTreeCtrl tree;
    tree.resize(300, 200);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList(QStringLiteral("Item"))));
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QPoint at = tree.visualItemRect(tree.topLevelItem(0)).center();
    // Without a target nothing is sent, and nothing breaks.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    QList<int> sent;
    // The number given here is the base of the commands: a double click and Enter send 40100
    // itself, a right click sends 40102, two above it.
    tree.SetTarget([&](int id) { sent << id; }, 40100);
    // A single left click sends nothing, so it leaves no entry in the expected list.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    // Enter works on the current item, so one is set explicitly before the key is pressed.
    tree.setCurrentItem(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Return);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(sent, (QList<int>{40100, 40100, 40102}));
}
}
