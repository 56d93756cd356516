// The notice after a failed hand-over to the sibling program: it opens when
// neither a registered Fennic nor the program file beside Quarn can take the page.
#include "foundation/app/applink.h"
#include "foundation/ui/fncdlg.h"
#include "foundation/ui/linklabel.h"
#include "platform/profilestore.h"
#include "platform/ui/desktopopen.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The dialog handler runs inside HandToFennic, so the texts, the opened address and the closing
// result are all collected by the time the checks after that call read them.
TEST(FennicNotice, OpensWithItsTextsAndLinkWhenTheHandOverFails)
{
    // Takes away both ways of reaching Fennic, the stored key and the program file, so that the
    // hand-over has to fail.
    platform::UserProfile().DeleteKey("Software/Ostrany");
    QFile::remove(testenv::AppFolder() + "Fennic");
    QStringList opened;
    // Records addresses instead of opening them. The lambda refers to a local list, which is why
    // the last line of the test installs a plain stub before that list goes away.
    platform::SetDesktopOpener([&](const QString& target) {
        opened << target;
        return true;
    });
    CFakePrompt prompt;
    QStringList texts;
    int closedWith = -1;
    prompt.dialogHandlers["155"] = [&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_EQ(dialog.windowTitle(), "Velquor Fennic");
        auto* link = dialog.findChild<CLinkLabel*>("1049");
        // ASSERT_TRUE cannot be used in a lambda that returns a value, so a failed check is
        // followed by an if that protects the pointer.
        EXPECT_TRUE(link);
        if (link) {
            EXPECT_EQ(link->text(), "download");
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            // Gives the label a known size, so that the click at (5, 5) lands inside it.
            link->resize(80, 20);
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        }
        auto* ok = dialog.findChild<QPushButton*>("1");
        EXPECT_TRUE(ok);
        if (ok)
            ok->click();
        closedWith = dialog.result();
        return dialog.result();
    };

    EXPECT_FALSE(HandToFennic("/home/u/site/page.htm", 1));
    EXPECT_EQ(prompt.dialogsShown, QStringList{"155"});
    EXPECT_TRUE(texts.contains("The link with Velquor Fennic could not be established. Please"));
    EXPECT_TRUE(texts.contains("and install the latest version."));
    EXPECT_TRUE(texts.contains("With Fennic you can:"));
    EXPECT_EQ(opened, QStringList{FennicDownloadAddress()});
    EXPECT_EQ(closedWith, int(QDialog::Rejected)); // OK ends as Cancel does
    platform::SetDesktopOpener([](const QString&) { return true; });
}
