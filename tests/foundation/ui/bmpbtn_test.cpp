/*
 * Tests CBmpBtn, a button whose look and behaviour come from a string of codes such as "W:9~C:x~".
 * Make builds a button under the fixture's parent widget, and Grab paints it into an image whose
 * pixels are then probed. The first tests cover the static looks; the later ones send mouse and
 * hover events, follow checks through groups, and listen to the command signal. The remaining
 * tests change codes on a living button and load images from files, the cache and a library that
 * is shared by the buttons. The fake prompt records messages and plays the colour dialog.
 */
#include "foundation/ui/bmpbtn.h"

#include "support/fakeprompt.h"

#include <QColorDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kSilver = 0xFFC0C0C0, kGray = 0xFF808080,
               kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

QString WriteImage(const QTemporaryDir& dir, const QString& name, int w, int h, QRgb color)
{
    // One solid colour, so a probe anywhere inside the image gives the same answer.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

class BmpBtnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        parent.resize(300, 200);
    }
    // The parent owns the button. Tests may still hold it in a unique_ptr, because a deleted child
    // removes itself from its parent; buttons that are not held that way are deleted with the
    // fixture.
    CBmpBtn* Make(int id, const QString& codes, int w = 60, int h = 30)
    {
        auto* button = new CBmpBtn(id, codes, &parent);
        button->setGeometry(10, 10 + (id % 100) * 0, w, h);
        return button;
    }
    // grab() paints the widget even though it was never shown. The conversion gives a fixed pixel
    // format for the probes.
    static QImage Grab(CBmpBtn* button) { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
    QWidget parent;
    CFakePrompt prompt;
};

TEST_F(BmpBtnTest, CodesDrawTheirLook)
{
    // Ten pixels wide in a button of 60 x 30, a centred image covers about x = 25 to 34. So x = 30
    // hits it and x = 8 shows the face, unless a B code moves the image to a side.
    const QString red = WriteImage(dir, QStringLiteral("red.png"), 10, 10, kRed);
    struct Probe {
        int x, y;
        QRgb color;
    };
    // Codes have the form letter, colon, value, and "~" separates them; text without any code,
    // like "Cl&ose", is the caption. The button is 60 x 30, so (59, 29) is its last pixel, and (4,
    // 15) lies on the face just inside the bevel. W takes a number, as 9 for red, or a spelled-out
    // colour, as R0G0B255 for blue.
    struct Case {
        QString codes;
        bool enabled;
        QList<Probe> probes;
    } cases[] = {
        // Plain caption: silver face, two-pixel white and gray bevel, black outline.
        {QStringLiteral("Cl&ose"), true, {{0, 0, kBlack}, {59, 29, kBlack}, {1, 1, kWhite}, {2, 2, kWhite},
                                          {3, 3, kSilver}, {30, 28, kGray}, {30, 27, kGray}, {4, 15, kSilver}}},
        {QStringLiteral("C:Close"), true, {{0, 0, kBlack}, {1, 1, kWhite}, {4, 15, kSilver}}},
        {QStringLiteral("L:1~"), true, {{0, 0, kBlack}, {1, 1, kWhite}, {2, 2, kSilver}, {30, 28, kGray}}},
        {QStringLiteral("W:9~C:x~"), true, {{4, 15, kRed}, {0, 0, kBlack}}},
        {QStringLiteral("W:R0G0B255~L:1~"), true, {{4, 15, kBlue}}},
        // Without outline the rectangle moves one pixel up and left.
        {QStringLiteral("O:0~L:1~"), true, {{0, 0, kWhite}, {1, 1, kSilver}, {59, 29, kGray}, {58, 28, kSilver}}},
        // Etched frame: gray one, white one pixel right and down.
        {QStringLiteral("S:R~"), true, {{0, 0, kGray}, {1, 1, kWhite}, {4, 15, kSilver}}},
        {QStringLiteral("U:") + red + QStringLiteral("~"), true, {{30, 15, kRed}, {8, 15, kSilver}}},
        {QStringLiteral("U:") + red + QStringLiteral("~B:L~"), true, {{8, 15, kRed}, {17, 15, kRed}, {30, 15, kSilver}}},
        {QStringLiteral("U:") + red + QStringLiteral("~B:R~"), true, {{50, 15, kRed}, {30, 15, kSilver}}},
        // Pattern: the image covers the whole face.
        {QStringLiteral("U:") + red + QStringLiteral("~N:1~"), true, {{1, 1, kRed}, {58, 28, kRed}}},
        // Disabled: silver face whatever W says; the disabled image when there is one.
        {QStringLiteral("W:9~C:x~"), false, {{4, 15, kSilver}}},
        {QStringLiteral("U:<NONE~P:") + red + QStringLiteral("~"), false, {{30, 15, kRed}}},
        // Unloadable images are skipped; the face is still drawn.
        {QStringLiteral("U:") + dir.filePath(QStringLiteral("missing.png")) + QStringLiteral("~W:9~"), true,
         {{30, 15, kRed}, {0, 0, kBlack}}},
        {QStringLiteral("U:=C~W:9~"), true, {{30, 15, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.toStdString());
        // The button is deleted at the end of each pass, so the rows can share the id 1000 without
        // two such buttons existing at once.
        std::unique_ptr<CBmpBtn> button(Make(1000, c.codes));
        button->setEnabled(c.enabled);
        const QImage image = Grab(button.get());
        for (const Probe& p : c.probes)
            EXPECT_EQ(image.pixel(p.x, p.y), p.color) << "at " << p.x << "," << p.y;
    }
}

TEST_F(BmpBtnTest, ImagesScaleWhenTheyDoNotFit)
{
    // Space is 60 - 6 by 30 - 6 with a frame of 2: a 20 x 24 image is as high as the
    // space, so it is scaled (to 20 x 24 here, same size, but through the scaling path),
    // and a 100 x 10 one is scaled to the width.
    const QString wide = WriteImage(dir, QStringLiteral("wide.png"), 100, 10, kBlue);
    // Scaled to 52 pixels wide, the image is 52 * 10 / 100 = 5.2 high and sits around row 14.
    // Probes near both ends show that it spans the width, and row 5 must still show the face.
    std::unique_ptr<CBmpBtn> button(Make(1000, QStringLiteral("U:") + wide + QStringLiteral("~")));
    QImage image = Grab(button.get());
    // Width-bound: 52 wide (59 - 6 - 1), about 5 high, centred vertically.
    EXPECT_EQ(image.pixel(5, 14), kBlue);
    EXPECT_EQ(image.pixel(55, 14), kBlue);
    EXPECT_EQ(image.pixel(30, 5), kSilver);
}

TEST_F(BmpBtnTest, GroupTitleAndBitmapStyle)
{
    std::unique_ptr<CBmpBtn> group(Make(1000, QStringLiteral("s:G~C:Title~"), 120, 60));
    // The height of a title line depends on the font of the platform, so the expected frame
    // position is measured with the button's own font instead of being a fixed number.
    const int half = QFontMetrics(group->font())
                         .boundingRect(QRect(10, 0, 90, 50), Qt::AlignLeft | Qt::TextShowMnemonic, QStringLiteral("Title"))
                         .height() / 2;
    const QImage image = Grab(group.get());
    // Column 100 is chosen to lie to the right of the short title, where only the band and the
    // frame are drawn.
    EXPECT_EQ(image.pixel(100, 0), kSilver) << "the band above the frame";
    EXPECT_EQ(image.pixel(100, half), kGray) << "the etched frame starts half a line down";
    EXPECT_EQ(image.pixel(100, half + 1), kWhite);

    // Style B: the image at its natural size in the corner, and the button takes its size.
    const QString red = WriteImage(dir, QStringLiteral("red.png"), 16, 12, kRed);
    std::unique_ptr<CBmpBtn> bitmap(Make(1001, QStringLiteral("S:B~U:") + red + QStringLiteral("~")));
    EXPECT_EQ(Grab(bitmap.get()).pixel(0, 0), kRed);
    // Pending events run before the size is read, so a resize that was left to the event loop
    // counts as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(bitmap->size(), QSize(16, 12));
}

TEST_F(BmpBtnTest, PressedAndCheckLooks)
{
    std::unique_ptr<CBmpBtn> button(Make(1000, QStringLiteral("T:C~C:x~")));
    // Pixel (2, 2) is the telltale in this test: white on the raised bevel, gray on the pressed
    // one.
    EXPECT_EQ(Grab(button.get()).pixel(2, 2), kWhite);
    button->setDown(true);
    QImage image = Grab(button.get());
    EXPECT_EQ(image.pixel(1, 1), kBlack) << "the pressed frame";
    EXPECT_EQ(image.pixel(2, 2), kGray) << "the pressed bevel";
    button->setDown(false);

    // A click checks; a checked button draws pressed.
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // The check set by this click has to last, as the steps below start from a checked button.
    EXPECT_TRUE(button->IsChecked());
    EXPECT_EQ(Grab(button.get()).pixel(2, 2), kGray);
    // Pressed while checked it shows the look it will take: the normal one.
    button->setDown(true);
    EXPECT_EQ(Grab(button.get()).pixel(2, 2), kWhite);
    button->setDown(false);
    // Released outside with the button held: the click is withdrawn.
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // A move with the left button still held, to x = 200 on a button 60 wide. This is what makes
    // the release that follows count as outside.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 5), button->mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button.get(), &move);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(200, 5));
    // Still checked, as the withdrawn click did not toggle it. The next full click inside does.
    EXPECT_TRUE(button->IsChecked());
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->IsChecked());
}

TEST_F(BmpBtnTest, RadioButtonsInAGroupUncheckEachOther)
{
    CBmpBtn* b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = Make(1001 + i, QStringLiteral("s:R~C:opt~"));
    // A group runs from one start to the next: 1001 to 1003 form the first, and 1004 is alone in
    // the second.
    b[0]->SetGroupStart(true);
    b[3]->SetGroupStart(true);
    // Whatever the first loop leaves checked, the second clears button by button, so the calls
    // after it begin with nothing checked.
    for (CBmpBtn* button : b)
        button->SetCheck(true);
    for (CBmpBtn* button : b)
        button->SetCheck(false);
    b[0]->SetCheck(true);
    b[2]->SetCheck(true);
    b[3]->SetCheck(true);
    // Checking 1003 took the check from 1001. Checking 1004 afterwards left 1003 alone, because it
    // belongs to another group.
    EXPECT_FALSE(b[0]->IsChecked());
    EXPECT_TRUE(b[2]->IsChecked());
    EXPECT_TRUE(b[3]->IsChecked()) << "1004 starts the next group";

    b[1]->SetCheck(true);
    EXPECT_FALSE(b[0]->IsChecked());
    EXPECT_FALSE(b[2]->IsChecked());
    EXPECT_TRUE(b[3]->IsChecked());
    // The answer is the id of the checked button, and it is the same from whichever member is
    // asked.
    EXPECT_EQ(b[0]->GetCheckedInGroup(), 1002);
    EXPECT_EQ(b[1]->GetCheckedInGroup(), 1002);

    // A user's click on 1003 moves the check.
    QTest::mouseClick(b[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b[2]->IsChecked());
    EXPECT_FALSE(b[1]->IsChecked());
    EXPECT_EQ(b[0]->GetCheckedInGroup(), 1003);

    // A button without a parent has no group to search, and -1 stands for no checked button.
    CBmpBtn orphan;
    EXPECT_EQ(orphan.GetCheckedInGroup(), -1);
}

TEST_F(BmpBtnTest, AutoRepeatNotifiesAtItsInterval)
{
    std::unique_ptr<CBmpBtn> button(Make(1010, QStringLiteral("T:Sx2~")));
    // In "Sx2" the first character is the kind and the third one the state.
    EXPECT_EQ(button->GetKind(), 'S');
    EXPECT_EQ(button->GetState(), '2');
    QList<int> codes;
    QObject::connect(button.get(), &CBmpBtn::command, [&codes](int id, int code) {
        EXPECT_EQ(id, 1010);
        codes << code;
    });
    QElapsedTimer timer;
    timer.start();
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(codes.size(), 1) << "at once at the press";
    // qWaitFor runs the event loop, which the repeat needs. The 5000 ms are only an upper limit
    // for slow machines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.size() >= 3; }, 5000));
    // The first signal comes with the press, so three signals span two intervals. That is 400 ms,
    // less 40 for timer inaccuracy.
    EXPECT_GE(timer.elapsed(), 2 * 200 - 40) << "two intervals of 200 ms";
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    const int held = codes.size();
    // Longer than two intervals, so a repeat still running after the release would be counted.
    QTest::qWait(500);
    EXPECT_EQ(codes.size(), held) << "nothing after the release";
    for (int code : codes)
        EXPECT_EQ(code, CBmpBtn::kRepeatNotify);
}

TEST_F(BmpBtnTest, HoverSwapsTheImageAndCursorNotifies)
{
    const QString red = WriteImage(dir, QStringLiteral("red.png"), 10, 10, kRed);
    const QString blue = WriteImage(dir, QStringLiteral("blue.png"), 10, 10, kBlue);
    // U names the normal image and R the one shown while the mouse is over the button.
    std::unique_ptr<CBmpBtn> button(Make(1020, QStringLiteral("U:%1~R:%2~").arg(red, blue)));
    QList<QPair<int, int>> commands;
    QObject::connect(button.get(), &CBmpBtn::command, [&](int id, int code) { commands << qMakePair(id, code); });
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kRed);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent straight to the button, since the hidden widget gets none from a real
    // mouse.
    QApplication::sendEvent(button.get(), &enter);
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kBlue);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button.get(), &leave);
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kRed);
    // One command for the whole visit: entering sends it, leaving sends nothing.
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0], qMakePair(1020, CBmpBtn::kRepeatNotify)) << "a push button tells its parent";

    // The case of a code letter matters: U names an image, while u sets the cursor.
    std::unique_ptr<CBmpBtn> linked(Make(1021, QStringLiteral("u:HAND~C:go~")));
    EXPECT_EQ(linked->cursor().shape(), Qt::PointingHandCursor);
    commands.clear();
    QObject::connect(linked.get(), &CBmpBtn::command, [&](int id, int code) { commands << qMakePair(id, code); });
    QApplication::sendEvent(linked.get(), &enter);
    ASSERT_EQ(commands.size(), 1);
    // With a cursor code the notice is carried by the id, raised by kCursorNotifyOffset, and the
    // code is 0. The parent can tell it from the command of a plain push button, which keeps its
    // own id.
    EXPECT_EQ(commands[0], qMakePair(1021 + CBmpBtn::kCursorNotifyOffset, 0));
}

TEST_F(BmpBtnTest, ImagesAreCachedUntilTheFileChangesAndDamageIsSilent)
{
    const QString path = dir.filePath(QStringLiteral("face.png"));
    QImage first(10, 10, QImage::Format_RGB32);
    first.fill(kRed);
    ASSERT_TRUE(first.save(path));
    // This first load fills the cache, which the overwritten file then has to get past.
    EXPECT_EQ(LoadButtonImage(path).pixel(0, 0), kRed);
    QImage second(12, 12, QImage::Format_RGB32);
    second.fill(kBlue);
    ASSERT_TRUE(second.save(path));
    {
        QFile touched(path);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        // Both saves can fall within the resolution of file times. Moving the time five seconds
        // ahead makes the change certain to be seen; otherwise the cached red image might be
        // returned.
        touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(LoadButtonImage(path).pixel(0, 0), kBlue);

    const QString damaged = dir.filePath(QStringLiteral("bad.jpg"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes begin like a JPEG and go on as plain text, so decoding has to fail.
    f.write("\xFF\xD8\xFF\xE0 not really a jpeg");
    f.close();
    std::unique_ptr<CBmpBtn> button(Make(1000, QStringLiteral("U:") + damaged + QStringLiteral("~W:9~")));
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kRed);
    // Damage is treated like a missing image: the red face shows and no message appears.
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(LoadButtonImage(QStringLiteral("=C")).isNull());
}

TEST_F(BmpBtnTest, CodeSettersAndTheColourChooser)
{
    std::unique_ptr<CBmpBtn> button(Make(1000, QStringLiteral("C: ~L:1~")));
    EXPECT_EQ(button->text(), QStringLiteral(" ")) << "text() is the caption only";
    SetButtonColorCode(*button, RGB(0, 0, 255));
    // The new code is added at the end and the existing ones keep their text and order.
    EXPECT_EQ(button->GetCodes(), QStringLiteral("C: ~L:1~W:R0G0B255~"));
    EXPECT_EQ(Grab(button.get()).pixel(4, 15), kBlue);
    EXPECT_EQ(GetButtonColor(*button), RGB(0, 0, 255));
    SetButtonFontCode(*button, int(RGB(255, 0, 0)));
    SetButtonTextColorCode(*button, 7);
    // Both setters write into the single code f, the font before the "#" and the text colour after
    // it. The second call therefore has to keep the 5 left by the first.
    EXPECT_EQ(GetButtonCode(*button, u'f'), QStringLiteral("5#7"));
    SetButtonCaption(*button, QStringLiteral("&Go"));
    EXPECT_EQ(button->text(), QStringLiteral("&Go"));

    QColor offered;
    // Plays the user: it notes the colour the dialog opens with, picks another and confirms. It
    // holds a reference to the local variable offered.
    prompt.dialogHandlers[QStringLiteral("ColorDialog")] = [&offered](QDialog& d) {
        auto& dialog = static_cast<QColorDialog&>(d);
        offered = dialog.currentColor();
        dialog.setCurrentColor(QColor(10, 20, 30));
        return int(IDOK);
    };
    EXPECT_EQ(ChooseButtonColor(*button), RGB(10, 20, 30));
    EXPECT_EQ(offered, QColor(0, 0, 255));
    // The chosen colour is stored in the button as well as returned.
    EXPECT_EQ(GetButtonColor(*button), RGB(10, 20, 30));
    // With no handler left, the fake prompt treats the dialog as cancelled.
    prompt.dialogHandlers.clear();
    EXPECT_EQ(ChooseButtonColor(*button), RGB(10, 20, 30)) << "Cancel keeps the old colour";

    // A click made by code has to raise the same signal as one with the mouse, and exactly once.
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    ClickButton(*button);
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace

// The loaded library is shared state outside the buttons, so the steps build on each other: none
// loaded, loaded, lost through a failed load, loaded again, freed. The test ends with it freed, so
// later tests find none.
TEST_F(BmpBtnTest, UnderscoreImagesComeFromTheLoadedImageLibrary)
{
    const QString library = QStringLiteral(QUARN_FIXTURES "/buttons/library.rcc");
    // Nothing loaded: the image is skipped and the face drawn.
    std::unique_ptr<CBmpBtn> button(Make(1000, QStringLiteral("U:_NEW~W:9~")));
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kRed);

    ASSERT_TRUE(LoadButtonImageLibrary(library));
    // The same button finds the image at its next painting, with no change to its codes, so the
    // earlier miss was not remembered.
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kBlue);
    // A name works with its extension, as here, or without it, as in "_NEW".
    EXPECT_EQ(LoadButtonImage(QStringLiteral("_OPEN.png")).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(LoadButtonImage(QStringLiteral("_MISSING")).isNull());
    EXPECT_TRUE(LoadButtonImage(QStringLiteral("=NEW")).isNull()) << "the button resources are another file";

    // A file that is no library frees the one loaded before and loads nothing.
    const QString bogus = WriteImage(dir, QStringLiteral("not-a-library.png"), 4, 4, kRed);
    EXPECT_FALSE(LoadButtonImageLibrary(bogus));
    EXPECT_FALSE(LoadButtonImageLibrary(dir.filePath(QStringLiteral("missing.rcc"))));
    EXPECT_TRUE(LoadButtonImage(QStringLiteral("_NEW")).isNull());
    // The button has kept no picture of its own from the freed library, so it falls back to the
    // red face.
    EXPECT_EQ(Grab(button.get()).pixel(30, 15), kRed);

    // Loading works again after the failures. It also gives FreeButtonImageLibrary something to
    // free, so that the null image below is its doing.
    ASSERT_TRUE(LoadButtonImageLibrary(library));
    FreeButtonImageLibrary();
    EXPECT_TRUE(LoadButtonImage(QStringLiteral("_NEW")).isNull());
    FreeButtonImageLibrary(); // twice is harmless
}
