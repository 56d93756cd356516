// The external tools file and how a tool's command becomes a program and its arguments.
#include "foundation/files/appfolder.h"
#include "langtools/buildrun.h"
#include "langtools/exetool.h"
#include "support/smalldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a text the way the tools file stores a short one: a length byte, then the bytes, so "ab"
// becomes 02 61 62 and an empty text is a single zero byte. It holds only for texts below 255
// bytes, because 0xff in the length byte announces a longer form.
QByteArray Str(const QByteArray& s)
{
    return char(s.size()) + s;
}

// Lays out one whole tool: menu text, command, three further texts left empty, then two 16-bit
// numbers. Only the low byte of out is written, so it must stay within 0 to 255. Tool("A", "a") is
// 2 + 2 + 3 + 4 = 11 bytes, which the damage tests rely on when they cut a single byte off the
// end.
QByteArray Tool(const QByteArray& menu, const QByteArray& command, qint16 out = 0)
{
    return Str(menu) + Str(command) + Str("") + Str("") + Str("") + QByteArray(1, char(out)) + QByteArray(1, 0)
           + QByteArray(2, 0);
}

TEST(ExeToolFile, FixtureRoundTripsByteForByte)
{
    const QByteArray bytes = testenv::ReadFile(testenv::Fixture("tools/External.tools"));
    ASSERT_FALSE(bytes.isEmpty());
    CExeToolMgr tools;
    ASSERT_TRUE(tools.Load(testenv::Fixture("tools/External.tools")));
    ASSERT_EQ(tools.GetSize(), 3);
    EXPECT_EQ(tools[0].MenuText(), "Lint");
    EXPECT_EQ(tools[0].Arguments(), "$(FilePath)");
    EXPECT_EQ(tools[0].m_useScript, 1);
    // 300 bytes do not fit a one-byte length, so the byte comparison below also covers the longer
    // prefix.
    EXPECT_EQ(tools[1].m_arguments.size(), 300);
    EXPECT_EQ(tools[1].m_fifth, "kept");
    EXPECT_EQ(tools[2].Command(), "xdg-open");

    QTemporaryDir dir;
    // The folder Sub does not exist yet, so Save has to create it.
    const QString copy = dir.filePath("Sub/External.tools");
    ASSERT_TRUE(tools.Save(copy));
    EXPECT_EQ(testenv::ReadFile(copy), bytes);
}

TEST(ExeToolFile, StringLengthPrefixesFollowTheArchiveForm)
{
    // Up to 254 the length is one byte. From 255 it is ff and a little-endian 16-bit number. That
    // form ends at 0xFFFD, because ff fe ff marks a text of 16-bit characters; from 0xFFFE on it
    // is ff ff ff and 32 bits, so 70000, which is 0x11170, ends in 70 11 01 00. Prefixes
    // containing a zero byte need an explicit size, or QByteArray would stop at the zero.
    const struct {
        int length;
        QByteArray prefix;
    } cases[] = {
        {0, QByteArray("\x00", 1)},
        {254, "\xfe"},
        {255, QByteArray("\xff\xff\x00", 3)},
        {0xFFFD, "\xff\xfd\xff"},
        {0xFFFE, QByteArray("\xff\xff\xff\xfe\xff\x00\x00", 7)},
        {70000, QByteArray("\xff\xff\xff\x70\x11\x01\x00", 7)},
    };
    for (const auto& c : cases) {
        CExeTool t;
        t.m_command = QByteArray(c.length, 'x');
        const QByteArray bytes = CExeToolMgr::WriteTools({t});
        // count, the empty menu text, then the command's prefix.
        EXPECT_EQ(bytes.mid(3, c.prefix.size()), c.prefix) << c.length;
        // Reading back shows that the parser picks the same form as the writer at each boundary.
        const QList<CExeTool> back = CExeToolMgr::ParseTools(bytes);
        ASSERT_EQ(back.size(), 1) << c.length;
        EXPECT_EQ(back[0].m_command.size(), c.length);
    }
}

TEST(ExeToolFile, DamagedFilesReadAsFarAsTheyAreWhole)
{
    const QByteArray two = QByteArray("\x02\x00", 2) + Tool("A", "a") + Tool("B", "b");
    // ff fe ff announces 16-bit characters, and the 02 after it counts characters, not bytes: e9
    // 00 and ac 20 are two characters in four bytes.
    const QByteArray wide = QByteArray("\x01\x00", 2) + QByteArray("\xff\xfe\xff\x02\xe9\x00\xac\x20", 8) + Str("c")
                            + Str("") + Str("") + Str("") + QByteArray(4, 0);
    // A tool counts only when it is complete, so losing the last byte of B leaves just A. The
    // count is a signed 16-bit number: fe ff is -2 and gives no tools, while a count that is too
    // large gives those that are really there.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList menus;
    } cases[] = {
        {"empty", "", {}},
        {"half a count", "\x02", {}},
        {"whole", two, {"A", "B"}},
        {"last tool cut short", two.left(two.size() - 1), {"A"}},
        {"count larger than the tools", QByteArray("\x05\x00", 2) + two.mid(2), {"A", "B"}},
        {"negative count", QByteArray("\xfe\xff", 2) + two.mid(2), {}},
        {"length beyond the end", QByteArray("\x01\x00\xff\xff\xff\xff\xff\xff\x7f", 9), {}},
        {"16-bit characters", wide, {QStringLiteral("\u00e9\u20ac")}},
        {"two wide markers", QByteArray("\x01\x00\xff\xfe\xff\xff\xfe\xff\x00", 9), {}},
    };
    for (const auto& c : cases) {
        QStringList menus;
        for (const CExeTool& t : CExeToolMgr::ParseTools(c.bytes))
            menus << t.MenuText();
        EXPECT_EQ(menus, c.menus) << c.name;
    }
}

TEST(ExeToolFile, DamageIsToldAndGarbageEntriesAreLeftOut)
{
    const QByteArray good = Tool("A", "a") + Tool("B", "b");
    // The middle entry has a control character in its menu text but intact lengths, so the parser
    // can skip it and still read C. The tab in C's command is allowed, unlike a tab in a menu
    // text.
    const QByteArray three = QByteArray("\x03\x00", 2) + Tool("A", "a") + Tool("x\x01y", "b") + Tool("C", "c\td");
    // Entries are numbered from 1 in the description. With a count of 5 and two tools present,
    // entries 3 to 5 are reported as lost because the file ends early.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList menus;
        QString damage;
    } cases[] = {
        {"whole", QByteArray("\x02\x00", 2) + good, {"A", "B"}, ""},
        {"garbage texts", three, {"A", "C"}, "entry 2"},
        {"control characters in a command", QByteArray("\x02\x00", 2) + Tool("A", QByteArray("a\x00b", 3)) + Tool("B", "\x1b[0m"),
         {}, "entries 1 and 2"},
        {"a tab in the menu text", QByteArray("\x01\x00", 2) + Tool("A\tB", "a"), {}, "entry 1"},
        {"cut short", QByteArray("\x05\x00", 2) + good, {"A", "B"}, "entries 3 to 5 (the file ends early)"},
        {"the last one cut short", QByteArray("\x02\x00", 2) + good.left(good.size() - 1), {"A"},
         "entry 2 (the file ends early)"},
        {"bytes after the last tool", QByteArray("\x01\x00", 2) + good, {"A"}, "data after the last entry"},
        {"negative count", QByteArray("\xfe\xff", 2) + good, {}, "the count of tools"},
        {"empty", "", {}, "the count of tools"},
    };
    for (const auto& c : cases) {
        CToolsFileDamage damage;
        QStringList menus;
        for (const CExeTool& t : CExeToolMgr::ParseTools(c.bytes, &damage))
            menus << t.MenuText();
        EXPECT_EQ(menus, c.menus) << c.name;
        // The flag and the description have to agree: an undamaged file has an empty description.
        EXPECT_EQ(damage.IsDamaged(), !c.damage.isEmpty()) << c.name;
        EXPECT_EQ(damage.Describe(), c.damage) << c.name;
    }
}

TEST(ExeToolFile, LoadKeepsTheListWhenTheFileIsMissingAndSaveReportsFailure)
{
    QTemporaryDir dir;
    CExeToolMgr tools;
    tools.AddTool("Kept");
    EXPECT_FALSE(tools.Load(dir.filePath("none.tools")));
    ASSERT_EQ(tools.GetSize(), 1);
    // An ordinary file stands where Save would need a folder, so the path below it cannot be
    // created.
    testenv::WriteFile(dir.filePath("blocker"), "file");
    EXPECT_FALSE(tools.Save(dir.filePath("blocker/External.tools")));

    // Moves keep the others in order.
    for (const char* n : {"B", "C", "D", "E"})
        tools.AddTool(n);
    // The second argument is the final position: B goes from index 1 to index 4, and C, D and E
    // each move up by one.
    tools.Move(1, tools.GetSize() - 1);
    QStringList order;
    for (const CExeTool& t : tools.Tools())
        order << t.MenuText();
    EXPECT_EQ(order, (QStringList{"Kept", "C", "D", "E", "B"}));
}

TEST(ExeToolFile, ScriptStaysInTheToolsFolder)
{
    CExeTool t;
    t.m_menuText = "Lint";
    EXPECT_EQ(t.GetScriptPath(), GetAppFolder() + "Bin/Tools/Lint.js");
    // Slashes and backslashes become underscores while dots stay, so the menu text ends up as a
    // single file name and cannot lead out of the folder.
    t.m_menuText = "../../x\\y";
    EXPECT_EQ(t.GetScriptPath(), GetAppFolder() + "Bin/Tools/.._.._x_y.js");
}

TEST(ToolLaunchTest, CommandSplitsFirstAndExpandsEachArgument)
{
    QTemporaryDir dir;
    const QString prog = dir.filePath("my lint");
    testenv::WriteFile(prog, "#!/bin/sh\n");
    QFile::setPermissions(prog, QFile::permissions(prog) | QFile::ExeUser);
    // The name holds a space, a semicolon, quotes and something that looks like a variable. It
    // stays one argument only if the command line is split before variables are expanded, and $(x)
    // must not be expanded a second time.
    const QString doc = dir.filePath("a;b $(x) \"q\".js");

    CExeTool t;
    // The program's path contains a space, so it is quoted; the quotes do not appear in the
    // resulting argument.
    t.m_command = ("\"" + prog + "\"").toUtf8();
    t.m_arguments = "-v $(FilePath) $(FileName).$(FileExt)";
    t.m_folder = "$(FileDir)";
    ToolLaunch l = PrepareToolLaunch(t, "/app/Tamble", doc, dir.path(), "a;b $(x) \"q\".js");
    ASSERT_EQ(l.kind, ToolLaunch::Program);
    // The program itself is the first entry of the list, ahead of its arguments.
    EXPECT_EQ(l.arguments, (QStringList{prog, "-v", doc, "a;b $(x) \"q\".js"}));
    EXPECT_FALSE(l.captured);
    EXPECT_EQ(l.folder, dir.path());

    t.m_useOutput = 1;
    t.m_useScript = 1;
    t.m_menuText = "Lint";
    l = PrepareToolLaunch(t, "/app/Tamble", doc, dir.path(), "x.js");
    // With output captured, the runner passed as the second parameter goes first and the tool's
    // own program moves to index 1.
    EXPECT_EQ(l.arguments.first(), "/app/Tamble");
    EXPECT_EQ(l.arguments.at(1), prog);
    EXPECT_TRUE(l.captured);
    EXPECT_EQ(l.filterScript, GetAppFolder() + "Bin/Tools/Lint.js");

    // A program on PATH passes; a missing one is named in the message.
    t.m_command = "sh";
    EXPECT_EQ(PrepareToolLaunch(t, "r", doc, "", "").kind, ToolLaunch::Program);
    // Variables are expanded in the command too, and the message shows the whole path including
    // the unquoted space.
    t.m_command = "$(FileDir)/nothing here";
    l = PrepareToolLaunch(t, "r", doc, dir.path(), "");
    EXPECT_EQ(l.kind, ToolLaunch::Missing);
    EXPECT_EQ(ToolNotFoundMessage(l.text), dir.path() + "/nothing here not found. Please use Tools/Edit to edit the file location.");

    // This command starts no program: the launch becomes a help request whose text is the expanded
    // argument.
    t.m_command = "$(CHMHelp)";
    t.m_arguments = "$(AppDir)/Bin/Manual/js.chm";
    l = PrepareToolLaunch(t, "r", doc, "", "");
    EXPECT_EQ(l.kind, ToolLaunch::HtmlHelp);
    EXPECT_TRUE(l.text.endsWith("/Bin/Manual/js.chm"));
}

TEST(ToolLaunchTest, FileTitleSplitsAtTheFirstDot)
{
    // Without a dot the whole title becomes the extension and the name stays empty. A leading dot
    // also gives an empty name, but the dot itself is dropped.
    const struct {
        const char* title;
        const char* name;
        const char* ext;
    } cases[] = {{"archive.tar.gz", "archive", "tar.gz"}, {"README", "", "README"}, {"a.js", "a", "js"}, {".profile", "", "profile"}};
    for (const auto& c : cases) {
        QString name, ext;
        SplitFileTitle(c.title, name, ext);
        EXPECT_EQ(name, c.name) << c.title;
        EXPECT_EQ(ext, c.ext) << c.title;
    }
}
}

TEST(ExeToolFile, AFullDiskKeepsTheOldToolsFile)
{
    CSmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    CExeToolMgr tools;
    tools.AddTool("First");
    const QString path = disk.Path("External.tools");
    ASSERT_TRUE(tools.Save(path));
    // The bytes from before the failed save are the reference: Save must not touch the old file
    // until the new content is completely written.
    const QByteArray old = testenv::ReadFile(path);
    tools.AddTool("Second");
    disk.Fill();
    EXPECT_FALSE(tools.Save(path));
    EXPECT_EQ(testenv::ReadFile(path), old);
    disk.Empty();
    EXPECT_TRUE(tools.Save(path));
    // The list still holds both tools after the failure, so the repeated save writes different
    // content.
    EXPECT_NE(testenv::ReadFile(path), old);
}
