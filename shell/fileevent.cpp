/*
 * Detects changes to registered files with a worker that sleeps on inotify and on an eventfd used
 * as the stop signal. AddFile records a file's present time and size; WatchThread turns the folder
 * records into watches only when it starts, which is why AddFile restarts a running worker. An
 * event on a folder leads to CheckFolder, which compares its files with their records and calls
 * OnFileEvent. m_lock guards both collections and has to be recursive, because CheckFolder calls
 * RemoveFile while holding it.
 */
#include "shell/fileevent.h"

#include <QFile>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString FolderOf(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

// false when the file does not exist; exists is false only then.
bool ReadStat(const QString& path, std::int64_t& time, std::uint32_t& size, bool& exists)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // Only these two errors mean that the file is gone. Another one, such as a refused
        // permission, leaves exists true, so the file is not taken for deleted.
        exists = errno != ENOENT && errno != ENOTDIR;
        return false;
    }
    exists = true;
    time = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // Sizes are compared modulo 4 GiB: 4294967306 bytes are recorded as 10.
    size = std::uint32_t(std::uint64_t(st.st_size) & 0xFFFFFFFFu);
    return true;
}
}

CFileEvent::CFileEvent() { m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

// A derived class has to stop the worker in its own destructor, since its OnFileEvent can no
// longer be called once this one runs.
CFileEvent::~CFileEvent()
{
    // The worker must be gone before the records it reads are freed.
    StopAndJoin();
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

void CFileEvent::AddFile(const QString& path)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (m_files.contains(path))
            return;
        CFileInfo info;
        info.path = path;
        info.folder = FolderOf(path);
        bool exists = false;
        // With both values at 0, a 10-byte file that is there at the first check is reported with
        // flags 6, time and size changed.
        if (!ReadStat(path, info.lastWrite, info.size, exists)) {
            info.lastWrite = 0;
            info.size = 0;
        }
        m_files.insert(path, info);
        // One record is added per file, even when the folder is already listed, so the folder
        // stays listed until its last file is removed.
        m_folders.append({info.folder});
    }
    // Restart outside the lock: the worker may be waiting for it.
    if (m_running) {
        Stop();
        Start();
    }
}

void CFileEvent::RemoveFile(const QString& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_files.find(path);
    if (it == m_files.end())
        return;
    // Takes out a single record, matching the one AddFile added. The watches of a running worker
    // are not touched.
    for (int i = 0; i < m_folders.size(); ++i)
        if (m_folders[i].folder == it->folder) {
            m_folders.remove(i);
            break;
        }
    m_files.erase(it);
}

bool CFileEvent::IsWatched(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_files.contains(path);
}

int CFileEvent::FolderRecordCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_folders.size();
}

void CFileEvent::Start()
{
    if (m_running || (m_isClosing && m_isClosing()) || m_stopFd < 0)
        return;
    StopAndJoin(); // a worker that ended by itself is joined before the next one
    eventfd_t drain;
    // A stop signal left from the previous run would end the new worker at once. The descriptor is
    // non-blocking, so the loop ends when the counter is empty.
    while (::eventfd_read(m_stopFd, &drain) == 0) {
    }
    m_running = true;
    try {
        m_worker = std::thread(&CFileEvent::WatchThread, this);
    } catch (...) {
        m_running = false;
    }
}

void CFileEvent::Stop() { StopAndJoin(); }

// The exchange lets only one caller send the signal. A thread cannot join itself, so a call from
// the worker returns without waiting. Other callers must not hold m_lock, which the worker may
// need before it can end.
void CFileEvent::StopAndJoin()
{
    if (m_running.exchange(false) && m_stopFd >= 0)
        ::eventfd_write(m_stopFd, 1);
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void CFileEvent::WatchThread()
{
    const int ino = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (ino < 0)
        return;
    QMap<int, QString> byWatch;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (int i = 0; i < m_folders.size();) {
            const QString folder = m_folders[i].folder;
            const int wd = ::inotify_add_watch(ino, QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                                               IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM
                                                   | IN_CREATE | IN_DELETE | IN_ONLYDIR);
            if (wd < 0) {
                // A folder that cannot be watched any more is dropped; its files stay registered.
                m_folders.remove(i);
                // i stays as it is, because the removal moved the next record into this position.
                continue;
            }
            byWatch.insert(wd, folder);
            ++i;
        }
    }
    // Changes made between recording a file and setting up the watches (a restart, or
    // the very first start) would otherwise go unnoticed until the next change.
    for (const QString& folder : byWatch)
        CheckFolder(folder);
    alignas(struct inotify_event) char buf[16384];
    while (m_running) {
        pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {ino, POLLIN, 0}};
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[0].revents & POLLIN) || !m_running)
            break;
        if (!(fds[1].revents & POLLIN))
            continue;
        QStringList signalled;
        // Reads until the queue is empty, so the many events of one save lead to a single check of
        // the folder.
        for (;;) {
            const ssize_t len = ::read(ino, buf, sizeof buf);
            if (len <= 0)
                break;
            for (ssize_t off = 0; off < len;) {
                const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + off);
                const QString folder = byWatch.value(ev->wd);
                if (!folder.isNull() && !signalled.contains(folder))
                    signalled << folder;
                // Events vary in length: a 16-byte header followed by len bytes of name, so len 16
                // moves on by 32.
                off += ssize_t(sizeof(struct inotify_event)) + ev->len;
            }
        }
        for (const QString& folder : signalled)
            CheckFolder(folder);
    }
    ::close(ino);
}

void CFileEvent::CheckFolder(const QString& folder)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const QStringList paths = m_files.keys(); // a copy: a deleted file is removed during the walk
    for (const QString& path : paths) {
        auto it = m_files.find(path);
        if (it == m_files.end() || it->folder != folder)
            continue;
        std::int64_t time = 0;
        std::uint32_t size = 0;
        bool exists = false;
        if (!ReadStat(path, time, size, exists)) {
            if (!exists) {
                OnFileEvent(Deleted, path);
                RemoveFile(path);
            } else {
                // Flags 0 report a file that exists but cannot be examined; its record is kept for
                // the next check.
                OnFileEvent(0, path);
            }
            continue;
        }
        unsigned flags = 0;
        if (it->lastWrite < time) {
            // The record is updated before the call, so the same change is not reported twice.
            it->lastWrite = time;
            flags |= TimeChanged;
        }
        if (it->size != size) {
            it->size = size;
            flags |= SizeChanged;
        }
        if (flags)
            OnFileEvent(flags, path);
    }
}
