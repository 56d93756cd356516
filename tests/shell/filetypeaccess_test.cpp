/*
 * Checks how the program becomes the desktop's default opener for JavaScript files and how it
 * tells that it is. The XDG data folders point into a temporary folder, so the desktop entries
 * written by a test can be read back from there. Registering has two results, a desktop entry and
 * MIME types that name it, while the check judges the command of the default entry.
 * CGCFileTypeAccess is also driven directly, as a set of fields that WriteAll() turns into both.
 */
#include "shell/filetypeaccess.h"

#include "platform/appfolder.h"
#include "platform/mimeassoc.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class JsAssociation : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path() + "/system"));
        // A default left by an earlier run would break the first test, which expects to start
        // unregistered.
        QFile::remove(platform::ConfigFolder() + "mimeapps.list");
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }
    QTemporaryDir data;
};
}

TEST_F(JsAssociation, RegisteringMakesThisProgramTheOpenerOfScripts)
{
    EXPECT_FALSE(IsJsFileTypeRegisteredFor());
    ASSERT_TRUE(RegisterJsFileTypeFor("/opt/Web Tools/Quarn"));
    EXPECT_TRUE(IsJsFileTypeRegisteredFor());
    EXPECT_EQ(platform::DefaultApplication("application/javascript"), "quarn-js.desktop");
    EXPECT_EQ(platform::DefaultApplication("text/javascript"), "quarn-js.desktop");
    const QByteArray entry = testenv::ReadFile(data.path() + "/applications/quarn-js.desktop");
    // The path holds a blank, so Exec needs quotes to keep it one argument; Icon takes the bare
    // path.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Web Tools/Quarn\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nIcon=/opt/Web Tools/Quarn\n"));
    // The description is written empty; the entry still needs a name.
    EXPECT_TRUE(entry.contains("\nName=js.Document\n"));
    EXPECT_FALSE(entry.contains("Comment="));
}

TEST_F(JsAssociation, AnyOpenerWhoseCommandNamesQuarnCounts)
{
    const struct {
        const char* exec;
        bool registered;
    } table[] = {
        {"/usr/bin/gedit %U", false},
        {"/usr/bin/QUARN %f", true},
        {"/home/u/quarnish/editor %f", true}, // merely containing the name is enough
        {"", false},
    };
    // The rows rewrite one and the same entry, so only the command decides; QUARN shows that
    // letter case does not matter.
    for (const auto& t : table) {
        platform::DesktopEntry e;
        e.name = "Other";
        e.exec = t.exec;
        ASSERT_TRUE(platform::WriteDesktopEntry("other.desktop", e));
        ASSERT_TRUE(platform::SetDefaultApplication("application/javascript", "other.desktop"));
        EXPECT_EQ(IsJsFileTypeRegisteredFor(), t.registered) << t.exec;
    }
}

TEST_F(JsAssociation, EmptyKeyFieldsWriteNothing)
{
    CGCFileTypeAccess type;
    type.SetShellOpenCommand("/usr/bin/Quarn %f");
    type.SetDesktopId("quarn-js.desktop");
    type.SetMimeTypes({"application/javascript"});
    EXPECT_TRUE(type.WriteAll()); // no extension, no class name: nothing to write, success all the same
    EXPECT_FALSE(QFile::exists(data.path() + "/applications/quarn-js.desktop"));
    EXPECT_EQ(platform::DefaultApplication("application/javascript"), "");
    type.SetExtension("js");
    type.SetDocumentClassName("js.Document");
    EXPECT_TRUE(type.WriteAll());
    // The command, id and types set before the first WriteAll() are still held, so adding the two
    // key fields is enough.
    EXPECT_EQ(platform::DesktopEntryExec("quarn-js.desktop"), "/usr/bin/Quarn %f");
    type.ClearFields();
    EXPECT_EQ(type.GetExtension(), "");
    EXPECT_TRUE(type.GetMimeTypes().isEmpty());
}
