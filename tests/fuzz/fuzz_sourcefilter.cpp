// The designer's source filter and page properties: any page filters in; putting the
// blocks back into the untouched filtered text gives the page again, byte for byte.
#include "designer/pageproperties.h"
#include "designer/sourcefilter.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString page = QString::fromLatin1(bytes);
    CSourceFilter filter;
    const QString filtered = filter.FilterIn(page, 8);
    FUZZ_CHECK(filter.FilterOut(filtered) == page);
    CPageProperties props;
    props.ReadFromPage(bytes);
    return 0;
}
