/*
 * Reads a ZIP archive from memory or from an open file and unpacks its entries on request. Open
 * and OpenFile differ only in the source they set up; ReadAt hides that difference from the rest.
 * ReadDirectoryEntries then fills the entry list from the central directory and completes each
 * entry from its local header, which Read relies on to find the packed bytes. ExtractAll checks
 * names and the total size first, then reads and writes one entry at a time. Failures pass through
 * Fail, which stores the message and returns false so that a caller can return its result
 * directly.
 */
#include "editor/zipreader.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

// Signatures have the value U32 gives for them: the file bytes 50 4B 05 06 read as 0x06054b50.
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr int kZip64LocatorSize = 20;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
// These are the sizes of the fixed parts only. Names, extra fields and comments follow them, with
// lengths stored in the record itself.
constexpr int kEndRecordSize = 22;
constexpr int kDirectoryEntrySize = 46;
constexpr int kLocalHeaderSize = 30;
// Deflate cannot expand data by more than this factor.
constexpr quint64 kMaxInflateRatio = 1032;

// Reads little-endian, so the bytes 34 12 give 0x1234. The caller must have checked that at + 1
// lies within the data. Without the uchar casts a byte above 0x7F would be sign-extended and spoil
// the upper half.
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

// The length is compared with what remains after offset instead of being added to it, so the test
// cannot overflow. A file that has become shorter since m_size was taken fails on the final size
// comparison.
bool CZipReader::ReadAt(qint64 offset, qint64 length, QByteArray& out)
{
    out.clear();
    if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        return false;
    if (!m_file) {
        out = m_data.mid(qsizetype(offset), qsizetype(length));
        return true;
    }
    if (!m_file->seek(offset))
        return false;
    out = m_file->read(length);
    return out.size() == length;
}

bool CZipReader::OpenFile(const QString& path)
{
    m_entries.clear();
    m_data.clear();
    m_error.clear();
    // Cleared before the first possible failure, so that CheckExtractable refuses after a failed
    // open and does not go on with the previous archive.
    m_open = false;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("Cannot open %1").arg(path));
    if (file->size() > kMaxArchiveSize)
        return Fail(QStringLiteral("%1 is too large").arg(path));
    m_size = file->size();
    // From here on ReadAt reads from the file, because it prefers m_file whenever that is set.
    m_file = std::move(file);
    return ReadDirectory();
}

bool CZipReader::ReadDirectory()
{
    m_open = ReadDirectoryEntries();
    if (m_open)
        return true;
    // A refused archive offers no entry to read or write.
    m_entries.clear();
    // The sum may already include some entries when a later one is refused.
    m_unpackedSize = 0;
    return false;
}

bool CZipReader::Open(const QByteArray& archive)
{
    // Dropping the file makes ReadAt use m_data; this has to happen before ReadDirectory reads
    // anything.
    m_file.reset();
    m_data = archive;
    m_size = m_data.size();
    m_entries.clear();
    m_error.clear();
    return ReadDirectory();
}

bool CZipReader::ReadDirectoryEntries()
{
    m_unpackedSize = 0;
    const qint64 size = m_size;
    if (size < kEndRecordSize)
        return Fail(QStringLiteral("Not a ZIP archive"));

    // The end record is the last thing in the file, followed by a comment of at most 64 KB.
    const qint64 tailStart = std::max<qint64>(0, size - kEndRecordSize - 0xFFFF);
    // The tail of a 100,000 byte archive starts at 100,000 - 22 - 65,535 = 34,443; an archive of
    // up to 65,557 bytes is read whole.
    QByteArray tail;
    if (!ReadAt(tailStart, size - tailStart, tail))
        return Fail(QStringLiteral("Cannot read the archive"));
    qsizetype endInTail = -1;
    // Searching backwards takes the last signature whose record and comment fit in the file, so a
    // chance match in the data before it does not win. The size check above guarantees that at
    // least one position is tried.
    for (qsizetype at = tail.size() - kEndRecordSize; at >= 0; --at)
        if (U32(tail, at) == kEndOfDirectory && at + kEndRecordSize + U16(tail, at + 20) <= tail.size()) {
            endInTail = at;
            break;
        }
    if (endInTail < 0)
        return Fail(QStringLiteral("Not a ZIP archive"));
    const qint64 end = tailStart + endInTail;
    // The number of this disk and that of the disk where the directory starts; both are 0 in an
    // archive of one piece.
    if (U16(tail, endInTail + 4) != 0 || U16(tail, endInTail + 6) != 0)
        return Fail(QStringLiteral("Archives on several disks are not supported"));
    const quint16 count = U16(tail, endInTail + 10);
    const quint32 dirSize = U32(tail, endInTail + 12);
    const quint32 dirOffset = U32(tail, endInTail + 16);
    // The 64-bit form keeps its real counts elsewhere; read with the 16-bit count an
    // archive of more than 65,535 entries would be unpacked only in part.
    const bool locator =
        endInTail >= kZip64LocatorSize && U32(tail, endInTail - kZip64LocatorSize) == kZip64Locator;
    // A field with all bits set says that the real value stands in the ZIP64 records. An archive
    // of exactly 65,535 entries is therefore refused as well.
    if (locator || count == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF)
        return Fail(QStringLiteral("The archive is in the ZIP64 form (more than 65,535 entries or larger than "
                                   "4 GB), which is not supported"));
    // Added in 64 bits: as 32-bit values, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass. The
    // directory has to end no later than the end record begins.
    if (quint64(dirOffset) + dirSize > quint64(end))
        return Fail(QStringLiteral("The archive's directory is damaged"));
    QByteArray dir;
    if (!ReadAt(dirOffset, dirSize, dir))
        return Fail(QStringLiteral("Cannot read the archive"));

    qsizetype at = 0;
    const qsizetype dirEnd = dir.size();
    for (int i = 0; i < count; ++i) {
        // The space for the fixed part is tested first, since U32 and the field reads below do no
        // bounds checks of their own.
        if (at + kDirectoryEntrySize > dirEnd || U32(dir, at) != kDirectoryEntry)
            return Fail(QStringLiteral("The archive's directory is damaged"));
        CZipEntry e;
        e.flags = U16(dir, at + 8);
        e.method = U16(dir, at + 10);
        e.crc = U32(dir, at + 16);
        e.packedSize = U32(dir, at + 20);
        e.size = U32(dir, at + 24);
        const quint16 nameLen = U16(dir, at + 28);
        const quint16 extraLen = U16(dir, at + 30);
        const quint16 commentLen = U16(dir, at + 32);
        e.localOffset = U32(dir, at + 42);
        // The lengths are at most 65,535 each, so the sum cannot overflow, and next is at least 46
        // bytes further on, so each round moves forward.
        const qsizetype next = at + kDirectoryEntrySize + nameLen + extraLen + commentLen;
        // Must come before the name is taken: mid would silently return a shorter name at the end
        // of the directory.
        if (next > dirEnd)
            return Fail(QStringLiteral("The archive's directory is damaged"));
        const QByteArray rawName = dir.mid(at + kDirectoryEntrySize, nameLen);
        // Bit 11: the name is UTF-8; older archives use a single-byte code page.
        e.name = (e.flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        if (rawName.contains('\0'))
            e.name = QStringLiteral("<name with a zero byte>");
        // Done before the folder test, so that a name stored as "docs\" also counts as a folder,
        // and the check for ".." sees its parts separated by '/'.
        e.name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        e.folder = e.name.endsWith(QLatin1Char('/'));
        m_entries << e;
        at = next;
    }
    // More records than the end record counts: a count that wrapped past 65,535.
    if (at + 4 <= dirEnd && U32(dir, at) == kDirectoryEntry)
        return Fail(QStringLiteral("The archive lists more than its %1 entries: it is in the ZIP64 form or damaged, "
                                   "and is not supported")
                        .arg(count));

    // Every entry's header and data lie before the directory, and no two entries
    // share any of them: a directory that points many entries at one huge entry
    // would otherwise unpack it again and again.
    struct Range {
        // Half-open: end is the first byte after the packed data. The entry number is kept because
        // sorting loses the directory's order, and the error message needs the names.
        qint64 start, end;
        int entry;
    };
    std::vector<Range> ranges;
    ranges.reserve(std::size_t(m_entries.size()));
    for (int i = 0; i < m_entries.size(); ++i) {
        CZipEntry& e = m_entries[i];
        QByteArray header;
        if (!ReadAt(e.localOffset, kLocalHeaderSize, header) || U32(header, 0) != kLocalHeader)
            return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
        // The name and extra lengths come from the local header, as they may differ from those in
        // the directory. With the header at 0, a 5-byte name and no extra field, the data starts
        // at 0 + 30 + 5 = 35.
        e.dataOffset = qint64(e.localOffset) + kLocalHeaderSize + U16(header, 26) + U16(header, 28);
        const qint64 dataEnd = e.dataOffset + e.packedSize;
        if (dataEnd > qint64(dirOffset))
            return Fail(QStringLiteral("The entry %1 runs past the end of the archive").arg(e.name));
        ranges.push_back({qint64(e.localOffset), dataEnd, i});
        // Folder entries are left out because ExtractAll writes nothing for them.
        if (!e.folder)
            m_unpackedSize += e.size;
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    // Once sorted by start, comparing neighbours is enough: if two ranges overlap, some
    // neighbouring pair does too. [0,100) and [100,180) pass, while [0,100) and [90,180) are
    // refused.
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].start < ranges[i - 1].end)
            return Fail(QStringLiteral("The entries %1 and %2 share their data: the archive is damaged or crafted")
                            .arg(m_entries[ranges[i - 1].entry].name, m_entries[ranges[i].entry].name));
    return true;
}

// Compares names exactly, including case, and the first of several equal names wins. The pointer
// leads into m_entries and must not be used after the next Open or OpenFile.
const CZipEntry* CZipReader::Find(const QString& name) const
{
    for (const CZipEntry& e : m_entries)
        if (!e.folder && e.name == name)
            return &e;
    return nullptr;
}

bool CZipReader::Read(const CZipEntry& e, QByteArray& out)
{
    out.clear();
    if (e.flags & 0x1)
        return Fail(QStringLiteral("The entry %1 is encrypted").arg(e.name));
    // Checked before the output is allocated, so that a small entry cannot claim a huge size: 100
    // packed bytes may give at most 100 * 1032 + 1024 = 104,224 bytes.
    if (e.method == 8 && (quint64(e.size) > quint64(e.packedSize) * kMaxInflateRatio + 1024 || e.size > kMaxArchiveSize))
        return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
    if (e.method != 0 && e.method != 8)
        return Fail(QStringLiteral("The entry %1 uses an unsupported compression method").arg(e.name));
    if (e.method == 0 && e.packedSize != e.size)
        return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
    QByteArray packedBytes;
    // A data offset of 0 is the default of an entry that was not completed from a local header.
    if (e.dataOffset <= 0 || !ReadAt(e.dataOffset, e.packedSize, packedBytes))
        return Fail(QStringLiteral("The entry %1 runs past the end of the archive").arg(e.name));
    const auto* packed = reinterpret_cast<const Bytef*>(packedBytes.constData());

    if (e.method == 0) {
        out = packedBytes;
    } else {
        out.resize(qsizetype(e.size));
        z_stream z{};
        // Negative window bits select raw deflate data without the zlib header and trailer, which
        // is the form ZIP stores.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return Fail(QStringLiteral("Cannot inflate %1").arg(e.name));
        z.next_in = const_cast<Bytef*>(packed);
        z.avail_in = e.packedSize;
        // One spare byte tells an entry longer than it claims from one that fits.
        char spare = 0;
        // An empty entry still has a deflate stream to be read to its end, so the spare byte
        // serves as its output.
        z.next_out = reinterpret_cast<Bytef*>(e.size ? out.data() : &spare);
        z.avail_out = e.size ? e.size : 1;
        int rc = inflate(&z, Z_FINISH);
        // The output is full but the end of the stream has not been seen. If the entry fits, this
        // call reaches the end without writing; if it is longer, a byte lands in spare and
        // total_out becomes e.size + 1.
        if (rc != Z_STREAM_END && z.avail_out == 0 && e.size) {
            z.next_out = reinterpret_cast<Bytef*>(&spare);
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
        }
        const uLong produced = z.total_out;
        inflateEnd(&z);
        // The size is compared too, because a stream that ends early leaves the rest of the output
        // unfilled.
        if (rc != Z_STREAM_END || produced != e.size) {
            out.clear();
            return Fail(QStringLiteral("The entry %1 is damaged").arg(e.name));
        }
    }
    // Covers stored and inflated entries alike. The output is emptied on a mismatch, so the caller
    // gets no damaged bytes.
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
    // Only a whole part counts: "a/../b" is refused even though it stays inside the folder, while
    // "a..b" passes.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool CZipReader::CheckExtractable()
{
    // A refused archive keeps the reason it was refused for.
    if (!m_open)
        return m_error.isEmpty() ? Fail(QStringLiteral("No archive is open")) : false;
    // Any folder will do to see where a name lands.
    const QString root = QStringLiteral("/folder");
    for (const CZipEntry& e : m_entries) {
        // The '/' after the root matters: it keeps a sibling such as "/folder2" from matching, and
        // refuses the name ".", which cleans to the root itself.
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        if (!IsSafeEntryName(e.name) || !target.startsWith(root + QLatin1Char('/')))
            return Fail(QStringLiteral("The archive holds an entry that would be written outside its folder: %1")
                            .arg(e.name));
    }
    // Directory sizes suffice here, since Read refuses an entry whose bytes do not match its size.
    // The message rounds up, so one byte over the limit shows as 257 MB and not 256.
    if (m_unpackedSize > kMaxUnpackedSize)
        return Fail(QStringLiteral("The archive would unpack to %1 MB, more than the %2 MB a package may hold")
                        .arg((m_unpackedSize + (1 << 20) - 1) >> 20)
                        .arg(kMaxUnpackedSize >> 20));
    return true;
}

bool CZipReader::ExtractAll(const QString& folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Targets are built from root; this form, with links resolved, is what the real parent folders
    // are compared with. It is empty when the folder does not exist.
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    if (rootCanonical.isEmpty())
        return Fail(QStringLiteral("The folder %1 does not exist").arg(folder));
    if (!CheckExtractable())
        return false;
    for (const CZipEntry& e : m_entries) {
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        if (!target.startsWith(root + QLatin1Char('/')))
            return Fail(QStringLiteral("The archive holds an entry that would be written outside its folder: %1")
                            .arg(e.name));
    }
    // Files written before a later entry fails stay in the folder.
    for (const CZipEntry& e : m_entries) {
        if (e.folder)
            continue;
        QByteArray bytes;
        if (!Read(e, bytes))
            return false;
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        const QString parent = QFileInfo(target).absolutePath();
        // The folder has to exist before the next step, as canonicalFilePath gives an empty string
        // for a missing path.
        if (!QDir().mkpath(parent))
            return Fail(QStringLiteral("Cannot create the folder %1").arg(parent));
        // A link left in the folder must not carry the file elsewhere.
        const QString parentCanonical = QFileInfo(parent).canonicalFilePath();
        if (parentCanonical != rootCanonical && !parentCanonical.startsWith(rootCanonical + QLatin1Char('/')))
            return Fail(QStringLiteral("The archive holds an entry that would be written outside its folder: %1")
                            .arg(e.name));
        // Opening a link for writing would change the file it points to; removing it first puts a
        // new file in its place.
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !platform::WriteAllChecked(out, bytes))
            return Fail(QStringLiteral("Cannot write %1").arg(target));
    }
    return true;
}
