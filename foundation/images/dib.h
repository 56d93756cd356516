#pragma once
// The packed device-independent bitmap: a 40-byte info header, the colour table
// (blue, green, red, 0 per entry) and bottom-up pixel rows padded to four bytes, all
// in one byte block. It is the exchange form between the image codecs and the
// image object. The resolution fields carry dots per inch.
//
// Every size that comes from a file goes through ImageSizeAllowed before anything
// is allocated for it: files are untrusted.
#include <QByteArray>
#include <QIODevice>
#include <QVector>

#include <cstdint>
#include <vector>

// One cap for every decoder: a side of at most 32767 pixels and at most 64 Mi
// pixels (256 MiB as 32-bit pixels); fuzz builds use 1 Mi pixels.
constexpr std::int64_t kMaxImageSide = 32767;
#ifdef QUARN_FUZZ_IMAGE_CAP
constexpr std::int64_t kMaxImagePixels = std::int64_t(1024) * 1024;
#else
constexpr std::int64_t kMaxImagePixels = std::int64_t(64) * 1024 * 1024;
#endif
bool ImageSizeAllowed(std::int64_t width, std::int64_t height);

constexpr int kDibHeaderSize = 40;

enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

struct DibHeader {
    std::uint32_t size = kDibHeaderSize;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0; // dots per inch in this system
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// Little-endian field access shared by the codecs.
std::uint16_t GetLe16(const unsigned char* p);
std::uint32_t GetLe32(const unsigned char* p);
void PutLe16(unsigned char* p, std::uint16_t v);
void PutLe32(unsigned char* p, std::uint32_t v);

// Bytes of one padded row: ((width x bits + 31) / 32) x 4, in 64 bits.
std::int64_t DibRowSize(std::int64_t width, int bits);

// False when the block is shorter than a header.
bool ReadDibHeader(const QByteArray& dib, DibHeader& out);
void WriteDibHeader(QByteArray& dib, const DibHeader& h);

// `FillDibHeader`: size 40, width, height, 1 plane, bits rounded up to 1, 4, 8, 16
// or 24, image size of the rounded depth.
void FillDibHeader(DibHeader& h, std::int32_t width, std::int32_t height, int bits);

// Colours-used when not 0, else 2, 16 or 256 for 1, 4, 8 bits, else 0.
int DibColorCount(const QByteArray& dib);
int DibColorTableSize(const QByteArray& dib);
// Offset of the pixels: header size + colour table (-1 when the block is too short).
std::int64_t DibPixelOffset(const QByteArray& dib);

// A new zero-filled DIB with a colour table of `colors` entries; empty when the
// size is refused.
QByteArray MakeDib(std::int32_t width, std::int32_t height, int bits, int colors);
// Writable pointers into a DIB made by MakeDib.
unsigned char* DibColorTable(QByteArray& dib);
unsigned char* DibPixels(QByteArray& dib);
void SetDibColor(QByteArray& dib, int index, int red, int green, int blue);

// The colour table as 0xAARRGGBB values with alpha 0xFF (`MakeDibPalette`);
// empty when the DIB has none.
QVector<std::uint32_t> DibPalette(const QByteArray& dib);

// A device bitmap's pixels: top-down 32-bit 0xFFRRGGBB values, as the screen format.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool IsNull() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Decodes any DIB these codecs make or read (1, 4, 8, 16, 24, 32 bits; RLE8 and
// RLE4; bit fields at 16 and 32 bits) into pixels. False for a damaged or
// unsupported DIB. Indices beyond the colour table give black.
bool DibToPixels(const QByteArray& dib, PixelImage& out);
// A 24-bit DIB of the pixels (`DeviceBitmapToDib`); resolution 0.
QByteArray PixelsToDib(const PixelImage& image);
// The DIB as the file writers take it: an uncompressed bottom-up DIB of 1, 4, 8, 24
// or 32 bits whose pixels are all there is used as it stands; any other readable DIB
// is decoded and re-made at 24 bits, keeping its resolution. False when unreadable.
bool PlainDibForWriting(const QByteArray& source, QByteArray& dib, DibHeader& header);

// The process-wide last error of the BMP helpers (`DibLastError`).
enum DibError { DIBERR_READ = 2, DIBERR_HEADER = 3, DIBERR_MEMORY = 6, DIBERR_PALETTE = 7, DIBERR_SCREENDC = 8, DIBERR_BITMAP = 9 };
extern int DibLastError;

// Reads a whole device up to `limit` bytes; false when it is larger or unreadable.
bool ReadAllLimited(QIODevice& device, QByteArray& out, qint64 limit = qint64(1) << 30);
