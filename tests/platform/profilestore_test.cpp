/*
 * Writes values of each kind through one profile store and reads them back through a second one on
 * the same file, so what is compared has passed through storage. Two smaller tests cover path
 * joining, where both slash styles and doubled slashes come out as single forward slashes, and the
 * string table, where added text is parsed next to the built-in entries.
 */
#include "platform/appfolder.h"
#include "platform/profilestore.h"
#include "platform/stringtable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(ProfileStore, ValuesSurviveAndKeepTheirTypes)
{
    QTemporaryDir dir;
    CProfileStore store(dir.path() + "/Ostrany/Profile.ini");
    // Written with backslashes and read below with forward slashes: both spellings must reach the
    // same key.
    EXPECT_TRUE(store.WriteString("Software\\Ostrany\\Quarn", "Path", "/opt/q/Quarn"));
    // A line break and an equals sign are syntax in an ini file, so they have to be escaped on the
    // way out to come back unchanged.
    EXPECT_TRUE(store.WriteString("Software/Ostrany/Quarn", "Multi", "a\r\nb=c"));
    EXPECT_TRUE(store.WriteDword("Software/Ostrany/Quarn", "Count", 0xDEADBEEF));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_TRUE(store.WriteBinary("Software/Ostrany/Quarn/Bars", "State", QByteArray("\x00\x01\xff", 3)));

    CProfileStore again(store.FilePath());
    QString s;
    ASSERT_TRUE(again.ReadString("Software/Ostrany/Quarn", "Path", s));
    EXPECT_EQ(s, "/opt/q/Quarn");
    ASSERT_TRUE(again.ReadString("Software/Ostrany/Quarn", "Multi", s));
    EXPECT_EQ(s, "a\r\nb=c");
    std::uint32_t n = 0;
    ASSERT_TRUE(again.ReadDword("Software/Ostrany/Quarn", "Count", n));
    EXPECT_EQ(n, 0xDEADBEEFu);
    QByteArray b;
    ASSERT_TRUE(again.ReadBinary("Software/Ostrany/Quarn/Bars", "State", b));
    EXPECT_EQ(b, QByteArray("\x00\x01\xff", 3));

    // A number is not a text, and names are case-sensitive.
    s = "unchanged";
    EXPECT_FALSE(again.ReadString("Software/Ostrany/Quarn", "Count", s));
    EXPECT_EQ(s, "unchanged");
    EXPECT_FALSE(again.ReadString("Software/Ostrany/Quarn", "path", s));

    // Only direct children are listed: Quarn, but not Bars below it.
    EXPECT_EQ(again.SubKeys("Software/Ostrany"), QStringList{"Quarn"});
    EXPECT_TRUE(again.DeleteKey("Software/Ostrany/Quarn"));
    EXPECT_FALSE(again.KeyExists("Software/Ostrany/Quarn/Bars"));
}

TEST(Paths, JoinUsesSlashes)
{
    EXPECT_EQ(JoinPath("/a/b/", "Bin\\classes.js"), "/a/b/Bin/classes.js");
    EXPECT_EQ(JoinPath("/a/b", "/c"), "/a/b/c");
    EXPECT_EQ(JoinPath("", "c"), "c");
    EXPECT_TRUE(ExecutableFolder().endsWith('/'));
}

TEST(StringTable, ParsesEscapesAndComments)
{
    // A real tab splits the number from the text, while the backslash and t inside the text are
    // two characters that become a tab. Lines may end in CRLF or LF, and "bad line" is passed over
    // without spoiling its neighbours.
    AddStringTableText("# comment\n900001\tOpen...\\tCtrl+O\r\n900002\ta\\\\b\nbad line\n");
    ASSERT_NE(FindString(900001), nullptr);
    EXPECT_EQ(*FindString(900001), "Open...\tCtrl+O");
    EXPECT_EQ(*FindString(900002), "a\\b");
    EXPECT_EQ(FindString(900003), nullptr);
    ASSERT_NE(FindString(251), nullptr); // compiled-in table
    EXPECT_EQ(*FindString(251), "General");
}
