// Targa files: whatever the reader returns decodes; a refusal carries a code.
#include "foundation/images/tgacodec.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    int code = 0;
    const QByteArray dib = LoadTgaBytes(input, code);
    if (dib.isEmpty())
        FUZZ_CHECK(code == TGA_BADHEADER || code == TGA_NOMEMORY || code == TGA_READERROR);
    CheckDecodes(dib);
    return 0;
}
