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
    const QStringList links = CLinkCrawler::NormalizeLinks(page, lines);
    FUZZ_CHECK(links.size() <= lines.size());
    for (const QString& link : links) {
        // Only requestable addresses come out, and each once.
        FUZZ_CHECK(link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")));
        FUZZ_CHECK(links.count(link) == 1);
        CheckedLinkKey(link);
    }
    for (const QString& line : lines)
        ResolveLink(page, line);
    return 0;
}
