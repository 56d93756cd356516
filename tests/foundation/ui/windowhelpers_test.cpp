/*
 * Checks small window helpers and controls by the effect they leave: clipboard content, tooltip
 * texts, painted pixels, and the command or entry that reaches a receiver. The tests don't share
 * data; each sets up its own strings, widgets or image, acts once or twice and reads the outcome.
 */
#include "foundation/ui/windowhelpers.h"

#include "foundation/ui/bmpbtn.h"
#include "foundation/ui/captiondlg.h"
#include "foundation/ui/drawhelpers.h"
#include "foundation/ui/exlistbox.h"
#include "platform/stringtable.h"
#include "platform/ui/cmdtarget.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(WindowHelpers, ClipboardText)
{
    EXPECT_TRUE(SetClipboardText(QStringLiteral("copied text")));
    // Passing false leaves the clipboard as it is, so the same text can be read again; passing
    // true returns the text and empties the clipboard, which the last line confirms.
    EXPECT_EQ(GetClipboardText(false), QStringLiteral("copied text"));
    EXPECT_EQ(GetClipboardText(true), QStringLiteral("copied text"));
    EXPECT_TRUE(GetClipboardText(false).isEmpty());
}

TEST(WindowHelpers, ToolTipsFromTheStringTable)
{
    platform::AddStringTableText("64101\tBrowse for the folder\n");
    QDialog dialog;
    auto* known = new QPushButton(&dialog);
    known->setObjectName(QStringLiteral("64101"));
    auto* unknown = new QPushButton(&dialog);
    // This name is a number without an entry in the string table, and the next one is no number at
    // all. Neither gets a tooltip, so the count returned is 1.
    unknown->setObjectName(QStringLiteral("64102"));
    auto* named = new QPushButton(&dialog);
    named->setObjectName(QStringLiteral("okButton"));
    EXPECT_EQ(ApplyControlToolTips(&dialog), 1);
    EXPECT_EQ(known->toolTip(), QStringLiteral("Browse for the folder"));
    EXPECT_TRUE(unknown->toolTip().isEmpty());
    EXPECT_TRUE(named->toolTip().isEmpty());
    QString text;
    EXPECT_TRUE(DlgToolTipNeedText(known, text));
    EXPECT_EQ(text, QStringLiteral("Browse for the folder"));
    EXPECT_FALSE(DlgToolTipNeedText(named, text));
    // A null control is answered with false, so callers need no check of their own.
    EXPECT_FALSE(DlgToolTipNeedText(nullptr, text));
}

TEST(WindowHelpers, DrawTextLinesOneLinePerLineFeed)
{
    struct {
        const char* text;
        // A line feed at the end starts no further line, so "a\r\nb\r\n" inks two bands. In
        // "a\nb\r" the unfinished carriage return leaves just one band inked.
        int lines;
    } cases[] = {
        {"one", 1}, {"a\nb", 2}, {"a\r\nb\r\n", 2}, {"a\nb\r", 1}, {"", 0},
    };
    for (const auto& c : cases) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        DrawTextLines(painter, 2, 0, QString::fromLatin1(c.text), 30);
        painter.end();
        // Count the 30-pixel bands that got ink.
        int inked = 0;
        // The line height passed above is 30, so each line of text falls into a band of its own,
        // and three bands cover the longest case with one to spare. Scanning a band stops at its
        // first pixel that isn't white.
        for (int band = 0; band < 3; ++band) {
            bool ink = false;
            for (int y = band * 30; y < band * 30 + 30 && !ink; ++y)
                for (int x = 0; x < 200 && !ink; ++x)
                    ink = image.pixel(x, y) != qRgb(255, 255, 255);
            inked += ink ? 1 : 0;
        }
        EXPECT_EQ(inked, c.lines) << c.text;
    }
}

TEST(SmallControls, CaptionPopupSendsItsCommandAndTheListGoesToFunctions)
{
    // Records just the Execute messages, so other kinds sent to the target can't add to the list.
    // It is declared before the popup that points to it and therefore outlives it.
    struct Target : CCmdTarget {
        QList<int> got;
        bool OnCmdMsg(int id, Kind kind, CCmdUI*) override
        {
            if (kind == Kind::Execute)
                got << id;
            return true;
        }
    } target;
    CCaptionDlg popup(nullptr, &target);
    popup.show();
    ClickButton(*popup.Button());
    EXPECT_EQ(target.got, QList<int>{1324});

    QStringList reached;
    CExListBox list([&](const QString& entry) {
        reached << entry;
        return true;
    });
    list.addItems({QStringLiteral("init()"), QStringLiteral("draw(x)")});
    list.show();
    const QRect second = list.visualItemRect(list.item(1));
    // The single click must not call the function; the double click does so once, with the text of
    // the row, so one entry is expected.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(reached, QStringList{QStringLiteral("draw(x)")});
}
}
