#pragma once
// Folder listings, tree copy and deletion, and a few helpers of the same unit.
// Nothing here moves the process's current directory: listings give bare names
// and the folder they were listed in (GetListedFolder), and callers join them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class CFolderUtil {
public:
    // progress, when given, is called with the copy's progress command before each file.
    using ProgressFn = std::function<void(int command)>;
    explicit CFolderUtil(ProgressFn progress = {}) : m_progress(std::move(progress)) {}

    // The names (no folder) of the files matching pattern ('*' and '?', letter
    // case ignored), hidden ones included, sorted by name. An empty folder means
    // the current directory. False, with the array emptied, when the folder
    // cannot be entered.
    bool ListFiles(QStringList& array, const QString& pattern, const QString& folder = QString());
    // Appends folder + "/" + name for every matching file of the tree, a folder's
    // own files before those of its subfolders.
    void ListFilesRecursive(QStringList& array, const QString& pattern, const QString& folder);
    // The names of the subfolders.
    bool ListSubfolders(QStringList& array, const QString& folder = QString());
    // The folder of the last listing, ending in '/', to join with its names.
    QString GetListedFolder() const { return m_listed; }

    // True when the path is a folder that can be entered; false for an empty path.
    bool FolderExists(const QString& path) const;
    // Creates every missing folder of the path; always true.
    bool CreateFolderPath(const QString& path) const;
    // Copies the source tree into the target (created when missing), overwriting
    // same-named files and keeping the target's others. Files that cannot be
    // copied (a read-only target) are recorded as failures and the copy goes on;
    // false only when a folder is missing or cannot be listed.
    bool CopyTree(const QString& source, const QString& target);
    // Deletes the plain files of the folder (not read-only, not hidden); true.
    bool DeleteFiles(const QString& folder = QString());
    // Deletes the folder with everything beneath it that DeleteFiles may delete;
    // false when a folder cannot be removed.
    bool DeleteTree(const QString& folder);
    QString GetFirstSubfolder(const QString& folder = QString()) const;
    int CountFilesRecursive(const QString& folder);

    void SetProgressWindow(ProgressFn progress) { m_progress = std::move(progress); }
    void ClearFailures();
    const QStringList& FailedSources() const { return m_failedSources; }
    const QStringList& FailedTargets() const { return m_failedTargets; }

private:
    bool CopyTreeInner(const QString& source, const QString& target, QStringList& visited);

    QString m_currentFile;
    ProgressFn m_progress;
    QStringList m_failedSources;
    QStringList m_failedTargets;
    QString m_listed;
};

// The free forms of the members of the same names.
void CreateFolderPath(const QString& path);
bool FolderExists(const QString& path);

// Reads the source whole and writes it to the target, created anew; false when
// failIfExists is set and the target exists, or either file cannot be used.
bool CopyFileBytes(const QString& source, const QString& target, bool failIfExists);

// The text before the last separator ('\' or '/'), with '/' separators; the
// whole text when it holds none.
QString StripLastPathPart(const QString& path);
// Writes the bytes into the file, replaced as a whole; false when it cannot be written.
bool WriteStringToFile(const QByteArray& text, const QString& path);

// Cuts text at the first sep: head = the part before it, text = the rest after
// it, 1. Without sep head = the whole text, text unchanged, 0.
int SplitAt(QByteArray& head, QByteArray& text, char sep);
// Removes blanks (only ' ') from the start, and from the end with trimEnd.
void TrimBlanksInPlace(QByteArray& text, bool trimEnd);
// Handles the thread's events for the given time; returns the monotonic
// millisecond tick at the end.
qint64 WaitWithMessagePump(int milliseconds);
