// Component packages: files come out of stored and deflated entries with their
// folders; unsafe entry names refuse the package before anything is written;
// damaged archives report an error.
#include "editor/zipreader.h"
#include "editor/zipfixture.h"
#include "foundation/files/pathutil.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString Package(const char* name) { return testenv::Fixture(QStringLiteral("components/") + name); }

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDir root(folder);
    const QFileInfoList all = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : all) {
        if (info.isDir())
            for (const QString& f : FilesBelow(info.filePath()))
                files << info.fileName() + "/" + f;
        else
            files << info.fileName();
    }
    files.sort();
    return files;
}
}

TEST(ZipReader, FilesOfStoredAndDeflatedPackagesWithTheirFolders)
{
    QTemporaryDir dir;
    CZipReader zip;
    ASSERT_TRUE(zip.OpenFile(Package("Sample.zip"))) << zip.ErrorString().toStdString();
    ASSERT_TRUE(zip.ExtractAll(dir.path())) << zip.ErrorString().toStdString();
    EXPECT_EQ(FilesBelow(dir.path()), QStringList({"Install.js", "Readme.txt", "scripts/lib/helper.js"}));
    EXPECT_EQ(testenv::ReadFile(dir.filePath("scripts/lib/helper.js")), "function helper() { return 1; }\r\n");
    EXPECT_EQ(testenv::ReadFile(dir.filePath("Readme.txt")), "Sample component\r\nAdds a helper script.\r\n");

    // A second package overwrites files of the same name and leaves the others.
    ASSERT_TRUE(zip.OpenFile(Package("Stored.zip")));
    ASSERT_TRUE(zip.ExtractAll(dir.path()));
    EXPECT_EQ(testenv::ReadFile(dir.filePath("Readme.txt")), "Stored entries\r\n");
    EXPECT_TRUE(QFile::exists(dir.filePath("scripts/lib/helper.js")));
}

TEST(ZipReader, UnsafeNamesRefuseThePackageAndNothingIsWritten)
{
    for (const char* name : {"Evil.zip", "Absolute.zip"}) {
        QTemporaryDir parent;
        const QString folder = parent.filePath("Temp");
        ASSERT_TRUE(QDir().mkpath(folder));
        CZipReader zip;
        ASSERT_TRUE(zip.OpenFile(Package(name))) << name;
        EXPECT_FALSE(zip.ExtractAll(folder)) << name;
        EXPECT_TRUE(zip.ErrorString().contains("outside")) << zip.ErrorString().toStdString();
        EXPECT_TRUE(FilesBelow(parent.path()).isEmpty() || FilesBelow(parent.path()) == QStringList()) << name;
        EXPECT_FALSE(QFile::exists(parent.filePath("evil.txt")));
        EXPECT_FALSE(QFile::exists("/tmp/quarn-absolute-evil.txt"));
    }
}

TEST(ZipReader, EntryNamesThatMayBeWritten)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"Install.js", true}, {"a/b/c.txt", true}, {"a/", true}, {"..a/b..", true},
        {"../evil.txt", false}, {"a/../../b", false}, {"..", false}, {"/etc/passwd", false},
        {"C:/x.txt", false}, {"a\\..\\b", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CZipReader::IsSafeEntryName(QString::fromLatin1(c.name)), c.safe) << c.name;
}

TEST(ZipReader, DamagedArchivesReportAnError)
{
    QTemporaryDir dir;
    CZipReader zip;
    // Damaged deflate data: the directory reads, the entry does not.
    ASSERT_TRUE(zip.OpenFile(Package("Damaged.zip")));
    EXPECT_FALSE(zip.ExtractAll(dir.path()));
    EXPECT_TRUE(zip.ErrorString().contains("damaged")) << zip.ErrorString().toStdString();

    EXPECT_FALSE(zip.OpenFile(Package("Truncated.zip")));
    EXPECT_FALSE(zip.ErrorString().isEmpty());
    EXPECT_FALSE(zip.Open("PK\x03\x04 not really"));
    EXPECT_FALSE(zip.Open(QByteArray()));
    EXPECT_FALSE(zip.OpenFile(dir.filePath("missing.zip")));

    // An entry whose claimed size disagrees with its data, stored and deflated,
    // one byte more and one byte less.
    for (const char* name : {"Stored.zip", "Sample.zip"})
        for (const int delta : {1, -1}) {
            QByteArray bytes = testenv::ReadFile(Package(name));
            ASSERT_TRUE(zip.Open(bytes));
            // The directory record of the first entry that holds data.
            int index = 0;
            while (index < zip.Entries().size() && zip.Entries()[index].size < 2)
                ++index;
            ASSERT_LT(index, zip.Entries().size());
            int central = -1;
            for (int i = 0; i <= index; ++i)
                central = int(bytes.indexOf("PK\x01\x02", central + 1));
            ASSERT_GT(central, 0);
            const quint32 wrong = zip.Entries()[index].size + quint32(delta);
            for (int i = 0; i < 4; ++i)
                bytes[central + 24 + i] = char((wrong >> (8 * i)) & 0xFF);
            ASSERT_TRUE(zip.Open(bytes));
            QByteArray out;
            EXPECT_FALSE(zip.Read(zip.Entries()[index], out)) << name << delta;
            EXPECT_TRUE(out.isEmpty());
        }
}

TEST(ZipReader, EntriesThatShareTheirDataAreRefused)
{
    // Eight directory records for one entry, as a crafted package holds them to
    // have one large entry unpacked eight times.
    const QByteArray big(1 << 20, 'z');
    CZipFixture many;
    const quint32 at = many.Add("big.bin", big, true);
    const QByteArray packed = CZipFixture::Deflated(big);
    for (int i = 1; i < 8; ++i)
        many.AddRecord("copy" + QByteArray::number(i) + ".bin", at, 8, CZipFixture::Crc(big), quint32(packed.size()),
                       quint32(big.size()));
    // A record for an entry hidden inside another entry's data.
    CZipFixture hidden;
    hidden.Add("b.txt", "0123456789");
    CZipFixture inside;
    const quint32 first = inside.Add("a.txt", hidden.Finish().left(30 + 5 + 10));
    inside.AddRecord("b.txt", first + 30 + 5, 0, CZipFixture::Crc("0123456789"), 10, 10);

    for (const QByteArray& archive : {many.Finish(), inside.Finish()}) {
        QTemporaryDir dir;
        CZipReader zip;
        EXPECT_FALSE(zip.Open(archive));
        EXPECT_TRUE(zip.ErrorString().contains("share their data")) << zip.ErrorString().toStdString();
        EXPECT_FALSE(zip.ExtractAll(dir.path()));
        EXPECT_TRUE(FilesBelow(dir.path()).isEmpty());
    }
}

TEST(ZipReader, APackageThatWouldUnpackTooLargeWritesNothing)
{
    // Seven entries of 40 MB each, every one with its own header and data.
    const QByteArray zeros(40 << 20, '\0');
    const QByteArray packed = CZipFixture::Deflated(zeros);
    const quint32 crc = CZipFixture::Crc(zeros);
    CZipFixture fixture;
    fixture.Add("Readme.txt", "large");
    for (int i = 0; i < 7; ++i)
        fixture.AddPacked("part" + QByteArray::number(i) + ".bin", packed, 8, crc, quint32(zeros.size()));
    QTemporaryDir dir;
    const QString path = dir.filePath("Large.zip");
    ASSERT_TRUE(testenv::WriteFile(path, fixture.Finish()));

    CZipReader zip;
    ASSERT_TRUE(zip.OpenFile(path)) << zip.ErrorString().toStdString();
    EXPECT_EQ(zip.UnpackedSize(), 7LL * (40 << 20) + 5);
    EXPECT_FALSE(zip.CheckExtractable());
    const QString folder = dir.filePath("Temp");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(zip.ExtractAll(folder));
    EXPECT_EQ(zip.ErrorString(), "The archive would unpack to 281 MB, more than the 256 MB a package may hold");
    EXPECT_TRUE(FilesBelow(folder).isEmpty());

    // One entry is still read on its own: the read-me of the package.
    const CZipEntry* readme = zip.Find("Readme.txt");
    ASSERT_NE(readme, nullptr);
    QByteArray text;
    ASSERT_TRUE(zip.Read(*readme, text));
    EXPECT_EQ(text, "large");
    EXPECT_EQ(zip.Find("missing.txt"), nullptr);
}

TEST(ZipReader, ArchivesOfMoreThan65535EntriesAreRefusedNamingWhy)
{
    // The installer script comes last, where a 16-bit count never reaches.
    CZipFixture many;
    for (int i = 0; i < 65536; ++i)
        many.Add("f" + QByteArray::number(i), "");
    many.Add("Install.js", "run();");
    QTemporaryDir dir;
    CZipReader zip;
    // In the ZIP64 form, and as a writer that lets the count wrap (65,537 -> 1) makes it.
    for (const QByteArray& archive : {many.Finish64(), many.Finish()}) {
        EXPECT_FALSE(zip.Open(archive));
        EXPECT_TRUE(zip.ErrorString().contains("ZIP64")) << zip.ErrorString().toStdString();
        EXPECT_TRUE(zip.Entries().isEmpty());
        EXPECT_FALSE(zip.ExtractAll(dir.path()));
    }
    EXPECT_TRUE(FilesBelow(dir.path()).isEmpty());
}
