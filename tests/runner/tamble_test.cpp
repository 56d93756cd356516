// Tamble as the main program starts it: both output streams into one pipe, the
// command to run as its arguments.
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString kTamble = QStringLiteral(QUARN_APP_DIR "/Tamble");

struct Result {
    // No case here expects -1, so a result that was never filled in cannot pass for a real one.
    int exitCode = -1;
    QByteArray output;
};

// Runs Tamble to its end and returns its exit code with both streams merged in one buffer. The
// write channel is closed at once, so a child that reads its input gets end of file instead of
// waiting. A timeout or a crash is recorded as a failure, but the caller still gets a result.
Result RunTamble(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kTamble, args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), p.readAll()};
}

QStringList Shell(const QString& script, const QStringList& args = {})
{
    // sh -c takes the first argument after the script as $0. The second "sh" fills that place, so
    // args start at $1 and "$@" holds exactly them.
    return QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh")} + args;
}

TEST(Tamble, StreamsInterleavedAsWritten)
{
    // Both streams go into the same pipe, so the output keeps the order of the writes. With a pipe
    // for each stream that order would be lost.
    const Result r = RunTamble(Shell(QStringLiteral("echo out1; echo err1 >&2; echo out2; echo err2 >&2")));
    EXPECT_EQ(r.output, QByteArray("out1\nerr1\nout2\nerr2\n"));
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Tamble, ExitCodes)
{
    // The exit code tells only whether the program could be started: 1 if it ran, whatever it
    // returned itself, and 0 if it did not. So a child ending with 3 and one ending with 0 both
    // give 1.
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
    } cases[] = {
        {"child exits 3", Shell(QStringLiteral("exit 3")), 1},
        {"child exits 0", Shell(QStringLiteral("exit 0")), 1},
        {"missing program", {QStringLiteral("no-such-program-qx7")}, 0},
        {"missing path", {QStringLiteral("/nonexistent/dir/prog")}, 0},
        {"no argument", {}, 0},
        {"empty program name", {QString()}, 0},
    };
    for (const Case& c : cases) {
        const Result r = RunTamble(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        // Tamble writes nothing of its own, even when it fails.
        EXPECT_TRUE(r.output.isEmpty()) << c.what << ": " << r.output.constData();
    }
}

TEST(Tamble, ArgumentsReachTheChildUnchanged)
{
    const QStringList args{QStringLiteral("a b"), QStringLiteral("say \"hi\""), QStringLiteral("\""),
                           QString(), QStringLiteral("$(x);|`y`"), QStringLiteral("\\\"\\")};
    // Each argument is printed in brackets on a line of its own, so an empty one shows as [] and
    // "a b" is seen to stay one argument.
    const Result r = RunTamble(Shell(QStringLiteral("for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done"), args));
    EXPECT_EQ(r.output, QByteArray("[a b]\n[say \"hi\"]\n[\"]\n[]\n[$(x);|`y`]\n[\\\"\\]\n"));
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Tamble, ChildSharesTheStandardHandles)
{
    // The child reads Tamble's own standard input.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // RunTamble is of no use here, as it closes the input before anything could be written to it.
    p.start(kTamble, Shell(QStringLiteral("read line; echo got \"$line\"")));
    p.write("hello\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.readAll(), QByteArray("got hello\n"));
    EXPECT_EQ(p.exitCode(), 1);
}
}
