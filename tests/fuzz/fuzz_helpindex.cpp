// A help book's keyword index: any file reads; each keyword and its target are
// texts of one line of the file, the keyword neither blank nor a comment.
#include "foundation/ui/helpviewer.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QMap<QString, QString> index = CHelpViewer::ReadIndex(bytes);
    FUZZ_CHECK(index.size() <= bytes.count('\n') + 1);
    for (auto it = index.begin(); it != index.end(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty() && !it.key().startsWith(QLatin1Char('#')));
        FUZZ_CHECK(!it.key().contains(QLatin1Char('\n')) && !it.value().contains(QLatin1Char('\n')));
        FUZZ_CHECK(it.key() == it.key().trimmed() && it.value() == it.value().trimmed());
    }
    return 0;
}
