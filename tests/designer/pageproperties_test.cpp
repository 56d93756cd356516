// The page properties read from a page's own tags.
#include "designer/pageproperties.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PageProperties, ReadsTheTagsOfThePage)
{
    CPageProperties p;
    // Mixes quoted and bare attribute values. A bare value ends at the first blank, so abc def
    // gives abc. The title and body inside the script string must not win over the real ones.
    p.ReadFromPage("<html><head><title>My page</title>\n"
                   "<meta http-equiv=\"keywords\" content=\"a, b\"><meta name=description content=abc def>\n"
                   "<script>var s = '<title>no</title><body bgcolor=#000000>';</script>\n"
                   "<bgsound src=\"tune.mid\" LOOP=infinite></head>\n"
                   "<body vlink=\"#102030\" bgcolor=\"FFFFFF\" background=\"back.gif\" bgproperties=fixed>x</body></html>");
    EXPECT_EQ(p.m_strTitle, QStringLiteral("My page"));
    EXPECT_EQ(p.m_strKeywords, QStringLiteral("a, b"));
    EXPECT_EQ(p.m_strDescription, QStringLiteral("abc"));
    EXPECT_EQ(p.m_strBackgroundSound, QStringLiteral("tune.mid"));
    EXPECT_EQ(p.m_bSoundLoops, 1);
    EXPECT_EQ(p.m_clrVisitedLink, RGB(0x10, 0x20, 0x30));
    // Colours keep red in the low byte, so 0xFF0000 is blue.
    EXPECT_EQ(p.m_clrLink, 0xFF0000u);      // no link attribute: its default
    EXPECT_EQ(p.m_clrActiveLink, 0xFF8000u);
    // The page wrote this colour without its leading #, which is accepted.
    EXPECT_EQ(p.m_clrBackground, 0xFFFFFFu);
    EXPECT_EQ(p.m_strBackgroundPicture, QStringLiteral("back.gif"));
    EXPECT_EQ(p.m_bBackgroundScrolls, 0);
}

TEST(PageProperties, WordsInTextAreNotTags)
{
    CPageProperties p;
    // The bgsound tag stands inside an HTML comment and must be ignored, just like the plain word
    // in the paragraph.
    p.ReadFromPage("<html><head><title>Somebody's body</title></head>"
                   "<body link=\"#0000FF\"><!-- <bgsound src=x.wav> --><p>bgsound</p></body></html>");
    EXPECT_EQ(p.m_strTitle, QStringLiteral("Somebody's body"));
    EXPECT_EQ(p.m_clrLink, RGB(0, 0, 0xFF));
    EXPECT_TRUE(p.m_strBackgroundSound.isEmpty());
    EXPECT_EQ(p.m_bBackgroundScrolls, 1);
}

// A failed read clears the title and puts the link colour back to its default, but leaves the
// background picture and the loop flag alone. A caller who reuses the object keeps those two from
// the page before.
TEST(PageProperties, AnUnreadableFileResetsTextsAndColours)
{
    CPageProperties p;
    p.m_strTitle = QStringLiteral("old");
    p.m_clrLink = 1;
    p.m_strBackgroundPicture = QStringLiteral("keep.gif");
    p.m_bSoundLoops = 1;
    p.ReadFromFile(QStringLiteral("/no/such/page.htm"));
    EXPECT_TRUE(p.m_strTitle.isEmpty());
    EXPECT_EQ(p.m_clrLink, 0xFF0000u);
    EXPECT_EQ(p.m_strBackgroundPicture, QStringLiteral("keep.gif"));
    EXPECT_EQ(p.m_bSoundLoops, 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.htm"));
    // The byte E9 is not valid UTF-8 here and must still arrive as one accented letter.
    ASSERT_TRUE(testenv::WriteFile(path, "<title>caf\xe9</title>"));
    p.ReadFromFile(path);
    EXPECT_EQ(p.m_strTitle, QStringLiteral("caf\u00e9"));
}
