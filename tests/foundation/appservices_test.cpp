/*
 * Checks small services that rest on state shared by the whole process: string table, program
 * folder, settings with their file, output sink and active window. That state outlives a test, so
 * the tests restore it themselves by emptying the settings, deleting the file and uninstalling the
 * sink.
 */
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/activeviews.h"
#include "foundation/app/output.h"

#include "foundation/app/foundation_ids.h"
#include "platform/stringtable.h"
#include "support/fakeframeroles.h"
#include "support/testenv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Clear also empties lines, so they hold just what was written since the last clear, while clears
// keeps counting.
class FakeSink : public IOutputSink {
public:
    QStringList lines;
    int clears = 0;
    void AddLine(const QString& text) override { lines << text; }
    void Clear() override
    {
        lines.clear();
        ++clears;
    }
};

TEST(AppServices, StringTable)
{
    EXPECT_EQ(LoadStr(IDS_SECTION_GENERAL), QStringLiteral("General"));
    EXPECT_EQ(LoadResStr(IDS_KEY_PHPEXE), QStringLiteral("PHPExe"));
    EXPECT_TRUE(LoadStr(-4711).isEmpty());
    platform::AddStringTableText("64001\ta!!b!!\n64002\tno breaks\n");
    // Each "!!" becomes a CR LF pair, the trailing one included.
    EXPECT_EQ(LoadResStrWithBreaks(64001), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(LoadResStrWithBreaks(64002), QStringLiteral("no breaks"));
    EXPECT_TRUE(LoadResStrWithBreaks(-4711).isEmpty());
}

TEST(AppServices, AppFolderEndsWithSlash)
{
    const QString folder = GetAppFolder();
    EXPECT_EQ(folder, testenv::AppFolder());
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    QString filled;
    FillAppFolder(filled);
    EXPECT_EQ(filled, folder);
}

TEST(AppServices, MissingSettingsFileIsCreatedByTheFirstSave)
{
    const QString path = GetAppFolder() + QLatin1String(kSettingsFile);
    QFile::remove(path);
    theSettings.RemoveAll();
    EXPECT_EQ(GetSettings(), &theSettings);
    // The result is 0 for a missing file and 1 once it can be read; loading alone creates nothing.
    EXPECT_EQ(LoadSettingsFile(path), 0);
    EXPECT_FALSE(QFile::exists(path));

    // Remembering a folder writes the file at once, with no separate save call.
    RememberCurrentFolder(IDS_KEY_ROOT, QStringLiteral("/home/u/site"));
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[General]\r\nRoot=/home/u/site\r\n"));
    EXPECT_EQ(GetRememberedFolder(IDS_KEY_ROOT), QStringLiteral("/home/u/site"));
    EXPECT_TRUE(GetRememberedFolder(IDS_KEY_PHPINI).isEmpty());

    // Emptied so that the folder found below can only come from the file.
    theSettings.RemoveAll();
    EXPECT_EQ(LoadSettingsFile(path), 1);
    EXPECT_EQ(GetRememberedFolder(IDS_KEY_ROOT), QStringLiteral("/home/u/site"));
    theSettings.RemoveAll();
    QFile::remove(path);
}

TEST(AppServices, OutputAndActiveWindowAccessors)
{
    // Nothing installed: every accessor gives nothing and output goes nowhere.
    InstallOutputSink(nullptr);
    EXPECT_EQ(FrameRoles().activeWindow, nullptr);
    EXPECT_EQ(GetActiveFrameView(), nullptr);
    EXPECT_EQ(GetActiveMdiView(), nullptr);
    EXPECT_EQ(GetActiveMdiDocument(), nullptr);
    WriteOutput(QStringLiteral("lost"));
    WriteOutput(nullptr);

    FakeSink sink;
    InstallOutputSink(&sink);
    WriteOutput(QStringLiteral("one"));
    // An empty string is still a line of output, whereas nullptr clears the sink.
    WriteOutput(QString());
    EXPECT_EQ(sink.lines, QStringList({QStringLiteral("one"), QString()}));
    WriteOutput(nullptr);
    EXPECT_TRUE(sink.lines.isEmpty());
    EXPECT_EQ(sink.clears, 1);
    // The sink is a local object, so it must be uninstalled before it goes out of scope.
    InstallOutputSink(nullptr);

    {
        // The fake installs itself for its lifetime; the inner block ends that before the last
        // check.
        CFakeActiveWindow active;
        EXPECT_EQ(FrameRoles().activeWindow, &active);
        EXPECT_EQ(GetActiveMdiView(), nullptr);
        active.view = reinterpret_cast<CView*>(&active); // only compared, never used
        EXPECT_EQ(GetActiveFrameView(), active.view);
        EXPECT_EQ(GetActiveMdiView(), active.view);
    }
    EXPECT_EQ(FrameRoles().activeWindow, nullptr);
}
}
