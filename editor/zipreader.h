#pragma once
// A small reader of ZIP archives (stored and deflated entries) for component
// packages. Nothing in an archive is trusted: the directory must lie inside the
// file, every entry's data inside the archive, its sizes must agree with what
// inflating gives, and entry names are checked before anything is written.
#include <QByteArray>
#include <QString>
#include <QVector>

struct CZipEntry {
    QString name;         // as stored, '\' turned into '/'
    bool folder = false;  // the name ends in '/'
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};

class CZipReader {
public:
    // Reads the central directory; false, with ErrorString set, for anything
    // that is not a readable archive.
    bool Open(const QByteArray& archive);
    bool OpenFile(const QString& path);
    const QVector<CZipEntry>& Entries() const { return m_entries; }
    // The entry's bytes, inflated and checked against its size and CRC.
    bool Read(const CZipEntry& entry, QByteArray& out);
    QString ErrorString() const { return m_error; }

    // Whether an entry name may be written below a folder: relative, no drive,
    // no ".." part, no zero byte, not empty.
    static bool IsSafeEntryName(const QString& name);

    // Writes every file entry below folder (missing folders created, same-named
    // files overwritten). All names are checked first: one that is absolute,
    // holds "..", or would land outside the folder refuses the whole archive and
    // nothing is written. False with ErrorString set on any failure.
    bool ExtractAll(const QString& folder);

    // Larger archives are refused rather than read into memory.
    static constexpr qint64 kMaxArchiveSize = 256LL << 20;

private:
    bool Fail(const QString& message);

    QByteArray m_data;
    QVector<CZipEntry> m_entries;
    QString m_error;
};
