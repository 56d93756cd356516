// The settings groups kept as values with owners: a stored file read and saved
// unchanged stays byte for byte, a change touches its own keys only, and the owner
// announces a change once.
#include "editor/printsettings.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/settingsowner.h"
#include "foundation/settings/windowplace.h"
#include "shell/linkverifysettings.h"
#include "shell/toolwindowsettings.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Written as users' files have it: numbers with leading zeros and signs, keys in no
// particular order, other sections around.
const QByteArray kStored = "[General]\r\nLineNo=1\r\n"
                           "[PRINT]\r\nPageFooter=0\r\nPageHeader=01\r\n"
                           "[QuickHelp]\r\nHeight=10\r\nx=-20\r\ny=+5\r\nWidth=300\r\n"
                           "[ResBws]\r\nVisible=0\r\nb=10,20,221,396\r\ns=bad\r\nSmall=0\r\nx=3\r\ny=4\r\nClip=/art\r\n"
                           "[VerifyLinks]\r\n1=http://b/\r\n0=http://a/\r\nWebDir=/site\r\nUseSameReport=0\r\n"
                           "MaxRedirects=7\r\nRequestTimeout=900\r\n"
                           "[LinkVerify]\r\nVType=0\r\nVDelimiter=4\r\nVSDelimiter=::\r\n"
                           "[Debug]\r\nPlacement=1,2,301,202\r\n";

// The test framework builds a new fixture for each test, so every test has an empty folder and may
// change its settings file freely.
class SettingsGroups : public ::testing::Test {
protected:
    // The name is fixed, so a second call in the same test replaces the file; the loop over window
    // places relies on that. A failed write is only recorded, since a fatal assertion cannot be
    // used in a function that returns a value.
    QString Write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("Settings.ini"));
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

// Every value of the file as "section/key=text", sorted: a store that writes at all
// lays its keys out in its own order.
QStringList Values(const QByteArray& bytes, const QTemporaryDir& dir)
{
    // A name other than Settings.ini, so that taking the values of some bytes never overwrites the
    // file under test.
    const QString path = dir.filePath(QStringLiteral("values.ini"));
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    CIniFile store;
    EXPECT_TRUE(store.Load(path));
    QStringList values;
    for (const QString& section : store.GetSectionNames())
        for (const QString& key : store.GetKeyNames(section)) {
            QByteArray text;
            store.GetBytes(section, key, text);
            values << section + '/' + key + '=' + QString::fromUtf8(text);
        }
    values.sort();
    return values;
}

// Loads a group from the file and saves it through its owner.
template <class T> QByteArray LoadAndSave(const QString& path, const std::function<void(T&)>& change = {})
{
    // Each call reads the disk again with a new store and a new owner, so calls made one after the
    // other build on what the last one saved.
    CIniFile store;
    EXPECT_TRUE(store.Load(path));
    TSettingsOwner<T> owner;
    owner.Load(store);
    // The change is made on a copy and handed back through Set, because the owner finds out what
    // to write by comparing values. Without a change the owner saves exactly what it loaded.
    if (change) {
        T changed = owner.Get();
        change(changed);
        owner.Set(changed);
    }
    // Save has to bring the store to disk as well, since the result is read from the file and not
    // from memory.
    EXPECT_TRUE(owner.Save(store));
    return testenv::ReadFile(path);
}
} // namespace

TEST_F(SettingsGroups, AnUnchangedLoadAndSaveLeavesTheFileByteForByte)
{
    const QString path = Write(kStored);
    // The four groups are saved to the same file in turn. Forms such as "01" and "+5" would become
    // "1" and "5" if a group wrote back numbers that had not changed.
    EXPECT_EQ(LoadAndSave<CPrintSettings>(path), kStored);
    EXPECT_EQ(LoadAndSave<CQuickHelpSettings>(path), kStored);
    EXPECT_EQ(LoadAndSave<CResourceBrowserSettings>(path), kStored);
    EXPECT_EQ(LoadAndSave<CLinkVerifierSettings>(path), kStored);
}

TEST_F(SettingsGroups, ValuesReadAsTheProgramAlwaysReadThem)
{
    CIniFile store;
    ASSERT_TRUE(store.Load(Write(kStored)));
    CPrintSettings print;
    print.Load(store);
    // The stored text is "01", which is read as the number 1 and so as true.
    EXPECT_TRUE(print.m_header);
    EXPECT_FALSE(print.m_footer);

    CQuickHelpSettings help;
    help.Load(store);
    // The keys stand in the file as Height, x, y, Width; they are found by name, and "+5" reads as
    // 5.
    EXPECT_EQ(help.m_rect, QRect(-20, 5, 300, 10));

    CResourceBrowserSettings res;
    res.Load(store);
    EXPECT_EQ(res.m_origin, QPoint(3, 4));
    EXPECT_EQ(res.m_bigRect, QRect(10, 20, 221, 396));
    EXPECT_EQ(res.m_smallRect, CResourceBrowserSettings().m_smallRect); // damaged: the default
    // The flags tell that a key is present, not that its text could be read: "s=bad" sets its flag
    // although the rectangle falls back to the default.
    EXPECT_TRUE(res.m_hasSmallRect && res.m_hasBigRect);
    EXPECT_FALSE(res.m_visible);
    EXPECT_EQ(res.m_clip, "/art");

    CLinkVerifierSettings links;
    links.Load(store);
    // The numbered keys give the order, not their position in the file, where 1 stands before 0.
    EXPECT_EQ(links.m_history, QStringList({"http://a/", "http://b/"}));
    EXPECT_EQ(links.m_webDir, "/site");
    EXPECT_TRUE(links.m_reportDir.isEmpty());
    EXPECT_FALSE(links.m_sameReport);
    EXPECT_EQ(links.m_maxRedirects, 7);
    EXPECT_EQ(links.m_requestTimeoutMs, 900);
    // The stored section sets no connect timeout, unlike the request timeout above, and the value
    // stays 0.
    EXPECT_EQ(links.m_connectTimeoutMs, 0);
    EXPECT_FALSE(links.m_report.type);
    EXPECT_EQ(links.m_report.Delimiter(), "::");

    // Without a file: the built-in defaults.
    CIniFile empty;
    CQuickHelpSettings fresh;
    // This store was never loaded from a file, so no key is found and the group keeps the values
    // it was built with.
    fresh.Load(empty);
    EXPECT_EQ(fresh.m_rect, QRect(570, 24, 216, 348));
    CResourceBrowserSettings none;
    none.Load(empty);
    EXPECT_TRUE(none.m_visible);
    EXPECT_FALSE(none.m_hasSmallRect || none.m_hasBigRect);
}

TEST_F(SettingsGroups, AChangeRewritesItsOwnKeysOnly)
{
    const QString path = Write(kStored);
    QByteArray expected = kStored;
    // The expected bytes gather up the changes of the whole test, because each later save works on
    // the file the earlier ones left. A key that a group wrote without need would show up in the
    // next comparison.
    expected.replace("PageHeader=01", "PageHeader=0");
    EXPECT_EQ(Values(LoadAndSave<CPrintSettings>(path, [](CPrintSettings& s) { s.m_header = false; }), dir),
              Values(expected, dir));

    expected.replace("Width=300", "Width=310");
    EXPECT_EQ(Values(LoadAndSave<CQuickHelpSettings>(path, [](CQuickHelpSettings& s) { s.m_rect.setWidth(310); }),
                     dir),
              Values(expected, dir));

    // Big: "b" is written, the damaged "s" stays as it is.
    expected.replace("b=10,20,221,396", "b=11,20,221,396").replace("Clip=/art", "Clip=/other");
    EXPECT_EQ(Values(LoadAndSave<CResourceBrowserSettings>(path,
                                                           [](CResourceBrowserSettings& s) {
                                                               // moveLeft keeps the size, so only the first number
                                                               // goes from 10 to 11; setLeft would also have
                                                               // changed the width.
                                                               s.m_bigRect.moveLeft(11);
                                                               s.m_clip = "/other";
                                                           }),
                     dir),
              Values(expected, dir));

    expected.replace("0=http://a/", "0=http://c/").replace("VType=0", "VType=1");
    EXPECT_EQ(Values(LoadAndSave<CLinkVerifierSettings>(path,
                                                        [](CLinkVerifierSettings& s) {
                                                            // Only entry 0 is replaced. Entry 1 has to come
                                                            // through with its old key and text.
                                                            s.m_history[0] = "http://c/";
                                                            s.m_report.type = true;
                                                        }),
                     dir),
              Values(expected, dir));

    // An empty clip art folder removes its key, as the store's empty text always did.
    const QByteArray saved = LoadAndSave<CResourceBrowserSettings>(path, [](CResourceBrowserSettings& s) { s.m_clip.clear(); });
    // The test data has a single Clip key, so a search of the whole file is enough.
    EXPECT_FALSE(saved.contains("Clip="));
}

TEST_F(SettingsGroups, TheOwnerAnnouncesAChangeOnceAndKeepsWhatWasBefore)
{
    CPrintSettingsOwner owner;
    int changed = 0;
    QObject::connect(&owner, &CSettingsOwnerBase::Changed, [&changed] { ++changed; });
    CPrintSettings same = owner.Get();
    // Setting an equal value is no change and sends no signal; the count stays 0 until a value
    // really differs.
    owner.Set(same);
    EXPECT_EQ(changed, 0);
    CPrintSettings off;
    off.m_footer = false;
    owner.Set(off);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(owner.Get().m_footer);
    // The owner keeps the value from before the last change, so a listener can compare old and
    // new.
    EXPECT_TRUE(owner.Previous().m_footer);

    // The program's owner is the one installed; without one, the defaults.
    EXPECT_TRUE(CurrentPrintSettings().m_footer);
    {
        CPrintSettingsOwner installed;
        installed.Set(off);
        // Only a pointer is installed, and the owner lives on this block's stack. Its end has to
        // take the pointer back, which the check for null after the block confirms.
        InstallPrintSettings(&installed);
        EXPECT_FALSE(CurrentPrintSettings().m_footer);
    }
    EXPECT_EQ(InstalledPrintSettings(), nullptr);
    EXPECT_TRUE(CurrentPrintSettings().m_footer);
}

TEST_F(SettingsGroups, EachStoredFormOfAWindowsPlaceReadsAndWritesItsOwnWay)
{
    // The forms store a size differently. RectText holds x, y, width, height, while RectValue
    // holds left, top, right, bottom: "10,20,40,60" is QRect(10, 20, 30, 40). FourKeys takes what
    // it finds, so with only Width=30 and x=10 the rest keeps its starting value 1.
    const struct {
        CWindowPlace::Form form;
        const char* key;
        QByteArray stored;   // the section's lines as found
        bool loads;
        bool whole;          // saving what was read leaves the file as it was
        QRect rect;          // what is read, from QRect(1, 1, 1, 1)
        QByteArray moved;    // the lines after saving the rectangle moved 5 to the right
    } cases[] = {
        {CWindowPlace::Form::RectText, "b", "b=10,20,30,40\r\n", true, true, QRect(10, 20, 30, 40), "b=15,20,30,40\r\n"},
        {CWindowPlace::Form::RectText, "b", "b=10,20,0,40\r\n", false, false, QRect(1, 1, 1, 1), "b=6,1,1,1\r\n"},
        {CWindowPlace::Form::FourKeys, "", "Height=+40\r\nWidth=30\r\ny=-2\r\nx=10\r\n", true, true,
         QRect(10, -2, 30, 40), "Height=+40\r\nWidth=30\r\ny=-2\r\nx=15\r\n"},
        {CWindowPlace::Form::FourKeys, "", "Width=30\r\nx=10\r\n", true, false, QRect(10, 1, 30, 1),
         "Width=30\r\nx=15\r\ny=1\r\nHeight=1\r\n"},
        {CWindowPlace::Form::RectValue, "Placement", "Placement=10,20,40,60\r\n", true, true, QRect(10, 20, 30, 40),
         "Placement=15,20,45,60\r\n"},
        {CWindowPlace::Form::RectValue, "Placement", "Placement=10,20,10,60\r\n", false, false, QRect(1, 1, 1, 1),
         "Placement=6,1,7,2\r\n"},
    };
    for (const auto& c : cases) {
        const QString path = Write("[W]\r\n" + c.stored);
        CIniFile store;
        ASSERT_TRUE(store.Load(path));
        // FourKeys has fixed key names, x, y, Width and Height, so its rows leave the key empty.
        const CWindowPlace place(c.form, QStringLiteral("W"), QString::fromLatin1(c.key));
        QRect rect(1, 1, 1, 1);
        EXPECT_EQ(place.Load(store, rect), c.loads) << c.stored.constData();
        EXPECT_EQ(rect, c.rect) << c.stored.constData();
        // Saves the rectangle just as it was read. Where the stored text was complete and valid
        // this must not touch the file, not even to turn "+40" into "40".
        place.Save(store, rect);
        ASSERT_TRUE(store.Save());
        // Rows with damaged or missing keys are left out here, because saving them fills in real
        // values and so changes the file.
        if (c.whole) {
            EXPECT_EQ(testenv::ReadFile(path), "[W]\r\n" + c.stored) << c.stored.constData();
        }
        // Moving changes x alone, so FourKeys rewrites one key and "Height=+40" stays. RectValue
        // shifts both edges: "10,20,40,60" becomes "15,20,45,60", and the fallback rectangle
        // becomes "6,1,7,2".
        place.Save(store, rect.translated(5, 0));
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(Values(testenv::ReadFile(path), dir), Values("[W]\r\n" + c.moved, dir)) << c.stored.constData();
    }
}
