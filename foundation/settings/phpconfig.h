#pragma once
// Finding the PHP interpreter and its php.ini, and reading and writing php.ini the
// way the system's profile functions do: one key of one section changes, every
// other line of the file stays byte for byte.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The php.ini section the editor reads and writes.
inline constexpr char kPhpIniSection[] = "PHP";
// The error log the editor sets up, in the program folder.
inline constexpr char kPhpErrorLogName[] = "php_errors.txt";

// The value of key in section of a profile text (section and key ignore case, the
// value is trimmed and at most 255 characters); false when the key is missing.
bool GetProfileText(const QByteArray& text, const QByteArray& section, const QByteArray& key, QByteArray& value);
// The same value read as a decimal number into a 16-bit value; false when the key
// is missing or empty (the output is left as it was).
bool GetProfileShort(const QByteArray& text, const QByteArray& section, const QByteArray& key, short& value);
// The text with key set to value in section: the key's first line is replaced, a new
// key goes after the section's last entry, a missing section is added at the end.
// The file's line ends (LF or CR LF) are kept.
QByteArray SetProfileText(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                          const QByteArray& value);

// Section "PHP" of php.ini; empty when the file or the key is missing.
QString ReadPhpIniValue(const QString& iniPath, const QString& key);
// False when the file cannot be read or written (the file is then unchanged).
bool WritePhpIniValue(const QString& iniPath, const QString& key, const QString& value);

// php.ini: "General"/"PHPIni" when it names a file, else the first of the usual
// places (stored and saved); empty when there is none.
QString FindPhpIni();
QStringList PhpIniCandidates();

// The interpreter: "General"/"PHPExe" when it names a file, else the first of the
// fixed places, else the first folder of PATH holding "php" (stored and saved);
// empty when none.
QString FindPhpExe();
// The search without the settings: fixed candidates first, then the elements of
// pathVariable split at ':' (empty elements skipped, the scan ends after the last).
QString FindPhpExeIn(const QStringList& fixed, const QByteArray& pathVariable);
QStringList PhpExeCandidates();

// Returns the size remembered by the previous call (0 at first) and remembers the
// log's current size (0 when it does not exist); with no log path, returns 0 and
// remembers nothing.
qint64 UpdatePhpErrorLogSizeOf(const QString& logPath);
