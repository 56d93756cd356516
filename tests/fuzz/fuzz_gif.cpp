// GIF files: whatever the reader returns decodes to pixels of its size.
#include "foundation/images/gifcodec.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    GifInfo info;
    int code = 0;
    const QByteArray dib = LoadGifBytes(input, 0, 0, info, code);
    FUZZ_CHECK(code == GIF_NOTGIF);
    CheckDecodes(dib);
    return 0;
}
