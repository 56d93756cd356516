/*
 * Saves and loads pictures by path, where the extension picks the codec and the content does not.
 * Inputs come from the fixture builders and go through files in a temporary folder, apart from one
 * GIF decoded straight from memory. A LoadedImage carries back the pixels, the palette and the
 * transparent colour. Failures are reported by the return value, and for JPEG also by a message to
 * the prompt service.
 */
#include "foundation/images/imagefile.h"
#include "imagefixtures.h"
#include "support/fakeprompt.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
PixelImage PatternPixels(int width, int height)
{
    // The pattern exists as a DIB, so it is converted first; 24 bits means there is no palette to
    // compare later.
    PixelImage p;
    EXPECT_TRUE(DibToPixels(PatternDib(width, height, 24), p));
    return p;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves this helper but not the calling test. The file is closed when f goes
    // out of scope, so the bytes can be loaded right after the call.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ImageFile, ExtensionChoosesTheCodecInAnyCase)
{
    EXPECT_EQ(ImageExtension("/a/photo.Jpeg"), QStringLiteral("JPEG"));
    // The dot belongs to the folder, so there is no extension.
    EXPECT_EQ(ImageExtension("/a.b/photo"), QString());
    EXPECT_EQ(ImageExtension("x.tar.Gz"), QStringLiteral("GZ"));

    QTemporaryDir dir;
    // Nine pixels of 3 bytes make 27, so DIB rows carry one byte of padding that must not leak
    // into the pixels.
    const PixelImage image = PatternPixels(9, 4);
    // Lossless formats come back exactly; JPEG is checked in its own tests.
    for (const char* name : {"a.BMP", "b.pcx", "c.Tif", "d.tiff", "e.png"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        ASSERT_TRUE(SaveImageFile(image, path, 1024, 768));
        LoadedImage loaded;
        ASSERT_TRUE(LoadImageFile(path, loaded));
        EXPECT_EQ(loaded.pixels.pixels, image.pixels);
        EXPECT_TRUE(loaded.palette.isEmpty());
        EXPECT_FALSE(loaded.transparent);
    }
    ASSERT_TRUE(SaveImageFile(image, dir.filePath("f.Jpeg")));
    LoadedImage jpeg;
    EXPECT_TRUE(LoadImageFile(dir.filePath("f.Jpeg"), jpeg));
    // JPEG is lossy, so the size is compared here and not the pixels.
    EXPECT_EQ(jpeg.pixels.width, 9);

    // Formats that are only read, unknown names and names without an extension.
    for (const char* name : {"g.dib", "g.cri", "g.tga", "g.gif", "g.txt", "g"})
        EXPECT_FALSE(SaveImageFile(image, dir.filePath(name))) << name;
    Write(dir.filePath("h.txt"), QByteArray("BM"));
    LoadedImage none;
    EXPECT_FALSE(LoadImageFile(dir.filePath("h.txt"), none));
    Write(dir.filePath("noext"), QByteArray("BM"));
    EXPECT_FALSE(LoadImageFile(dir.filePath("noext"), none));
}

TEST(ImageFile, ReadOnlyFormatsByExtension)
{
    QTemporaryDir dir;
    GifSpec gif;
    gif.width = 2;
    gif.height = 1;
    gif.colors = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    gif.indices = {2, 3};
    Write(dir.filePath("a.gif"), MakeGif(gif));
    Write(dir.filePath("a.tga"), MakeTga24(2, 1, {0x112233, 0x445566}, false, false));
    LoadedImage loaded;
    ASSERT_TRUE(LoadImageFile(dir.filePath("a.gif"), loaded));
    // Pixel 1 has index 3, the last colour. The mask leaves the top byte of the pixel out of the
    // comparison.
    EXPECT_EQ(loaded.pixels.At(1, 0) & 0xFFFFFF, 0xA0B0C0u);
    // The file's table has four colours, yet the palette handed back has 16 entries.
    EXPECT_EQ(loaded.palette.size(), 16);
    ASSERT_TRUE(LoadImageFile(dir.filePath("a.tga"), loaded));
    EXPECT_EQ(loaded.pixels.At(0, 0) & 0xFFFFFF, 0x112233u);
}

TEST(ImageFile, GifTransparencyTakesThePaletteColour)
{
    GifSpec gif;
    gif.width = 2;
    gif.height = 1;
    for (int i = 0; i < 8; ++i)
        gif.colors.append(std::uint32_t(i * 0x101010));
    // Three different channel values make a swap of red and blue visible, which the grey entries
    // around it could not.
    gif.colors[5] = 0x123456;
    gif.indices = {5, 1};
    gif.transparentIndex = 5;
    LoadedImage loaded;
    ASSERT_TRUE(DecodeImageBytes("GIF", MakeGif(gif), loaded));
    EXPECT_TRUE(loaded.transparent);
    EXPECT_EQ(loaded.transparentColor, RGB(0x12, 0x34, 0x56));
}

TEST(ImageFile, JpegMessagesGoThroughThePromptService)
{
    // Nothing hands this object to the loader, so it has to exist before the first load.
    CFakePrompt prompt;
    QTemporaryDir dir;
    LoadedImage loaded;
    const QString missing = dir.filePath("none.jpg");
    EXPECT_FALSE(LoadImageFile(missing, loaded));
    Write(dir.filePath("bad.jpg"), QByteArray("not a jpeg"));
    EXPECT_FALSE(LoadImageFile(dir.filePath("bad.jpg"), loaded));
    // Other formats stay silent.
    Write(dir.filePath("bad.png"), QByteArray("not a png"));
    EXPECT_FALSE(LoadImageFile(dir.filePath("bad.png"), loaded));
    // Three loads failed, but just the two JPEG ones left a message.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("JPEG :\nCan't open %1\n").arg(missing));
    EXPECT_EQ(prompt.messages[1].caption, QStringLiteral("JPG Fatal Error"));
    EXPECT_EQ(prompt.messages[1].type & MB_ICONMASK, unsigned(MB_ICONERROR));
}
}
