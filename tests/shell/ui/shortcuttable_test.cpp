// The keys of the commands: one owner per key, the stored differences and what a
// damaged store gives.
#include "shell/ui/codeviewkeys.h"
#include "shell/ui/shortcuttable.h"

#include "platform/profilestore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Keys = CShortcutTable::Keys;
const QString kKey = QStringLiteral("Software/Test/CustomizeShortkeys");

// The shared starting point: commands 1 and 2 have one key each and command 3 has two, given as
// two rows with the same id. Command 4 is absent, so the tests below can use it as a command that
// starts without a key.
CShortcutTable Defaults()
{
    return CShortcutTable::FromAccelerators({{"Ctrl+G", 1}, {"Ctrl+F", 2}, {"Ctrl+F8", 3}, {"Shift+F8", 3}});
}

class ShortcutStore : public ::testing::Test {
protected:
    // The order matters: the profile's file path is built from the folder, so the folder has to be
    // constructed first. On the way out the profile goes before the folder is removed.
    QTemporaryDir dir;
    platform::CProfileStore profile{dir.filePath("Profile.ini")};
};
}

TEST(ShortcutTable, AKeyHasOneOwnerAndMovesWhenAssigned)
{
    CShortcutTable t = Defaults();
    EXPECT_EQ(t.GetKeys(3), Keys({QKeySequence("Ctrl+F8"), QKeySequence("Shift+F8")}));
    EXPECT_EQ(t.CommandOf(QKeySequence("Ctrl+G")), 1);
    // 0 means that nobody owns the key, so it cannot serve as a command id.
    EXPECT_EQ(t.CommandOf(QKeySequence("Ctrl+K")), 0);

    // Assign returns the command that lost the key: 1 here, and 0 when nothing was taken from
    // another command.
    EXPECT_EQ(t.Assign(2, QKeySequence("Ctrl+G")), 1);
    EXPECT_EQ(t.CommandOf(QKeySequence("Ctrl+G")), 2);
    EXPECT_TRUE(t.GetKeys(1).isEmpty());
    EXPECT_EQ(t.Assign(2, QKeySequence("Ctrl+G")), 0); // its own already: no second copy
    EXPECT_EQ(t.GetKeys(2).size(), 2);
    EXPECT_TRUE(t.Remove(2, QKeySequence("Ctrl+G")));
    EXPECT_FALSE(t.Remove(2, QKeySequence("Ctrl+G")));
    // With Ctrl+G removed again, command 2 is back to Ctrl+F alone and equals its default. Command
    // 1 did not get its key back, so it is the one difference.
    EXPECT_EQ(t.ChangedCommands(Defaults()), QList<int>{1});
}

TEST(ShortcutTable, OnlyKeysThatDoNotTypeTextAreUsable)
{
    // A modifier alone does not decide it: Shift+A still types text, while Shift+Return passes and
    // plain Return does not. F5 and Insert pass without a modifier. The empty key and a sequence
    // of two key presses are refused.
    const struct {
        const char* text;
        bool usable;
    } cases[] = {
        {"Ctrl+G", true}, {"F5", true},       {"Shift+Return", true}, {"Alt+F2", true},
        {"Ctrl+/", true}, {"A", false},       {"Shift+A", false},     {"Space", false},
        {"", false},      {"Ctrl+G, Ctrl+H", false}, {"Return", false},  {"Left", false},
        {"Ctrl+Left", true}, {"Insert", true}, {"Shift+Tab", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CShortcutTable::IsUsableKey(QKeySequence(c.text, QKeySequence::PortableText)), c.usable) << c.text;
}

TEST(ShortcutTable, TheEditingComponentsKeyCodes)
{
    // The key sits in the low 16 bits and the modifiers above them: Shift is 1, Ctrl 2, Alt 4,
    // added together. Ctrl+Shift+U is thus 85 + 3 * 65536 = 196693. A combination without a code
    // gives -1.
    const struct {
        QKeyCombination key;
        long code;
    } cases[] = {
        {Qt::CTRL | Qt::Key_D, 'D' | (2L << 16)},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_U, 'U' | (3L << 16)},
        {Qt::CTRL | Qt::Key_BracketRight, ']' | (2L << 16)},
        {Qt::ALT | Qt::Key_Return, 13 | (4L << 16)},
        {Qt::SHIFT | Qt::Key_Delete, 308 | (1L << 16)},
        {Qt::CTRL | Qt::Key_F2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCodeViewKeys::ScintillaKey(c.key), c.code) << QKeySequence(c.key).toString().toStdString();
}

TEST_F(ShortcutStore, OnlyDifferencesAreStoredAndComeBack)
{
    CShortcutTable t = Defaults();
    t.Assign(2, QKeySequence("Ctrl+G"));
    t.Assign(4, QKeySequence("Ctrl+Shift+Alt+K"));
    t.Save(profile, kKey, Defaults());
    QStringList names = profile.ValueNames(kKey);
    names.sort();
    // Command 3 still has its default keys, so it gets no entry. Command 1 needs one although it
    // is empty: a missing entry would mean the default key.
    EXPECT_EQ(names, QStringList({"1", "2", "4"}));
    QString text;
    ASSERT_TRUE(profile.ReadString(kKey, "1", text));
    EXPECT_EQ(text, ""); // Go to Line has no key now
    ASSERT_TRUE(profile.ReadString(kKey, "2", text));
    EXPECT_EQ(text, "Ctrl+F\tCtrl+G");

    EXPECT_EQ(CShortcutTable::Load(profile, kKey, Defaults(), {1, 2, 3, 4}), t);
    // Back to the defaults: nothing stored.
    Defaults().Save(profile, kKey, Defaults());
    // Saving also has to clear the entries of the earlier save, or the old differences would
    // return at the next load.
    EXPECT_TRUE(profile.ValueNames(kKey).isEmpty());
}

TEST_F(ShortcutStore, DamagedOrUnknownEntriesAreSkipped)
{
    profile.WriteString(kKey, "1", "Ctrl+Nowhere");    // a key that does not exist
    profile.WriteDword(kKey, "2", 7);                  // not a text
    profile.WriteString(kKey, "3", "Q");               // a key that types text
    profile.WriteString(kKey, "9", "Ctrl+J");          // no such command
    profile.WriteString(kKey, "x", "Ctrl+J");          // no command id
    profile.WriteString(kKey, "4", "Ctrl+K\tCtrl+K");  // a repeat is one key
    EXPECT_EQ(CShortcutTable::Load(profile, kKey, Defaults(), {1, 2, 3, 4}).GetKeys(4), Keys{QKeySequence("Ctrl+K")});
    // A rejected entry counts as absent, so commands 1, 2 and 3 keep their default keys rather
    // than ending up with none.
    CShortcutTable expected = Defaults();
    expected.Assign(4, QKeySequence("Ctrl+K"));
    EXPECT_EQ(CShortcutTable::Load(profile, kKey, Defaults(), {1, 2, 3, 4}), expected);

    // A stored key that another stored command also names ends up with one of them.
    profile.DeleteKey(kKey);
    profile.WriteString(kKey, "2", "Ctrl+G");
    profile.WriteString(kKey, "4", "Ctrl+G");
    const CShortcutTable t = CShortcutTable::Load(profile, kKey, Defaults(), {1, 2, 3, 4});
    // Command 1 has no entry of its own, yet its default key yields to a stored one.
    EXPECT_TRUE(t.GetKeys(1).isEmpty());
    // Which of the two wins is left open. The sum is 1 because the stored text of command 2
    // replaces its default Ctrl+F, so only Ctrl+G is left to count.
    EXPECT_EQ(t.GetKeys(2).size() + t.GetKeys(4).size(), 1);
}
