// Links from a page to its media files, the resource-folder settings and the
// media and layer markup helpers.
#include "designer/htmlfactory.h"
#include "designer/markuphelpers.h"
#include "foundation/settings/appsettings.h"
#include "foundation/settings/sectionnames.h"
#include "platform/stringtable.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives a test its own temporary folder and empty resource-folder sections. theSettings is shared
// by the whole program, so entries left by one test would change which folder the next one is
// offered.
class MarkupHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no paths are built on a folder
        // that does not exist.
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + QLatin1Char('/');
        theSettings.RemoveSection(QString::fromLatin1(kSecRes));
        theSettings.RemoveSection(QString::fromLatin1(kSecResSel));
    }
    void TearDown() override
    {
        // Cleared again afterwards, because tests outside this fixture use the same settings
        // object.
        theSettings.RemoveSection(QString::fromLatin1(kSecRes));
        theSettings.RemoveSection(QString::fromLatin1(kSecResSel));
    }
    // Creates the parent folders first, since writing a file does not make them. A failed write is
    // recorded but does not stop the test, and the path is returned either way.
    QString Make(const QString& relative, const QByteArray& bytes = "data")
    {
        const QString path = m_root + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    // A wizard that records what it was shown and answers with choice.
    ResourceWizard Wizard(int choice, const QString& selected = QString())
    {
        // The lambda captures this, so it must not outlive the fixture. The choice is copied to
        // m_shown before the answer is written into it; m_shown therefore holds what
        // ResolveResourcePath offered, not what the wizard replied. With an empty selected, the
        // offered folder stays as it was.
        return [this, choice, selected](CResourceChoice& c) {
            ++m_wizardRuns;
            m_shown = c;
            c.choice = choice;
            if (!selected.isEmpty())
                c.selectedFolder = selected;
            return true;
        };
    }

    QTemporaryDir m_dir;
    QString m_root;
    // Stays 0 when a link was found without asking, which is how the tests prove that the wizard
    // was skipped.
    int m_wizardRuns = 0;
    CResourceChoice m_shown;
};

} // namespace

TEST(MarkupPaths, MakeRelativePath)
{
    // The shared leading folders are dropped, each folder left in the base becomes ../ and the
    // rest of the target follows. From /site/pages/ to /site/img/ the shared part is /site/,
    // pages/ gives ../ and img/ is added. Whole folder names are compared, so ab and a do not
    // match on their first letter. An empty or relative base gives the target back unchanged.
    struct {
        const char *base, *target, *result;
    } cases[] = {
        {"/site/", "/site/", ""},
        {"/site/", "/site/img/", "./img/"},
        {"/site/", "/site/IMG/Sub/", "./IMG/Sub/"}, // case kept
        {"/site/pages/", "/site/img/", "../img/"},
        {"/site/a/b/", "/site/c/", "../../c/"},
        {"/site/a/", "/other/x/", "../../other/x/"},
        {"/site/ab/", "/site/a/", "../a/"},
        {"/Site/", "/site/", "../site/"}, // different folders by case
        {"", "/pics/", "/pics/"},
        {"/site/", "", ""},
        {"rel/", "/abs/", "/abs/"},
    };
    // Compared as std::string so that a failure prints readable text.
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(QString::fromUtf8(c.base), QString::fromUtf8(c.target)).toStdString(), c.result)
            << c.base << " -> " << c.target;
}

TEST(MarkupPaths, LinksFromThePageFolder)
{
    // The page folder may come with or without its closing slash. A file right beside the page is
    // linked by its bare name, without the ./ that a subfolder gets.
    struct {
        const char *page, *file, *link;
    } cases[] = {
        {"/site", "/site/Logo.gif", "Logo.gif"},
        {"/site/", "/site/img/Logo.gif", "./img/Logo.gif"},
        {"/site/pages", "/site/img/Logo.gif", "../img/Logo.gif"},
        {"/site", "/site/IMG/x.gif", "./IMG/x.gif"},
        {"", "/pics/a b.gif", "/pics/a b.gif"}, // never-saved page: the absolute path
        {"/site", "/a.gif", "../a.gif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeLinkPath(QString::fromUtf8(c.page), QString::fromUtf8(c.file)).toStdString(), c.link) << c.file;
}

TEST(MarkupPaths, TrailingCharactersAndFolders)
{
    EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
    // An empty path turns into the root folder, so callers for whom empty means no folder must
    // test for that first.
    EXPECT_EQ(AddTrailingBackslash(QString()), QStringLiteral("/"));
    EXPECT_EQ(EnsureTrailingChar(QStringLiteral("http://h"), QLatin1Char('/')), QStringLiteral("http://h/"));
    EXPECT_EQ(EnsureTrailingChar(QStringLiteral("a;"), QLatin1Char(';')), QStringLiteral("a;"));
    EXPECT_EQ(EnsureTrailingChar(QString(), QLatin1Char(';')), QStringLiteral(";"));

    QTemporaryDir dir;
    EXPECT_EQ(GetFolderOfPath(dir.path()), dir.path()); // an existing folder is itself
    EXPECT_EQ(GetFolderOfPath(dir.path() + QStringLiteral("/page.htm")), dir.path());
    // Nothing exists at this path, so the last part is taken for a file name and cut off. The
    // answer for a folder therefore depends on whether it is on the disk.
    EXPECT_EQ(GetFolderOfPath(QStringLiteral("/no/such/page.htm")), QStringLiteral("/no/such"));
    EXPECT_EQ(GetFolderOfPath(QStringLiteral("page.htm")), QString());
}

TEST(MarkupPaths, RelativePathsArePossibleBetweenAbsoluteFolders)
{
    EXPECT_TRUE(CanMakeRelativePath(QStringLiteral("/site/res"), QStringLiteral("/media/usb/pics")));
    // An empty base counts as possible, while a relative target does not.
    EXPECT_TRUE(CanMakeRelativePath(QString(), QStringLiteral("/x")));
    EXPECT_FALSE(CanMakeRelativePath(QStringLiteral("/site/res"), QStringLiteral("pics")));
}

TEST_F(MarkupHelpers, ResourceFolderSettingsDefaultToThePageFolder)
{
    const QString page = QStringLiteral("/site/pages");
    EXPECT_EQ(GetResourceFolderSetting(page), page);
    EXPECT_EQ(GetSelectedResourceFolderSetting(page), page);
    // The page's folder is the key inside both sections, so two folders keep separate settings.
    theSettings.SetString(QStringLiteral("Res"), page, QStringLiteral("/site/media"));
    theSettings.SetString(QStringLiteral("ResSel"), page, QStringLiteral("/site/last"));
    EXPECT_EQ(GetResourceFolderSetting(page), QStringLiteral("/site/media"));
    EXPECT_EQ(GetSelectedResourceFolderSetting(page), QStringLiteral("/site/last"));
    // The lookup is exact: the entry for /site/pages has no effect on its parent /site, which
    // still falls back to itself.
    EXPECT_EQ(GetResourceFolderSetting(QStringLiteral("/site")), QStringLiteral("/site"));
}

TEST_F(MarkupHelpers, AFileInTheResourceFolderIsLinkedWithoutTheWizard)
{
    const QString page = m_root + QStringLiteral("site");
    theSettings.SetString(QStringLiteral("Res"), page, m_root + QStringLiteral("site/media"));
    const QString file = Make(QStringLiteral("site/media/sub/a.wav"));
    EXPECT_EQ(ResolveResourcePath(page, file, QString(), Wizard(2), nullptr), QStringLiteral("./media/sub/a.wav"));
    EXPECT_EQ(m_wizardRuns, 0);
}

// The answers are 0 to copy into the document folder, 1 to copy into the selected folder, 2 for an
// absolute address and 3 to link the file where it is.
TEST_F(MarkupHelpers, TheWizardsChoicesForAFileOutside)
{
    const QString page = m_root + QStringLiteral("site");
    const QString file = Make(QStringLiteral("pics/a.gif"), "new");
    // Also creates the page folder itself. Both must exist beforehand, because copying into a
    // missing folder fails, as the next test shows.
    QDir().mkpath(m_root + QStringLiteral("site/chosen"));

    // Absolute address: nothing copied.
    EXPECT_EQ(ResolveResourcePath(page, file, QString(), Wizard(2), nullptr), QStringLiteral("file://") + file);
    EXPECT_EQ(m_wizardRuns, 1);
    EXPECT_EQ(m_shown.documentFolder, page);
    // With no saved setting, the folder offered first is the page's own.
    EXPECT_EQ(m_shown.selectedFolder, page);
    EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral("/a.gif")));

    // Left where it is.
    EXPECT_EQ(ResolveResourcePath(page, file, QString(), Wizard(3), nullptr), QStringLiteral("../pics/a.gif"));

    // Copied into the document folder, under the given name.
    EXPECT_EQ(ResolveResourcePath(page, file, QStringLiteral("b.gif"), Wizard(0), nullptr), QStringLiteral("b.gif"));
    EXPECT_EQ(testenv::ReadFile(page + QStringLiteral("/b.gif")), QByteArray("new"));

    // Copied into the folder the user chose in the wizard.
    EXPECT_EQ(ResolveResourcePath(page, file, QString(), Wizard(1, m_root + QStringLiteral("site/chosen")), nullptr),
              QStringLiteral("./chosen/a.gif"));
    EXPECT_TRUE(QFileInfo::exists(m_root + QStringLiteral("site/chosen/a.gif")));

    // Cancel: no link.
    const ResourceWizard cancel = [](CResourceChoice&) { return false; };
    EXPECT_TRUE(ResolveResourcePath(page, file, QString(), cancel, nullptr).isEmpty());
}

// A file already at the target is linked as it stands, not overwritten, and this counts as
// success. An empty link alone does not tell a failed copy from a cancelled wizard; the failed
// path does.
TEST_F(MarkupHelpers, AnExistingTargetIsKeptAndAFailedCopyIsReported)
{
    const QString page = m_root + QStringLiteral("site");
    const QString file = Make(QStringLiteral("pics/a.gif"), "new");
    Make(QStringLiteral("site/a.gif"), "old");
    // Starts with text in it to prove that a call that succeeds clears the out parameter.
    QString failed = QStringLiteral("stale");
    EXPECT_EQ(ResolveResourcePath(page, file, QString(), Wizard(0), &failed), QStringLiteral("a.gif"));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(testenv::ReadFile(page + QStringLiteral("/a.gif")), QByteArray("old"));

    const QString missing = m_root + QStringLiteral("no/such/folder");
    EXPECT_TRUE(ResolveResourcePath(page, file, QString(), Wizard(1, missing), &failed).isEmpty());
    // Reports the full target path, not the source or the bare folder.
    EXPECT_EQ(failed, missing + QStringLiteral("/a.gif"));
}

TEST_F(MarkupHelpers, ANeverSavedPageLinksTheAbsolutePath)
{
    const QString file = Make(QStringLiteral("pics/a.gif"));
    EXPECT_EQ(ResolveResourcePath(QString(), file, QString(), Wizard(0), nullptr), file);
    EXPECT_EQ(m_wizardRuns, 0);
}

TEST(MarkupLayers, SixLayersTakeTheTemplatesInTurn)
{
    // The layer templates come from the string table, so it must be filled before the first call.
    platform::AddStringTableText(testenv::ReadFile(QUARN_SOURCE_DIR "/resources/strings/inserts.txt"));
    // The counter is shared by the whole run: find where it stands first.
    int turns = 0;
    // Stops right after the fifth template, so the next call returns the first. A cycle of five
    // needs at most four misses to get there, and the limit ends the loop if that template never
    // comes.
    while (!GetNextLayerHTML().contains(QLatin1String("left: 140px")))
        ASSERT_LT(++turns, 5);
    // The sixth entry repeats the first, which pins the wrap after five.
    const char* expected[] = {"left: 10px; position: absolute; top: 10px", "left: 50px; position: absolute; top: 30px",
                              "left: 70px; position: absolute; top: 20px", "left: 120px; position: absolute; top: 20px",
                              "left: 140px; position: absolute; top: 50px", "left: 10px; position: absolute; top: 10px"};
    for (const char* e : expected) {
        const QString layer = GetNextLayerHTML();
        EXPECT_TRUE(layer.contains(QLatin1String(e))) << layer.toStdString();
        EXPECT_TRUE(layer.startsWith(QLatin1String("<div style=\"height: 100px; ")));
        EXPECT_TRUE(layer.endsWith(QLatin1String("; width: 200px\">&nbsp;</div>")));
    }
}

TEST(MarkupMedia, OptionsFillTheGenerator)
{
    CMediaOptions o;
    o.name = o.source = QStringLiteral("a.wav");
    CHTMLMedia defaults;
    FillMediaGenerator(o, defaults);
    EXPECT_EQ(defaults.m_nPlayCount, 1);
    // An empty width or height becomes -1, which differs from the 0 that unreadable text gives
    // below.
    EXPECT_EQ(defaults.m_nWidth, -1);
    EXPECT_EQ(defaults.m_nHeight, -1);
    EXPECT_TRUE(defaults.m_bClickToPlay); // the dialog's default, not the generator's
    EXPECT_TRUE(defaults.IsValid());

    // Leading blanks are skipped and reading stops at the first character that is no digit: 320px
    // gives 320 and x gives 0. The play count is capped, so 99999 becomes 32767.
    o.width = QStringLiteral(" 320px");
    o.height = QStringLiteral("x");
    o.playCount = QStringLiteral("99999");
    o.embed = true;
    o.mute = true;
    o.clickToPlay = false;
    CHTMLMedia m;
    FillMediaGenerator(o, m);
    EXPECT_EQ(m.m_nPlayCount, 32767);
    EXPECT_EQ(m.m_nWidth, 320);
    EXPECT_EQ(m.m_nHeight, 0);
    EXPECT_TRUE(m.m_bUseEmbed);
    EXPECT_TRUE(m.m_bMute);
    EXPECT_FALSE(m.m_bClickToPlay);

    // m still holds 32767 from the last call, so this shows that an empty count overwrites the old
    // value with 1.
    o.playCount.clear();
    FillMediaGenerator(o, m);
    EXPECT_EQ(m.m_nPlayCount, 1);
}

TEST(MarkupMedia, DialogFilters)
{
    // Turns bar-separated pairs of name and patterns into Qt's form: semicolons become blanks, *.*
    // becomes * and pairs are joined by two semicolons. A pattern already in the name is replaced
    // and not doubled, so All Files (*.*) ends as All Files (*).
    EXPECT_EQ(DialogFilter(QStringLiteral("Image Files|*.jpg;*.jpeg;*.tga;*.gif|All Files (*.*)|*.*||")),
              QStringLiteral("Image Files (*.jpg *.jpeg *.tga *.gif);;All Files (*)"));
    EXPECT_EQ(DialogFilter(QStringLiteral("Indeo files(*.avi)|*.avi||")), QStringLiteral("Indeo files (*.avi)"));
}
