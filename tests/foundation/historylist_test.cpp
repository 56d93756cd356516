/*
 * Exercises two lists of recent strings and their storage in an INI section under the keys 0, 1, 2
 * and so on, newest first. The queue keeps its newest entry at the end and uses its capacity for
 * the duplicate check and for saving, not as a size limit. The stack is a ring whose oldest slot
 * is overwritten. Both replace their old content on loading, and most checks work on a CIniFile in
 * memory without touching the disk.
 */
#include "foundation/settings/historylist.h"

#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Keys(const CIniFile& ini, const QString& section)
{
    // Reading stops at the first absent index, so an entry behind a gap stays unseen. The tests
    // use this to tell where a saved list ends.
    QStringList out;
    for (int i = 0;; ++i) {
        QString v;
        if (!ini.GetIndexedString(section, i, v))
            return out;
        out << v;
    }
}

TEST(StringQueue, AddSaveAndLoad)
{
    CStringQueue q;
    q.SetCapacity(4);
    for (const char* s : {"A", "B", "C", "D"})
        q.Add(QString::fromLatin1(s), true);
    // "B" is still among the last four entries, so the checked add does nothing.
    q.Add(QStringLiteral("B"), true);
    EXPECT_EQ(q, QStringList({"A", "B", "C", "D"}));
    q.Add(QStringLiteral("E"), true);
    q.Add(QStringLiteral("A"), true); // fell out of the last four: added again
    // Without the check "E" is added although it is already there.
    q.Add(QStringLiteral("E"), false);
    // Seven entries with a capacity of four: adding does not trim the queue.
    EXPECT_EQ(q, QStringList({"A", "B", "C", "D", "E", "A", "E"}));
    q.removeLast();
    q.removeLast();

    CIniFile ini;
    ini.SetIndexedString(QStringLiteral("MRU"), 6, QStringLiteral("old")); // from a longer list: kept, ignored
    q.Save(ini, QStringLiteral("MRU"));
    EXPECT_EQ(q.GetSection(), QStringLiteral("MRU"));
    // Five entries are left, A to E, and the last four are written in reverse, so index 0 is the
    // newest.
    EXPECT_EQ(Keys(ini, QStringLiteral("MRU")), QStringList({"E", "D", "C", "B"}));
    short items = 0;
    EXPECT_TRUE(ini.GetInt(QStringLiteral("MRU"), QStringLiteral("Items"), items));
    EXPECT_EQ(items, 4);

    CStringQueue back;
    back.Add(QStringLiteral("stale"), false);
    back.Load(ini, QStringLiteral("MRU"));
    // Loading reverses the stored order again. It takes four entries as Items says, so the "old"
    // value at index 6 is not picked up.
    EXPECT_EQ(back, QStringList({"B", "C", "D", "E"}));

    QStringList handed;
    back.FillRecentFileList([&](const QString& path) { handed << path; });
    EXPECT_EQ(handed, QStringList({"E", "D", "C", "B"}));
}

TEST(StringQueue, LoadEdges)
{
    CIniFile ini;
    ini.SetIndexedString(QStringLiteral("NoItems"), 0, QStringLiteral("x"));
    ini.SetInt(QStringLiteral("Gap"), QStringLiteral("Items"), 3);
    ini.SetIndexedString(QStringLiteral("Gap"), 0, QStringLiteral("new"));
    ini.SetIndexedString(QStringLiteral("Gap"), 2, QStringLiteral("old"));
    ini.SetInt(QStringLiteral("Neg"), QStringLiteral("Items"), -5);

    CStringQueue q;
    q.Load(ini, QStringLiteral("NoItems"));
    EXPECT_TRUE(q.isEmpty());
    q.Load(ini, QStringLiteral("Gap"));
    // Items announces three entries; the absent index 1 becomes an empty string instead of
    // shortening the list.
    EXPECT_EQ(q, QStringList({"old", "", "new"}));
    q.Load(ini, QStringLiteral("Neg"));
    EXPECT_TRUE(q.isEmpty());
}

TEST(StringQueue, SaveWithFlushWritesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    CIniFile ini;
    ini.Load(path); // missing: the first save creates it
    CStringQueue q;
    q.Add(QStringLiteral("/a.js"), true);
    q.Save(ini, QStringLiteral("MRU"));
    // A plain save changes just the store in memory; the third argument also writes it to disk,
    // under the name given by Load.
    EXPECT_FALSE(QFile::exists(path));
    q.Save(ini, QStringLiteral("MRU"), true);
    const QByteArray bytes = testenv::ReadFile(path);
    EXPECT_TRUE(bytes.contains("0=/a.js\r\n"));
    EXPECT_TRUE(bytes.contains("Items=1\r\n"));
}

TEST(StringStack, RingOrderSaveAndLoad)
{
    CStringStack st;
    for (int i = 1; i <= 8; ++i)
        st.Push(QString::number(i));
    QStringList recent;
    for (int i = 0; i < st.size(); ++i)
        recent << st.GetRecent(i);
    EXPECT_EQ(recent, QStringList({"8", "7", "6", "5", "4", "3"}));
    // Find gives the slot, not the age. With six slots, 7 overwrote 1 in slot 0 and 8 overwrote 2
    // in slot 1, so 3 is still in slot 2.
    EXPECT_EQ(st.Find(QStringLiteral("7")), 0);
    EXPECT_EQ(st.Find(QStringLiteral("3")), 2);
    EXPECT_EQ(st.Find(QStringLiteral("1")), -1);
    EXPECT_TRUE(st.GetRecent(6).isEmpty());
    EXPECT_TRUE(st.GetRecent(-1).isEmpty());

    CIniFile ini;
    // Eight older entries are in the section beforehand. Keys can stop after six only if Save
    // removes the leftover at index 6, unlike the queue's Save.
    for (int i = 0; i < 8; ++i)
        ini.SetIndexedString(QStringLiteral("History"), i, QStringLiteral("older"));
    st.Save(ini);
    EXPECT_EQ(Keys(ini, QStringLiteral("History")), QStringList({"8", "7", "6", "5", "4", "3"}));

    CStringStack back;
    back.Push(QStringLiteral("stale"));
    back.Load(ini);
    QStringList again;
    for (int i = 0; i < back.size(); ++i)
        again << back.GetRecent(i);
    EXPECT_EQ(again, recent);
    // Loaded entries fill the ring from the oldest, so the newest of six sits in slot 5.
    EXPECT_EQ(back.GetTop(), 5);
}

TEST(StringStack, ZeroCapacityKeepsNothing)
{
    CStringStack st;
    st.SetCapacity(0);
    st.Push(QStringLiteral("a"));
    EXPECT_TRUE(st.isEmpty());
    EXPECT_TRUE(st.GetRecent(0).isEmpty());
}
}
