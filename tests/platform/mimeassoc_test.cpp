/*
 * Checks the round trip through two kinds of files: the user's mimeapps.list, which names the
 * default program for a MIME type, and the desktop entry, which tells how to start that program.
 * The first test edits a list that already has entries and compares every byte afterwards, then
 * repeats the edit with no list at all. The second writes an entry into a temporary data folder,
 * reads its command back, and checks the quoting the command needs.
 */
#include "platform/appfolder.h"
#include "platform/mimeassoc.h"

#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(MimeAssoc, DefaultApplicationKeepsTheUsersOtherEntries)
{
    // The file name is joined on without a slash, so ConfigFolder() has to end in one.
    const QString list = ConfigFolder() + "mimeapps.list";
    testenv::WriteFile(list, "[Added Associations]\n"
                             "text/html=firefox.desktop;\n"
                             "\n"
                             "[Default Applications]\n"
                             "text/html=firefox.desktop;\n"
                             "application/javascript=gedit.desktop;\n"
                             "\n"
                             "[Removed Associations]\n"
                             "image/png=gimp.desktop;\n");
    EXPECT_EQ(DefaultApplication("application/javascript"), "gedit.desktop");
    // The two calls take different paths. application/javascript already has a line, which is
    // replaced where it stands; text/javascript has none, so its line goes at the end of the
    // [Default Applications] section, before the blank line, and not at the end of the file.
    ASSERT_TRUE(SetDefaultApplication("application/javascript", "quarn-js.desktop"));
    ASSERT_TRUE(SetDefaultApplication("text/javascript", "quarn-js.desktop"));
    EXPECT_EQ(testenv::ReadFile(list), QByteArray("[Added Associations]\n"
                                                  "text/html=firefox.desktop;\n"
                                                  "\n"
                                                  "[Default Applications]\n"
                                                  "text/html=firefox.desktop;\n"
                                                  "application/javascript=quarn-js.desktop;\n"
                                                  "text/javascript=quarn-js.desktop;\n"
                                                  "\n"
                                                  "[Removed Associations]\n"
                                                  "image/png=gimp.desktop;\n"));
    EXPECT_EQ(DefaultApplication("text/javascript"), "quarn-js.desktop");
    // image/png is listed only under [Removed Associations], so a lookup must not match a type
    // outside the defaults section.
    EXPECT_EQ(DefaultApplication("image/png"), "");

    // With no file the lookup gives an empty string, and the next set creates the file with just
    // the one section.
    QFile::remove(list);
    EXPECT_EQ(DefaultApplication("application/javascript"), "");
    ASSERT_TRUE(SetDefaultApplication("application/javascript", "quarn-js.desktop"));
    EXPECT_EQ(testenv::ReadFile(list), QByteArray("[Default Applications]\napplication/javascript=quarn-js.desktop;\n"));
}

TEST(MimeAssoc, DesktopEntryRoundTripsItsCommand)
{
    QTemporaryDir data;
    // Both variables must be set before the entry is written: the first decides where it lands,
    // the second keeps entries installed on the machine out of the lookup.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path() + "/none"));
    DesktopEntry e;
    e.name = "Tolvane File";
    // Only the program path is quoted. Passing " %f" through the function too would double its
    // percent sign and turn the file placeholder into plain text.
    e.exec = QuoteExecArgument("/opt/my apps/Quarn") + " %f";
    e.icon = "/opt/my apps/quarn.png";
    e.mimeTypes = QStringList{"application/javascript", "text/javascript"};
    ASSERT_TRUE(WriteDesktopEntry("quarn-js.desktop", e));
    const QByteArray written = testenv::ReadFile(data.path() + "/applications/quarn-js.desktop");
    EXPECT_TRUE(written.startsWith("[Desktop Entry]\nType=Application\nName=Tolvane File\n"));
    EXPECT_TRUE(written.contains("\nMimeType=application/javascript;text/javascript;\n"));
    EXPECT_EQ(DesktopEntryExec("quarn-js.desktop"), "\"/opt/my apps/Quarn\" %f");
    EXPECT_EQ(DesktopEntryExec("missing.desktop"), "");

    // A space, a dollar sign, a double quote or a percent sign each bring on the quotes. Inside
    // them $ and " get a backslash, while % is doubled: /100%/Quarn becomes "/100%%/Quarn".
    const struct {
        const char* in;
        const char* out;
    } quoting[] = {
        {"/usr/bin/Quarn", "/usr/bin/Quarn"},
        {"/a b/Quarn", "\"/a b/Quarn\""},
        {"/a$b/\"q\"", "\"/a\\$b/\\\"q\\\"\""},
        {"/100%/Quarn", "\"/100%%/Quarn\""},
    };
    for (const auto& q : quoting)
        EXPECT_EQ(QuoteExecArgument(q.in).toStdString(), q.out);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
}
