// Every image writer on a full disk: the old file stays whole and the writer says
// it failed.
#include "foundation/images/bmpfile.h"
#include "foundation/images/dib.h"
#include "foundation/images/jpegcodec.h"
#include "foundation/images/pcxcodec.h"
#include "foundation/images/pngcodec.h"
#include "foundation/images/tiffcodec.h"
#include "imagefixtures.h"
#include "support/smalldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct Writer {
    const char* name;
    std::function<bool(const QString&, QByteArray)> write;
};

const Writer kWriters[] = {
    {"bmp", [](const QString& p, QByteArray dib) { return WriteBmpFile(p, dib); }},
    {"pcx", [](const QString& p, QByteArray dib) { return WritePcx(p, dib, 640, 480); }},
    {"png", [](const QString& p, QByteArray dib) { return SaveDibAsPng(p, dib); }},
    {"tif",
     [](const QString& p, QByteArray dib) {
         int code = 0;
         return WriteTiffDib(p, dib, 1, code);
     }},
    {"jpg",
     [](const QString& p, QByteArray dib) {
         // The pattern DIBs are square, 24 bits.
         DibHeader h;
         ReadDibHeader(dib, h);
         JpegMessage message;
         return WriteJpegFromBgr(p, DibPixels(dib), 100, true, h.width, h.height, int(DibRowSize(h.width, 24)), message);
     }},
    {"library", [](const QString& p, QByteArray dib) { return AppendToBitmapLibrary(p, dib); }},
};
}

TEST(ImageWriters, AFullDiskLeavesTheOldFileWhole)
{
    // Small enough to be held back by a buffered file, and larger.
    for (const int side : {8, 60}) {
        const QByteArray dib = fixtures::PatternDib(side, side, 24);
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(side));
            CSmallDisk disk;
            if (!disk.Mounted())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            const QString path = disk.Path(QStringLiteral("picture.") + w.name);
            // A whole page: an append finds no room left in the file's last block.
            const QByteArray old(4096, 'o');
            ASSERT_TRUE(testenv::WriteFile(path, old));
            disk.Fill();
            EXPECT_FALSE(w.write(path, dib));
            EXPECT_EQ(testenv::ReadFile(path), old);
            EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList{QStringLiteral("picture.") + w.name});
            // With room, the same call writes.
            disk.Empty();
            EXPECT_TRUE(w.write(path, dib));
            EXPECT_NE(testenv::ReadFile(path), old);
        }
    }
}
