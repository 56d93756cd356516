#pragma once
// Disk conditions for the tests of writers: a small file system of its own (a
// tmpfs mounted in a temporary folder, which needs root; tests skip without it)
// that can be filled to the last byte, and the file permissions of another user.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

class CSmallDisk {
public:
    // options: mount options of the tmpfs, for example "size=64k,nr_inodes=3".
    explicit CSmallDisk(const QByteArray& options = "size=64k")
    {
        if (!m_dir.isValid())
            return;
        const QByteArray where = QFile::encodeName(m_dir.path());
        m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) == 0;
        if (m_mounted)
            QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7777));
    }
    ~CSmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    QString Path(const QString& name = QString()) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    // Takes every free block with a filler file; the files already there stay.
    void Fill()
    {
        QFile filler(m_dir.filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block.
        while (filler.write("f", 1) == 1) {
        }
    }
    // Gives the space back.
    void Empty() { QFile::remove(m_dir.filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// File access checked as an ordinary user ("nobody") on this thread while the
// object lives: root passes every permission check, so tests that run as root
// take another user's file identity to meet a read-only file or folder.
class CAsOtherUser {
public:
    CAsOtherUser()
    {
        if (::geteuid() == 0) {
            ::setfsgid(65534);
            ::setfsuid(65534);
            m_changed = true;
        }
    }
    ~CAsOtherUser()
    {
        if (m_changed) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    CAsOtherUser(const CAsOtherUser&) = delete;
    CAsOtherUser& operator=(const CAsOtherUser&) = delete;

private:
    bool m_changed = false;
};
