// Bitmap library files: any record the reader returns decodes.
#include "foundation/images/bmpfile.h"
#include "imagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int index = 0; index < 4; ++index)
        CheckDecodes(ReadFromBitmapLibraryBytes(input, index));
    return 0;
}
