// PNG files: whatever the reader returns decodes to pixels, and the writer's file of
// it reads back to the same pixels.
#include "foundation/images/pngcodec.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString message;
    const QByteArray dib = LoadPngBytesAsDib(input, message);
    if (dib.isEmpty()) {
        FUZZ_CHECK(!message.isEmpty());
        return 0;
    }
    const PixelImage pixels = CheckDecodes(dib);
    CheckSamePixels(pixels, LoadPngBytesAsDib(SaveDibAsPngBytes(dib), message));
    return 0;
}
