// The group-tree RTF converter: any bytes give either nothing or a whole
// document, and text never turns into markup.
#include "designer/rtfhtmlconverter.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray html;
    ConvertRtfToHtml(QStringLiteral("t"), 2, QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), html);
    if (html.isEmpty())
        return 0;
    FUZZ_CHECK(html.startsWith("<!DOCTYPE HTML PUBLIC"));
    FUZZ_CHECK(html.endsWith("</html>\r\n"));
    FUZZ_CHECK(!html.toLower().contains("<script"));
    return 0;
}
