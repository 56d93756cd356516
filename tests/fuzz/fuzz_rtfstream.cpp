// The one-pass RTF converter: any bytes convert without reading past the input,
// and text never turns into markup (a script element can only come from text).
#include "designer/rtffiletohtml.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string html;
    std::string error;
    const bool ok = RtfToHtmlFragment(reinterpret_cast<const char*>(data), size, html, &error);
    if (!ok) {
        FUZZ_CHECK(html.empty() && !error.empty());
        return 0;
    }
    FUZZ_CHECK(html.compare(0, 12, "<div style=\"") == 0);
    FUZZ_CHECK(html.size() >= 6 && html.compare(html.size() - 6, 6, "</div>") == 0);
    std::string lower(html);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    FUZZ_CHECK(lower.find("<script") == std::string::npos);
    return 0;
}
