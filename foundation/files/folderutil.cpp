/*
 * Lists, copies and deletes folder trees through Qt's directory classes, with small helpers for
 * file bytes, byte texts and waiting. The recursive methods hand joined paths down instead of
 * changing the current directory. Each listing made through ListFiles or ListSubfolders also
 * records its folder in m_listed, so after a recursive walk that field names the last folder
 * listed. A tree copy gathers its failures in two parallel lists, which keep growing from call to
 * call until ClearFailures empties them.
 */
#include "foundation/files/folderutil.h"

#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The progress notification the copy sends before each file.
constexpr int kCopyProgressCommand = 1425;

// An empty folder gives the bare name, which stays relative to the current directory; a plain "/"
// in front would point at the root. An empty name only adds the closing separator: "a/b" and ""
// give "a/b/".
QString Join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString Normalized(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QDir FolderOrCurrent(const QString& folder)
{
    return folder.isEmpty() ? QDir::current() : QDir(Normalized(folder));
}

// On Unix-like systems the execute permission of a folder is the right to enter it, so being a
// folder is not enough.
bool CanEnter(const QString& folder)
{
    const QFileInfo info(folder.isEmpty() ? QDir::currentPath() : Normalized(folder));
    return info.isDir() && info.isExecutable();
}

// Decides what DeleteFiles may remove. isFile follows a link to its target, so links need the test
// of their own.
bool IsPlainFile(const QFileInfo& info)
{
    return info.isFile() && !info.isSymLink() && !info.isHidden() && (info.permissions() & QFileDevice::WriteOwner);
}

} // namespace

bool CFolderUtil::ListFiles(QStringList& array, const QString& pattern, const QString& folder)
{
    array.clear();
    if (!CanEnter(folder))
        return false;
    QDir dir = FolderOrCurrent(folder);
    // Set only once the folder has proved enterable, so a failed listing keeps the former value.
    m_listed = Join(dir.path(), QString());
    // "*.*" is the customary "every file", names without a dot included.
    dir.setNameFilters({pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    array = dir.entryList();
    return true;
}

void CFolderUtil::ListFilesRecursive(QStringList& array, const QString& pattern, const QString& folder)
{
    // ListFiles empties the array it is given, so each level lists into its own one and then
    // appends; passing the shared array would lose the results of the levels above.
    QStringList names;
    if (!ListFiles(names, pattern, folder))
        return;
    for (const QString& name : names)
        array << Join(Normalized(folder), name);
    QStringList subfolders;
    if (!ListSubfolders(subfolders, folder))
        return;
    // The pattern narrows the files only; subfolders are walked whatever their names.
    for (const QString& sub : subfolders)
        ListFilesRecursive(array, pattern, Join(Normalized(folder), sub));
}

bool CFolderUtil::ListSubfolders(QStringList& array, const QString& folder)
{
    array.clear();
    if (!CanEnter(folder))
        return false;
    QDir dir = FolderOrCurrent(folder);
    m_listed = Join(dir.path(), QString());
    // Without NoDotAndDotDot the recursive callers would step into the same folder or its parent
    // again.
    dir.setFilter(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    array = dir.entryList();
    return true;
}

bool CFolderUtil::FolderExists(const QString& path) const
{
    return !path.isEmpty() && CanEnter(path);
}

bool CFolderUtil::CreateFolderPath(const QString& path) const
{
    if (!path.isEmpty())
        QDir().mkpath(Normalized(path));
    return true;
}

bool CFolderUtil::CopyTree(const QString& source, const QString& target)
{
    QStringList visited;
    return CopyTreeInner(source, target, visited);
}

// Works depth first: the files of this folder, then its subfolders. A file that fails is recorded
// and passed over, but a folder that cannot be entered or listed returns false through all levels
// and ends the walk, leaving in place what was copied so far.
bool CFolderUtil::CopyTreeInner(const QString& source, const QString& target, QStringList& visited)
{
    if (!FolderExists(source)) {
        m_failedSources << source;
        m_failedTargets << target;
        return false;
    }
    // A link back up the tree would otherwise copy without end.
    const QString canonical = QFileInfo(Normalized(source)).canonicalFilePath();
    // The canonical path has its links resolved, so if a/loop links to a, it resolves to a and is
    // skipped. That counts as success, and as the target folder is created further down, no empty
    // one is left for it.
    if (visited.contains(canonical))
        return true;
    visited << canonical;

    if (!FolderExists(target))
        CreateFolderPath(target);
    QStringList files;
    if (!ListFiles(files, QStringLiteral("*"), source))
        return false;
    for (const QString& name : files) {
        m_currentFile = name;
        const QString from = Join(Normalized(source), name);
        const QString to = Join(Normalized(target), name);
        if (m_progress)
            m_progress(kCopyProgressCommand);
        if (!CopyFileBytes(from, to, false)) {
            // Both lists grow together, so one index names the source and target of the same
            // failure.
            m_failedSources << from;
            m_failedTargets << to;
        }
    }
    QStringList subfolders;
    if (!ListSubfolders(subfolders, source))
        return false;
    for (const QString& sub : subfolders)
        if (!CopyTreeInner(Join(Normalized(source), sub), Join(Normalized(target), sub), visited))
            return false;
    return true;
}

bool CFolderUtil::DeleteFiles(const QString& folder)
{
    QDir dir = CanEnter(folder) ? FolderOrCurrent(folder) : QDir::current();
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries)
        if (IsPlainFile(info))
            QFile::remove(info.filePath());
    return true;
}

// Works from the bottom up, because rmdir removes only an empty folder. A file that DeleteFiles
// spares, such as a hidden one, therefore keeps its folder and the folders above it. The first
// subfolder that fails ends the walk, with earlier ones already gone.
bool CFolderUtil::DeleteTree(const QString& folder)
{
    if (!FolderExists(folder))
        return false;
    QStringList subfolders;
    ListSubfolders(subfolders, folder);
    for (const QString& sub : subfolders) {
        const QString path = Join(Normalized(folder), sub);
        // Only the link itself goes; descending would delete the contents of the folder it points
        // to, which may lie outside this tree.
        if (QFileInfo(path).isSymLink()) {
            QFile::remove(path);
            continue;
        }
        if (!DeleteTree(path))
            return false;
    }
    DeleteFiles(folder);
    return QDir().rmdir(Normalized(folder));
}

// Does its own listing, so m_listed keeps its value. value(0) gives an empty text when there is no
// subfolder.
QString CFolderUtil::GetFirstSubfolder(const QString& folder) const
{
    if (!CanEnter(folder))
        return QString();
    QDir dir = FolderOrCurrent(folder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names.value(0);
}

int CFolderUtil::CountFilesRecursive(const QString& folder)
{
    QStringList all;
    ListFilesRecursive(all, QStringLiteral("*"), folder);
    return static_cast<int>(all.size());
}

void CFolderUtil::ClearFailures()
{
    m_failedSources.clear();
    m_failedTargets.clear();
}

void CreateFolderPath(const QString& path)
{
    CFolderUtil().CreateFolderPath(path);
}

bool FolderExists(const QString& path)
{
    return CFolderUtil().FolderExists(path);
}

bool CopyFileBytes(const QString& source, const QString& target, bool failIfExists)
{
    const QString to = Normalized(target);
    const QFileInfo targetInfo(to);
    if (targetInfo.exists()) {
        // A read-only target stays as it is, as the user marked it.
        if (failIfExists || targetInfo.isDir() || !(targetInfo.permissions() & QFileDevice::WriteOwner))
            return false;
    }
    QFile in(Normalized(source));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll returns what it got before an error, so only this test keeps a partly read source
    // from replacing the target.
    if (in.error() != QFileDevice::NoError)
        return false;
    return platform::WriteFileAtomically(to, bytes);
}

// "a\b\c" gives "a/b", "a/b/" gives "a/b", and "/x" gives an empty text.
QString StripLastPathPart(const QString& path)
{
    const QString p = Normalized(path);
    const qsizetype at = p.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? p : p.left(at);
}

bool WriteStringToFile(const QByteArray& text, const QString& path)
{
    return platform::WriteFileAtomically(Normalized(path), text);
}

// Repeated calls take a list apart. With ';' the text "a;b" gives head "a" and 1, then head "b"
// and 0; text still holds "b" then, so a loop must end on the 0.
int SplitAt(QByteArray& head, QByteArray& text, char sep)
{
    const qsizetype at = text.indexOf(sep);
    if (at < 0) {
        head = text;
        return 0;
    }
    head = text.left(at);
    text = text.mid(at + 1);
    return 1;
}

void TrimBlanksInPlace(QByteArray& text, bool trimEnd)
{
    if (trimEnd)
        while (text.endsWith(' '))
            text.chop(1);
    qsizetype n = 0;
    // The size test ends the loop for a text of blanks only, which becomes empty.
    while (n < text.size() && text[n] == ' ')
        ++n;
    text.remove(0, n);
}

// Without an application object, or with a time of zero or less, there is no wait and only the
// tick is returned.
qint64 WaitWithMessagePump(int milliseconds)
{
    if (milliseconds > 0 && QCoreApplication::instance()) {
        // Handles the events as they come, without spinning the processor.
        QEventLoop loop;
        // Must be armed before exec, which blocks until quit is called.
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QElapsedTimer tick;
    tick.start();
    // The timer was started just now, so this is the current tick, not the time waited; the
    // difference of two results gives a duration.
    return tick.msecsSinceReference();
}
