#pragma once
// Properties shared by the image fuzz targets: every DIB a reader returns decodes to
// pixels of its own size, and a writer's output reads back to the same pixels.
#include "foundation/images/dib.h"
#include "fuzzcheck.h"

#include <QByteArray>

inline PixelImage CheckDecodes(const QByteArray& dib)
{
    PixelImage pixels;
    if (dib.isEmpty())
        return pixels;
    DibHeader h;
    FUZZ_CHECK(ReadDibHeader(dib, h));
    FUZZ_CHECK(DibToPixels(dib, pixels));
    FUZZ_CHECK(pixels.width == h.width && pixels.height == (h.height < 0 ? -h.height : h.height));
    FUZZ_CHECK(pixels.pixels.size() == std::size_t(pixels.width) * std::size_t(pixels.height));
    return pixels;
}

inline void CheckSamePixels(const PixelImage& a, const QByteArray& dib)
{
    const PixelImage b = CheckDecodes(dib);
    FUZZ_CHECK(!dib.isEmpty());
    FUZZ_CHECK(a.width == b.width && a.height == b.height && a.pixels == b.pixels);
}
