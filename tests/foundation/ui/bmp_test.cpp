/*
 * Tests the picture class CBmp by drawing into small red canvases and reading single pixels back.
 * Images with sharp colour borders are written to a temporary folder and loaded, so one pixel next
 * to a border shows whether position, clipping or masking is right. Further tests take pictures
 * from a built GIF, the clipboard, a library file and a widget. A painter has to end before its
 * canvas is compared or reassigned, which is why drawing sits in inner blocks or is followed by
 * end().
 */
#include "foundation/ui/bmp.h"
#include "foundation/imagefixtures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
// The alpha byte is FF because pixel() on a Format_RGB32 image returns opaque colours; without it
// no comparison would match.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kKey = 0xFF00FF00; // the transparent colour of the tests

// A w x h image: the key colour on the left half, blue on the right.
QString WriteKeyedBmp(const QString& path, int w, int h)
{
    // Pixels are stored row by row. With w = 4, columns 0 and 1 get the key colour and 2 and 3
    // blue; an odd width gives the extra column to blue.
    PixelImage p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.push_back(x < w / 2 ? kKey : 0xFF0000FFu);
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(SaveImageFile(p, path));
    return path;
}

QImage Canvas(int w, int h, QRgb fill = kRed)
{
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(fill);
    return canvas;
}

TEST(Bmp, EmptyObject)
{
    CBmp bmp;
    // Values that no real size can have, so the check below shows that a failed GetSize leaves its
    // arguments alone.
    int w = -5, h = -5;
    EXPECT_FALSE(bmp.GetSize(w, h));
    EXPECT_EQ(w, -5);
    QImage canvas = Canvas(4, 4);
    QPainter painter(&canvas);
    EXPECT_FALSE(bmp.Draw(painter, 0, 0, -1, -1, 0, 0, false));
    bmp.Tile(painter, CRect(0, 0, 4, 4), 0, 0); // nothing to tile: must return
    painter.end();
    EXPECT_EQ(canvas, Canvas(4, 4));
}

TEST(Bmp, LoadAndDrawPlainAndStretched)
{
    QTemporaryDir dir;
    CBmp bmp;
    ASSERT_TRUE(bmp.Load(WriteKeyedBmp(dir.filePath("k.bmp"), 4, 2)));
    int w = 0, h = 0;
    ASSERT_TRUE(bmp.GetSize(w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(bmp.GetBitmap().format(), QImage::Format_RGB32);

    QImage canvas = Canvas(10, 4);
    {
        QPainter painter(&canvas);
        // The size -1, -1 stands for the whole image, and 1, 1 is the target position. The key
        // colour lands on columns 1 and 2, blue on 3 and 4, so column 5 is the first one left red.
        EXPECT_TRUE(bmp.Draw(painter, 0, 0, -1, -1, 1, 1, false));
    }
    EXPECT_EQ(canvas.pixel(0, 1), kRed);
    EXPECT_EQ(canvas.pixel(1, 1), kKey);
    EXPECT_EQ(canvas.pixel(4, 2), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(5, 1), kRed);

    // Stretching to twice the width; the source position is ignored.
    canvas = Canvas(10, 4);
    {
        QPainter painter(&canvas);
        // Width 8 doubles each of the four columns: the key colour fills 0 to 3, blue 4 to 7. If
        // the source position 3, 1 counted, the border at column 4 would move.
        EXPECT_TRUE(bmp.Draw(painter, 3, 1, 8, 2, 0, 0, true));
    }
    EXPECT_EQ(canvas.pixel(3, 0), kKey);
    EXPECT_EQ(canvas.pixel(4, 0), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(7, 1), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(8, 0), kRed);
}

TEST(Bmp, TransparentDrawingKeepsTheTargetAndItsFirstMask)
{
    QTemporaryDir dir;
    CBmp bmp;
    ASSERT_TRUE(bmp.Load(WriteKeyedBmp(dir.filePath("k.bmp"), 4, 2)));
    bmp.SetTransparent(true);
    bmp.SetTransparentColor(RGB(0, 255, 0));
    // Each call starts from a fresh red canvas, so red in the result means that the picture let it
    // through.
    auto draw = [&] {
        QImage canvas = Canvas(4, 2);
        QPainter painter(&canvas);
        EXPECT_TRUE(bmp.Draw(painter, 0, 0, -1, -1, 0, 0, false));
        painter.end();
        return canvas;
    };
    QImage canvas = draw();
    EXPECT_EQ(canvas.pixel(0, 0), kRed); // the key colour lets red through
    EXPECT_EQ(canvas.pixel(3, 1), 0xFF0000FFu);

    // A new colour does not rebuild the mask until it is dropped.
    bmp.SetTransparentColor(RGB(0, 0, 255));
    canvas = draw();
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
    // The next draw builds its mask from blue, the colour set last. The two halves change roles:
    // green is now drawn and blue lets the canvas through.
    bmp.FreeMask();
    canvas = draw();
    EXPECT_EQ(canvas.pixel(0, 0), kKey);
    EXPECT_EQ(canvas.pixel(3, 1), kRed);
}

TEST(Bmp, GifTransparencyAndLoadingKeepsTheFlag)
{
    QTemporaryDir dir;
    GifSpec gif;
    gif.width = 2;
    gif.height = 1;
    for (int i = 0; i < 8; ++i)
        gif.colors.append(std::uint32_t(0x0000FF + i));
    // Entry 5 becomes the transparent green, equal to kKey. The left pixel uses it and the right
    // one uses entry 1.
    gif.colors[5] = 0x00FF00;
    gif.indices = {5, 1};
    gif.transparentIndex = 5;
    QFile f(dir.filePath("t.gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(MakeGif(gif));
    // Closed before loading, so that the buffered bytes are in the file when Load opens it by
    // name.
    f.close();

    CBmp bmp;
    ASSERT_TRUE(bmp.Load(dir.filePath("t.gif")));
    EXPECT_TRUE(bmp.IsTransparent());
    EXPECT_EQ(bmp.GetTransparentColor(), RGB(0, 255, 0));
    EXPECT_EQ(bmp.GetPalette().size(), 16);
    QImage canvas = Canvas(2, 1);
    {
        QPainter painter(&canvas);
        bmp.Draw(painter, 0, 0, -1, -1, 0, 0, false);
    }
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
    // Entry 1 is 0x0000FF + 1 = 0x000100. The file colours carry no alpha, so it is added for the
    // comparison.
    EXPECT_EQ(canvas.pixel(1, 0), 0xFF000000u | gif.colors[1]);

    // A BMP loaded next keeps the flag and colour.
    ASSERT_TRUE(bmp.Load(WriteKeyedBmp(dir.filePath("k.bmp"), 2, 1)));
    EXPECT_TRUE(bmp.IsTransparent());
    // The palette does not survive the second load, unlike the flag and the colour.
    EXPECT_TRUE(bmp.GetPalette().isEmpty());
    canvas = Canvas(2, 1);
    {
        QPainter painter(&canvas);
        bmp.Draw(painter, 0, 0, -1, -1, 0, 0, false);
    }
    // The kept colour is the green that WriteKeyedBmp puts on the left, so the BMP is drawn
    // transparent without any further setting.
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
}

TEST(Bmp, TilingAndCentring)
{
    QTemporaryDir dir;
    CBmp bmp;
    PixelImage p;
    p.width = 30;
    p.height = 20;
    p.pixels.assign(600, 0xFF000000u);
    p.pixels[0] = 0xFFFFFFFFu; // a white top-left corner marks every tile
    ASSERT_TRUE(SaveImageFile(p, dir.filePath("t.png")));
    ASSERT_TRUE(bmp.Load(dir.filePath("t.png")));

    // The canvas is 10 pixels larger each way than the tiled area, so that tiles running over its
    // edge would show.
    QImage canvas = Canvas(110, 60);
    {
        QPainter painter(&canvas);
        bmp.Tile(painter, CRect(0, 0, 100, 50), 0, 0);
    }
    int corners = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 110; ++x)
            corners += canvas.pixel(x, y) == 0xFFFFFFFFu;
    // Tiles start at x = 0, 30, 60, 90 and y = 0, 20, 40, which makes four columns and three rows.
    EXPECT_EQ(corners, 4 * 3);
    EXPECT_EQ(canvas.pixel(99, 49), 0xFF000000u); // the last tiles are cut to 10 pixels
    EXPECT_EQ(canvas.pixel(100, 49), kRed);
    EXPECT_EQ(canvas.pixel(99, 50), kRed);

    canvas = Canvas(100, 100);
    {
        QPainter painter(&canvas);
        bmp.DrawCentered(painter, CRect(0, 0, 100, 100));
    }
    EXPECT_EQ(canvas.pixel(36, 41), 0xFFFFFFFFu); // (100 - 30) / 2 + 1, (100 - 20) / 2 + 1
}

TEST(Bmp, CopiesMirrorClipboardAndLibrary)
{
    QTemporaryDir dir;
    CBmp source;
    ASSERT_TRUE(source.Load(WriteKeyedBmp(dir.filePath("k.bmp"), 4, 2)));
    source.SetTransparent(true);
    CBmp copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_TRUE(copy.IsTransparent());
    EXPECT_EQ(copy.GetBitmap(), source.GetBitmap());

    copy.MirrorHorizontal();
    EXPECT_EQ(copy.GetBitmap().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(copy.GetBitmap().pixel(3, 0), kKey);
    // The source still has the key colour on the left, so mirroring the copy has not touched it.
    EXPECT_EQ(source.GetBitmap().pixel(0, 0), kKey);

    // Copies one column, with -1 for the full height, into the mirrored copy. Key colour in row 1
    // shows that both rows were taken, and blue at column 1 that the width stopped at one.
    ASSERT_TRUE(CBmp::CopyRect(source, copy, 0, 0, 0, 0, 1, -1));
    EXPECT_EQ(copy.GetBitmap().pixel(0, 1), kKey);
    EXPECT_EQ(copy.GetBitmap().pixel(1, 1), 0xFF0000FFu);

    ASSERT_TRUE(source.CopyToClipboard());
    CBmp pasted;
    ASSERT_TRUE(pasted.PasteFromClipboard());
    EXPECT_EQ(pasted.GetBitmap(), source.GetBitmap());

    const QString lib = dir.filePath("lib.bin");
    ASSERT_TRUE(source.AppendToLibrary(lib));
    ASSERT_TRUE(copy.AppendToLibrary(lib));
    CBmp fromLib;
    // Library positions count from 0: source is 0, copy is 1, and 2 lies past the end. The two
    // pictures differ, so reading the wrong entry would be noticed.
    ASSERT_TRUE(fromLib.LoadFromLibrary(lib, 1));
    EXPECT_EQ(fromLib.GetBitmap(), copy.GetBitmap());
    EXPECT_FALSE(fromLib.LoadFromLibrary(lib, 2));
}

TEST(Bmp, FilesWrittenByQtLoad)
{
    QTemporaryDir dir;
    // A 24-bit BMP row of 7 pixels takes 21 bytes and is padded to 24, so a wrong row length would
    // shift the picture.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, 0xFF000000u | Pattern(x, y));
    for (const char* name : {"q.png", "q.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image.save(dir.filePath(name)));
        CBmp bmp;
        ASSERT_TRUE(bmp.Load(dir.filePath(name)));
        EXPECT_EQ(bmp.GetBitmap(), image);
    }
    ASSERT_TRUE(image.save(dir.filePath("q.jpg"), "JPEG", 100));
    CBmp jpeg;
    ASSERT_TRUE(jpeg.Load(dir.filePath("q.jpg")));
    // JPEG loses detail even at quality 100, so only the size is compared.
    EXPECT_EQ(jpeg.GetBitmap().size(), image.size());

    // And ours load in Qt.
    CBmp bmp;
    ASSERT_TRUE(bmp.Load(dir.filePath("q.png")));
    for (const char* name : {"o.png", "o.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveImageFile(bmp, dir.filePath(name)));
        // QImage equality also compares the pixel format, so the loaded image is converted first.
        EXPECT_EQ(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32), image);
    }
}

TEST(Bmp, CaptureWindow)
{
    QLabel label;
    // Without this the label would not fill itself with the palette colour that is checked below.
    label.setAutoFillBackground(true);
    QPalette pal = label.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    label.setPalette(pal);
    label.resize(40, 30);
    CBmp bmp;
    ASSERT_TRUE(bmp.CaptureWindow(&label, 5, 5, 10, 8));
    int w = 0, h = 0;
    ASSERT_TRUE(bmp.GetSize(w, h));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(bmp.GetBitmap().pixel(0, 0), qRgb(10, 20, 30));
    // Width -1 takes the full width of the widget, here 40.
    ASSERT_TRUE(bmp.CaptureWindow(&label, 0, 0, -1, 0));
    ASSERT_TRUE(bmp.GetSize(w, h));
    EXPECT_EQ(w, 40);
    EXPECT_FALSE(bmp.CaptureWindow(nullptr, 0, 0, -1, 0));
}
}
