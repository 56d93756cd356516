#pragma once
// Watches a set of files for changes made by other programs. One worker thread
// waits on the folders of the watched files (a save by rename replaces the file,
// so the folder is what must be watched) and compares each file of a signalled
// folder with its recorded time and size.
#include <QMap>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CFileEvent {
public:
    enum : unsigned { SizeChanged = 2, TimeChanged = 4, Deleted = 8 };

    struct CFileInfo {
        QString path;
        QString folder;            // with the trailing '/'
        std::int64_t lastWrite = 0; // nanoseconds since the epoch, 0 when unknown
        std::uint32_t size = 0;     // low 32 bits of the size
    };
    struct CFilePath {
        QString folder;
    };

    CFileEvent();
    virtual ~CFileEvent();
    CFileEvent(const CFileEvent&) = delete;
    CFileEvent& operator=(const CFileEvent&) = delete;

    void AddFile(const QString& path);
    void RemoveFile(const QString& path);
    void Start();
    // Tells the worker to stop and waits for it to end, so that two workers never run.
    void Stop();
    bool IsRunning() const { return m_running; }
    bool IsWatched(const QString& path) const;
    int FolderRecordCount() const;

    // While this returns true (the main window is closing) Start starts nothing.
    void SetClosingQuery(std::function<bool()> isClosing) { m_isClosing = std::move(isClosing); }

protected:
    // Called on the worker thread with the lock held; must not wait for the UI thread.
    virtual void OnFileEvent(unsigned flags, const QString& path) = 0;

private:
    void WatchThread();
    void CheckFolder(const QString& folder);
    void StopAndJoin();

    mutable std::recursive_mutex m_lock;
    QMap<QString, CFileInfo> m_files;
    QVector<CFilePath> m_folders;
    std::atomic<bool> m_running{false};
    std::thread m_worker;
    int m_stopFd = -1; // eventfd: the stop signal
    std::function<bool()> m_isClosing;
};
