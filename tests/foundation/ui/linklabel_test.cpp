/*
 * Clicks a link label and records where each click ends up: in the desktop opener or in the
 * label's command signal. The fixture replaces the process-wide opener with one that fills a list
 * and connects the signal to a second list, so a test can clear both, click and compare. The blink
 * tests wait in a running event loop, because the text and the background change on a timer.
 */
#include "foundation/ui/linklabel.h"

#include "platform/ui/desktopopen.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The opener refers to this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        platform::SetDesktopOpener([this](const QString& target) {
            opened << target;
            return true;
        });
        // The parent widget owns the label and deletes it.
        label = new CLinkLabel(1040, QString(), &parent);
        label->setGeometry(0, 0, 200, 20);
        QObject::connect(label, &CLinkLabel::command, [this](int id) { commands << id; });
    }
    void TearDown() override
    {
        platform::SetDesktopOpener([](const QString&) { return true; });
    }
    void Click() { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget parent;
    CLinkLabel* label = nullptr;
    QStringList opened;
    QList<int> commands;
};

TEST_F(LinkLabelTest, ClicksReachTheOpenerOrTheParent)
{
    struct Case {
        const char* text;
        const char* target;
        QStringList opened;
        QList<int> commands;
    } cases[] = {
        {"https://example.org/quarn", nullptr, {"https://example.org/quarn"}, {}},
        {"Our site", "http://example.org/", {"http://example.org/"}, {}},
        {"Options", "msg:7", {}, {7}},
        {"x", "msg:1052", {}, {1052}},
        {"quarn@example.org", nullptr, {"mailto:quarn@example.org"}, {}},
        // The address stays one address: '?' and '&' cannot add headers.
        {"a@b.org?bcc=c@d.org&body=x", nullptr, {"mailto:a@b.org%3Fbcc=c@d.org&body=x"}, {}},
        {"see http://example.org", nullptr, {}, {}},
        {"nothing here", nullptr, {}, {}},
        {"x", "msg:abc", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both lists are emptied for each case, as the comparison covers their whole content.
        opened.clear();
        commands.clear();
        label->setText(QString::fromLatin1(c.text));
        label->SetLink(true, c.target ? QString::fromLatin1(c.target) : QString());
        Click();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(commands, c.commands);
    }
}

TEST_F(LinkLabelTest, WithoutTheNotifyStyleClicksAreIgnoredUntilSetLink)
{
    label->setText(QStringLiteral("https://example.org/"));
    Click();
    EXPECT_TRUE(opened.isEmpty());
    // The setters return the label, so they can be chained. The same text that was ignored a
    // moment ago now opens.
    label->SetLink(true).SetUnderline(true).SetTextColor(RGB(0, 0, 255)).SetLinkCursor(Qt::PointingHandCursor);
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    Click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/")});
    // Switching the link off makes the next click count for nothing: the list still holds the one
    // earlier address.
    label->SetLink(false);
    Click();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(LinkLabelTest, TextBlinksEveryHalfSecondAndComesBack)
{
    label->setText(QStringLiteral("Blink"));
    QElapsedTimer timer;
    timer.start();
    label->SetBlinkText(true);
    // qWaitFor keeps events running, without which the blink timer could not fire. The 5000 ms are
    // just a limit for a slow machine; the lower bound below, with 100 ms of slack, checks the
    // pace.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text().isEmpty(); }, 5000));
    EXPECT_GE(timer.elapsed(), CLinkLabel::kBlinkMs - 100);
    timer.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->text().isEmpty(); }, 5000));
    EXPECT_EQ(label->text(), QStringLiteral("Blink"));
    EXPECT_GE(timer.elapsed(), CLinkLabel::kBlinkMs - 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text().isEmpty(); }, 5000));
    // Stopped while the text is hidden, so the label has to put it back at once without waiting
    // for another tick.
    label->SetBlinkText(false);
    EXPECT_EQ(label->text(), QStringLiteral("Blink"));
    // Once stopped, a new text is not replaced by the old one later.
    label->setText(QStringLiteral("New"));
    // Stopping a background blink that was not running must leave the text alone.
    label->SetBlinkBackground(false);
    EXPECT_EQ(label->text(), QStringLiteral("New"));
}

TEST_F(LinkLabelTest, BackgroundBlinksBetweenTheBrushes)
{
    parent.setStyleSheet(QString());
    // With no text the pixel at (50, 10) shows pure background. 0xFFFF0000 is opaque red.
    label->setText(QString());
    label->SetBkColor(RGB(255, 0, 0));
    EXPECT_EQ(label->grab().toImage().pixel(50, 10), 0xFFFF0000u);
    label->SetBlinkBackground(true);
    // Blinking starts in the off phase, so the first picture must differ from red; the wait below
    // then sees the red come back.
    const QRgb first = label->grab().toImage().pixel(50, 10);
    EXPECT_NE(first, 0xFFFF0000u) << "phase off: the default brush";
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->grab().toImage().pixel(50, 10) == 0xFFFF0000u; }, 5000));
    label->SetBlinkBackground(false);
}

} // namespace
