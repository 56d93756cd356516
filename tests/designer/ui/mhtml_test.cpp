// Saving a page as a web archive or as text with the real web engine: the file is
// written and reported, and a save that fails says so without "File saved".
#include "designer/pageviewer_ids.h"
#include "designer/ui/mhtml.h"

#include "browser/ui/pavilotest.h"
#include "foundation/ui/timedmsgdlg.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

using namespace pageviewer;

namespace {
// Fixture for saving one small page through the real engine. Every test gets its own temporary
// folder, so target names can repeat between tests. Part of the page's text is added by its
// script, which makes the result depend on the page having run before it was saved.
class SavePage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pavilotest::PrepareEngine(); }
    void SetUp() override
    {
        // Notices are top-level windows of the application, not of the fixture, so one left open
        // by an earlier test would be counted by Notices() here.
        CloseNotices();
        page = pavilotest::WritePage(dir.path(), "page.htm", "Saved",
                                     "<h1>Archive me</h1><p>Second paragraph</p><script>document.body.appendChild("
                                     "document.createTextNode('Written by script'));</script>");
    }
    void TearDown() override { CloseNotices(); }
    static QStringList Notices()
    {
        // Only visible notices count; one that is closed but not yet deleted is still a top-level
        // widget.
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* notice = qobject_cast<CTimedMsgDlg*>(w); notice && notice->isVisible())
                texts << notice->Text();
        return texts;
    }
    static void CloseNotices()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* notice = qobject_cast<CTimedMsgDlg*>(w))
                notice->close();
        // Closing may only schedule a deletion. Sending the DeferredDelete events here carries it
        // out at once, after the loop has finished with its pointers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    QString page;
    CFakePrompt prompt;
};
}

TEST_F(SavePage, AWebArchiveLoadsBackWithThePagesText)
{
    const QString target = dir.filePath("page.mht");
    CMHTML save(page, target, kSaveWebArchive);
    ASSERT_TRUE(save.DoModal()) << save.GetError().toStdString();
    EXPECT_EQ(Notices(), QStringList{"File saved"});
    EXPECT_TRUE(prompt.messages.isEmpty());
    const QByteArray archive = testenv::ReadFile(target);
    EXPECT_TRUE(archive.contains("MIME-Version")) << archive.left(200).constData();

    // The profile is declared before the page that uses it, so it is destroyed after it, as Qt
    // requires.
    QWebEngineProfile profile;
    QWebEnginePage back(&profile);
    bool loaded = false;
    // A failed load leaves the flag false, so the wait below fails the test before any text is
    // read.
    QObject::connect(&back, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    back.load(QUrl::fromLocalFile(target));
    ASSERT_TRUE(pavilotest::WaitFor([&] { return loaded; }));
    QString text;
    // toPlainText answers later through the callback, hence the wait for text that is not empty.
    back.toPlainText([&](const QString& t) { text = t; });
    ASSERT_TRUE(pavilotest::WaitFor([&] { return !text.isEmpty(); }));
    EXPECT_TRUE(text.contains("Archive me"));
    EXPECT_TRUE(text.contains("Written by script"));
}

TEST_F(SavePage, TextHoldsThePagesTextAsShown)
{
    const QString target = dir.filePath("page.txt");
    // The target exists already, so the save meets an old file rather than an empty place.
    ASSERT_TRUE(testenv::WriteFile(target, "old"));
    CMHTML save(page, target, kSaveText);
    ASSERT_TRUE(save.DoModal());
    EXPECT_EQ(Notices(), QStringList{"File saved"});
    const QByteArray text = testenv::ReadFile(target);
    // The line break after the heading comes from the page's layout; the source has none there.
    EXPECT_TRUE(text.contains("Archive me\n"));
    EXPECT_TRUE(text.contains("Second paragraph"));
    EXPECT_TRUE(text.contains("Written by script"));
    EXPECT_FALSE(text.contains("<h1>"));
}

TEST_F(SavePage, AFailedSaveSaysSoAndNeverFileSaved)
{
    // A regular file where the target's folder should be: nothing can be written.
    ASSERT_TRUE(testenv::WriteFile(dir.filePath("plain"), "x"));
    // Two cases fail on writing, once per format. The third has a writable target but no source
    // page, so it fails on loading.
    const struct {
        QString page, target;
        int type;
    } cases[] = {
        {page, dir.filePath("plain/page.mht"), kSaveWebArchive},
        {page, dir.filePath("plain/page.txt"), kSaveText},
        {dir.filePath("missing.htm"), dir.filePath("missing.mht"), kSaveWebArchive},
    };
    for (const auto& c : cases) {
        // One prompt serves all rounds, so it is emptied to make the count of one below hold for
        // each.
        prompt.messages.clear();
        CMHTML save(c.page, c.target, c.type);
        EXPECT_FALSE(save.DoModal()) << c.target.toStdString();
        EXPECT_TRUE(Notices().isEmpty());
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_TRUE(prompt.messages[0].text.startsWith("The page could not be saved as " + c.target + ":\n"))
            << prompt.messages[0].text.toStdString();
        EXPECT_FALSE(save.GetError().isEmpty());
        // In the third case this also shows that a failed load leaves no empty archive behind.
        EXPECT_FALSE(QFile::exists(c.target));
    }
}
