// Recorded commands, the macro file and playback against a recording target.
#include "langtools/macrofile.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands in for the editor during playback: it keeps each message in order and answers with a
// number, where anything but 0 makes CMacroContext::Play stop.
class CTarget : public IMacroTarget {
public:
    struct Sent {
        int message;
        uintptr_t wParam;
        // A copy of the bytes, so it can still be compared after the sender's buffer is gone.
        QByteArray text;
        // Tells a null text pointer from an empty text, as both leave text empty.
        bool hasText;
    };
    QList<Sent> sent;
    long answer = 0;
    long SendMacroMessage(int message, uintptr_t wParam, const char* text) override
    {
        sent.append({message, wParam, text ? QByteArray(text) : QByteArray(), text != nullptr});
        // Message 2367 answers 5 whatever answer holds, so a macro with it in the middle stops
        // there.
        return message == 2367 ? 5 : answer;
    }
};

// Gives each test its own folder and a recording target that CScintillaCommand sends to.
class MacroFile : public ::testing::Test {
protected:
    void SetUp() override { CScintillaCommand::SetCurrentTarget(&target); }
    // The current target is shared by all commands and points into this fixture, so it is taken
    // back before the fixture goes away.
    void TearDown() override { CScintillaCommand::SetCurrentTarget(nullptr); }
    QString Path(const char* name) { return dir.filePath(name); }
    QTemporaryDir dir;
    CTarget target;
};

TEST_F(MacroFile, StoredLinesSplitAtTheFirstTwoCommas)
{
    // Only the first two commas separate fields, so 2170,0,a,b,c keeps a,b,c as its text. Numbers
    // are read as far as their digits go: 12x gives 12 and x gives 0. Missing fields become 0 and
    // an empty text.
    const struct {
        QByteArray line;
        int message;
        uintptr_t wParam;
        QByteArray text;
    } cases[] = {
        {"2170,0,a,b,c", 2170, 0, "a,b,c"},
        {"2329,0,", 2329, 0, ""},
        {"2024,12x,", 2024, 12, ""},
        {"2300", 2300, 0, ""},
        {"x,y,z", 0, 0, "z"},
    };
    for (const auto& c : cases) {
        const CScintillaCommand cmd = CScintillaCommand::FromString(c.line);
        EXPECT_EQ(cmd.Message(), c.message) << c.line.constData();
        EXPECT_EQ(cmd.WParam(), c.wParam) << c.line.constData();
        EXPECT_EQ(cmd.Text(), c.text) << c.line.constData();
    }
    // The text is written last and its comma needs no mark, because reading stops splitting after
    // the second comma.
    EXPECT_EQ(CScintillaCommand(2170, 0, "x,y").ToString(), "2170,0,x,y");
}

TEST_F(MacroFile, RecordSaveLoadAndPlay)
{
    const QString path = Path("Untitled.mac");
    {
        // The recording context lives in its own block, so the one that loads later can know the
        // commands only from the file.
        CMacroContext c(path);
        // Recording needs a created or loaded macro; before Create the call answers 0 and changes
        // nothing that Create depends on.
        EXPECT_EQ(c.StartRecord(), 0); // not operational yet
        ASSERT_EQ(c.Create("Untitled"), 1);
        EXPECT_EQ(testenv::ReadFile(path), "[Untitled_Control]\r\nMaxCommands=0\r\n");
        ASSERT_EQ(c.StartRecord(), 1);
        EXPECT_EQ(c.GetStateName(c.GetState()), "Recording");
        EXPECT_EQ(c.AddCommand(CScintillaCommand(2170, 0, "a")), 1);
        EXPECT_EQ(c.AddCommand(CScintillaCommand(2170, 0, "x\ny")), 1);
        EXPECT_EQ(c.AddCommand(CScintillaCommand(2329, 0, "")), 1);
        // Save is refused until StopRecord, so the order is Create, StartRecord, AddCommand,
        // StopRecord, Save.
        EXPECT_EQ(c.Save(), 0); // still recording
        ASSERT_EQ(c.StopRecord(), 1);
        ASSERT_EQ(c.Save(), 1);
    }
    const QByteArray onDisk = testenv::ReadFile(path);
    EXPECT_TRUE(onDisk.contains("MaxCommands=3")) << onDisk.constData();
    // A command takes one line of the file, so the line break in its text is stored as a backtick.
    // The empty text leaves its comma at the end of the line.
    EXPECT_TRUE(onDisk.contains("[Untitled]\r\n0=2170,0,a\r\n1=2170,0,x`y\r\n2=2329,0,\r\n")) << onDisk.constData();

    CMacroContext c(path);
    ASSERT_EQ(c.Load("Untitled"), 1);
    EXPECT_EQ(c.GetCount(), 3);
    // An empty result means that every loaded command is recordable.
    EXPECT_EQ(c.FindForeignCommand(), QByteArray());
    ASSERT_EQ(c.Play(), 1);
    ASSERT_EQ(target.sent.size(), 3);
    EXPECT_EQ(target.sent[1].text, "x\ny");
    EXPECT_TRUE(target.sent[1].hasText);
    // An empty text is sent as a null pointer, not as a pointer to an empty string.
    EXPECT_FALSE(target.sent[2].hasText);
    EXPECT_EQ(c.GetState(), CMacroContext::Operational);
    // After a full run the index returns to -1, whereas a run that stops early leaves it at the
    // command that stopped it.
    EXPECT_EQ(c.GetIndex(), -1);
}

TEST_F(MacroFile, TextsTheStoreWouldTrimOrChangeComeBackFromTheFile)
{
    // Each text has something the plain form would lose or alter: blanks, a tab or a CR at the
    // end, a backtick that would read as a line break, or a backslash sequence that could be taken
    // for an escape. The plain texts among them check that ordinary values still pass.
    const QList<QByteArray> texts = {" ", "Hello ", "\t", "two  \t ", "x\r", "a`b", "back\\slash ", "\\x41 ",
                                     "line\nbreak", "plain", "a,b ", "~ "};
    const QString path = Path("Blanks.mac");
    {
        CMacroContext c(path);
        ASSERT_EQ(c.Create("Blanks"), 1);
        ASSERT_EQ(c.StartRecord(), 1);
        for (const QByteArray& text : texts)
            ASSERT_EQ(c.AddCommand(CScintillaCommand(2170, 0, text)), 1);
        ASSERT_EQ(c.StopRecord(), 1);
        ASSERT_EQ(c.Save(), 1);
    }
    // Values that the store keeps as they are stay in the form older files have.
    const QByteArray onDisk = testenv::ReadFile(path);
    EXPECT_TRUE(onDisk.contains("=2170,0,plain\r\n")) << onDisk.constData();
    EXPECT_TRUE(onDisk.contains("=2170,0,line`break\r\n"));
    CMacroContext c(path);
    ASSERT_EQ(c.Load("Blanks"), 1);
    ASSERT_EQ(c.Play(), 1);
    ASSERT_EQ(target.sent.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(target.sent[i].text, texts[i]) << i;

    // Files in the older form read as they always did.
    target.sent.clear();
    testenv::WriteFile(Path("old.mac"), "[Old_Control]\nMaxCommands=3\n[Old]\n0=2170,0,a`b\n1=2170,0,x\\x20\n"
                                        "2=2170,0,tail   \n");
    CMacroContext old(Path("old.mac"));
    ASSERT_EQ(old.Load("Old"), 1);
    ASSERT_EQ(old.Play(), 1);
    ASSERT_EQ(target.sent.size(), 3);
    // A backtick in an older file is a line break, so a`b is sent on two lines.
    EXPECT_EQ(target.sent[0].text, "a\nb");
    // A backslash sequence alone is no escape in an older file; the text goes out with its
    // backslash.
    EXPECT_EQ(target.sent[1].text, "x\\x20");
    // The blanks after tail are lost on reading, which is why saving needs another form for such
    // texts.
    EXPECT_EQ(target.sent[2].text, "tail");
}

TEST_F(MacroFile, SearchesPassOnlyTheFlagsOurFindRecords)
{
    // The flags are masked with 0x200006. 10485764 is 0xA00004, so 0x800000 drops out and 0x200004
    // is left; -1 has all bits set and leaves exactly the mask.
    const struct {
        const char* line;
        uintptr_t flags;
    } cases[] = {
        {"2367,6,x", 6},
        {"2368,2097152,x", 0x200000},
        // The C++11 engine's flag, POSIX and word start stay behind.
        {"2367,10485764,x", 0x200004},
        {"2367,-1,x", 0x200006},
    };
    for (const auto& c : cases) {
        target.sent.clear();
        // The answer is not checked here: the target answers 5 to 2367, and only the flags that
        // reached it matter.
        CScintillaCommand::FromString(c.line).Execute();
        ASSERT_EQ(target.sent.size(), 1) << c.line;
        EXPECT_EQ(target.sent[0].wParam, c.flags) << c.line;
    }
}

TEST_F(MacroFile, PlaybackStopsAtACommandThatAnswersNonZero)
{
    testenv::WriteFile(Path("f.mac"), "[F_Control]\nMaxCommands=3\n[F]\n0=2170,0,a\n1=2367,0,needle\n2=2170,0,b\n");
    CMacroContext c(Path("f.mac"));
    ASSERT_EQ(c.Load("F"), 1);
    EXPECT_EQ(c.Play(), 0);
    // Command 0 is sent and answers 0, command 1 is sent and answers 5, and command 2 is never
    // reached.
    EXPECT_EQ(target.sent.size(), 2);
    // The index stays on the command that stopped the run, here the search for needle.
    EXPECT_EQ(c.GetIndex(), 1);
    // The stop also ends the playing state, so the macro can be played again without loading it.
    EXPECT_EQ(c.GetState(), CMacroContext::Operational);

    // No target: nothing is sent.
    CScintillaCommand::SetCurrentTarget(nullptr);
    EXPECT_EQ(c.Play(), 0);
    // The list was not cleared, so a count still at 2 shows that the second Play sent nothing.
    EXPECT_EQ(target.sent.size(), 2);
}

TEST_F(MacroFile, ForeignMessagesAreFoundAndNeverSent)
{
    // SCI_SETTEXT and a message outside the component are not recordable.
    testenv::WriteFile(Path("x.mac"), "[X_Control]\nMaxCommands=3\n[X]\n0=2170,0,a\n1=2181,0,evil\n2=2001,99999,ab\n");
    CMacroContext c(Path("x.mac"));
    // Loading accepts foreign commands; finding them is a separate step the caller takes before
    // playing.
    ASSERT_EQ(c.Load("X"), 1);
    EXPECT_EQ(c.FindForeignCommand(), "2181,0,evil");
    // Execute refuses a foreign message by itself, so it stays unsent even if nobody called
    // FindForeignCommand.
    EXPECT_EQ(CScintillaCommand::FromString("2181,0,evil").Execute(), 0);
    EXPECT_TRUE(target.sent.isEmpty());
    // An added text's length never reaches past the text.
    EXPECT_EQ(CScintillaCommand::FromString("2001,99999,ab").Execute(), 1);
    ASSERT_EQ(target.sent.size(), 1);
    // The stored 99999 is replaced by the length of the text, 2 for ab, so the receiver reads no
    // further than the text.
    EXPECT_EQ(target.sent[0].wParam, 2u);
    for (int m : {2170, 2329, 2300, 2326, 2177, 2179, 2367, 2024})
        EXPECT_TRUE(IsRecordableMessage(m)) << m;
    for (int m : {0, 2181, 2004 + 1000, 3001, 2037})
        EXPECT_FALSE(IsRecordableMessage(m)) << m;
}

TEST_F(MacroFile, MissingFileOrCountDoesNotLoad)
{
    CMacroContext none(Path("none.mac"));
    // Loading needs an existing file and does not create one; the context stays NotOperational.
    EXPECT_EQ(none.Load("none"), 0);
    EXPECT_EQ(none.GetState(), CMacroContext::NotOperational);
    // The command is there, but without MaxCommands in an N_Control section Load has no count and
    // gives 0.
    testenv::WriteFile(Path("n.mac"), "[N]\n0=2170,0,a\n");
    CMacroContext noCount(Path("n.mac"));
    EXPECT_EQ(noCount.Load("N"), 0);
    EXPECT_EQ(noCount.Play(), 0);
    // The extension is added only when it is absent, compared without regard to case.
    EXPECT_EQ(MacroFileName("Untitled"), "Untitled.mac");
    EXPECT_EQ(MacroFileName("My.MAC"), "My.MAC");
    // The slash becomes an underscore, so a macro name cannot lead out of its folder.
    EXPECT_EQ(MacroFileName("../x"), ".._x.mac");
}
}
