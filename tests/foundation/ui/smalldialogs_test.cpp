// The timed notice, the folder picker and the drawing helpers.
#include "foundation/ui/drawhelpers.h"
#include "foundation/ui/folderdialog.h"
#include "foundation/ui/timedmsgdlg.h"

#include "support/fakeprompt.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TimedMessage, ClosesItselfAfterItsTimeOut)
{
    // The notice deletes itself when it closes, so it is held through a QPointer, which turns null
    // at that moment; a plain pointer would dangle.
    QPointer<CTimedMsgDlg> notice = ShowTimedMessage("File saved", 150);
    ASSERT_FALSE(notice.isNull());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->Text(), "File saved");
    EXPECT_TRUE(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(notice->windowFlags() & Qt::FramelessWindowHint);
    // qWaitFor keeps the event loop running, without which the 150 ms timer could not fire. The
    // 3000 ms limit leaves room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 3000));
}

TEST(TimedMessage, EnterOrEscapeClosesAtOnce)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // The minute-long time-out can't expire during the one-second wait below, so the key must
        // be what closed the notice.
        QPointer<CTimedMsgDlg> notice = ShowTimedMessage("Please save the document first", 60000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(notice.data()));
        EXPECT_FALSE(notice.isNull());
        QTest::keyClick(notice.data(), key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 1000));
    }
}

TEST(FolderDialog, ChoiceOrCancel)
{
    CFakePrompt prompt;
    QString result = "/tmp";
    // A trailing slash is cut from the chosen folder, but the root keeps its slash, as "/" would
    // otherwise become empty.
    prompt.fileAnswers << "/srv/www/";
    EXPECT_EQ(CFolderDialog(&result, "Choose").DoModal(), IDOK);
    EXPECT_EQ(result, "/srv/www");
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{"Choose"});
    prompt.fileAnswers << "/";
    EXPECT_EQ(CFolderDialog(&result, "Choose").DoModal(), IDOK);
    EXPECT_EQ(result, "/");
    // The queue is used up by now, which the fake treats as Cancel, and the caller's string keeps
    // its last value.
    EXPECT_EQ(CFolderDialog(&result, "Choose").DoModal(), IDCANCEL);
    EXPECT_EQ(result, "/");
}

// Blue is used by none of the drawing calls, so a blue pixel proves that nothing was painted
// there. Twelve pixels a side leave room to check just outside the shapes.
QImage Canvas()
{
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

TEST(DrawHelpers, BevelLiesOnePixelInside)
{
    QImage image = Canvas();
    {
        // The inner block ends the painter before the pixels are read.
        QPainter dc(&image);
        DrawBevel(dc, 0, 0, 10, 10, RGB(255, 255, 255), RGB(0, 0, 0), 2);
    }
    const QRgb light = qRgb(255, 255, 255), dark = qRgb(0, 0, 0), none = qRgb(0, 0, 255);
    // Light lines at y = 1 from x = 1 and at y = 2 from x = 2; dark at y = 9 and 8.
    EXPECT_EQ(image.pixel(1, 1), light);
    EXPECT_EQ(image.pixel(8, 1), light);
    EXPECT_EQ(image.pixel(9, 1), dark); // the dark right edge is drawn last
    EXPECT_EQ(image.pixel(2, 2), light);
    EXPECT_EQ(image.pixel(1, 8), light);
    // The outermost pixel ring and the column at x = 10 stay untouched, and so does the middle at
    // (5, 5).
    EXPECT_EQ(image.pixel(0, 0), none);
    EXPECT_EQ(image.pixel(10, 1), none);
    EXPECT_EQ(image.pixel(5, 9), dark);
    EXPECT_EQ(image.pixel(5, 8), dark);
    EXPECT_EQ(image.pixel(9, 5), dark);
    EXPECT_EQ(image.pixel(5, 5), none);

    QImage zero = Canvas();
    {
        QPainter dc(&zero);
        // A width of 0 draws nothing at all, so the whole image must equal a new canvas.
        DrawBevel(dc, 0, 0, 10, 10, RGB(255, 255, 255), RGB(0, 0, 0), 0);
    }
    EXPECT_EQ(zero, Canvas());
}

TEST(DrawHelpers, FillsFramesAndTheDefaultLook)
{
    QImage image = Canvas();
    {
        QPainter dc(&image);
        // The two helpers treat the far edge differently. The fill to 4 stops at pixel 3 and
        // leaves (4, 4) blue, while the frame to 8 paints (8, 8) and leaves its inside alone.
        FillRectSolid(dc, CRect(1, 1, 4, 4), RGB(255, 0, 0));
        FrameRectInclusive(dc, CRect(5, 5, 8, 8), RGB(0, 255, 0));
    }
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 255));

    const ButtonLook& look = GetDefaultButtonLook();
    EXPECT_EQ(COLORREF(look[ButtonLook::Face]), RGB(192, 192, 192));
    EXPECT_EQ(look[ButtonLook::FrameGap], 6);
    EXPECT_EQ(look[ButtonLook::Outline], 1);
    EXPECT_EQ(look[ButtonLook::DisabledCaption], 0);

    // The framed box: fill with right and bottom inclusive, black outline.
    QImage box(20, 20, QImage::Format_RGB32);
    box.fill(Qt::blue);
    {
        QPainter dc(&box);
        DrawFramedBox(dc, look, CRect(0, 0, 15, 15), 3, QString(), 0);
    }
    // The box to 15 has its black outline on pixel 15 itself, and 16 is the first one outside. (1,
    // 1) is the white edge just inside the outline, and (7, 7) shows the face colour.
    EXPECT_EQ(box.pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(box.pixel(7, 7), qRgb(192, 192, 192));
    EXPECT_EQ(box.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(box.pixel(16, 16), qRgb(0, 0, 255));
}

} // namespace
