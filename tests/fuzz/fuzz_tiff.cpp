// TIFF files: whatever the reader returns decodes to pixels, and the writer's file
// of it reads back to the same pixels.
#include "foundation/images/tiffcodec.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    int code = 0;
    CheckDecodes(LoadTiffBytes(input, code));
    const QByteArray dib = ReadTiffBytes(input, 0, code);
    const PixelImage pixels = CheckDecodes(dib);
    if (dib.isEmpty() || code != TIFF_CANTOPEN)
        return 0;
    int writeCode = 0;
    const QByteArray written = WriteTiffBytes(dib, 1, writeCode);
    FUZZ_CHECK(!written.isEmpty());
    CheckSamePixels(pixels, ReadTiffBytes(written, 0, code));
    return 0;
}
