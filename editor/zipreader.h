#pragma once
// A small reader of ZIP archives (stored and deflated entries) for component
// packages. Nothing in an archive is trusted: the directory must lie inside the
// file, every entry's header and data inside the archive before the directory and
// apart from every other entry's, its sizes must agree with what inflating gives,
// and entry names and the total unpacked size are checked before anything is
// written.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <memory>

struct CZipEntry {
    QString name;         // as stored, '\' turned into '/'
    bool folder = false;  // the name ends in '/'
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
    qint64 dataOffset = 0;  // where the packed bytes start, from the local header
};

class CZipReader {
public:
    // Reads the central directory and every entry's local header; false, with
    // ErrorString set, for anything that is not a readable archive, and for
    // entries that share their header or data with another entry.
    bool Open(const QByteArray& archive);
    // The same for a file, of which only the directory and the headers are read
    // now; an entry's bytes are read when it is asked for.
    bool OpenFile(const QString& path);
    const QVector<CZipEntry>& Entries() const { return m_entries; }
    // The file entry of that name (as stored, '\' read as '/'), or null.
    const CZipEntry* Find(const QString& name) const;
    // The entry's bytes, inflated and checked against its size and CRC.
    bool Read(const CZipEntry& entry, QByteArray& out);
    QString ErrorString() const { return m_error; }

    // Whether an entry name may be written below a folder: relative, no drive,
    // no ".." part, no zero byte, not empty.
    static bool IsSafeEntryName(const QString& name);

    // The sizes the directory gives for all file entries together.
    qint64 UnpackedSize() const { return m_unpackedSize; }
    // Whether the whole archive may be written below a folder: every name safe
    // and the unpacked size within kMaxUnpackedSize. Nothing is read or written.
    bool CheckExtractable();

    // Writes every file entry below folder (missing folders created, same-named
    // files overwritten). The archive is checked first (CheckExtractable): one
    // name that is absolute, holds "..", or would land outside the folder, or a
    // total beyond the cap refuses the whole archive and nothing is written.
    // False with ErrorString set on any failure.
    bool ExtractAll(const QString& folder);

    // Larger archives are refused rather than read.
    static constexpr qint64 kMaxArchiveSize = 256LL << 20;
    // Archives that would unpack to more than this are refused before anything is written.
    static constexpr qint64 kMaxUnpackedSize = 256LL << 20;

private:
    bool Fail(const QString& message);
    bool ReadDirectory();
    bool ReadDirectoryEntries();
    bool ReadAt(qint64 offset, qint64 length, QByteArray& out);

    QByteArray m_data;
    std::unique_ptr<QFile> m_file;
    qint64 m_size = 0;
    QVector<CZipEntry> m_entries;
    qint64 m_unpackedSize = 0;
    bool m_open = false;
    QString m_error;
};
