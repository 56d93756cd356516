// JPEG files: decoded rows fill exactly the image they describe, and failures come
// with a message.
#include "foundation/images/dib.h"
#include "foundation/images/jpegcodec.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    int width = 0, height = 0, rowSize = 0;
    JpegMessage message;
    const QByteArray rows = LoadJpegBytesAsBgr(input, width, height, rowSize, message);
    if (rows.isEmpty()) {
        FUZZ_CHECK(!message.IsEmpty());
        return 0;
    }
    FUZZ_CHECK(ImageSizeAllowed(width, height));
    FUZZ_CHECK(rowSize == DibRowSize(width, 24) && rows.size() == qsizetype(rowSize) * height);
    return 0;
}
