// The var blanking of a script: any text; the result keeps the length plus five,
// and changes nothing but "var" keywords into blanks.
#include "editor/textcommands.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray script(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray out = BlankTopLevelVarKeywords(script);
    FUZZ_CHECK(out.size() == script.size() + 5);
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (out[i] == script[i])
            continue;
        // Only the three letters of a "var" may have become blanks.
        FUZZ_CHECK(out[i] == ' ');
        bool inVar = false;
        for (qsizetype s = std::max<qsizetype>(0, i - 2); s <= i; ++s)
            if (script.mid(s, 3) == "var")
                inVar = true;
        FUZZ_CHECK(inVar);
    }
    FUZZ_CHECK(out.endsWith("     "));
    return 0;
}
