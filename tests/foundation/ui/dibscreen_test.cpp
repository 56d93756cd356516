// Screen grabs, the bitmap and DIB clipboard formats and masked images, on the
// display the test runs on (offscreen: the composed windows).
#include "foundation/images/bmpfile.h"
#include "foundation/images/dib.h"
#include "foundation/ui/bmp.h"
#include "foundation/ui/dibscreen.h"
#include "../imagefixtures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// The alpha byte is set because QImage::pixel() returns opaque values for RGB32 images, so the
// colours can be compared directly.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Alpha is forced to 0xFF before comparing, so a grab that leaves that byte unset still matches on
// colour. A null image has no pixel to differ, hence the extra check at the end.
bool AllOf(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != colour)
                return false;
    return !image.isNull();
}

QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ScreenGrab, TheRectangleClippedToTheScreenAsBitmapOrDib)
{
    // Without a frame the window's area holds nothing but the red background, down to its last
    // pixel.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(kRed));
    window.setPalette(palette);
    window.setGeometry(100, 100, 80, 60);
    window.show();
    // The grab reads what is on the screen, so the window must be exposed and painted first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    const QImage inside = CaptureScreenRect(QRect(120, 110, 20, 20));
    EXPECT_EQ(inside.size(), QSize(20, 20));
    EXPECT_TRUE(AllOf(inside, kRed));
    PixelImage pixels;
    ASSERT_TRUE(DibToPixels(CaptureScreenRectAsDib(QRect(120, 110, 20, 20)), pixels));
    EXPECT_EQ(QSize(pixels.width, pixels.height), QSize(20, 20));
    EXPECT_EQ(pixels.At(5, 5), kRed);
    ASSERT_TRUE(DibToPixels(CaptureWindowAsDib(&window, true), pixels));
    EXPECT_EQ(QSize(pixels.width, pixels.height), QSize(80, 60));
    // The last pixel of 80 x 60: the grab reaches the far corner.
    EXPECT_EQ(pixels.At(79, 59), kRed);

    // A widget's own area, into a new bitmap or over the corner of a given one.
    QImage grabbed;
    // From (70, 50) the widget has 80 - 70 = 10 columns and 60 - 50 = 10 rows left of the 20 x 20
    // asked for.
    ASSERT_TRUE(GrabDCArea(&window, 70, 50, 20, 20, grabbed));
    EXPECT_EQ(grabbed.size(), QSize(10, 10)); // clipped to the widget
    EXPECT_TRUE(AllOf(grabbed, kRed));
    QImage given = Filled(30, 30, kBlue);
    // The given image is drawn over, not replaced: the 5 x 5 area ends at (4, 4) and (5, 5) keeps
    // its blue.
    ASSERT_TRUE(GrabDCArea(&window, 0, 0, 5, 5, given));
    EXPECT_EQ(given.pixel(4, 4), kRed);
    EXPECT_EQ(given.pixel(5, 5), kBlue);
    // An area wholly outside the widget is refused, and so is a null widget.
    EXPECT_FALSE(GrabDCArea(&window, 100, 100, 5, 5, given));
    EXPECT_FALSE(GrabDCArea(nullptr, 0, 0, 5, 5, given));

    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    // QRect::right() is the last column itself, so starting 9 before it leaves 10 columns of the
    // 50.
    EXPECT_EQ(CaptureScreenRect(QRect(screen.right() - 9, 0, 50, 10)).size(), QSize(10, 10));
    // Columns and rows -5 to -1 fall away and 0 to 4 remain.
    EXPECT_EQ(CaptureScreenRect(QRect(-5, -5, 10, 10)).size(), QSize(5, 5));
    EXPECT_TRUE(CaptureScreenRect(QRect()).isNull());
    EXPECT_TRUE(CaptureScreenRect(QRect(screen.right() + 10, 0, 5, 5)).isNull());
    EXPECT_TRUE(CaptureScreenRectAsDib(QRect()).isEmpty());
    EXPECT_TRUE(CaptureWindowAsDib(nullptr, true).isEmpty());
}

TEST(Clipboard, BitmapsAndDibsGoBothWays)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard);
    // A bitmap: another program gets an image and a BMP file.
    QImage picture = Filled(6, 4, kBlue);
    // A single pixel off the middle gives away a flipped picture: with the 4 rows upside down it
    // would sit at (1, 1).
    picture.setPixel(1, 2, kRed);
    ASSERT_TRUE(PutBitmapOnClipboard(picture));
    EXPECT_EQ(GetBitmapFromClipboard(), picture);
    const QByteArray asDib = GetDibFromClipboard();
    EXPECT_EQ(fixtures::Pixels(asDib).pixels, BitmapToPixels(picture).pixels);
    // The custom format carries a complete BMP file; read back, it yields the same bytes as the
    // DIB getter.
    EXPECT_EQ(ReadBmpBytes(clipboard->mimeData()->data(kDibMimeType)), asDib);
    EXPECT_FALSE(PutBitmapOnClipboard(QImage()));

    // A DIB travels byte for byte, palette and all.
    const QByteArray dib = fixtures::PatternDib(9, 7, 8);
    ASSERT_TRUE(PutDibOnClipboard(dib));
    EXPECT_EQ(clipboard->mimeData()->data(kDibMimeType), BmpFileBytes(dib));
    EXPECT_EQ(GetDibFromClipboard(), dib);
    EXPECT_EQ(BitmapToPixels(GetBitmapFromClipboard()).pixels, fixtures::Pixels(dib).pixels);
    // These 43 bytes are longer than a 40-byte BITMAPINFOHEADER, so the content has to be
    // examined; a test for length alone would let them through.
    EXPECT_FALSE(PutDibOnClipboard(QByteArray("not a DIB at all, not even its header......")));

    // What another program put there: only a BMP file, or only text.
    auto* data = new QMimeData;
    data->setData(kDibMimeType, BmpFileBytes(dib));
    // The clipboard takes ownership of the object, so it is not deleted here. It holds no image
    // format, so the bitmap has to be built from the BMP bytes.
    clipboard->setMimeData(data);
    EXPECT_EQ(GetDibFromClipboard(), dib);
    EXPECT_EQ(GetBitmapFromClipboard().size(), QSize(9, 7));
    clipboard->setText(QStringLiteral("text"));
    EXPECT_TRUE(GetBitmapFromClipboard().isNull());
    EXPECT_TRUE(GetDibFromClipboard().isEmpty());

    // The image object copies and pastes through the same formats.
    QTemporaryDir dir;
    // PNG keeps pixels exactly, so the pasted bitmap can be compared with the picture itself.
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("p.png"))));
    CBmp source, target;
    ASSERT_TRUE(source.Load(dir.filePath(QStringLiteral("p.png"))));
    ASSERT_TRUE(source.CopyToClipboard());
    ASSERT_TRUE(clipboard->mimeData()->hasFormat(kDibMimeType));
    ASSERT_TRUE(target.PasteFromClipboard());
    EXPECT_EQ(target.GetBitmap(), picture);
}

TEST(MaskedImage, TheTransparentColourShowsWhatIsBehind)
{
    QImage picture = Filled(3, 2, kRed);
    picture.setPixel(1, 0, kGreen);
    picture.setPixel(2, 1, kGreen);
    MaskedImage pair;
    // Pixels of the key colour turn black in the image and white in the mask; the others keep
    // their colour and are black in the mask.
    ASSERT_TRUE(MakeMaskedImage(picture, pair, qRgb(0, 255, 0)));
    EXPECT_EQ(pair.image.pixel(1, 0), kBlack);
    EXPECT_EQ(pair.image.pixel(0, 0), kRed);
    EXPECT_EQ(pair.mask.pixel(1, 0), kWhite);
    EXPECT_EQ(pair.mask.pixel(2, 1), kWhite);
    EXPECT_EQ(pair.mask.pixel(0, 1), kBlack);
    MaskedImage at;
    // The key colour is taken from the pixel at (2, 1), which is green, so the mask must equal the
    // one made with an explicit green.
    ASSERT_TRUE(MakeMaskedImageAt(picture, at, 2, 1));
    EXPECT_EQ(at.mask, pair.mask);
    // The picture is 3 wide, so column 3 lies just outside and there is no colour to take.
    EXPECT_FALSE(MakeMaskedImageAt(picture, at, 3, 0));

    QImage target = Filled(5, 4, kBlue);
    // A size of -1 takes the whole pair. Source (x, y) lands on (x + 1, y + 1), so the green
    // pixels (1, 0) and (2, 1) fall on (2, 1) and (3, 2).
    ASSERT_TRUE(BlitMaskedImage(pair, 0, 0, -1, -1, target, 1, 1));
    EXPECT_EQ(target.pixel(1, 1), kRed);
    EXPECT_EQ(target.pixel(2, 1), kBlue); // the green pixel shows the target
    EXPECT_EQ(target.pixel(3, 2), kBlue);
    EXPECT_EQ(target.pixel(2, 2), kRed);
    EXPECT_EQ(target.pixel(0, 0), kBlue);

    // Part of the pair drawn with a painter.
    QImage drawn = Filled(4, 4, kBlue);
    {
        QPainter painter(&drawn);
        // Takes 2 x 1 pixels from (1, 0) and draws them at (0, 3): the green one leaves blue at
        // column 0, the red one lands on column 1, and column 2 is untouched.
        DrawMaskedImage(painter, pair, 1, 0, 2, 1, 0, 3);
    }
    EXPECT_EQ(drawn.pixel(0, 3), kBlue);
    EXPECT_EQ(drawn.pixel(1, 3), kRed);
    EXPECT_EQ(drawn.pixel(2, 3), kBlue);

    // QImage shares its data until one side is written to; the write below must not reach the
    // pair.
    MaskedImage copy = DuplicateMaskedImage(pair);
    copy.image.setPixel(0, 0, kBlue);
    EXPECT_EQ(pair.image.pixel(0, 0), kRed);
    EXPECT_TRUE(FreeMaskedImage(pair));
    // Freeing empties the pair, so a second call reports that nothing was left, and drawing with
    // it is refused.
    EXPECT_FALSE(FreeMaskedImage(pair));
    EXPECT_FALSE(BlitMaskedImage(pair, 0, 0, -1, -1, target, 0, 0));
}
}

namespace {
class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    // Counts without drawing; the number is all the redraw check needs.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(BitmapHelpers, FilesDrawingWithRasterOperationsStretchingAndRedrawing)
{
    QTemporaryDir dir;
    QImage picture = Filled(4, 3, kRed);
    // The green pixel marks the lower right corner, so the checks below can tell where the picture
    // ends after copying or stretching.
    picture.setPixel(3, 2, kGreen);
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(SaveBitmapAsBmp(path, picture));
    QImage back;
    // Filled beforehand, so that finding it empty shows the load cleared it.
    QVector<QRgb> palette{kBlue};
    ASSERT_TRUE(LoadBmpAsBitmap(path, back, palette));
    EXPECT_EQ(back, picture);
    EXPECT_TRUE(palette.isEmpty()); // 24 bits: no colour table
    const QByteArray indexed = fixtures::PatternDib(5, 4, 8);
    ASSERT_TRUE(WriteBmpFile(dir.filePath(QStringLiteral("i.bmp")), indexed));
    ASSERT_TRUE(LoadBmpAsBitmap(dir.filePath(QStringLiteral("i.bmp")), back, palette));
    EXPECT_EQ(palette.size(), 256);
    EXPECT_EQ(BitmapToPixels(back).pixels, fixtures::Pixels(indexed).pixels);
    EXPECT_FALSE(LoadBmpAsBitmap(dir.filePath(QStringLiteral("missing.bmp")), back, palette));
    EXPECT_FALSE(SaveBitmapAsBmp(dir.filePath(QStringLiteral("x.bmp")), QImage()));

    QImage copy = DuplicateBitmap(picture);
    copy.setPixel(0, 0, kBlue);
    EXPECT_EQ(picture.pixel(0, 0), kRed);

    // A plain copy of an area, then an XOR over blue: red ^ blue is magenta.
    QImage target = Filled(6, 6, kBlue);
    // From (2, 1) a size of -1 takes the rest, 4 - 2 by 3 - 1 pixels. The green corner (3, 2)
    // lands on (1, 1), and column 2 stays blue.
    ASSERT_TRUE(BlitBetweenBitmaps(picture, 2, 1, -1, -1, target, 0, 0));
    EXPECT_EQ(target.pixel(0, 0), kRed);
    EXPECT_EQ(target.pixel(1, 1), kGreen);
    EXPECT_EQ(target.pixel(2, 0), kBlue);
    {
        QPainter painter(&target);
        // One red pixel from (0, 0) is combined with the blue at (5, 5); its neighbour (4, 5) must
        // not change.
        ASSERT_TRUE(DrawBitmapAt(painter, picture, 0, 0, 1, 1, 5, 5, QPainter::RasterOp_SourceXorDestination));
    }
    EXPECT_EQ(target.pixel(5, 5), 0xFFFF00FFu);
    EXPECT_EQ(target.pixel(4, 5), kBlue);

    // Stretched into a rectangle and zoomed; natural size with both zooms 0.
    QImage canvas = Filled(20, 20, kBlue);
    {
        QPainter painter(&canvas);
        // 4 x 3 into 8 x 6 doubles both directions, so the green pixel (3, 2) covers columns 6 to
        // 7 and rows 4 to 5.
        ASSERT_TRUE(BlitBitmapToRect(painter, QRect(0, 0, 8, 6), picture, picture.rect()));
        ASSERT_TRUE(BlitBitmapZoomed(painter, 10, 10, picture, 0, 0));
        // The zooms apply separately: 4 x 2 = 8 wide and 3 x 3 = 9 high. Green covers columns 6 to
        // 7 and rows 16 to 18.
        ASSERT_TRUE(BlitBitmapZoomed(painter, 0, 10, picture, 2, 3));
        EXPECT_FALSE(BlitBitmapZoomed(painter, 0, 0, QImage(), 1, 1));
        // Drawn at natural size, the file's green corner lands on (16 + 3, 0 + 2).
        ASSERT_TRUE(DrawBmpFileAt(painter, path, 16, 0));
        EXPECT_FALSE(DrawBmpFileAt(painter, dir.filePath(QStringLiteral("missing.bmp")), 0, 0));
    }
    EXPECT_EQ(canvas.pixel(7, 5), kGreen);   // the green corner pixel, twice as large
    EXPECT_EQ(canvas.pixel(6, 4), kGreen);
    EXPECT_EQ(canvas.pixel(5, 3), kRed);
    EXPECT_EQ(canvas.pixel(13, 12), kGreen); // natural size at (10, 10)
    EXPECT_EQ(canvas.pixel(14, 12), kBlue);
    EXPECT_EQ(canvas.pixel(7, 18), kGreen);  // 8 x 9 at (0, 10)
    EXPECT_EQ(canvas.pixel(8, 18), kBlue);
    EXPECT_EQ(canvas.pixel(19, 2), kGreen);  // the file at (16, 0)

    CountingWidget window;
    window.resize(30, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, since showing it causes painting of its own.
    const int before = window.paints;
    // No events are handled between this call and the check, so the painting has to happen before
    // the call returns.
    RedrawAllWindows();
    EXPECT_GT(window.paints, before);
}
}
