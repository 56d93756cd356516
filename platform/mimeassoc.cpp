/*
 * Registers programs for the current user by writing desktop entries and the default choices in
 * mimeapps.list, and reads both back. Reading goes through ReadLines and ValueIn; writing builds
 * the whole text in memory and hands it to WriteFileAtomically. Nothing is cached, so each call
 * sees the files as they are at that moment.
 */
#include "platform/mimeassoc.h"
#include "platform/appfolder.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>

namespace platform {
namespace {
QString MimeAppsPath() { return ConfigFolder() + QStringLiteral("mimeapps.list"); }

// A missing, unreadable or empty file gives an empty list. The piece after the final line break is
// dropped, so "a\nb\n" gives two lines and writing them back adds no blank line.
QStringList ReadLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Escapes a value for a desktop-entry line: a line break must not start a new key.
QString EscapeValue(QString v)
{
    // Backslashes go first; otherwise those added for line breaks would be doubled as well.
    v.replace('\\', QStringLiteral("\\\\"));
    v.replace('\n', QStringLiteral("\\n"));
    v.replace('\r', QStringLiteral("\\r"));
    return v;
}

// The first match in the group wins, and the value comes back as written, with escapes intact.
// Only the first '=' splits a line, so "Exec=app --x=1" gives "app --x=1".
QString ValueIn(const QStringList& lines, const QString& group, const QString& key)
{
    bool inGroup = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == '[' + group + ']';
            continue;
        }
        if (!inGroup)
            continue;
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}
}

QString UserApplicationsFolder()
{
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return JoinPath(data, QStringLiteral("applications/"));
}

QString QuoteExecArgument(const QString& arg)
{
    // An empty argument must be quoted, or it would vanish from the command line.
    bool plain = !arg.isEmpty();
    for (const QChar c : arg)
        if (!(c.isLetterOrNumber() || QStringLiteral("/._-+,:@").contains(c)))
            plain = false;
    if (plain)
        return arg;
    QString q;
    for (const QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            q += '\\';
        q += c;
    }
    // A single % starts a field code in an Exec line, so 50% becomes "50%%" in quotes. Backslashes
    // added above are doubled once more when EscapeValue writes the line.
    q.replace('%', QStringLiteral("%%"));
    return '"' + q + '"';
}

// entry.exec is taken as a finished command line, so its arguments must already have gone through
// QuoteExecArgument where needed. The MIME types are joined without escaping.
bool WriteDesktopEntry(const QString& desktopId, const DesktopEntry& entry)
{
    const QString folder = UserApplicationsFolder();
    QDir().mkpath(folder);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + EscapeValue(entry.name) + '\n';
    if (!entry.comment.isEmpty())
        text += QStringLiteral("Comment=") + EscapeValue(entry.comment) + '\n';
    text += QStringLiteral("Exec=") + EscapeValue(entry.exec) + '\n';
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeValue(entry.icon) + '\n';
    if (!entry.mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=") + entry.mimeTypes.join(';') + QStringLiteral(";\n");
    text += QStringLiteral("Terminal=false\nNoDisplay=true\n");
    return WriteFileAtomically(folder + desktopId, text.toUtf8());
}

// The user's folder is searched before the system ones, so a user's entry hides a system entry of
// the same id. The first non-empty file decides, even if it has no Exec line; the result is then
// empty.
QString DesktopEntryExec(const QString& desktopId)
{
    QStringList folders{UserApplicationsFolder()};
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dirs.split(':', Qt::SkipEmptyParts))
        folders << JoinPath(d, QStringLiteral("applications/"));
    for (const QString& folder : folders) {
        const QStringList lines = ReadLines(folder + desktopId);
        if (!lines.isEmpty())
            return ValueIn(lines, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    }
    return {};
}

// Changes or adds one line and carries the others over, so other groups and types keep their
// settings.
bool SetDefaultApplication(const QString& mimeType, const QString& desktopId)
{
    const QString group = QStringLiteral("[Default Applications]");
    QStringList lines = ReadLines(MimeAppsPath());
    int groupAt = -1;
    // One past the group's last line; it stays at the file's end when no other group follows.
    int end = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t == group) {
            groupAt = i;
            continue;
        }
        if (groupAt >= 0 && t.startsWith('[') && end == lines.size() && i > groupAt) {
            end = i;
            break;
        }
    }
    const QString entry = mimeType + '=' + desktopId + ';';
    if (groupAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << group << entry;
    } else {
        bool replaced = false;
        // Stops at the first match, which is also the one ValueIn reads.
        for (int i = groupAt + 1; i < end; ++i) {
            const int eq = lines[i].indexOf('=');
            if (eq > 0 && lines[i].left(eq).trimmed() == mimeType) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // After the group's last entry, before any blank lines that end it.
            int at = end;
            while (at > groupAt + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }
    QDir().mkpath(ConfigFolder());
    return WriteFileAtomically(MimeAppsPath(), (lines.join('\n') + '\n').toUtf8());
}

QString DefaultApplication(const QString& mimeType)
{
    const QString value = ValueIn(ReadLines(MimeAppsPath()), QStringLiteral("Default Applications"), mimeType);
    // The value may list several ids in order of preference: "a.desktop;b.desktop;" gives
    // "a.desktop". No value gives an empty string.
    return value.section(';', 0, 0).trimmed();
}
}
