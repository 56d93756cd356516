/*
 * Pins down the INI store: how text is parsed, how typed values are converted, in which order
 * bytes are written and when a save touches the disk. Most tests fill a CIniFile by Load or the
 * setters and then look at it through the getters or at the saved file's raw bytes. Two rules run
 * through them: setting an empty value removes the key but keeps the section, and a failed load or
 * save leaves the content and the dirty flag alone. The later tests cover numbered item lists
 * built on top of plain sections, and a few free helpers.
 */
#include "foundation/settings/inifile.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Sorted "section/key=value" lines, so loader results can be compared without
// depending on the map order.
QString Dump(const CIniFile& ini)
{
    QStringList lines;
    for (const QString& s : ini.GetSectionNames()) {
        QStringList keys = ini.GetKeyNames(s);
        // A section without keys would otherwise leave no trace in the result and look the same as
        // an absent one.
        if (keys.isEmpty())
            lines << QStringLiteral("[%1]").arg(s);
        for (const QString& k : keys) {
            QString v;
            ini.GetString(s, k, v);
            lines << QStringLiteral("%1/%2=%3").arg(s, k, v);
        }
    }
    lines.sort();
    return lines.join(QLatin1Char('|'));
}

class IniFileTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so files of one test are not seen by
    // another, and the folder is deleted with the object.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("t.ini"))
    {
        const QString p = Path(name);
        // EXPECT is used because ASSERT needs a function returning void. The path is returned so
        // that a call can sit directly inside Load.
        EXPECT_TRUE(testenv::WriteFile(p, bytes));
        return p;
    }
};

// One loader rule: its description, the file's text and the expected output of Dump, with '|'
// between the lines.
struct LoadCase {
    const char* what;
    const char* file;
    const char* dump;
};

TEST_F(IniFileTest, LoaderRules)
{
    // Dump sorts its lines, so the expected text is in character order and not in file order:
    // "A/=x" precedes "A/a=b=c" although it comes second in the file. A case ending in "[A]"
    // expects a section that exists with no keys.
    const LoadCase cases[] = {
        {"keys before any header and under [] are dropped", "x=1\r\n[]\r\ny=2\r\n[A]\r\nz=3\r\n", "A/z=3"},
        {"repeated header continues the section", "[A]\nk=1\n[B]\nj=1\n[A]\nk=2\n", "A/k=2|B/j=1"},
        {"empty value removes an earlier key", "[A]\nk=1\nk=\n", "[A]"},
        {"text after ] ignored, white space trimmed", "  [A] trailing text  \n  k=v \t\n", "A/k=v"},
        {"header without ]", "[A\nk=v\n", "A/k=v"},
        {"name inside brackets not trimmed", "[ a ]\nk=v\n", " a /k=v"},
        {"comment only at line start", "[A]\n; k=1\nk=1 ; note\n", "A/k=1 ; note"},
        {"blanks around = are kept", "[A]\nk = v\n", "A/k = v"},
        {"split at the first =", "[A]\na=b=c\n=x\n", "A/=x|A/a=b=c"},
        {"line without = lower-cases its key", "[A]\nHello World\n", "A/hello world=Hello World"},
        {"names are case-sensitive", "[A]\nk=1\nK=2\n[a]\nk=3\n", "A/K=2|A/k=1|a/k=3"},
        {"blank lines, LF, CR LF and a last line without break", "\n\n[A]\r\n\r\nk=1\n\nj=2", "A/j=2|A/k=1"},
        {"back-quotes stay as stored", "[A]\nk=a`b\n", "A/k=a`b"},
        {"empty file", "", ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        CIniFile ini;
        // An empty file is a successful load too; 0 is kept for real failures.
        EXPECT_EQ(ini.Load(Write(c.file)), 1);
        EXPECT_EQ(Dump(ini), QString::fromUtf8(c.dump));
        // Values that come from the file are not changes, so a Save right after loading has
        // nothing to write.
        EXPECT_FALSE(ini.IsDirty());
    }
}

TEST_F(IniFileTest, LongNamesAndLinesAreAccepted)
{
    // The sizes are well beyond usual line buffers, so a cut name, key or value would make the
    // lookups below fail.
    const QByteArray longName(1000, 'S');
    const QByteArray longKey(5000, 'k');
    const QByteArray longLine(3000, 'W');
    CIniFile ini;
    ASSERT_EQ(ini.Load(Write("[" + longName + "]\n" + longKey + "=v\n" + longLine + "\n")), 1);
    QString v;
    EXPECT_TRUE(ini.GetString(QString::fromLatin1(longName), QString::fromLatin1(longKey), v));
    EXPECT_EQ(v, QStringLiteral("v"));
    // A line without '=' is stored under its own lower-cased text, so the key is 3000 times 'w'
    // while the value keeps the capitals.
    EXPECT_TRUE(ini.GetString(QString::fromLatin1(longName), QString::fromLatin1(longLine.toLower()), v));
    EXPECT_EQ(v, QString::fromLatin1(longLine));
}

TEST_F(IniFileTest, SavedBytesFollowTheBucketOrder)
{
    CIniFile ini;
    // Server is in bucket 1, Empty/Zeta/é/PRINT share bucket 9 (newest first) and
    // General/Init share 14; "é" lands in 9 only when its bytes hash as signed values.
    for (const char* s : {"General", "PRINT", "Init", "é", "Server", "Zeta"})
        ini.SetString(QString::fromUtf8(s), QStringLiteral("k"), QStringLiteral("1"));
    // Keys a and r share bucket 12, z is in bucket 3.
    ini.SetString(QStringLiteral("General"), QStringLiteral("a"), QStringLiteral("1"));
    // z is set after a but saved before it, since bucket 3 is written before bucket 12. Within
    // bucket 12 the later r precedes a.
    ini.SetString(QStringLiteral("General"), QStringLiteral("z"), QStringLiteral("2"));
    ini.SetString(QStringLiteral("General"), QStringLiteral("r"), QStringLiteral("3"));
    ini.SetString(QStringLiteral("General"), QStringLiteral("k"), QString()); // removed
    ini.SetString(QStringLiteral("General"), QStringLiteral("a"), QStringLiteral("4")); // keeps its place
    ini.SetString(QStringLiteral("Init"), QStringLiteral("k"), QString());
    ini.SetString(QStringLiteral("Empty"), QStringLiteral("k"), QString()); // header alone
    ASSERT_EQ(ini.SaveAs(Path(QStringLiteral("o.ini"))), 1);
    // The exact bytes matter here: CR LF line ends, no blank lines between sections, and names in
    // UTF-8. Init and Empty have lost their keys but still get a header.
    EXPECT_EQ(testenv::ReadFile(Path(QStringLiteral("o.ini"))),
              QByteArray("[Server]\r\nk=1\r\n"
                         "[Empty]\r\n"
                         "[Zeta]\r\nk=1\r\n"
                         "[\xC3\xA9]\r\nk=1\r\n"
                         "[PRINT]\r\nk=1\r\n"
                         "[Init]\r\n"
                         "[General]\r\nz=2\r\nr=3\r\na=4\r\n"));
}

TEST_F(IniFileTest, RemovedAndSetAgainMovesToTheFrontOfItsBucket)
{
    CIniFile ini;
    ini.SetString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    ini.SetString(QStringLiteral("S"), QStringLiteral("r"), QStringLiteral("2"));
    // Both keys share a bucket, and the one added last is listed first.
    EXPECT_EQ(ini.GetKeyNames(QStringLiteral("S")), QStringList({QStringLiteral("r"), QStringLiteral("a")}));
    // Removing the key gives up its place, so setting it again counts as a new entry at the front.
    // Overwriting it without the removal would leave the order alone.
    ini.SetString(QStringLiteral("S"), QStringLiteral("a"), QString());
    ini.SetString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(ini.GetKeyNames(QStringLiteral("S")), QStringList({QStringLiteral("a"), QStringLiteral("r")}));
}

TEST_F(IniFileTest, RoundTripThroughTheFile)
{
    CIniFile a;
    // The value holds '=', ';' and brackets, which survive because a line is split at its first
    // '=' and the other marks count just at the start of a line.
    a.SetString(QStringLiteral("S"), QStringLiteral("text"), QStringLiteral("x = y ; z [w]"));
    // The last argument turns line breaks into back-quotes, so "a\nb\n" is stored as "a`b`" and
    // fits on one line.
    a.SetString(QStringLiteral("S"), QStringLiteral("multi"), QStringLiteral("a\nb\n"), true);
    a.SetString(QStringLiteral("Ünï"), QStringLiteral("ключ"), QStringLiteral("значение"));
    a.SetString(QString(), QStringLiteral("lost"), QStringLiteral("1"));
    ASSERT_EQ(a.SaveAs(Path(QStringLiteral("r.ini"))), 1);
    EXPECT_TRUE(testenv::ReadFile(Path(QStringLiteral("r.ini"))).contains("[]\r\nlost=1\r\n"));
    EXPECT_TRUE(testenv::ReadFile(Path(QStringLiteral("r.ini"))).contains("multi=a`b`\r\n"));

    CIniFile b;
    ASSERT_EQ(b.Load(Path(QStringLiteral("r.ini"))), 1);
    QString v;
    EXPECT_TRUE(b.GetString(QStringLiteral("S"), QStringLiteral("text"), v));
    EXPECT_EQ(v, QStringLiteral("x = y ; z [w]"));
    // The reader has to ask for the reverse step as well; without it the back-quotes come back as
    // stored, as the loader cases show.
    EXPECT_TRUE(b.GetString(QStringLiteral("S"), QStringLiteral("multi"), v, true));
    EXPECT_EQ(v, QStringLiteral("a\nb\n"));
    EXPECT_TRUE(b.GetString(QStringLiteral("Ünï"), QStringLiteral("ключ"), v));
    EXPECT_EQ(v, QStringLiteral("значение"));
    // The section with the empty name is written but its keys cannot be read back.
    EXPECT_FALSE(b.HasSection(QString()));
}

TEST_F(IniFileTest, LineBreaksFromOutsideCannotAddLines)
{
    CIniFile a;
    // Each CR and each LF becomes one blank, so the pair after "a" leaves two. This happens in
    // SetString, before a save, as the read below shows.
    a.SetString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\r\n[Evil]\nx=1"));
    // Section and key names get the same treatment: "S\nT" becomes "S T" and "j\r\ny" becomes "j
    // y".
    a.SetString(QStringLiteral("S\nT"), QStringLiteral("j\r\ny"), QStringLiteral("v"));
    QString v;
    EXPECT_TRUE(a.GetString(QStringLiteral("S"), QStringLiteral("k"), v));
    EXPECT_EQ(v, QStringLiteral("a  [Evil] x=1"));
    ASSERT_EQ(a.SaveAs(Path(QStringLiteral("i.ini"))), 1);

    CIniFile b;
    ASSERT_EQ(b.Load(Path(QStringLiteral("i.ini"))), 1);
    // Two sections went in and two come out; a line break that reached the file would have opened
    // a third.
    EXPECT_EQ(b.GetSectionNames().size(), 2);
    EXPECT_FALSE(b.HasSection(QStringLiteral("Evil")));
    EXPECT_TRUE(b.GetString(QStringLiteral("S"), QStringLiteral("k"), v));
    EXPECT_EQ(v, QStringLiteral("a  [Evil] x=1"));
    EXPECT_TRUE(b.GetString(QStringLiteral("S T"), QStringLiteral("j  y"), v));
    EXPECT_EQ(v, QStringLiteral("v"));
}

TEST_F(IniFileTest, StringAccessAndEmptyValues)
{
    CIniFile ini;
    // The old text makes it visible that a failed GetString empties its output, which GetInt and
    // GetColor do not do.
    QString out = QStringLiteral("stale");
    EXPECT_EQ(ini.GetString(QStringLiteral("S"), QStringLiteral("k"), out), 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(ini.IsDirty());

    // An empty value stores no key, but the call still succeeds, creates the section and marks the
    // store dirty.
    EXPECT_EQ(ini.SetString(QStringLiteral("S"), QStringLiteral("k"), QString()), 1);
    EXPECT_TRUE(ini.HasSection(QStringLiteral("S")));
    EXPECT_TRUE(ini.GetKeyNames(QStringLiteral("S")).isEmpty());
    EXPECT_TRUE(ini.IsDirty());

    // The first two bytes are not valid UTF-8, so they would be lost if the value passed through a
    // QString on its way.
    QByteArray raw("\xff\xfe bytes");
    ini.SetBytes(QStringLiteral("S"), QStringLiteral("b"), raw);
    QByteArray back;
    EXPECT_EQ(ini.GetBytes(QStringLiteral("S"), QStringLiteral("b"), back), 1);
    EXPECT_EQ(back, raw);
}

TEST_F(IniFileTest, TypedValues)
{
    CIniFile ini;
    const QString s = QStringLiteral("T");
    // Numbers are stored as signed 16-bit values: 40000 - 65536 = -25536.
    ini.SetInt(s, QStringLiteral("big"), 40000);
    QString text;
    ini.GetString(s, QStringLiteral("big"), text);
    EXPECT_EQ(text, QStringLiteral("-25536"));

    // Leading blanks and a sign are accepted and reading stops at the first other character, so "
    // -12abc" is -12. Text without digits gives 0 and still counts as found. 70000 wraps to 70000
    // - 65536 = 4464, for the int overload as well.
    struct IntCase {
        const char* stored;
        int expected;
    } ints[] = {{"70000", 4464}, {"  -12abc", -12}, {"+7", 7}, {"abc", 0}, {"-32768", -32768}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.stored);
        ini.SetString(s, QStringLiteral("i"), QString::fromLatin1(c.stored));
        // Both start at 1, so an expected 0 proves that the call wrote the variable.
        short sv = 1;
        int iv = 1;
        EXPECT_TRUE(ini.GetInt(s, QStringLiteral("i"), sv));
        EXPECT_TRUE(ini.GetInt(s, QStringLiteral("i"), iv));
        EXPECT_EQ(sv, c.expected);
        EXPECT_EQ(iv, c.expected);
    }
    short untouched = 42;
    EXPECT_FALSE(ini.GetInt(s, QStringLiteral("missing"), untouched));
    // An absent key leaves the caller's value in place, so a default can be set beforehand.
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(ini.GetIntOr(s, QStringLiteral("missing"), 7), 7);
    ini.SetString(s, QStringLiteral("i"), QStringLiteral("0"));
    // A stored 0 is a real value; the fallback 7 is for an absent key.
    EXPECT_EQ(ini.GetIntOr(s, QStringLiteral("i"), 7), 0);
    // A long digit string wraps instead of overflowing a signed value.
    ini.SetString(s, QStringLiteral("i"), QStringLiteral("99999999999999999999"));
    // Success is all that is checked here, not the number that the wrapping yields.
    EXPECT_TRUE(ini.GetInt(s, QStringLiteral("i"), untouched));

    // Too few numbers are not an error: "10,20" gives 10 to red and green and 20 to blue, and a
    // single number goes to blue. Each channel keeps its low byte, so 256 becomes 0, -1 becomes
    // 255 and 511 becomes 255.
    struct ColourCase {
        const char* stored;
        COLORREF expected;
    } colours[] = {{"10,20,30", RGB(10, 20, 30)}, {"10,20", RGB(10, 10, 20)}, {"255", RGB(0, 0, 255)},
                   {"256,-1,511", RGB(0, 255, 255)}, {"", 0}};
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.stored);
        ini.SetString(s, QStringLiteral("c"), QString::fromLatin1(c.stored));
        COLORREF out = 0x12345678;
        // Storing "" removed the key, so the read fails and must leave the preset colour
        // untouched.
        if (!*c.stored) {
            EXPECT_FALSE(ini.GetColor(s, QStringLiteral("c"), out));
            EXPECT_EQ(out, 0x12345678u);
            continue;
        }
        EXPECT_TRUE(ini.GetColor(s, QStringLiteral("c"), out));
        EXPECT_EQ(out, c.expected);
    }
    // A COLORREF has red in its lowest byte: 0x11 is 17, 0x22 is 34 and 0x33 is 51. The top byte
    // 0xFF is not written.
    ini.SetColor(s, QStringLiteral("c"), 0xFF332211);
    ini.GetString(s, QStringLiteral("c"), text);
    EXPECT_EQ(text, QStringLiteral("17,34,51"));

    ini.SetRect(s, QStringLiteral("r"), CRect(-1, 2, 300, 400));
    ini.GetString(s, QStringLiteral("r"), text);
    EXPECT_EQ(text, QStringLiteral("-1,2,300,400"));
    CRect rc;
    EXPECT_TRUE(ini.GetRect(s, QStringLiteral("r"), rc));
    EXPECT_EQ(rc, CRect(-1, 2, 300, 400));
    ini.SetString(s, QStringLiteral("r"), QStringLiteral("5,6"));
    EXPECT_TRUE(ini.GetRect(s, QStringLiteral("r"), rc));
    // As with colours, a short list is accepted: 5 fills left, top and right, and 6 becomes
    // bottom.
    EXPECT_EQ(rc, CRect(5, 5, 5, 6));

    ini.SetPosition(s, QStringLiteral("p"), CPoint(-3, 9));
    CPoint pt;
    EXPECT_TRUE(ini.GetPosition(s, QStringLiteral("p"), pt));
    EXPECT_EQ(pt, CPoint(-3, 9));

    // The index is cut to 16 bits, so 65537 and 1 name the same entry.
    ini.SetIndexedString(s, 65537, QStringLiteral("one"));
    QString indexed = QStringLiteral("stale");
    EXPECT_TRUE(ini.GetIndexedString(s, 1, indexed));
    EXPECT_EQ(indexed, QStringLiteral("one"));
    // Index 2 was not set, and the failed read empties the old text, as GetString does.
    EXPECT_FALSE(ini.GetIndexedString(s, 2, indexed));
    EXPECT_TRUE(indexed.isEmpty());
}

TEST_F(IniFileTest, SaveWritesOnlyDirtyWritableStores)
{
    const QString path = Write("[A]\nk=1\n");
    // The file is dated back by an hour, so that even a rewrite with equal bytes would show in its
    // modification time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(before, QFileDevice::FileModificationTime));
    f.close();

    CIniFile ini;
    ASSERT_EQ(ini.Load(path), 1);
    // Nothing was changed after loading, so Save reports success without writing. The bare LF line
    // ends confirm it, as a written file has CR LF.
    EXPECT_EQ(ini.Save(), 1);
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[A]\nk=1\n"));
    EXPECT_EQ(QFileInfo(path).lastModified(), before);

    ini.SetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")); // same value still dirties
    EXPECT_EQ(ini.Save(), 1);
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[A]\r\nk=1\r\n"));
    // A successful Save does not clear the flag, so later calls write the whole store again.
    EXPECT_TRUE(ini.IsDirty());
    // Still dirty: a change made to the file behind the store's back is overwritten again.
    testenv::WriteFile(path, "other");
    EXPECT_EQ(ini.Save(), 1);
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[A]\r\nk=1\r\n"));

    CIniFile readOnly;
    // The second argument of Load selects the compressed form, the third makes the store
    // read-only. Save then returns 1 even though the changed value is not written, so its result
    // does not prove that the file is up to date.
    ASSERT_EQ(readOnly.Load(path, 0, 1), 1);
    readOnly.SetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"));
    EXPECT_EQ(readOnly.Save(), 1);
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[A]\r\nk=1\r\n"));
}

TEST_F(IniFileTest, MissingFileIsCreatedByTheFirstSave)
{
    const QString path = Path(QStringLiteral("Settings.ini"));
    CIniFile ini;
    // Set before the load, to show that failing to find the file does not drop values already
    // held.
    ini.SetString(QStringLiteral("Keep"), QStringLiteral("k"), QStringLiteral("v"));
    // The load reports 0 but still remembers the path, which is what lets the later Save create
    // the file.
    EXPECT_EQ(ini.Load(path), 0);
    EXPECT_EQ(ini.GetFileName(), path);
    EXPECT_TRUE(ini.IsDirty()); // a failed load changes nothing
    QString v;
    EXPECT_TRUE(ini.GetString(QStringLiteral("Keep"), QStringLiteral("k"), v));
    EXPECT_EQ(ini.Save(), 1);
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[Keep]\r\nk=v\r\n"));

    CIniFile neverLoaded;
    EXPECT_EQ(neverLoaded.Save(), 1); // not dirty: nothing to do
    neverLoaded.SetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(neverLoaded.Save(), 0); // no file name
}

TEST_F(IniFileTest, FailedSaveKeepsTheOldFileAndStaysDirty)
{
    CIniFile ini;
    ini.SetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    // SaveAs does not create folders on the way to the file.
    EXPECT_EQ(ini.SaveAs(Path(QStringLiteral("missing/folder/x.ini"))), 0);
    EXPECT_TRUE(ini.IsDirty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing/folder/x.ini"))));

    // A folder we cannot write into: the old file stays as it was, byte for byte.
    const QString sub = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + QStringLiteral("/x.ini");
    ASSERT_TRUE(testenv::WriteFile(path, "[Old]\r\nk=1\r\n"));
    // Without write permission on the folder no new file can be made beside x.ini, although x.ini
    // itself could still be opened for writing. The old bytes survive because the new text goes to
    // a temporary file first.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root is not held back by permission bits, so trying it out is the way to learn whether the
    // failure can be provoked here.
    QFile probe(sub + QStringLiteral("/probe"));
    const bool canStillWrite = probe.open(QIODevice::WriteOnly); // true when running as root
    probe.close();
    probe.remove();
    if (!canStillWrite) {
        EXPECT_EQ(ini.SaveAs(path), 0);
        EXPECT_EQ(testenv::ReadFile(path), QByteArray("[Old]\r\nk=1\r\n"));
        EXPECT_TRUE(ini.IsDirty());
    }
    // Write permission has to come back before the next save, and also so that the temporary
    // folder can be removed at the end.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ini.SaveAs(path), 1);
    EXPECT_EQ(testenv::ReadFile(path), QByteArray("[A]\r\nk=v\r\n"));

    // Also as root: a file whose name leaves no room for the temporary name beside it.
    const QString longName = Path(QString(250, QLatin1Char('n')) + QStringLiteral(".ini"));
    ASSERT_TRUE(testenv::WriteFile(longName, "[Old]\r\nk=1\r\n"));
    EXPECT_EQ(ini.SaveAs(longName), 0);
    EXPECT_EQ(testenv::ReadFile(longName), QByteArray("[Old]\r\nk=1\r\n"));
    EXPECT_TRUE(ini.IsDirty());
}

TEST_F(IniFileTest, LoadMergesAndRemoveAllEmpties)
{
    CIniFile ini;
    ASSERT_EQ(ini.Load(Write("[A]\nk=1\nj=1\n", QStringLiteral("a.ini"))), 1);
    // The second load goes on top of the first: k is overwritten with 2, j stays and B is added.
    // The file name follows the latest load, so a Save would go to b.ini.
    ASSERT_EQ(ini.Load(Write("[A]\nk=2\n[B]\nx=y\n", QStringLiteral("b.ini"))), 1);
    EXPECT_EQ(Dump(ini), QStringLiteral("A/j=1|A/k=2|B/x=y"));
    EXPECT_EQ(ini.GetFileName(), Path(QStringLiteral("b.ini")));

    ini.RemoveSection(QStringLiteral("B"));
    // Removing a section does not mark the store dirty, so a Save straight after it would not
    // write the change.
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_TRUE(ini.RenameSection(QStringLiteral("A"), QStringLiteral("C")));
    // A is gone after the first rename, and renaming an absent section fails.
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("A"), QStringLiteral("D")));
    EXPECT_EQ(Dump(ini), QStringLiteral("C/j=1|C/k=2"));
    ini.RemoveAll();
    EXPECT_TRUE(ini.GetSectionNames().isEmpty());
}

TEST_F(IniFileTest, CompressedFormRoundTrip)
{
    const QString path = Path(QStringLiteral("c.ini"));
    CIniFile a;
    a.Load(path, 1, 0); // missing: sets the compressed flag and the name
    a.SetString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("value"));
    ASSERT_EQ(a.Save(), 1);
    // The compressed form is recognised by this four-byte start.
    EXPECT_TRUE(testenv::ReadFile(path).startsWith("ZV10"));

    CIniFile b;
    // The flag has to be passed again when reading.
    ASSERT_EQ(b.Load(path, 1, 0), 1);
    EXPECT_EQ(Dump(b), QStringLiteral("S/k=value"));

    // A plain file or a missing one read as compressed gives an empty, successful load.
    CIniFile c;
    EXPECT_EQ(c.Load(Write("[A]\nk=1\n"), 1, 0), 1);
    EXPECT_TRUE(c.GetSectionNames().isEmpty());
    // A missing file counts as success in compressed mode, whereas a plain load of one returns 0.
    EXPECT_EQ(c.Load(Path(QStringLiteral("missing.ini")), 1, 0), 1);
    EXPECT_TRUE(c.GetSectionNames().isEmpty());

    // A compressed file cut short fails and merges nothing.
    const QByteArray packed = testenv::ReadFile(path);
    CIniFile d;
    // A value of its own lets the test see that the failed load neither replaced nor cleared the
    // content.
    d.SetString(QStringLiteral("Own"), QStringLiteral("k"), QStringLiteral("1"));
    // Two bytes short is enough for the load to be refused as a whole instead of keeping the part
    // that could be unpacked.
    EXPECT_EQ(d.Load(Write(packed.left(packed.size() - 2), QStringLiteral("cut.ini")), 1, 0), 0);
    EXPECT_EQ(Dump(d), QStringLiteral("Own/k=1"));
    EXPECT_TRUE(d.IsDirty());
}

TEST_F(IniFileTest, ItemLists)
{
    CIniFile ini;
    // AddItem returns the new item's ID. The IDs stand in the list's own section, and the data of
    // item 1 is in section "B.1".
    EXPECT_EQ(ini.AddItem(QStringLiteral("B"), QStringLiteral("first")), 0);
    EXPECT_EQ(ini.AddItem(QStringLiteral("B"), QStringLiteral("second")), 1);
    EXPECT_EQ(ini.AddItem(QStringLiteral("B"), QStringLiteral("third")), 2);
    QString ids;
    ini.GetString(QStringLiteral("B"), QStringLiteral("IDs"), ids);
    // A comma follows each ID, the last one too; the reader depends on it, as the end of this test
    // shows.
    EXPECT_EQ(ids, QStringLiteral("0,1,2,"));

    ini.RemoveItem(QStringLiteral("B"), 1);
    ini.GetString(QStringLiteral("B"), QStringLiteral("IDs"), ids);
    EXPECT_EQ(ids, QStringLiteral("0,2,"));
    EXPECT_FALSE(ini.HasSection(QStringLiteral("B.1")));
    // The freed ID 1 is not given out again; counting goes on after 2, so an old ID does not
    // suddenly mean another item.
    EXPECT_EQ(ini.AddItem(QStringLiteral("B"), QStringLiteral("fourth")), 3);

    QStringList names{QStringLiteral("kept")};
    // Items are appended to what the list already holds, and the result is the length of the whole
    // list: one kept entry and three names make 4.
    EXPECT_EQ(ini.GetItems(QStringLiteral("B"), names, true), 4);
    EXPECT_EQ(names, QStringList({QStringLiteral("kept"), QStringLiteral("first"), QStringLiteral("third"),
                                  QStringLiteral("fourth")}));
    // The result is the ID, not the position: "third" is now second in the list but still has ID
    // 2. Names are compared with case.
    EXPECT_EQ(ini.FindItem(QStringLiteral("B"), QStringLiteral("third")), 2);
    EXPECT_EQ(ini.FindItem(QStringLiteral("B"), QStringLiteral("THIRD")), -1);

    ini.SetItemValueByName(QStringLiteral("B"), QStringLiteral("third"), QStringLiteral("Url"), QStringLiteral("u"));
    EXPECT_EQ(ini.GetItemValue(QStringLiteral("B"), 2, QStringLiteral("Url")), QStringLiteral("u"));
    // Renaming keeps the item's ID and its other values, so Url is found under the new name.
    ini.RenameItem(QStringLiteral("B"), QStringLiteral("third"), QStringLiteral("renamed"));
    EXPECT_EQ(ini.GetItemValueByName(QStringLiteral("B"), QStringLiteral("renamed"), QStringLiteral("Url")),
              QStringLiteral("u"));
    EXPECT_TRUE(ini.GetItemValueByName(QStringLiteral("B"), QStringLiteral("nobody"), QStringLiteral("Url")).isEmpty());

    // The short overloads below take no list name and work on this current section.
    ini.SetCurrentSection(QStringLiteral("B"));
    ini.RemoveItemByName(QStringLiteral("first"));
    ini.RemoveItemByName(QStringLiteral("renamed"));
    ini.RemoveItem(3);
    // With the last item gone the ID list is empty, and an empty value removes its key, so IDs is
    // no longer found.
    EXPECT_FALSE(ini.GetString(QStringLiteral("B"), QStringLiteral("IDs"), ids));
    QStringList none;
    EXPECT_EQ(ini.GetItems(none, false), 0);

    // Text after the last comma is ignored.
    ini.SetString(QStringLiteral("X"), QStringLiteral("IDs"), QStringLiteral("4,7,9"));
    QStringList got;
    // With false the list receives the IDs as text instead of the names. 9 is dropped because no
    // comma follows it.
    ini.GetItems(QStringLiteral("X"), got, false);
    EXPECT_EQ(got, QStringList({QStringLiteral("4"), QStringLiteral("7")}));
}

TEST(IniFileHelpers, TempFileJoinAndTrim)
{
    // The call also creates the file, empty, which reserves the name; the caller has to delete it,
    // as done below.
    const QString a = GetTempFilePath();
    const QString b = GetTempFilePath();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("~MS")));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(QFileInfo(a).size(), 0);
    QFile::remove(a);
    QFile::remove(b);

    // The separator follows the last part as well, the same form as the IDs value of an item list.
    // An empty list gives an empty string without a separator.
    EXPECT_EQ(JoinStrings({QStringLiteral("a"), QStringLiteral("b")}, QLatin1Char(',')), QStringLiteral("a,b,"));
    EXPECT_EQ(JoinStrings({}, QLatin1Char(',')), QString());

    // Blanks and tabs go from both ends, those inside stay, and a line break is not counted as a
    // blank.
    const struct {
        const char* in;
        const char* out;
    } trims[] = {{" \t a b \t ", "a b"}, {"", ""}, {" \t", ""}, {"x\n", "x\n"}};
    for (const auto& t : trims) {
        QString s = QString::fromLatin1(t.in);
        TrimBlanks(s);
        EXPECT_EQ(s, QString::fromLatin1(t.out));
    }
}
}
