// Files the program makes for the user's own data (settings, the profile, link
// reports) are readable by their owner alone, and so are the folders it makes for
// them; a document the user saves keeps the ordinary mode.
#include "foundation/settings/inifile.h"
#include "platform/atomicfile.h"
#include "platform/profilestore.h"
#include "shell/linkreport.h"
#include "support/testenv.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
int Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
}

TEST(PrivateFiles, SettingsProfileAndReportsAreTheOwnersAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t oldMask = ::umask(022);

    // Settings.ini: new, and one an earlier version left readable by all.
    for (const bool existed : {false, true}) {
        const QString path = dir.filePath(existed ? "Old.ini" : "Settings.ini");
        if (existed) {
            ASSERT_TRUE(testenv::WriteFile(path, "[General]\r\nA=1\r\n"));
            QFile::setPermissions(path, QFileDevice::Permissions(0x6444));
            ASSERT_EQ(Mode(path), 0644);
        }
        CIniFile settings;
        settings.Load(path);
        settings.SetString("Workspace", "0", "/home/user/site/index.html");
        ASSERT_TRUE(settings.Save()) << settings.LastError().toStdString();
        EXPECT_EQ(Mode(path), 0600) << path.toStdString();
    }

    // The profile and the folder made for it.
    const QString profileFolder = dir.filePath("config/Ostrany");
    platform::CProfileStore profile(profileFolder + "/Profile.ini");
    ASSERT_TRUE(profile.WriteString("Software/Ostrany/Quarn", "Page", "http://site.example/"));
    EXPECT_EQ(Mode(profileFolder), 0700);
    EXPECT_EQ(Mode(profileFolder + "/Profile.ini"), 0600);

    // A link report in the program's report folder, made on first use.
    const QString reports = dir.filePath("Reports");
    QString error;
    ASSERT_TRUE(WriteLinkReport(reports + "/site.txt", "report", reports, error)) << error.toStdString();
    EXPECT_EQ(Mode(reports), 0700);
    EXPECT_EQ(Mode(reports + "/site.txt"), 0600);

    // The user's own document is written with the ordinary mode.
    ASSERT_TRUE(platform::WriteFileAtomically(dir.filePath("page.html"), "<p>"));
    EXPECT_EQ(Mode(dir.filePath("page.html")), 0644);
    ::umask(oldMask);
}
