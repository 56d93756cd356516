// Component packages: any bytes taken as a ZIP archive open or fail cleanly; every
// entry reads or fails cleanly, and what it gives has the size it claims.
#include "editor/zipreader.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    CZipReader reader;
    if (!reader.Open(input))
        return 0;
    for (const CZipEntry& e : reader.Entries()) {
        QByteArray bytes;
        if (reader.Read(e, bytes))
            FUZZ_CHECK(quint32(bytes.size()) == e.size);
        else
            FUZZ_CHECK(bytes.isEmpty());
        if (CZipReader::IsSafeEntryName(e.name))
            FUZZ_CHECK(!e.name.startsWith(QLatin1Char('/')) && !e.name.split(QLatin1Char('/')).contains(QStringLiteral("..")));
    }
    return 0;
}
