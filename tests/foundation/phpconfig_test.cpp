/*
 * Exercises the lookup and rewriting of php.ini values, the search for a php program and the
 * remembered size of the PHP error log. The parsing and editing cases work on byte arrays in
 * memory, so line ends and untouched lines can be compared byte for byte; one file case then
 * repeats reading and writing in a temporary folder. The program search runs on small shell
 * scripts laid out by a fixture. Two tests touch state that outlives a call, the global settings
 * and the remembered log size, so their order of calls matters.
 */
#include "foundation/settings/phpconfig.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/foundation_ids.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PhpIni, Reading)
{
    // The text mixes a leading space, spaces around '=', quotes and CR LF ends, and the cases show
    // that none of these reach the value. log_errors stands only under [Other], so looking it up
    // under [PHP] must fail.
    const QByteArray ini = "; comment\r\n[PHP]\r\nengine = On\r\n display_errors=Off \r\nerror_log = \"/var/log/p.log\"\r\n"
                           "[Other]\r\nlog_errors=yes\r\n";
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"PHP", "display_errors", true, "Off"},
        {"php", "DISPLAY_ERRORS", true, "Off"},
        {"PHP", "engine", true, "On"},
        {"PHP", "error_log", true, "/var/log/p.log"},
        {"PHP", "log_errors", false, ""},
        {"Other", "log_errors", true, "yes"},
        {"PHP", "comment", false, ""},
    };
    for (const Case& c : cases) {
        QByteArray value;
        EXPECT_EQ(GetProfileText(ini, c.section, c.key, value), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(value, QByteArray(c.value)) << c.key;
        }
    }
    QByteArray value;
    // A long value is cut, not refused: 300 characters come back as 255 and the lookup still
    // succeeds.
    EXPECT_TRUE(GetProfileText("[PHP]\nk=" + QByteArray(300, 'v') + "\n", "PHP", "k", value));
    EXPECT_EQ(value.size(), 255);
}

TEST(PhpIni, ShortValues)
{
    const QByteArray ini = "[Main]\nwidth=120\nneg=-7\nempty=\nword=abc\n";
    short value = 99;
    EXPECT_TRUE(GetProfileShort(ini, "Main", "width", value));
    EXPECT_EQ(value, 120);
    EXPECT_TRUE(GetProfileShort(ini, "main", "NEG", value));
    EXPECT_EQ(value, -7);
    // Text that is no number counts as found and yields 0, whereas the empty value below counts as
    // not found.
    EXPECT_TRUE(GetProfileShort(ini, "Main", "word", value));
    EXPECT_EQ(value, 0);
    // A fresh value shows that neither failed lookup writes to the result.
    value = 5;
    EXPECT_FALSE(GetProfileShort(ini, "Main", "empty", value));
    EXPECT_FALSE(GetProfileShort(ini, "Main", "missing", value));
    EXPECT_EQ(value, 5);
}

TEST(PhpIni, WritingKeepsOtherLines)
{
    // Each case compares the whole text after the write, so a change to any other byte fails it.
    // The replaced line is written anew as key=value, which drops its spaces and the trailing ";
    // x", while a commented-out line with the same key is left alone. Added lines take the line
    // end already in use: CR LF in the "section missing" case, LF for an empty text.
    struct Case {
        const char* what;
        QByteArray before;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        {"replace in place, CR LF kept",
         "; top\r\n[PHP]\r\ndisplay_errors = On ; x\r\n;display_errors=Off\r\n\r\n[Zend]\r\na=b\r\n", "display_errors", "off",
         "; top\r\n[PHP]\r\ndisplay_errors=off\r\n;display_errors=Off\r\n\r\n[Zend]\r\na=b\r\n"},
        {"new key after the section's last entry",
         "[PHP]\nengine=On\n\n\n[Zend]\na=b\n", "log_errors", "on", "[PHP]\nengine=On\nlog_errors=on\n\n\n[Zend]\na=b\n"},
        {"section without a final LF", "x=1\n[PHP]\nengine=On", "html_errors", "off",
         "x=1\n[PHP]\nengine=On\nhtml_errors=off\n"},
        {"section missing", "[Zend]\r\na=b", "error_log", "/p/php_errors.txt",
         "[Zend]\r\na=b\r\n[PHP]\r\nerror_log=/p/php_errors.txt\r\n"},
        {"empty file", "", "log_errors", "on", "[PHP]\nlog_errors=on\n"},
        {"first of two equal keys", "[PHP]\nk=1\nk=2\n", "k", "3", "[PHP]\nk=3\nk=2\n"},
        {"key of another section untouched", "[Zend]\nk=1\n[PHP]\nj=2\n", "k", "5", "[Zend]\nk=1\n[PHP]\nj=2\nk=5\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetProfileText(c.before, kPhpIniSection, c.key, c.value), c.after) << c.what;
}

TEST(PhpIni, FileRoundTrip)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("php.ini"));
    // The lone 0xFF is not valid UTF-8, so it survives only if the file is rewritten as bytes and
    // not decoded to text and back.
    const QByteArray text = "[PHP]\r\n; caf\xc3\xa9 \xff bytes\r\ndisplay_errors=On\r\n";
    ASSERT_TRUE(testenv::WriteFile(ini, text));
    EXPECT_EQ(ReadPhpIniValue(ini, QStringLiteral("display_errors")), QStringLiteral("On"));
    EXPECT_TRUE(WritePhpIniValue(ini, QStringLiteral("display_errors"), QStringLiteral("off")));
    EXPECT_EQ(testenv::ReadFile(ini), QByteArray("[PHP]\r\n; caf\xc3\xa9 \xff bytes\r\ndisplay_errors=off\r\n"));
    EXPECT_EQ(ReadPhpIniValue(dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("x")), QString());
    // A file that cannot be written is reported and left as it was.
    EXPECT_FALSE(WritePhpIniValue(dir.filePath(QStringLiteral("no/such/dir/php.ini")), QStringLiteral("k"), QStringLiteral("v")));
}

class PhpExe : public ::testing::Test {
protected:
    // Makes folder/php below the temporary folder and returns its path. Without the owner's
    // execute bit the file exists but must not be chosen.
    QString MakeProgram(const QString& folder, bool executable = true)
    {
        QDir().mkpath(dir.filePath(folder));
        const QString path = dir.filePath(folder + QStringLiteral("/php"));
        testenv::WriteFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The search list is passed as bytes, so the folder is put into the file system's encoding.
    QByteArray P(const QString& folder) { return QFile::encodeName(dir.filePath(folder)); }
    QTemporaryDir dir;
};

TEST_F(PhpExe, SearchOrder)
{
    const QString fixed = MakeProgram(QStringLiteral("fixed"));
    const QString inPath = MakeProgram(QStringLiteral("bin2"));
    MakeProgram(QStringLiteral("plain"), false);
    const QString missing = dir.filePath(QStringLiteral("none/php"));

    EXPECT_EQ(FindPhpExeIn({missing, fixed}, P("bin2")), fixed);
    // Empty elements and a PATH ending in ':' are passed over.
    EXPECT_EQ(FindPhpExeIn({missing}, "::" + P("bin1") + "::" + P("bin2") + ":"), inPath);
    // A trailing '/' is not doubled; a "php" that cannot be run is no interpreter.
    EXPECT_EQ(FindPhpExeIn({}, P("plain") + ":" + P("bin2") + "/"), inPath + QString());
    // Nothing anywhere: the scan ends after the last element.
    EXPECT_EQ(FindPhpExeIn({missing}, P("bin1") + ":" + P("plain") + ":"), QString());
    EXPECT_EQ(FindPhpExeIn({}, ""), QString());
    EXPECT_EQ(FindPhpExeIn({}, ":::"), QString());
}

TEST_F(PhpExe, StoredPathFirst)
{
    const QString stored = MakeProgram(QStringLiteral("stored"));
    // The settings object is shared by the whole process, hence the RemoveAll at the end, which
    // keeps the stored path from reaching later tests.
    theSettings.SetString(LoadStr(IDS_SECTION_GENERAL), LoadStr(IDS_KEY_PHPEXE), stored);
    EXPECT_EQ(FindPhpExe(), stored);
    theSettings.RemoveAll();
}

TEST(PhpErrorLog, SizeBetweenCalls)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("php_errors.txt"));
    // Each call returns the size remembered by the call before and stores the current one. With 5
    // and then 10 bytes in the file the results are 0 and 5, and the last call returns 10 because
    // the empty path in between did not reset it.
    EXPECT_EQ(UpdatePhpErrorLogSizeOf(QString()), 0);
    UpdatePhpErrorLogSizeOf(log); // missing: remembered as 0
    testenv::WriteFile(log, "12345");
    EXPECT_EQ(UpdatePhpErrorLogSizeOf(log), 0);
    testenv::WriteFile(log, "1234567890");
    EXPECT_EQ(UpdatePhpErrorLogSizeOf(log), 5);
    EXPECT_EQ(UpdatePhpErrorLogSizeOf(QString()), 0); // no path: nothing remembered
    EXPECT_EQ(UpdatePhpErrorLogSizeOf(log), 10);
}
}
