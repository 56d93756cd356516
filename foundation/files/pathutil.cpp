/*
 * Takes path texts apart, builds keys for comparing them, and adds small file checks and reads.
 * Splitting is pure text work that never looks at the disk. GetPathPart, SplitPath and
 * GetPathFolder share one splitter and so agree on where the parts meet, and GetBuildFileKind
 * builds on GetPathPart. FileUrlToPath ends in NormalizePath, which makes addresses and plain
 * paths comparable.
 */
#include "foundation/files/pathutil.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
// Joined in order, the three parts give back the whole path with '/' separators.
struct PathParts {
    QString folder, title, extension; // extension with its dot
};

PathParts Split(const QString& rawPath)
{
    QString path = rawPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    PathParts p;
    // Without a separator this is -1, so the folder becomes left(0), which is empty, and the name
    // mid(0), the whole text.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    p.folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    // Searched in the name only, so a dot in a folder does not count: "/a.b/file" has no
    // extension. "x.tar.gz" splits into "x.tar" and ".gz", and ".rc" has an empty title.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot < 0) {
        p.title = name;
    } else {
        p.title = name.left(dot);
        p.extension = name.mid(dot);
    }
    return p;
}
}

void GetPathPart(const QString& path, QString& out, int part)
{
    out.clear();
    const PathParts p = Split(path);
    switch (part) {
    case 1: out = p.folder; break;
    case 2: out = p.title; break;
    case 3: out = p.extension.mid(1); break;
    default: break;
    }
}

void SplitPath(const QString& path, QString* drive, QString* folder, QString* title, QString* extension)
{
    const PathParts p = Split(path);
    // Each pointer may be null when the caller does not need that part.
    if (drive)
        drive->clear();
    if (folder)
        *folder = p.folder;
    if (title)
        *title = p.title;
    if (extension)
        *extension = p.extension;
}

QString GetPathFolder(const QString& path) { return Split(path).folder; }

int StripExtension(QString& text)
{
    // Searches the whole text, unlike Split: "a.b/c" becomes "a" and 1 is returned.
    const int dot = int(text.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        text.truncate(dot);
    return dot;
}

void StripExtensionsInArray(QStringList& array)
{
    for (QString& s : array)
        StripExtension(s);
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

void DeleteFileQuiet(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

bool ReadFileToString(const QString& path, QByteArray& out)
{
    out.clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const int zero = int(bytes.indexOf('\0'));
    if (zero >= 0)
        bytes.truncate(zero);
    // Filled only after the read has succeeded, so a failure leaves out empty, not partial.
    out = bytes;
    return true;
}

bool ReadFileToString(const QString& path, QString& out)
{
    QByteArray bytes;
    const bool ok = ReadFileToString(path, bytes);
    out = QString::fromUtf8(bytes);
    return ok;
}

QString GetShortPathIfSpaces(const QString& path) { return path; }

QDateTime GetFileModifiedTime(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime::currentDateTime();
}

int TestFileWritable(const QString& path)
{
    if (FileExists(path))
        return 1;
    QFile file(path);
    // NewOnly makes the open fail if the file has appeared since the check above, so the removal
    // below only meets a file created here.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 0;
    file.close();
    file.remove();
    return 2;
}

namespace {
// Changes A to Z only, so the result does not depend on the locale and other letters keep their
// case.
QString AsciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}
}

int GetBuildFileKind(const QString& path)
{
    QString title, ext;
    GetPathPart(path, title, 2);
    GetPathPart(path, ext, 3);
    // The title is tested before the extension, so "Makefile.cs" gives 3, not 1.
    if (AsciiLower(title) == QLatin1String("makefile"))
        return BUILD_FILE_MAKEFILE;
    ext = AsciiLower(ext);
    if (ext == QLatin1String("cs"))
        return BUILD_FILE_CS;
    if (ext == QLatin1String("mak"))
        return BUILD_FILE_MAK;
    return BUILD_FILE_NONE;
}

QString GetFileFolder(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // For "/file" the cut below would give an empty text, the same as for a bare name.
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString NormalizePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return AsciiLower(p);
}

QString FileUrlToPath(const QString& url)
{
    QString text = url;
    if (text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        text.remove(0, 7);
        // "file://host/path": only the local host is this machine.
        if (text.startsWith(QLatin1String("localhost/"), Qt::CaseInsensitive))
            text.remove(0, 9);
        // Decoding comes before NormalizePath so that decoded characters are normalized too: "%41"
        // becomes 'A', then 'a'. A plain path skips this step and keeps its percent signs.
        text = QUrl::fromPercentEncoding(text.toUtf8());
    }
    return NormalizePath(text);
}
