// BMP files: a DIB the reader accepts decodes, and writing it back gives the same
// block again.
#include "foundation/images/bmpfile.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray dib = ReadBmpBytes(input);
    if (dib.isEmpty())
        return 0;
    CheckDecodes(dib);
    FUZZ_CHECK(ReadBmpBytes(BmpFileBytes(dib)) == dib);
    return 0;
}
