// Resolving the links of a page: the first line is the page's address, each further
// line a link found on it. Any input resolves; no link is made up.
#include "shell/linkcrawler.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = input.split(QLatin1Char('\n'));
    const QString page = lines.takeFirst();
    QString folder;
    const QStringList links = ResolvePageLinks(page, lines, folder);
    FUZZ_CHECK(links.size() <= lines.size());
    for (const QString& link : links)
        CheckedLinkKey(link);
    return 0;
}
