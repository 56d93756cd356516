/*
 * Converts between BMP files, bitmap library files and packed DIB blocks in memory. Both the
 * single-file and the library readers strip the file header and end in NormalizeDib, which checks
 * sizes and rebuilds the block as 40-byte header, masks, colour table and pixels. The writers
 * share BmpFileBytes, which puts a file header before the block unchanged. Refused data is
 * reported by a null array and a code in the shared DibLastError, which successful calls here do
 * not clear.
 */
#include "foundation/images/bmpfile.h"

#include "foundation/images/dib.h"
#include "platform/atomicfile.h"

#include <QFile>

#include <cstring>

namespace {
constexpr int kFileHeaderSize = 14;
constexpr int kLibraryRecordHeader = 16;
// The largest BMP file read whole (as any file read by the image codecs).
constexpr qint64 kMaxBmpFileBytes = qint64(1) << 30;

// Lets a reader record the code and return its null result in one statement.
QByteArray Fail(int code)
{
    DibLastError = code;
    return {};
}

// Only these pairs of bit count and compression pass; the row and table arithmetic in NormalizeDib
// relies on it.
bool SupportedLayout(int bits, std::uint32_t compression)
{
    switch (compression) {
    case BI_RGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8: return bits == 8;
    case BI_RLE4: return bits == 4;
    case BI_BITFIELDS: return bits == 16 || bits == 32;
    default: return false;
    }
}

// The DIB part of a BMP file (everything after the file header), rebuilt with a
// 40-byte header so that every reader of the block finds the table at byte 40.
QByteArray NormalizeDib(const unsigned char* p, std::int64_t len, std::int64_t pixelOffset)
{
    if (len < 4)
        return Fail(DIBERR_HEADER);
    const std::uint32_t headerSize = GetLe32(p);
    // The fields read below reach up to byte 36, so a header of at least 40 bytes that lies inside
    // the data covers them all.
    if (headerSize < std::uint32_t(kDibHeaderSize) || headerSize > 124 || len < std::int64_t(headerSize))
        return Fail(DIBERR_HEADER);
    DibHeader h;
    h.width = std::int32_t(GetLe32(p + 4));
    h.height = std::int32_t(GetLe32(p + 8));
    h.planes = 1;
    h.bitCount = GetLe16(p + 14);
    h.compression = GetLe32(p + 16);
    h.xPelsPerMeter = std::int32_t(GetLe32(p + 24));
    h.yPelsPerMeter = std::int32_t(GetLe32(p + 28));
    h.clrUsed = GetLe32(p + 32);
    const int bits = h.bitCount;
    // Widened before negating, because the smallest 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t height = h.height < 0 ? -std::int64_t(h.height) : h.height;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // Run-length data is stored bottom-up only, so a negative height is refused with it.
    if (!SupportedLayout(bits, h.compression) || !ImageSizeAllowed(h.width, height) || (rle && h.height < 0))
        return Fail(DIBERR_HEADER);

    // From here on this is the offset of the next unread part: first past the header, then the
    // masks, then the colour table.
    std::int64_t at = headerSize;
    std::uint32_t masks[3] = {0, 0, 0};
    if (h.compression == BI_BITFIELDS) {
        // A 40-byte header is followed by the masks; larger headers hold them.
        const std::int64_t m = headerSize == std::uint32_t(kDibHeaderSize) ? at : kDibHeaderSize;
        if (m + 12 > len)
            return Fail(DIBERR_HEADER);
        for (int i = 0; i < 3; ++i)
            masks[i] = GetLe32(p + m + 4 * i);
        if (headerSize == std::uint32_t(kDibHeaderSize))
            at += 12;
    }
    int colors = 0;
    if (bits <= 8) {
        // At 8 bits, a colour count of 0 or 300 gives the full 256 entries, while 16 gives 16.
        const int full = 1 << bits;
        colors = h.clrUsed == 0 || h.clrUsed > std::uint32_t(full) ? full : int(h.clrUsed);
    } else if (h.clrUsed <= 256) {
        at += 4 * std::int64_t(h.clrUsed); // an optional table for true-colour images is skipped
    } else {
        return Fail(DIBERR_HEADER);
    }
    // The skipped table is not copied, so its count must become 0; otherwise DibPixelOffset would
    // look for the pixels too far on.
    h.clrUsed = bits <= 8 ? std::uint32_t(colors) : 0;
    const std::int64_t tableBytes = 4 * std::int64_t(colors);
    if (at + tableBytes > len)
        return Fail(DIBERR_READ);
    const unsigned char* table = p + at;
    at += tableBytes;

    // The pixel offset is honoured when it lies between the table's end and the end
    // of the file; otherwise the pixels follow the table.
    if (pixelOffset >= at && pixelOffset < len)
        at = pixelOffset;
    // Rows without compression have a known length, so anything after them is cut off; a 2 by 2
    // image of 24 bits needs 2 rows of 8 bytes, 16 in all. Run-length data has no length known
    // beforehand and takes all that is left.
    const std::int64_t rowBytes = DibRowSize(h.width, bits);
    std::int64_t pixelBytes = len - at;
    if (!rle) {
        const std::int64_t need = rowBytes * height;
        if (pixelBytes < need)
            return Fail(DIBERR_READ);
        pixelBytes = need;
    }
    h.size = kDibHeaderSize;
    h.sizeImage = std::uint32_t(pixelBytes);
    const std::int64_t maskBytes = h.compression == BI_BITFIELDS ? 12 : 0;
    QByteArray dib;
    // The sum follows the order in which the parts are written below. The 2 by 2 image of 24 bits
    // has no masks or table, so its block is 40 + 16 = 56 bytes.
    dib.resize(qsizetype(kDibHeaderSize + maskBytes + tableBytes + pixelBytes));
    WriteDibHeader(dib, h);
    auto* d = reinterpret_cast<unsigned char*>(dib.data()) + kDibHeaderSize;
    for (int i = 0; i < 3 && maskBytes; ++i, d += 4)
        PutLe32(d, masks[i]);
    std::memcpy(d, table, std::size_t(tableBytes));
    std::memcpy(d + tableBytes, p + at, std::size_t(pixelBytes));
    return dib;
}
}

bool ReadChunked(QIODevice& device, char* buffer, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 piece = qMin(kChunkSize, size - done);
        // A short read counts as failure, even when more data might come later, so the buffer is
        // complete whenever true is returned.
        if (device.read(buffer + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

// A size of 0 also returns 0, so callers compare the result with the size they passed instead of
// testing for 0.
qint64 WriteChunked(QIODevice& device, const char* buffer, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 piece = qMin(kChunkSize, size - done);
        if (device.write(buffer + done, piece) != piece)
            return 0;
        done += piece;
    }
    return size;
}

QByteArray ReadBmpBytes(const QByteArray& file)
{
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        return Fail(DIBERR_HEADER);
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    // The file counts this offset from its own start, the block from behind the file header. A
    // value below 14 turns negative here, and NormalizeDib then places the pixels right after the
    // table.
    const std::int64_t pixelOffset = std::int64_t(GetLe32(p + 10)) - kFileHeaderSize;
    return NormalizeDib(p + kFileHeaderSize, file.size() - kFileHeaderSize, pixelOffset);
}

QByteArray ReadBmpFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 length = f.size();
    if (length < kFileHeaderSize)
        return Fail(DIBERR_HEADER);
    if (length > kMaxBmpFileBytes)
        return Fail(DIBERR_MEMORY);
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    // Read in two steps so that a failure in the file header and one in the body give different
    // codes.
    if (!ReadChunked(f, bytes.data(), kFileHeaderSize))
        return Fail(DIBERR_HEADER);
    if (!ReadChunked(f, bytes.data() + kFileHeaderSize, length - kFileHeaderSize))
        return Fail(DIBERR_READ);
    return ReadBmpBytes(bytes);
}

bool ReadBmpFileInfo(const QString& path, BmpFileInfo& info)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    unsigned char head[kFileHeaderSize + kDibHeaderSize];
    // The order of the tests matters: the first 18 bytes are read, "BM" and the header size are
    // checked in them, and only then are the other 36 bytes fetched behind them.
    if (!ReadChunked(f, reinterpret_cast<char*>(head), kFileHeaderSize + 4) || head[0] != 'B' || head[1] != 'M' ||
        GetLe32(head + kFileHeaderSize) != std::uint32_t(kDibHeaderSize) ||
        !ReadChunked(f, reinterpret_cast<char*>(head) + kFileHeaderSize + 4, kDibHeaderSize - 4)) {
        DibLastError = DIBERR_HEADER;
        return false;
    }
    const unsigned char* h = head + kFileHeaderSize;
    info.width = std::int32_t(GetLe32(h + 4));
    // Passed on with its sign, so a top-down image shows a negative height.
    info.height = std::int32_t(GetLe32(h + 8));
    const int bits = GetLe16(h + 14);
    // 24 bits give 16777216. The bound keeps the shift inside a signed 64-bit value, and larger
    // bit counts give 0.
    info.colors = bits < 63 ? qint64(1) << bits : 0;
    switch (GetLe32(h + 16)) {
    case BI_RGB: info.compression = QStringLiteral("RGB"); break;
    case BI_RLE8: info.compression = QStringLiteral("RLE8"); break;
    case BI_RLE4: info.compression = QStringLiteral("RLE4"); break;
    default: info.compression.clear(); break;
    }
    return true;
}

QByteArray BmpFileBytes(const QByteArray& dib)
{
    QByteArray out(kFileHeaderSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, std::uint32_t(dib.size() + kFileHeaderSize));
    const std::int64_t pixels = DibPixelOffset(dib);
    // The offset counts from the start of the file: 54 for 24 bits without a table, 1078 for 8
    // bits with 256 colours (14 + 40 + 1024). A block whose offset cannot be found gets 14.
    PutLe32(p + 10, std::uint32_t(kFileHeaderSize + (pixels < 0 ? 0 : pixels)));
    out += dib;
    return out;
}

bool WriteBmpFile(const QString& path, const QByteArray& dib)
{
    // Checked before the path is touched, so a block without a full header leaves an existing file
    // as it was.
    if (dib.size() < kDibHeaderSize)
        return false;
    return platform::WriteFileAtomically(path, BmpFileBytes(dib));
}

bool WriteBmpToOpenFile(QIODevice& device, const QByteArray& dib)
{
    if (dib.size() < kDibHeaderSize || !device.isWritable())
        return false;
    const QByteArray bytes = BmpFileBytes(dib);
    if (WriteChunked(device, bytes.constData(), bytes.size()) != bytes.size())
        return false;
    // A file may hold written bytes in its buffer, so only a successful flush shows that they were
    // passed on. Other devices have no flush to call here, and the completed write is enough.
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || file->flush();
}

bool AppendToBitmapLibrary(const QString& path, const QByteArray& dib)
{
    if (dib.size() < kDibHeaderSize)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Taken before anything is written, since it is the length the file is cut back to when the
    // record fails.
    const qint64 oldSize = f.size();
    unsigned char rec[kLibraryRecordHeader];
    // The reader steps by the second field, the length of the BMP file that follows, and takes the
    // block size from the third. A block of 56 bytes stores 70 and 56, and the whole record takes
    // 86 bytes.
    PutLe32(rec, 4);
    PutLe32(rec + 4, std::uint32_t(dib.size() + kFileHeaderSize));
    PutLe32(rec + 8, std::uint32_t(dib.size()));
    PutLe32(rec + 12, 0);
    QByteArray bytes(reinterpret_cast<const char*>(rec), kLibraryRecordHeader);
    bytes += BmpFileBytes(dib);
    // A record that does not fit whole is taken off again: half a record would
    // hide every later one.
    if (WriteChunked(f, bytes.constData(), bytes.size()) != bytes.size() || !f.flush()) {
        f.resize(oldSize);
        return false;
    }
    return true;
}

QByteArray ReadFromBitmapLibraryBytes(const QByteArray& file, int index)
{
    if (index < 0)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    const std::int64_t len = file.size();
    std::int64_t at = 0;
    // Walks from record to record, as the file has no index. Each step moves on by at least the 16
    // header bytes, so the loop ends even when a stored length is 0.
    for (int i = 0;; ++i) {
        if (at + kLibraryRecordHeader > len)
            return {};
        const std::int64_t recordLength = GetLe32(p + at + 4);
        if (i == index) {
            const std::int64_t dibSize = GetLe32(p + at + 8);
            const std::int64_t start = at + kLibraryRecordHeader;
            // The whole file header must lie inside the data before its pixel offset is read
            // below.
            if (start + kFileHeaderSize > len || p[start] != 'B' || p[start + 1] != 'M')
                return Fail(DIBERR_HEADER);
            if (start + kFileHeaderSize + dibSize > len)
                return Fail(DIBERR_READ);
            const std::int64_t pixelOffset = std::int64_t(GetLe32(p + start + 10)) - kFileHeaderSize;
            // The stored block size is passed as the limit, so damaged headers cannot make the
            // pixels run on into the next record.
            return NormalizeDib(p + start + kFileHeaderSize, dibSize, pixelOffset);
        }
        at += recordLength + kLibraryRecordHeader;
    }
}

QByteArray ReadFromBitmapLibrary(const QString& path, int index)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    // A read error and a file over the limit both give DIBERR_MEMORY.
    if (!ReadAllLimited(f, bytes))
        return Fail(DIBERR_MEMORY);
    return ReadFromBitmapLibraryBytes(bytes, index);
}
