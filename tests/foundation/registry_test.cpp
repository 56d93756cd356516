/*
 * Tests a registry interface made of free functions that take a root or opened key, a path below
 * it and a value name. Values are written and read back as strings, numbers, binary data and
 * string lists, and keys are counted, deleted and closed. Only the current user's root works;
 * other roots must fail in every function tried. The tests share one base key, which the fixture
 * removes after each of them.
 */
#include "foundation/settings/registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const QString kBase = QStringLiteral("Software\\Ostrany\\RegistryTest");

// The clean-up is needed between tests: TypedValuesKeysAndTrees begins by expecting that the base
// key does not exist.
class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override { RegKeyDelete(HKEY_CURRENT_USER, kBase); }
};

TEST_F(RegistryTest, StringValues)
{
    // Writing creates the missing keys on the way. The value is read back through a path with '/',
    // so both separators lead to the same key.
    EXPECT_TRUE(RegValueSetString(HKEY_CURRENT_USER, kBase + QStringLiteral("\\New\\Deep"), QStringLiteral("Path"),
                                  QStringLiteral("/opt/Quarn/Quarn")));
    QString text = QStringLiteral("stale");
    EXPECT_TRUE(RegValueGetString(HKEY_CURRENT_USER, kBase + QStringLiteral("/New/Deep"), QStringLiteral("Path"), text));
    EXPECT_EQ(text, QStringLiteral("/opt/Quarn/Quarn"));

    // An empty string is a stored value: reading it succeeds and clears the text, unlike a missing
    // value.
    EXPECT_TRUE(RegValueSetString(HKEY_CURRENT_USER, kBase, QStringLiteral("Empty"), QString()));
    EXPECT_TRUE(RegValueGetString(HKEY_CURRENT_USER, kBase, QStringLiteral("Empty"), text));
    EXPECT_TRUE(text.isEmpty());

    // Failures leave the text as it was.
    text = QStringLiteral("kept");
    EXPECT_TRUE(RegValueSetDword(HKEY_CURRENT_USER, kBase, QStringLiteral("Number"), 7));
    EXPECT_FALSE(RegValueGetString(HKEY_CURRENT_USER, kBase, QStringLiteral("Number"), text));
    EXPECT_FALSE(RegValueGetString(HKEY_CURRENT_USER, kBase, QStringLiteral("Missing"), text));
    EXPECT_FALSE(RegValueGetString(HKEY_CURRENT_USER, kBase + QStringLiteral("\\NoKey"), QStringLiteral("Path"), text));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(RegistryTest, StringIntoABuffer)
{
    // An empty value name is allowed and names a value of the key itself.
    ASSERT_TRUE(RegValueSetString(HKEY_CURRENT_USER, kBase, QString(), QStringLiteral("Quarn.js")));
    char buffer[16];
    // The filler shows that a buffer that is too small is not written to. The text has 8
    // characters, so 9 bytes are the least that will do.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(RegValueGetStringBuf(HKEY_CURRENT_USER, kBase, QString(), buffer, 8)); // one byte short
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(RegValueGetStringBuf(HKEY_CURRENT_USER, kBase, QString(), buffer, 9)); // text and its zero
    EXPECT_STREQ(buffer, "Quarn.js");
    EXPECT_FALSE(RegValueGetStringBuf(HKEY_CURRENT_USER, kBase, QStringLiteral("Missing"), buffer, 16));
}

TEST_F(RegistryTest, OtherRootsFail)
{
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY(12345)}) {
        QString text = QStringLiteral("kept");
        EXPECT_FALSE(RegValueSetString(root, kBase, QStringLiteral("v"), QStringLiteral("x")));
        EXPECT_FALSE(RegValueGetString(root, kBase, QStringLiteral("v"), text));
        // Keys are plain numbers here, and 0 stands for failure.
        EXPECT_EQ(RegKeyOpen(root, kBase), 0);
        EXPECT_EQ(RegKeyCreate(root, kBase), 0);
        EXPECT_EQ(RegKeyConnect(QString(), root), 0);
    }
    // Without a machine name connecting returns the root itself; with one it fails.
    EXPECT_EQ(RegKeyConnect(QString(), HKEY_CURRENT_USER), HKEY_CURRENT_USER);
    EXPECT_EQ(RegKeyConnect(QStringLiteral("\\\\server"), HKEY_CURRENT_USER), 0);
}

TEST_F(RegistryTest, TypedValuesKeysAndTrees)
{
    EXPECT_EQ(RegKeyOpen(HKEY_CURRENT_USER, kBase), 0);
    const HKEY key = RegKeyCreate(HKEY_CURRENT_USER, kBase);
    ASSERT_NE(key, 0);
    // Written through the opened key with an empty path and read below through the root and full
    // path, which shows that both reach the same value.
    EXPECT_TRUE(RegValueSetDword(key, QString(), QStringLiteral("D"), 0xDEADBEEF));
    // The length is given because the data begins with a zero byte.
    EXPECT_TRUE(RegValueSetBinary(key, QStringLiteral("Sub"), QStringLiteral("B"), QByteArray("\0\1\2", 3)));
    EXPECT_TRUE(RegValueSetStringArray(key, QStringLiteral("Sub\\Deeper"), QStringLiteral("M"),
                                       {QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(RegValueSetStringArray(key, QString(), QStringLiteral("Empty"), {}));

    std::uint32_t d = 0;
    EXPECT_TRUE(RegValueGetDword(HKEY_CURRENT_USER, kBase, QStringLiteral("D"), d));
    EXPECT_EQ(d, 0xDEADBEEFu);
    QByteArray bytes;
    EXPECT_TRUE(RegValueGetBinary(key, QStringLiteral("Sub"), QStringLiteral("B"), bytes));
    EXPECT_EQ(bytes, QByteArray("\0\1\2", 3));
    // Types are not converted here: three bytes of binary data cannot be read as a number.
    EXPECT_FALSE(RegValueGetDword(key, QStringLiteral("Sub"), QStringLiteral("B"), d));
    QStringList texts;
    EXPECT_TRUE(RegValueGetStringArray(key, QStringLiteral("Sub/Deeper"), QStringLiteral("M"), texts));
    EXPECT_EQ(texts, QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    RegValue record;
    EXPECT_TRUE(RegValueQuery(key, QString(), QStringLiteral("Empty"), record));
    // An empty list is stored as two zero bytes and has to come back as no strings, not as one
    // empty string.
    EXPECT_EQ(record.data, QByteArray("\0\0", 2));
    EXPECT_TRUE(RegValueToStringArray(record, texts));
    EXPECT_TRUE(texts.isEmpty());
    QString text;
    // Read as a single string, a list gives its first entry.
    EXPECT_TRUE(RegValueGetString(key, QStringLiteral("Sub/Deeper"), QStringLiteral("M"), text));
    EXPECT_EQ(text, QStringLiteral("one"));

    int subkeys = -1, values = -1;
    EXPECT_TRUE(RegKeyQueryInfo(key, QString(), subkeys, values));
    // Only direct children count: Deeper lies under Sub and is left out. The two values are D and
    // Empty.
    EXPECT_EQ(subkeys, 1);
    EXPECT_EQ(values, 2);
    EXPECT_FALSE(RegKeyQueryInfo(key, QStringLiteral("Nothing"), subkeys, values));
    // A failed query sets both counts to 0, whereas a failed string read leaves its result alone.
    EXPECT_EQ(subkeys, 0);
    EXPECT_EQ(values, 0);

    // With a value name only that value is deleted, and the key stays usable for the calls that
    // follow.
    EXPECT_TRUE(RegKeyDelete(key, QString(), QStringLiteral("D")));
    EXPECT_FALSE(RegValueGetDword(key, QString(), QStringLiteral("D"), d));
    EXPECT_TRUE(RegKeyDeleteTree(key));
    EXPECT_EQ(RegKeyOpen(HKEY_CURRENT_USER, kBase + QStringLiteral("/Sub")), 0);
    EXPECT_FALSE(RegKeyDeleteTree(HKEY_CURRENT_USER)); // the whole profile is never wiped
    RegKeyClose(key);
    // A closed handle names nothing any more.
    EXPECT_FALSE(RegValueSetDword(key, QString(), QStringLiteral("D"), 1));
}
}
