// PCX files: a decoded image decodes to pixels, and the writer's file of it reads
// back to the same pixels.
#include "foundation/images/pcxcodec.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray dib = ReadPcxBytes(input);
    if (dib.isEmpty())
        return 0;
    const PixelImage pixels = CheckDecodes(dib);
    const QVector<std::uint32_t> table = DibPalette(dib);
    // Two equal colours of a two-colour file read back as black and white.
    if (table.size() == 2 && table[0] == table[1])
        return 0;
    CheckSamePixels(pixels, ReadPcxBytes(WritePcxBytes(dib, 640, 480)));
    return 0;
}
