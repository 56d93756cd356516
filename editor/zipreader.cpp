#include "editor/zipreader.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr int kEndRecordSize = 22;
constexpr int kDirectoryEntrySize = 46;
constexpr int kLocalHeaderSize = 30;
// Deflate cannot expand data by more than this factor.
constexpr quint64 kMaxInflateRatio = 1032;

quint16 U16(const QByteArray& d, qsizetype at)
{
    return quint16(uchar(d.at(at)) | uchar(d.at(at + 1)) << 8);
}

quint32 U32(const QByteArray& d, qsizetype at)
{
    return quint32(U16(d, at)) | quint32(U16(d, at + 2)) << 16;
}

} // namespace

bool CZipReader::Fail(const QString& message)
{
    m_error = message;
    return false;
}

bool CZipReader::OpenFile(const QString& path)
{
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("Cannot open %1").arg(path));
    if (file.size() > kMaxArchiveSize)
        return Fail(QStringLiteral("%1 is too large").arg(path));
    return Open(file.readAll());
}

bool CZipReader::Open(const QByteArray& archive)
{
    m_data = archive;
    m_entries.clear();
    m_error.clear();
    const qsizetype size = m_data.size();
    if (size < kEndRecordSize)
        return Fail(QStringLiteral("Not a ZIP archive"));

    // The end record is the last thing in the file, followed by a comment of at most 64 KB.
    qsizetype end = -1;
    for (qsizetype at = size - kEndRecordSize; at >= 0 && at >= size - kEndRecordSize - 0xFFFF; --at)
        if (U32(m_data, at) == kEndOfDirectory && at + kEndRecordSize + U16(m_data, at + 20) <= size) {
            end = at;
            break;
        }
    if (end < 0)
        return Fail(QStringLiteral("Not a ZIP archive"));
    if (U16(m_data, end + 4) != 0 || U16(m_data, end + 6) != 0)
        return Fail(QStringLiteral("Archives on several disks are not supported"));
    const quint16 count = U16(m_data, end + 10);
    const quint32 dirSize = U32(m_data, end + 12);
    const quint32 dirOffset = U32(m_data, end + 16);
    if (quint64(dirOffset) + dirSize > quint64(end))
        return Fail(QStringLiteral("The archive's directory is damaged"));

    qsizetype at = dirOffset;
    const qsizetype dirEnd = qsizetype(dirOffset) + dirSize;
    for (int i = 0; i < count; ++i) {
        if (at + kDirectoryEntrySize > dirEnd || U32(m_data, at) != kDirectoryEntry)
            return Fail(QStringLiteral("The archive's directory is damaged"));
        CZipEntry e;
        e.flags = U16(m_data, at + 8);
        e.method = U16(m_data, at + 10);
        e.crc = U32(m_data, at + 16);
        e.packedSize = U32(m_data, at + 20);
        e.size = U32(m_data, at + 24);
        const quint16 nameLen = U16(m_data, at + 28);
        const quint16 extraLen = U16(m_data, at + 30);
        const quint16 commentLen = U16(m_data, at + 32);
        e.localOffset = U32(m_data, at + 42);
        const qsizetype next = at + kDirectoryEntrySize + nameLen + extraLen + commentLen;
        if (next > dirEnd)
            return Fail(QStringLiteral("The archive's directory is damaged"));
        const QByteArray rawName = m_data.mid(at + kDirectoryEntrySize, nameLen);
        // Bit 11: the name is UTF-8; older archives use a single-byte code page.
        e.name = (e.flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        if (rawName.contains('\0'))
            e.name = QStringLiteral("<name with a zero byte>");
        e.name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        e.folder = e.name.endsWith(QLatin1Char('/'));
        m_entries << e;
        at = next;
    }
    return true;
}

bool CZipReader::Read(const CZipEntry& e, QByteArray& out)
{
    out.clear();
    const qsizetype size = m_data.size();
    const qsizetype local = e.localOffset;
    if (local + kLocalHeaderSize > size || U32(m_data, local) != kLocalHeader)
        return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
    const qsizetype dataStart = local + kLocalHeaderSize + U16(m_data, local + 26) + U16(m_data, local + 28);
    if (dataStart > size || quint64(dataStart) + e.packedSize > quint64(size))
        return Fail(QStringLiteral("The entry %1 runs past the end of the archive").arg(e.name));
    if (e.flags & 0x1)
        return Fail(QStringLiteral("The entry %1 is encrypted").arg(e.name));
    const auto* packed = reinterpret_cast<const Bytef*>(m_data.constData() + dataStart);

    if (e.method == 0) {
        if (e.packedSize != e.size)
            return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
        out = QByteArray(reinterpret_cast<const char*>(packed), qsizetype(e.size));
    } else if (e.method == 8) {
        if (quint64(e.size) > quint64(e.packedSize) * kMaxInflateRatio + 1024 || e.size > kMaxArchiveSize)
            return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
        out.resize(qsizetype(e.size));
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return Fail(QStringLiteral("Cannot inflate %1").arg(e.name));
        z.next_in = const_cast<Bytef*>(packed);
        z.avail_in = e.packedSize;
        // One spare byte tells an entry longer than it claims from one that fits.
        char spare = 0;
        z.next_out = reinterpret_cast<Bytef*>(e.size ? out.data() : &spare);
        z.avail_out = e.size ? e.size : 1;
        int rc = inflate(&z, Z_FINISH);
        if (rc != Z_STREAM_END && z.avail_out == 0 && e.size) {
            z.next_out = reinterpret_cast<Bytef*>(&spare);
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
        }
        const uLong produced = z.total_out;
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != e.size) {
            out.clear();
            return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
        }
    } else {
        return Fail(QStringLiteral("The entry %1 uses an unsupported compression method").arg(e.name));
    }
    if (crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != e.crc) {
        out.clear();
        return Fail(QStringLiteral("The entry %1 is damaged (checksum)").arg(e.name));
    }
    return true;
}

bool CZipReader::IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return false;
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool CZipReader::ExtractAll(const QString& folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    if (rootCanonical.isEmpty())
        return Fail(QStringLiteral("The folder %1 does not exist").arg(folder));
    for (const CZipEntry& e : m_entries) {
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        if (!IsSafeEntryName(e.name) || !target.startsWith(root + QLatin1Char('/')))
            return Fail(QStringLiteral("The archive holds an entry that would be written outside its folder: %1")
                            .arg(e.name));
    }
    for (const CZipEntry& e : m_entries) {
        if (e.folder)
            continue;
        QByteArray bytes;
        if (!Read(e, bytes))
            return false;
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        const QString parent = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(parent))
            return Fail(QStringLiteral("Cannot create the folder %1").arg(parent));
        // A link left in the folder must not carry the file elsewhere.
        const QString parentCanonical = QFileInfo(parent).canonicalFilePath();
        if (parentCanonical != rootCanonical && !parentCanonical.startsWith(rootCanonical + QLatin1Char('/')))
            return Fail(QStringLiteral("The archive holds an entry that would be written outside its folder: %1")
                            .arg(e.name));
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !platform::WriteAllChecked(out, bytes))
            return Fail(QStringLiteral("Cannot write %1").arg(target));
    }
    return true;
}
