/*
 * Moves lines between list widgets, settings sections and a folder listing. The functions report
 * how many lines they handled, and their last argument chooses between replacing what is there
 * (true) and adding to it (false); the tests check both the count and the content.
 */
#include "foundation/ui/listboxhelpers.h"

#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Lines(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

TEST(ListBoxHelpers, ItemsAndNumberedSections)
{
    CIniFile ini;
    ini.AddItem(QStringLiteral("Sites"), QStringLiteral("home"));
    // The id returned here must come back as the user data of the second row, linking a row to its
    // settings item.
    const int work = ini.AddItem(QStringLiteral("Sites"), QStringLiteral("work"));
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    EXPECT_EQ(FillListBoxWithItems(ini, QStringLiteral("Sites"), &list, true), 2);
    EXPECT_EQ(Lines(list), QStringList({QStringLiteral("home"), QStringLiteral("work")}));
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), work);

    // Appending continues after the last numbered key; replacing starts over.
    ini.SetIndexedString(QStringLiteral("L"), 0, QStringLiteral("first"));
    // "first" holds number 0, so home and work become 1 and 2. After replacing, two lines need
    // just 0 and 1, and number 2 must be gone.
    EXPECT_EQ(SaveListBox(ini, &list, QStringLiteral("L"), false), 2);
    QString v;
    EXPECT_TRUE(ini.GetIndexedString(QStringLiteral("L"), 2, v));
    EXPECT_EQ(v, QStringLiteral("work"));
    EXPECT_EQ(SaveListBox(ini, &list, QStringLiteral("L"), true), 2);
    EXPECT_FALSE(ini.GetIndexedString(QStringLiteral("L"), 2, v));

    QListWidget loaded;
    EXPECT_EQ(LoadListBox(ini, QStringLiteral("L"), &loaded, true), 2);
    QStringList lines = Lines(loaded);
    // Sorted first, so the test does not depend on the order of loading.
    lines.sort();
    EXPECT_EQ(lines, QStringList({QStringLiteral("home"), QStringLiteral("work")}));
    // A missing section adds nothing and, with false, leaves the two loaded rows.
    EXPECT_EQ(LoadListBox(ini, QStringLiteral("Missing"), &loaded, false), 0);
    EXPECT_EQ(loaded.count(), 2);
}

TEST(ListBoxHelpers, FilesWithoutTheirExtensions)
{
    QTemporaryDir dir;
    for (const char* name : {"b.ini", "a.ini", "c.tar.ini", "skip.txt"})
        testenv::WriteFile(dir.filePath(QString::fromLatin1(name)), "x");
    QListWidget list;
    FillListBox({QStringLiteral("kept")}, &list, false);
    EXPECT_EQ(FillListBoxWithFiles(dir.path(), QStringLiteral("*.ini"), &list, false), 3);
    // Files come sorted by name after the kept row, and just the last extension goes: "c.tar.ini"
    // becomes "c.tar".
    EXPECT_EQ(Lines(list), QStringList({QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c.tar")}));
}
}
