// The element helpers on any page text: reading an attribute and replacing or
// adding a head element never reads outside the text, and a page without the key
// and without "</head>" stays as it was.
#include "designer/htmlfactory.h"
#include "designer/markuphelpers.h"
#include "foundation/text/texterwb.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const char* const keys[] = {"<BGSOUND", "http-equiv=keywords", "content=", "src=", ">"};
    for (const char* key : keys) {
        CHTMLFactory::GetAttributeValue(bytes, key);
        QByteArray page = bytes;
        CTexterWB text(page);
        const bool hadKey = text.FindText(key, 0, true) >= 0;
        const bool hadMarker = text.FindText("</head>", 0, true) >= 0;
        CHTMLFactory::UpdateTagInText(key, "<bgsound src=\"x\">\n", text, "</head>");
        if (!hadKey && !hadMarker)
            FUZZ_CHECK(page == bytes);
    }
    const QString path = QString::fromLatin1(bytes);
    const int half = int(path.size() / 2);
    MakeRelativePath(path.left(half), path.mid(half));
    MakeLinkPath(path.left(half), path.mid(half));
    return 0;
}
