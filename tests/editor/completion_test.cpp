/*
 * Checks code completion from the database files up to the lists and call tips built from them.
 * The fixture writes a small database of INI files to a temporary folder, loads its index and asks
 * CCompletionLists about a document held in memory. Index and switches are global state, so each
 * test that changes them has to put them back. The last test leaves the fixture aside and goes
 * through the database in the source tree, file by file.
 */
#include "editor/completiondatabase.h"
#include "editor/completionswitches.h"
#include "editor/completionlists.h"
#include "editor/editor_ids.h"

#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A document of lines with the caret on a given line.
class CLinesDocument : public ICompletionDocument {
public:
    QList<QByteArray> lines;
    int caretLine = 0;
    int GetCaretLine() override { return caretLine; }
    // Each line but the last ends in '\n'. Past the end value() gives an empty array, so a caret
    // beyond the text does no harm.
    QByteArray GetLineText(int line) override { return lines.value(line) + (line < lines.size() - 1 ? "\n" : ""); }
    // Joined from GetLineText, so the whole text and the single lines agree on their line ends.
    QByteArray GetText() override
    {
        QByteArray text;
        for (int i = 0; i < lines.size(); ++i)
            text += GetLineText(i);
        return text;
    }
};

// Each test starts from objects a and b, where b is also an alias of a, and an alias x that has no
// file of its own.
class CompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/AutoComplete/";
        WriteObject("AutoComplete", "[Alias]\r\nb=a\r\nx=a\r\n");
        WriteObject("a", "[a]\r\n0=3,alpha,alpha(x)\r\n");
        // Kind 2 is a property; its "get,set" makes it appear as the two items get_value and
        // set_value.
        WriteObject("b", "[b]\r\n0=2,value,get,set\r\n");
        // Has to come before the load: a database loaded once is kept, so an earlier test's index
        // would otherwise remain.
        ResetCompletionDatabase();
        ASSERT_TRUE(LoadCompletionDatabase(folder + "AutoComplete.ini"));
        SetAutoCompleteOn(true);
        SetListUniqueOn(false);
        SetCompletionScanLines(40);
        // Passes the address, so a test can fill entries afterwards and lists sees the new
        // content.
        lists.SetFunctionEntries(&entries);
    }
    // Sets the same values as SetUp, for tests that run without this fixture.
    void TearDown() override
    {
        ResetCompletionDatabase();
        SetAutoCompleteOn(true);
        SetListUniqueOn(false);
        SetCompletionScanLines(40);
    }
    void WriteObject(const QString& name, const QByteArray& text) { testenv::WriteFile(folder + name + ".ini", text); }
    QByteArray Members(const QByteArray& expression)
    {
        QByteArray list;
        lists.BuildMemberList(expression, list);
        return list;
    }
    QByteArray Words(const QByteArray& word)
    {
        QByteArray list;
        lists.BuildWordList(word, list);
        return list;
    }

    QTemporaryDir dir;
    QString folder;
    CLinesDocument doc;
    QStringList entries;
    // Takes doc by reference, so it has to be declared after it.
    CCompletionLists lists{doc};
};

TEST(CompletionItemTest, InsertKeepsCaseInsensitiveOrderAndReplacesSameName)
{
    struct Case {
        // A list is a run of "name?image" items, separated here by the blank given as the last
        // argument.
        const char *item, *list, *expected;
    } cases[] = {
        {"b?1", "", "b?1"},
        {"b?1", "a?0 c?0", "a?0 b?1 c?0"},
        {"B?1", "a?0 c?0", "a?0 B?1 c?0"},
        {"z?3", "a?0 c?0", "a?0 c?0 z?3"},
        {"a?3", "a?0 c?0", "a?3 c?0"},         // same name: the new image wins
        {"A?3", "a?0 c?0", "A?3 a?0 c?0"},     // same name but another case stays
        {"get_value?2", "set_value?2", "get_value?2 set_value?2"},
        {"ab?1", "a?0 abc?0", "a?0 ab?1 abc?0"},
        {"_x?1", "Z?0", "_x?1 Z?0"},           // compared after A-Z became a-z: "_" < "z"
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertCompletionItem(c.item, c.list, ' '), QByteArray(c.expected)) << c.item << " into " << c.list;
}

TEST(CompletionItemTest, EntriesAndTips)
{
    // The leading blank and plus sign are skipped. The tip holds a backslash and an n as two
    // characters, which FormatCallTip turns into a blank and a real line feed.
    CCompletionEntry e = ParseCompletionEntry(" +3,open,open(url)\\nreturns a window");
    EXPECT_EQ(e.kind, 3);
    EXPECT_EQ(e.name, "open");
    EXPECT_EQ(FormatCallTip(e.tip), "open(url) \nreturns a window");
    // Without a number in front the kind is 0.
    EXPECT_EQ(ParseCompletionEntry("abc,x,y").kind, 0);
    e = ParseCompletionEntry("7,free text, more");
    // afterKind is everything behind the first comma and tip everything behind the second, its
    // leading blank included.
    EXPECT_EQ(e.afterKind, "free text, more");
    EXPECT_EQ(e.tip, " more");
    // No second comma means no tip, which is not the same as an empty one.
    EXPECT_FALSE(ParseCompletionEntry("3,lonely").hasTip);
}

TEST_F(CompletionTest, MemberListFollowsAliasUnlessUnique)
{
    // The members of b and those of its alias a are merged into one sorted list.
    EXPECT_EQ(Members("b"), "alpha?3 get_value?2 set_value?2");
    // Only the name after the last dot is looked up.
    EXPECT_EQ(Members("window.b"), "alpha?3 get_value?2 set_value?2");
    EXPECT_EQ(Members("x"), "alpha?3"); // no file for x: its alias is listed
    SetListUniqueOn(true);
    // With the switch on, an object that has its own file is listed without its alias.
    EXPECT_EQ(Members("b"), "get_value?2 set_value?2");
    SetListUniqueOn(false);
    SetAutoCompleteOn(false);
    EXPECT_EQ(Members("b"), "");
}

TEST_F(CompletionTest, AliasCycleStopsAtAnObjectAlreadyListed)
{
    WriteObject("AutoComplete", "[Alias]\r\nb=a\r\na=c\r\nc=b\r\nself=self\r\n");
    WriteObject("c", "[c]\r\n0=3,gamma,gamma()\r\n");
    WriteObject("self", "[self]\r\n0=3,me,me()\r\n");
    // SetUp has already loaded the old index, so the new alias section takes a reset and a second
    // load.
    ResetCompletionDatabase();
    ASSERT_TRUE(LoadCompletionDatabase(folder + "AutoComplete.ini"));
    // The chain runs b, a, c and back to b, where it stops; each object has added its members
    // once.
    EXPECT_EQ(Members("b"), "alpha?3 gamma?3 get_value?2 set_value?2");
    EXPECT_EQ(Members("self"), "me?3");
}

TEST_F(CompletionTest, NewDeclarationsWithinScanLinesOnly)
{
    // Written after the index was loaded and still found, so no reload is needed for a new object
    // file.
    WriteObject("ActiveXObject", "[ActiveXObject]\r\n0=3,Run,Run(command)\r\n");
    for (int i = 0; i < 60; ++i)
        doc.lines << "  y++;";
    doc.lines[10] = "var q = new ActiveXObject(\"WScript.Shell\");";
    doc.caretLine = 50; // 40 lines above: line 10 is the last one read
    EXPECT_EQ(Members("q"), "Run?3");
    // Call tips resolve a variable through its "new" declaration just as member lists do.
    EXPECT_EQ(lists.GetCallTipText("q.Run"), "Run(command)");
    doc.caretLine = 51;
    EXPECT_EQ(Members("q"), "");
    // 51 - 41 = 10, so the declaration is within reach again.
    SetCompletionScanLines(41);
    EXPECT_EQ(Members("q"), "Run?3");
    doc.caretLine = 10; // the caret's own line is not read
    EXPECT_EQ(Members("q"), "");
}

TEST_F(CompletionTest, FindNewDeclarationReadsTheTypeAfterNew)
{
    struct Case {
        // An empty type stands for no declaration found.
        const char *line, *name, *type;
    } cases[] = {
        {"var x = new ActiveXObject(\"a\");", "x", "ActiveXObject"},
        {"x\t=  new Date();", "x", "Date"},
        {"x = new $_Foo2Bar()", "x", "Foo"},         // letters only
        {"var x=new Date();", "x", ""},              // no blank-framed " new "
        {"y = new Date(); x = 1;", "x", ""},        // the name comes after "new"
        {"x == new Date()", "x", ""},                // no "=new"
        {"x = new ", "x", ""},                       // nothing after new
        {"var max = new Array()", "x", "Array"},     // a plain text search, as specified
    };
    for (const Case& c : cases) {
        doc.lines = {c.line};
        EXPECT_EQ(lists.FindNewDeclaration(0, c.name), QByteArray(c.type)) << c.line;
    }
}

TEST_F(CompletionTest, WordListFromKeywordsFunctionsAndDocument)
{
    lists.SetKeywordSets("Value valueOf var void value", "delete typeof void");
    // "vanish" fits the prefix but has no parameter list, and so is missing from the expected
    // list. "vary" counts, though a line break stands before its parenthesis.
    entries = {"validate (form, strict)", "vanish", "other (a)", "vary\n (a)"};
    // "xval" has "va" only inside the word and is not offered. Of the images in the expected list,
    // 0 marks keywords, 1 document words and 3 functions.
    doc.lines = {"var valley = 1; xval = 2;", "VALLEY(); va"};
    doc.caretLine = 1;
    // Document words match at word starts whatever their case; only exact names are merged.
    EXPECT_EQ(Words("va"), "validate?3 VALLEY?1 valley?1 value?0 Value?0 valueOf?0 var?0 vary?3");
    // The typed word itself is never offered, whatever its case.
    doc.lines = {"valley VALLEY Valley"};
    EXPECT_EQ(Words("Valley"), "");
    SetAutoCompleteOn(false);
    EXPECT_EQ(Words("va"), "");
}

TEST_F(CompletionTest, WordListStopsGrowingAt200Characters)
{
    QByteArray keywords;
    for (int i = 0; i < 100; ++i)
        keywords += "word" + QByteArray::number(1000 + i) + " ";
    lists.SetKeywordSets(keywords, "");
    // Fits the prefix too, but the keywords come first and use up the room.
    doc.lines = {"wordy"};
    const QByteArray list = Words("wo");
    // Each item is "wordNNNN?0" plus a blank: the candidate that passes 200 is the last.
    EXPECT_GE(list.size(), 200);
    // An item with its blank takes 11 characters. 18 items make 18 * 11 - 1 = 197, still below
    // 200, so a 19th goes in and the list ends at 208.
    EXPECT_LT(list.size(), 211);
    EXPECT_FALSE(list.contains("wordy"));
    EXPECT_TRUE(list.startsWith("word1000?0 word1001?0"));
}

TEST_F(CompletionTest, CallTips)
{
    // Plain names are looked up in _Global first: alert is also among the function entries, yet
    // the tip comes from here. The entry "short" has no tip.
    WriteObject("_Global", "[_Global]\r\n0=3,alert,alert(message)\\nShows a message\r\n1=3,short\r\n");
    entries = {"foo (a, b)", "alert (x)"};
    EXPECT_EQ(lists.GetCallTipText("alert"), "alert(message) \nShows a message");
    EXPECT_EQ(lists.GetCallTipText("foo"), "foo (a, b)");
    EXPECT_EQ(lists.GetCallTipText("short"), "");
    EXPECT_EQ(lists.GetCallTipText("a.alpha"), "alpha(x)");
    EXPECT_EQ(lists.GetCallTipText("x.alpha"), "alpha(x)");        // through the alias
    EXPECT_EQ(lists.GetCallTipText("win.x.alpha"), "alpha(x)");    // the name before the last dot
    // For a property the tip is its accessor text as it stands in the file.
    EXPECT_EQ(lists.GetCallTipText("b.value"), "get,set");
    EXPECT_EQ(lists.GetCallTipText("a.foo"), "");                   // functions only for plain names
    SetAutoCompleteOn(false);
    EXPECT_EQ(lists.GetCallTipText("alert"), "");
}

TEST_F(CompletionTest, OnlyIdentifiersNameObjectFiles)
{
    // The file does exist one level above the database folder, so the nullptr below comes from the
    // check of the name and not from a missing file.
    testenv::WriteFile(dir.path() + "/secret.ini", "[../secret]\r\n0=3,leak,leak()\r\n");
    EXPECT_EQ(OpenCompletionObject("../secret"), nullptr);
    EXPECT_EQ(Members("../secret"), "");
    EXPECT_EQ(OpenCompletionObject("$a_1"), nullptr); // no such file
    // The result points to the one shared theObjectMembers, not to an object made for the caller.
    EXPECT_EQ(OpenCompletionObject("a"), &theObjectMembers);
}

TEST(CompletionDatabaseTest, MissingIndexLeavesAliasEmptyAndIsNotRetried)
{
    QTemporaryDir dir;
    ResetCompletionDatabase();
    EXPECT_FALSE(LoadCompletionDatabase(dir.path() + "/AutoComplete/AutoComplete.ini"));
    testenv::WriteFile(dir.path() + "/AutoComplete/AutoComplete.ini", "[Alias]\r\nb=a\r\n");
    // Returns true without reading the file that now exists, as the empty alias section shows.
    // Only a reset makes the next load read again.
    EXPECT_TRUE(LoadCompletionDatabase(dir.path() + "/AutoComplete/AutoComplete.ini"));
    EXPECT_TRUE(theCompletionIndex.GetKeyNames("Alias").isEmpty());
    ResetCompletionDatabase();
}

// The shipped database: every file loads with its own section, every alias
// names an object that has a file, every method has a tip and every property
// its description.
TEST(CompletionDataTest, ShippedDatabaseIsComplete)
{
    // The path is put together at compile time, so the data in the source tree is tested.
    const QDir folder(QStringLiteral(QUARN_SOURCE_DIR "/data/") + COMPLETION_DB_FOLDER);
    ASSERT_TRUE(folder.exists());
    CIniFile index;
    ASSERT_TRUE(index.Load(folder.filePath(COMPLETION_DB_INDEX), 0, 1));
    const QStringList aliases = index.GetKeyNames(COMPLETION_ALIAS_SECTION);
    // The lower bounds here and on the file count keep the loops from passing because there was
    // nothing to go through.
    EXPECT_GT(aliases.size(), 20);
    for (const QString& key : aliases) {
        QString target;
        index.GetString(COMPLETION_ALIAS_SECTION, key, target);
        EXPECT_TRUE(IsCompletionIdentifier(target.toUtf8())) << key.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(target + ".ini"))) << key.toStdString() << "=" << target.toStdString();
    }
    const QStringList files = folder.entryList({"*.ini"}, QDir::Files);
    EXPECT_GT(files.size(), 30);
    for (const QString& file : files) {
        // The index holds aliases and no members.
        if (file == COMPLETION_DB_INDEX)
            continue;
        // Drops ".ini", leaving the object name that the file's only section must carry.
        const QString object = file.chopped(4);
        SCOPED_TRACE(object.toStdString());
        EXPECT_TRUE(IsCompletionIdentifier(object.toUtf8()));
        CIniFile members;
        ASSERT_TRUE(members.Load(folder.filePath(file), 0, 1));
        EXPECT_EQ(members.GetSectionNames(), QStringList{object});
        const QList<CCompletionEntry> list = ReadCompletionEntries(members, object);
        EXPECT_FALSE(list.isEmpty());
        // Entries are stored under running numbers from 0, so fewer entries than keys shows that
        // the numbers do not run on.
        EXPECT_EQ(list.size(), members.GetKeyNames(object).size()) << "numbering has a gap";
        QSet<QByteArray> names;
        for (const CCompletionEntry& e : list) {
            EXPECT_TRUE(e.kind == COMPLETION_IMAGE_PROPERTY || e.kind == COMPLETION_IMAGE_METHOD) << e.afterKind.constData();
            EXPECT_TRUE(IsCompletionIdentifier(e.name)) << e.afterKind.constData();
            EXPECT_TRUE(e.hasTip && !e.tip.trimmed().isEmpty()) << e.afterKind.constData();
            // A method's tip has to open with its own call, as in "alert(message)" for alert.
            if (e.kind == COMPLETION_IMAGE_METHOD)
                EXPECT_TRUE(e.tip.startsWith(e.name + "(") && e.tip.contains(')')) << e.tip.constData();
            else // JavaScript properties are listed by their own names, not as get_/set_ pairs
                EXPECT_FALSE(e.tip.contains("get") || e.tip.contains("set")) << e.tip.constData();
            EXPECT_FALSE(names.contains(e.name)) << "twice: " << e.name.constData();
            names.insert(e.name);
        }
    }
}

} // namespace
