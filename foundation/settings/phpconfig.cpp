/*
 * Reads and edits single keys of an ini text held in memory, and locates php.ini and the
 * interpreter. The text functions cut the bytes into line ranges, let one scan find the section
 * and key lines, then copy the value out or splice a new entry in at those offsets. The file
 * functions wrap this in a read and an atomic write. The finders try the stored setting first,
 * then search, and save what they find for the next call.
 */
#include "foundation/settings/phpconfig.h"
#include "foundation/text/stringutil.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/foundation_ids.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kMaxProfileValue = 255;

struct ProfileLine {
    qsizetype start; // first byte of the line
    qsizetype end;   // index of its LF (or the text's size)
};

// Ranges are offsets into text and hold only while it is unchanged. "a", LF, "b" gives {0, 1} and
// {2, 3}; a final LF adds no empty line after it.
QList<ProfileLine> SplitProfileLines(const QByteArray& text)
{
    QList<ProfileLine> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf('\n', start);
        if (lf < 0)
            lf = text.size();
        lines.append({start, lf});
        start = lf + 1;
    }
    return lines;
}

QByteArray LineText(const QByteArray& text, const ProfileLine& line)
{
    // A CR before the LF is dropped from the copy but stays inside the range, which lets
    // SetProfileText replace a line's text and leave its CR LF in place.
    QByteArray s = text.mid(line.start, line.end - line.start);
    if (s.endsWith('\r'))
        s.chop(1);
    return s;
}

// "[name]" gives true and the name.
bool IsSectionLine(const QByteArray& line, QByteArray& name)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return false;
    // A "[" without a closing "]" is no header; text after the "]" is ignored.
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return false;
    name = t.mid(1, close - 1).trimmed();
    return true;
}

bool IsKeyLine(const QByteArray& line, const QByteArray& key, QByteArray* value)
{
    // The first '=' separates, so a value may hold more of them. Looking for "key", a
    // commented-out ";key = 1" does not match, because its left side keeps the semicolon.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

// Line indexes of the section's header and of its key line (-1 when missing), and
// of its last non-blank line.
struct ProfileFind {
    int header = -1, keyLine = -1, lastEntry = -1;
};

// Searches the first section of that name only: the next header ends the scan, even one that
// repeats the name.
ProfileFind FindInProfile(const QByteArray& text, const QList<ProfileLine>& lines, const QByteArray& section,
                          const QByteArray& key)
{
    ProfileFind f;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = LineText(text, lines[i]);
        QByteArray name;
        if (IsSectionLine(line, name)) {
            if (inSection)
                break;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) {
                f.header = i;
                f.lastEntry = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move lastEntry, so a new key lands above the gap before the next
        // section, or right under the header of an empty one.
        if (!line.trimmed().isEmpty())
            f.lastEntry = i;
        if (f.keyLine < 0 && IsKeyLine(line, key, nullptr))
            f.keyLine = i;
    }
    return f;
}

bool IsExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool IsProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

void StoreGeneral(int keyId, const QString& path)
{
    theSettings.SetString(QString::fromLatin1(kSecGeneral), LoadStr(keyId), path);
    theSettings.Save();
}

// One value shared by all calls of UpdatePhpErrorLogSizeOf, whatever path they pass.
qint64 g_rememberedLogSize = 0;
}

bool GetProfileText(const QByteArray& text, const QByteArray& section, const QByteArray& key, QByteArray& value)
{
    const QList<ProfileLine> lines = SplitProfileLines(text);
    const ProfileFind f = FindInProfile(text, lines, section, key);
    if (f.keyLine < 0)
        return false;
    IsKeyLine(LineText(text, lines[f.keyLine]), key, &value);
    // One pair of quotes comes off; the size test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    // Counts bytes, after the quotes are off.
    value.truncate(kMaxProfileValue);
    return true;
}

QByteArray SetProfileText(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                          const QByteArray& value)
{
    // A single CR LF anywhere makes the added line ends CR LF; an empty text gets LF.
    const QByteArray eol = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray entry = key + '=' + value;
    const QList<ProfileLine> lines = SplitProfileLines(text);
    const ProfileFind f = FindInProfile(text, lines, section, key);

    QByteArray out = text;
    if (f.keyLine >= 0) {
        const ProfileLine& l = lines[f.keyLine];
        const qsizetype len = LineText(text, l).size();
        out.replace(l.start, len, entry);
    } else if (f.header >= 0) {
        const ProfileLine& l = lines[f.lastEntry];
        // In "[PHP]", LF, "a=1", LF the last entry's LF is at 9, so the new entry goes in at 10.
        // Without a closing LF the other branch must end that line first, or both entries would
        // run together.
        if (l.end < text.size())
            out.insert(l.end + 1, entry + eol);
        else
            out.append(eol + entry + eol);
    } else {
        // The header has to start its own line, or it would become part of the last entry.
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += eol;
        out += '[' + section + ']' + eol + entry + eol;
    }
    return out;
}

QString ReadPhpIniValue(const QString& iniPath, const QString& key)
{
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray value;
    if (!GetProfileText(file.readAll(), kPhpIniSection, key.toUtf8(), value))
        return QString();
    return QString::fromUtf8(value);
}

bool WritePhpIniValue(const QString& iniPath, const QString& key, const QString& value)
{
    QByteArray text;
    QFile file(iniPath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = file.readAll();
        file.close();
    }
    const QByteArray changed = SetProfileText(text, kPhpIniSection, key.toUtf8(), value.toUtf8());
    // An entry already spelled this way needs no write, so the file is left untouched.
    if (changed == text && file.exists())
        return true;
    return platform::WriteFileAtomically(iniPath, changed);
}

QStringList PhpIniCandidates()
{
    // "php.ini" in the Windows folder, and the command-line interpreter's own file of
    // the packaged PHP versions, newest first.
    QStringList list{QStringLiteral(QUARN_WINDOWS_DIR "/php.ini")};
    QDir php(QStringLiteral(QUARN_WINDOWS_DIR "/php"));
    QStringList versions = php.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& v : versions)
        list << php.filePath(v + QStringLiteral("/cli/php.ini"));
    return list;
}

QString FindPhpIni()
{
    QString stored;
    theSettings.GetString(QString::fromLatin1(kSecGeneral), LoadStr(IDS_KEY_PHPINI), stored);
    // A stored path that no longer names a file falls through to the search, whose result replaces
    // it; when nothing is found, the setting stays as it is.
    if (IsExistingFile(stored))
        return stored;
    for (const QString& candidate : PhpIniCandidates()) {
        if (IsExistingFile(candidate)) {
            StoreGeneral(IDS_KEY_PHPINI, candidate);
            return candidate;
        }
    }
    return QString();
}

QStringList PhpExeCandidates()
{
    return {QStringLiteral("/usr/bin/php"), QStringLiteral("/usr/local/bin/php"), QStringLiteral("/opt/php/bin/php")};
}

QString FindPhpExeIn(const QStringList& fixed, const QByteArray& pathVariable)
{
    for (const QString& candidate : fixed)
        if (IsProgram(candidate))
            return candidate;
    // An empty element would mean the current folder, which is no place to take an
    // interpreter from: it is skipped.
    for (const QByteArray& element : pathVariable.split(':')) {
        if (element.isEmpty())
            continue;
        QString candidate = QFile::decodeName(element);
        // PATH names folders while the fixed list holds full paths: "/usr/bin" and "/usr/bin/"
        // both become "/usr/bin/php".
        if (!candidate.endsWith(QLatin1Char('/')))
            candidate += QLatin1Char('/');
        candidate += QStringLiteral("php");
        if (IsProgram(candidate))
            return candidate;
    }
    return QString();
}

QString FindPhpExe()
{
    QString stored;
    theSettings.GetString(QString::fromLatin1(kSecGeneral), LoadStr(IDS_KEY_PHPEXE), stored);
    if (IsExistingFile(stored))
        return stored;
    // An unset PATH arrives as an empty array, which splits into one empty element and is skipped.
    const QString found = FindPhpExeIn(PhpExeCandidates(), qgetenv("PATH"));
    if (!found.isEmpty())
        StoreGeneral(IDS_KEY_PHPEXE, found);
    return found;
}

qint64 UpdatePhpErrorLogSizeOf(const QString& logPath)
{
    if (logPath.isEmpty())
        return 0;
    const qint64 previous = g_rememberedLogSize;
    const QFileInfo info(logPath);
    // With a log of 120 and later 200 bytes, the first call returns 0 and the second 120. A log
    // that has vanished resets the memory to 0.
    g_rememberedLogSize = info.isFile() ? info.size() : 0;
    return previous;
}

bool GetProfileShort(const QByteArray& text, const QByteArray& section, const QByteArray& key, short& value)
{
    QByteArray raw;
    if (!GetProfileText(text, section, key, raw) || raw.isEmpty())
        return false;
    value = static_cast<short>(DecimalToInt(QString::fromLatin1(raw)));
    return true;
}
