// Message boxes show a bounded text whatever they are given: a settings entry of
// megabytes, or a text of many lines, is elided before the box lays it out.
#include "platform/prompt.h"
#include "platform/ui/qtprompt.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxText, LongLinesLoseTheirMiddleAndManyLinesTheirMiddleLines)
{
    const QChar dots(0x2026);
    // The path is 10 << 20 = 10485760 characters long. Its start and its end differ from the
    // filler, so the checks below can tell that both ends survive and only the middle goes.
    const QString path = "/home/user/" + QString(10 << 20, QLatin1Char('d')) + "/index.html";
    const QString elided = platform::ElideMessageText("Cannot open " + path + "\nSecond line");
    const QStringList lines = elided.split('\n');
    ASSERT_EQ(lines.size(), 2);
    // The dots count towards the limit: a shortened line is exactly kMessageLineLimit characters,
    // not one more.
    EXPECT_EQ(lines[0].size(), platform::kMessageLineLimit);
    EXPECT_TRUE(lines[0].startsWith("Cannot open /home/user/ddd"));
    EXPECT_TRUE(lines[0].endsWith("ddd/index.html"));
    EXPECT_TRUE(lines[0].contains(dots));
    EXPECT_EQ(lines[1], "Second line");

    QStringList many;
    // Each line's text is its own index, so a kept line tells where it came from: "0" to "4999".
    for (int i = 0; i < 5000; ++i)
        many << QString::number(i);
    const QStringList kept = platform::ElideMessageText(many.join('\n')).split('\n');
    // The one extra line holds the dots. It sits at index kMessageHeadLines, right after the head
    // lines, and stands for all the dropped lines together.
    ASSERT_EQ(kept.size(), platform::kMessageHeadLines + 1 + platform::kMessageTailLines);
    EXPECT_EQ(kept.first(), "0");
    EXPECT_EQ(kept[platform::kMessageHeadLines - 1], QString::number(platform::kMessageHeadLines - 1));
    EXPECT_EQ(kept[platform::kMessageHeadLines], QString(dots));
    EXPECT_EQ(kept.last(), "4999");

    // Texts within the bounds are shown as they are, empty lines and all.
    for (const QString& same : {QString(), QString("One line"), QString("a\n\nb\n"),
                                QString(platform::kMessageLineLimit, QLatin1Char('x')),
                                many.mid(0, platform::kMessageHeadLines + platform::kMessageTailLines).join('\n')})
        EXPECT_EQ(platform::ElideMessageText(same), same);
}

TEST(MessageBoxText, TheShownBoxHoldsTheElidedText)
{
    platform::CQtPrompt prompt;
    platform::InstallPrompt(&prompt);
    QString shown;
    // Must be armed before MessageBox is called, since that call returns only once the box is
    // closed. The timer then fires inside the box's own event loop, reads the text and clicks Ok.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shown = box->text();
                box->button(QMessageBox::Ok)->click();
            }
    });
    const QString huge(1 << 20, QLatin1Char('h'));
    EXPECT_EQ(platform::MessageBox(huge), IDOK);
    // The prompt is a local object, so it is taken out of service before it goes out of scope.
    platform::InstallPrompt(nullptr);
    EXPECT_EQ(shown, platform::ElideMessageText(huge));
    EXPECT_EQ(shown.size(), platform::kMessageLineLimit);
}
