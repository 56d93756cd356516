/*
 * Runs child processes through RunCaptured and checks what ends up in an output list, an error
 * list and the last event sound. The fixture tests start a shell script or a tool command, then
 * compare the list with the lines Framed() builds around the child's expected output. RunCaptured
 * returns when the run is over but keeps handling events meanwhile, so timers started before the
 * call can look at the list or play the user during the run. One separate test covers the sound
 * files and playing them.
 */
#include "foundation/ui/capturedrun.h"

#include "foundation/files/appfolder.h"
#include "foundation/app/output.h"
#include "foundation/app/toolmacros.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/ui/eventsound.h"
#include "foundation/ui/getstr.h"
#include "support/fakeframeroles.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The Output list as the shell shows it: a list widget that keeps its last line in view.
class ListSink : public IOutputSink {
public:
    // Shown from the start, because a hidden widget gets no paint events and the growth test
    // counts them.
    ListSink() { list.show(); }
    void AddLine(const QString& text) override
    {
        list.addItem(text);
        list.scrollToBottom();
    }
    void Clear() override { list.clear(); }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < list.count(); ++i)
            lines << list.item(i)->text();
        return lines;
    }
    QListWidget list;
};

// Three lines come before the child's output and three after it, so output starts at index 3 and a
// run with n lines leaves n + 6 in the list. Several checks below rely on that offset.
QStringList Framed(const QStringList& lines)
{
    return QStringList{" ", "Initializing...", " "} + lines + QStringList{" ", "Process closed!", " "};
}

// The script travels as one argument, so its quotes, pipes and redirections are read by sh and not
// by RunCaptured.
QStringList Sh(const QString& script)
{
    return {QStringLiteral("sh"), QStringLiteral("-c"), script};
}

class CapturedRun : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so entries added here do not carry over into the
    // next one.
    CFakeErrorList errors;
    CFakeToolOutput toolOutput;
    ListSink sink;
};

TEST_F(CapturedRun, LinesBetweenStartAndEndLines)
{
    // The doubled backslashes leave the escapes for printf to turn into control characters.
    // Leading blanks are dropped, \r\n counts as one line end, a lone \r becomes a space ("two
    // half"), the empty line stays, and "last" is shown although no line end follows it.
    RunCaptured(Sh(QStringLiteral("printf '  one\\r\\ntwo\\rhalf\\n\\nlast'")), &sink, false);
    EXPECT_EQ(sink.Lines(), Framed({"one", "two half", "", "last"}));
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_DONE));
    EXPECT_TRUE(toolOutput.filterTexts.isEmpty());
}

TEST_F(CapturedRun, OutputAndErrorStreamsInOrder)
{
    // Reading one stream to its end before the other would give out1, out2, err1, so both must
    // arrive in the order they were written.
    RunCaptured(Sh(QStringLiteral("echo out1; echo err1 >&2; echo out2")), &sink, false);
    EXPECT_EQ(sink.Lines(), Framed({"out1", "err1", "out2"}));
}

TEST_F(CapturedRun, ErrorLinesGoToTheErrorList)
{
    // A collecting run empties the list first: with this entry kept, the size below would be 3 and
    // not 2.
    errors.entries.append({QStringLiteral("old entry"), 0, 1, 1});
    // Two of the three lines match: " : error" on standard output and " : warning" on standard
    // error. " : Error" with a capital does not, so the match depends on case.
    RunCaptured(Sh(QStringLiteral("echo 'file.js(3) : error C2: text'; echo 'x : Error y'; echo 'a.c : warning w' >&2")),
                &sink, true);
    ASSERT_EQ(errors.entries.size(), 2);
    // The whole line is stored as the file text and the numbers stay -1; the 3 in "file.js(3)" is
    // not taken out as a line number.
    EXPECT_EQ(errors.entries[0].file, QStringLiteral("file.js(3) : error C2: text"));
    EXPECT_EQ(errors.entries[0].outputIndex, -1);
    EXPECT_EQ(errors.entries[0].line, -1);
    EXPECT_EQ(errors.entries[0].column, -1);
    EXPECT_EQ(errors.entries[1].file, QStringLiteral("a.c : warning w"));
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_ERRORS));

    // Without matching lines the list ends empty and the run ends with "Done".
    RunCaptured(Sh(QStringLiteral("echo fine")), &sink, true);
    EXPECT_TRUE(errors.entries.isEmpty());
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_DONE));

    // Without collectErrors the list is left alone.
    errors.entries.append({QStringLiteral("kept"), 0, 1, 1});
    // This line would match the error rule, but with collecting off it neither touches the list
    // nor changes the closing sound.
    RunCaptured(Sh(QStringLiteral("echo 'f : error e'")), &sink, false);
    ASSERT_EQ(errors.entries.size(), 1);
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_DONE));
}

TEST_F(CapturedRun, FailuresAreReported)
{
    RunCaptured(QStringList{QStringLiteral("no-such-program-qx7"), QStringLiteral("arg")}, &sink, false);
    QStringList lines = sink.Lines();
    // Three opening lines, the line with the number, a message and three closing lines make 8.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3], QStringLiteral("Process ended (#2)"));
    // The wording of the message is left open; it just has to be there.
    EXPECT_FALSE(lines[4].isEmpty());
    EXPECT_EQ(lines.mid(5), QStringList({" ", "Process closed!", " "}));
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_ERRORS));

    sink.Clear();
    // An empty command takes the same path as a program that cannot be found: same number, same
    // sound.
    RunCaptured(QString(), CToolFile(), &sink, false);
    EXPECT_EQ(sink.Lines().value(3), QStringLiteral("Process ended (#2)"));
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_ERRORS));

    // A child that writes nothing.
    sink.Clear();
    // A silent child gets one line with a number in place of its output, yet the run still counts
    // as done and not as failed.
    RunCaptured(QStringLiteral("true"), CToolFile(), &sink, false);
    EXPECT_EQ(sink.Lines(), Framed({"Process ended (#32)"}));
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_DONE));
}

TEST_F(CapturedRun, ChildWaitingForInputGetsEndOfInput)
{
    QElapsedTimer clock;
    clock.start();
    // With its input at an end, read returns at once and leaves x empty, and cat prints nothing.
    // If the input stayed open, read would wait and the run would not finish.
    RunCaptured(Sh(QStringLiteral("read x; echo \"got[$x]\"; cat; echo end")), &sink, false);
    EXPECT_EQ(sink.Lines(), Framed({"got[]", "end"}));
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(CapturedRun, FilterScriptSeesEveryLine)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("filter.js"));
    testenv::WriteFile(script, "QuarnexSetToolOutputLine('');\n");
    // The fake calls this in place of a script engine. A line set to a null string is still added,
    // as an empty line, so a filter can blank a line but not remove it.
    toolOutput.filter = [](QString& line) { line = line == QLatin1String("b") ? QString() : line.toUpper(); };
    RunCaptured(Sh(QStringLiteral("printf 'a\\nb\\nc : error x\\n'")), &sink, true, script);
    EXPECT_EQ(sink.Lines(), Framed({"A", "", "C : ERROR X"}));
    // One call for each of the three output lines, with the full script text handed over as well
    // as its path.
    ASSERT_EQ(toolOutput.filterTexts.size(), 3);
    EXPECT_EQ(toolOutput.filterTexts[0], QByteArray("QuarnexSetToolOutputLine('');\n"));
    EXPECT_EQ(toolOutput.filterPaths[2], script);
    // The error rule sees the line as shown.
    EXPECT_TRUE(errors.entries.isEmpty());

    // Without a code view the lines pass unfiltered.
    sink.Clear();
    toolOutput.codeViewActive = false;
    RunCaptured(Sh(QStringLiteral("echo a")), &sink, false, script);
    EXPECT_EQ(sink.Lines(), Framed({"a"}));

    // A filter file that cannot be read runs nothing.
    toolOutput.filterTexts.clear();
    RunCaptured(Sh(QStringLiteral("echo a")), &sink, false, dir.filePath(QStringLiteral("missing.js")));
    EXPECT_TRUE(toolOutput.filterTexts.isEmpty());
}

TEST_F(CapturedRun, FileNamesReachTheProgramAsOneArgument)
{
    QTemporaryDir dir;
    // This file comes into being only if a shell runs one of the touch commands hidden in the
    // names below.
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The names try separators, a pipe, both forms of command substitution, quotes that would
    // close the ones around a macro, and a macro inside the name itself, which must not be
    // expanded a second time.
    const QStringList names{
        QStringLiteral("a b.js"),
        QStringLiteral("x;touch ") + marker + QStringLiteral(".js"),
        QStringLiteral("p|touch ") + marker,
        QStringLiteral("$(touch ") + marker + QStringLiteral(").js"),
        QStringLiteral("`touch ") + marker + QStringLiteral("`.js"),
        QStringLiteral("say \"hi\" 'there'.js"),
        QStringLiteral("a\" -r \"echo 1;.js"),
        QStringLiteral("a\" \"") + marker + QStringLiteral("\" \".js"),
        QStringLiteral("x$(FileName).js"),
    };
    for (const QString& name : names) {
        sink.Clear();
        const QString path = QStringLiteral("/site/") + name;
        // One macro stands bare and one between quotes. printf repeats its format for each
        // argument, so two arguments give exactly two lines; "a b.js" split at its blank would
        // give more.
        const QStringList args = ExpandToolCommand(QStringLiteral("printf \"[%s]\\n\" $(FilePath) \"$(FileName)\""), path,
                                                   QStringLiteral("/site"), name, QStringLiteral("js"));
        RunCaptured(args, &sink, false);
        EXPECT_EQ(sink.Lines(), Framed({QLatin1Char('[') + path + QLatin1Char(']'), QLatin1Char('[') + name + QLatin1Char(']')}))
            << name.toStdString();
    }
    // The command-line form, with the macros between quotes as tools write them.
    for (const QString& name : names) {
        sink.Clear();
        const CToolFile file{QStringLiteral("/site/") + name, QStringLiteral("/site"), name, QStringLiteral("js")};
        // The quoting is swapped against the first loop, and here RunCaptured gets the unexpanded
        // string and the file, so it does the expanding itself.
        RunCaptured(QStringLiteral("printf \"[%s]\\n\" \"$(FilePath)\" $(FileName)"), file, &sink, false);
        EXPECT_EQ(sink.Lines(), Framed({QLatin1Char('[') + file.filePath + QLatin1Char(']'), QLatin1Char('[') + name + QLatin1Char(']')}))
            << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(CapturedRun, OutputListGrowsWhileTheChildRuns)
{
    // Sampled from a timer while the run goes on: the count must rise step by step,
    // and the list must be painted meanwhile.
    QList<int> samples;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { samples << sink.list.count(); });
    // The child writes a line about every 200 ms, so sampling every 50 ms sees each count several
    // times.
    sampler.start(50);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            // False passes the event on; true would swallow it and the list would stay unpainted.
            return false;
        }
    } counter;
    // An item view draws its rows on the viewport, so the paint events arrive there and not at the
    // list itself.
    sink.list.viewport()->installEventFilter(&counter);

    RunCaptured(Sh(QStringLiteral("for i in 1 2 3 4 5; do echo line$i; sleep 0.2; done")), &sink, false);
    sampler.stop();

    EXPECT_EQ(sink.Lines(), Framed({"line1", "line2", "line3", "line4", "line5"}));
    // Counts 4 to 7 mean the opening lines plus one to four lines of the child, which is then
    // still running. Since just these four values are kept, asking for at least 4 means that none
    // was skipped.
    QList<int> distinct;
    for (int n : samples)
        if (n > 3 && n < 8 && !distinct.contains(n))
            distinct << n;
    EXPECT_GE(distinct.size(), 4) << "samples: " << samples.size();
    EXPECT_GE(counter.paints, 3);
}

TEST_F(CapturedRun, NoSecondRunWhileOneIsGoing)
{
    bool nestedRan = false;
    // After 100 ms the outer child is still in its 0.4 s sleep, so this call comes from inside the
    // running one and must return without adding a line.
    QTimer::singleShot(100, [&] {
        EXPECT_TRUE(IsCapturedRunActive());
        ListSink other;
        RunCaptured(Sh(QStringLiteral("echo nested")), &other, false);
        nestedRan = !other.Lines().isEmpty();
    });
    RunCaptured(Sh(QStringLiteral("sleep 0.4; echo outer")), &sink, false);
    EXPECT_FALSE(nestedRan);
    EXPECT_FALSE(IsCapturedRunActive());
    EXPECT_EQ(sink.Lines(), Framed({"outer"}));
}
}

namespace {
TEST(EventSound, FilesAndPlaying)
{
    EXPECT_EQ(GetEventSoundFile(1), GetAppFolder() + QStringLiteral("Sounds/Question.wav"));
    EXPECT_EQ(GetEventSoundFile(2), GetAppFolder() + QStringLiteral("Sounds/Errors.wav"));
    EXPECT_EQ(GetEventSoundFile(3), GetAppFolder() + QStringLiteral("Sounds/Done.wav"));
    // A number outside the known ones falls back to the Done file.
    EXPECT_EQ(GetEventSoundFile(7), GetEventSoundFile(3));
    // The shipped sounds: real, distinct wave files.
    QSet<QByteArray> seen;
    for (const char* name : {"Question", "Errors", "Done"}) {
        const QByteArray wav = testenv::ReadFile(QStringLiteral(QUARN_SOURCE_DIR "/data/Sounds/") + QLatin1String(name)
                                                 + QStringLiteral(".wav"));
        ASSERT_GT(wav.size(), 1000) << name;
        // A wave file starts with "RIFF", then a four-byte size, then "WAVE", hence the look at
        // byte 8.
        EXPECT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE") << name;
        // Equal files would fall together in the set, so its size shows that the three differ.
        seen.insert(wav);
    }
    EXPECT_EQ(seen.size(), 3);
    // Played with and without the file; there is no audio device here, which must
    // pass without a word.
    QDir().mkpath(GetAppFolder() + QStringLiteral("Sounds"));
    // The result is ignored on purpose: QFile::copy does not overwrite, so it returns false when
    // the file is already there, which serves just as well.
    QFile::copy(QStringLiteral(QUARN_SOURCE_DIR "/data/Sounds/Done.wav"), GetEventSoundFile(SOUND_DONE));
    PlayEventSound(SOUND_DONE);
    PlayEventSound(SOUND_DONE);
    PlayEventSound(SOUND_QUESTION);
    // The sound asked for last is remembered even where nothing can be heard.
    EXPECT_EQ(GetLastEventSound(), GetEventSoundFile(SOUND_QUESTION));
    QTest::qWait(300);
}
}

namespace {
TEST_F(CapturedRun, InputIsHeldBackAndEscapeStops)
{
    QLineEdit other;
    other.show();
    other.activateWindow();
    // Once the child has written its first line: type, click, then Escape.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Three opening lines plus "started" make four, so input is sent only once the child is
        // running.
        if (sink.list.count() < 4)
            return;
        poll.stop();
        QTest::keyClicks(&other, QStringLiteral("typed"));
        QTest::mouseClick(&sink.list, Qt::LeftButton);
        // Escape goes to an unrelated field that has no part in the run, so it must be caught
        // whichever widget it is meant for.
        QTest::keyClick(&other, Qt::Key_Escape);
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    // Left alone the child would sleep for 30 s; finishing within 10 s shows that Escape ended it,
    // and "never" must not appear.
    RunCaptured(Sh(QStringLiteral("echo started; sleep 30; echo never")), &sink, false);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(other.text().isEmpty());
    EXPECT_EQ(sink.Lines(), Framed({"started", "Process stopped (Esc)"}));
}

TEST_F(CapturedRun, ModalDialogOpenedDuringTheRunIsAnswered)
{
    QLineEdit other;
    other.show();
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("ask.js"));
    testenv::WriteFile(script, "prompt('Rename', QuarnexGetToolOutputLine());\n");
    // The filter asks the user about each line, as a script's prompt() does.
    bool stuck = false;
    toolOutput.filter = [&](QString& line) {
        CGetStr ask(QStringLiteral("Rename"), QString(), &sink.list);
        QTimer user;
        // The timer starts before exec() shows the dialog, so the first ticks may find it hidden
        // and just wait.
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!ask.isVisible())
                return;
            user.stop();
            // Typed while the dialog is open but aimed outside it: this must still be held back,
            // while the keys for the dialog's own field get through.
            QTest::keyClicks(&other, QStringLiteral("held back"));
            // The dialog's controls carry their number as object name, which is how the field is
            // found.
            auto* edit = ask.findChild<QLineEdit*>(QString::number(IDC_GETSTR_TEXT));
            QTest::keyClicks(edit, QStringLiteral("renamed ") + line);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        user.start(20);
        // Input that never reaches the dialog would hang the run for good.
        QTimer::singleShot(5000, &ask, [&] {
            // Rejecting ends exec(), so a failure shows up as a failed check and not as a hanging
            // test. The dialog is the timer's context object, so the timer cannot fire after the
            // dialog is gone.
            stuck = true;
            ask.reject();
        });
        if (ask.exec() == QDialog::Accepted)
            line = ask.GetText();
    };
    RunCaptured(Sh(QStringLiteral("echo one; sleep 0.2; echo two")), &sink, false, script);
    EXPECT_FALSE(stuck);
    EXPECT_EQ(sink.Lines(), Framed({"renamed one", "renamed two"}));
    EXPECT_TRUE(other.text().isEmpty());
}
}
