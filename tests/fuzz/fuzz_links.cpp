// Page scanning of the link verifier: any page scans; every link found is a non-empty
// value of a tag of the page (character references decoded, so not always its text).
#include "foundation/text/linkscan.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"href", "src", "action"}) {
        QStringList links;
        QString base;
        ExtractLinks(page, QString::fromLatin1(name), links, &base);
        FUZZ_CHECK(links.size() <= page.count(QLatin1Char('<')));
        for (const QString& link : links)
            FUZZ_CHECK(!link.isEmpty() && link.size() <= page.size());
        FUZZ_CHECK(base.size() <= page.size());
        QStringList mails;
        ExtractMailAddresses(page, QString::fromLatin1(name), mails);
    }
    // Each tag of the page as the tag argument.
    QStringList tags;
    SplitTags(page, tags);
    int checked = 0;
    for (const QString& tag : tags) {
        if (++checked > 64)
            break;
        QString value;
        if (GetQuotedAttribute(tag, QStringLiteral("href"), value))
            FUZZ_CHECK(tag.contains(value));
    }
    QStringList texts;
    SplitTextBetweenTags(page, texts);
    return 0;
}
