/*
 * Checks CFileCompressor by sending data through compression and expansion, both as files with Run
 * and in memory with CompressBytes and ExpandBytes. A recording subclass overrides the error and
 * progress callbacks so that the tests can see what a run reported. The inputs come from seeded
 * generators, which keeps them the same on each run. Exact bytes are compared where the format
 * fixes them, and damaged input must fail without leaving partial output behind.
 */
#include "foundation/files/filecompressor.h"

#include "support/testenv.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RecordingCompressor : public CFileCompressor {
public:
    QList<int> errors;
    // Stays at -1 until the first progress call, which tells "not called" apart from "0 bytes
    // done".
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    int progressCalls = 0;
    void OnError(int code) override { errors << code; }
    void OnProgress(qint64 done, qint64 total) override
    {
        lastDone = done;
        lastTotal = total;
        ++progressCalls;
    }
};

class FileCompressorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Compresses and expands through files; returns the compressed bytes.
    QByteArray RoundTrip(const QByteArray& plain)
    {
        EXPECT_TRUE(testenv::WriteFile(Path("plain"), plain));
        RecordingCompressor c;
        // The last argument of Run selects the direction: 1 compresses and 0 expands. A result of
        // 1 means success.
        EXPECT_EQ(c.Run(Path("plain"), Path("packed"), 1), 1);
        EXPECT_EQ(c.Run(Path("packed"), Path("back"), 0), 1);
        EXPECT_TRUE(c.errors.isEmpty());
        // Empty data may finish without a progress call. Otherwise the last report comes from the
        // expanding run, so its count is in plain bytes, not packed ones.
        if (!plain.isEmpty()) {
            EXPECT_EQ(c.lastDone, plain.size());
        }
        EXPECT_EQ(testenv::ReadFile(Path("back")), plain);
        return testenv::ReadFile(Path("packed"));
    }
};

QByteArray RandomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(size, '\0');
    for (char& c : out)
        c = char(gen.bounded(256));
    return out;
}

QByteArray SampleText(int size)
{
    const QByteArray words[] = {"function ", "var ", "document.", "getElementById", "(\"id\")", ";\r\n",
                                "  ", "return ", "if (", ") {", "}\r\n", "<div class=\"x\">", "</div>"};
    // The seed is fixed, so a shorter sample is a prefix of a longer one: SampleText(60) is the
    // first 60 bytes of SampleText(61).
    QRandomGenerator gen(7);
    QByteArray out;
    while (out.size() < size)
        out += words[gen.bounded(int(std::size(words)))];
    out.truncate(size);
    return out;
}

TEST_F(FileCompressorTest, RoundTrips)
{
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"one byte", "A"},
        {"59 bytes", QByteArray(59, 'x')},
        {"60 bytes", SampleText(60)},
        {"61 bytes", SampleText(61)},
        {"bytes of every value", [] {
             QByteArray b;
             for (int i = 0; i < 256; ++i)
                 b += char(i);
             return b + b;
         }()},
        {"100 KB text", SampleText(100 * 1024)},
        // Far more than 0x8000 literals: the Huffman tree is rebuilt several times.
        {"100 KB random", RandomBytes(100 * 1024, 1)},
        {"long runs past the ring size", QByteArray(5000, 'a') + QByteArray(9000, '\0') + SampleText(3000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray packed = RoundTrip(c.data);
        ASSERT_GE(packed.size(), 8);
        EXPECT_EQ(packed.left(4), QByteArray("ZV10"));
        // The length is stored low byte first. The top byte is widened to quint32 before the shift
        // by 24, because a value of 0x80 or more would reach the sign bit of an int.
        const quint32 length = quint8(packed[4]) | quint8(packed[5]) << 8 | quint8(packed[6]) << 16 | quint32(quint8(packed[7])) << 24;
        EXPECT_EQ(length, quint32(c.data.size()));
    }
}

TEST_F(FileCompressorTest, KnownCodes)
{
    // Empty: the header alone.
    EXPECT_EQ(RoundTrip(QByteArray()), QByteArray("ZV10\0\0\0\0", 8));
    // 'A' from the fresh tree is the 9-bit path 111001101, padded with zero bits.
    EXPECT_EQ(RoundTrip("A"), QByteArray("ZV10\x01\0\0\0\xE6\x80", 10));
    // The ring starts as blanks, so blanks cost almost nothing.
    EXPECT_LT(RoundTrip(QByteArray(4096, ' ')).size(), 4096 / 20);
    EXPECT_LT(RoundTrip(SampleText(100 * 1024)).size(), 100 * 1024 / 3);
}

TEST_F(FileCompressorTest, DamagedAndMissingFiles)
{
    const QByteArray plain = SampleText(20000);
    const QByteArray packed = CFileCompressor::CompressBytes(plain);
    QByteArray out;
    ASSERT_EQ(CFileCompressor::ExpandBytes(packed, out), CFileCompressor::Expanded);
    EXPECT_EQ(out, plain);

    const struct {
        const char* what;
        QByteArray bytes;
        CFileCompressor::ExpandResult result;
    } cases[] = {
        {"cut in the code stream", packed.left(packed.size() / 2), CFileCompressor::Truncated},
        {"last byte missing", packed.left(packed.size() - 1), CFileCompressor::Truncated},
        {"cut in the header", packed.left(6), CFileCompressor::Truncated},
        {"header claims more than there is", QByteArray("ZV10\xff\xff\xff\x7f\x12\x34", 10), CFileCompressor::Truncated},
        {"plain text", "[A]\r\nk=1\r\n", CFileCompressor::NotCompressed},
        {"empty", QByteArray(), CFileCompressor::NotCompressed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with old content, so the check below proves that a failed expansion clears its
        // output.
        QByteArray got = "stale";
        EXPECT_EQ(CFileCompressor::ExpandBytes(c.bytes, got), c.result);
        EXPECT_TRUE(got.isEmpty());
    }

    // One recorder serves all the runs below, so its error list at the end covers them together.
    RecordingCompressor c;
    // Cut short: the run fails and the target keeps what it had.
    testenv::WriteFile(Path("cut"), packed.left(packed.size() / 2));
    testenv::WriteFile(Path("target"), "old");
    EXPECT_EQ(c.Run(Path("cut"), Path("target"), 0), 0);
    EXPECT_EQ(testenv::ReadFile(Path("target")), QByteArray("old"));
    // No header: an empty target and success.
    testenv::WriteFile(Path("plain"), "not compressed");
    EXPECT_EQ(c.Run(Path("plain"), Path("target"), 0), 1);
    EXPECT_TRUE(QFileInfo::exists(Path("target")));
    EXPECT_EQ(QFileInfo(Path("target")).size(), 0);
    // Missing source: no target is created.
    EXPECT_EQ(c.Run(Path("missing"), Path("new"), 1), 0);
    EXPECT_FALSE(QFileInfo::exists(Path("new")));
    // A target that cannot be created reports the write error.
    EXPECT_EQ(c.Run(Path("plain"), Path("no/such/folder/x"), 1), 0);
    // Only the target that could not be created was reported; the truncated and the missing source
    // fail through the return value alone.
    EXPECT_EQ(c.errors, QList<int>({1}));
    // The last run asked for mode 1, yet the mode reads 0 once it has returned.
    EXPECT_EQ(c.Mode(), 0);
}

TEST_F(FileCompressorTest, ProgressIsReported)
{
    testenv::WriteFile(Path("plain"), SampleText(50 * 1024));
    RecordingCompressor c;
    ASSERT_EQ(c.Run(Path("plain"), Path("packed"), 1), 1);
    // 51200 bytes with at least 5 calls means a report at least every 10240 bytes on average.
    EXPECT_GE(c.progressCalls, 5);
    EXPECT_EQ(c.lastDone, 50 * 1024);
    EXPECT_EQ(c.lastTotal, 50 * 1024);
}
}
