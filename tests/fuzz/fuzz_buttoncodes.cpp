// The owner-drawn button's code grammar: any text parses in bounded time, the
// caption never comes from beyond the read limit, and a code set into any text
// reads back.
#include "foundation/text/buttoncodes.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ButtonCodes codes = ParseButtonCodes(text);
    FUZZ_CHECK(codes.caption.size() <= kButtonCodeTextLimit);
    const int interval = RepeatIntervalMs(codes.repeatDigit);
    FUZZ_CHECK(interval >= kMinRepeatIntervalMs && interval <= 900);
    ParseButtonFontSpec(codes.fontSpec);
    COLORREF color = 0;
    ParseButtonColor(text, color);

    // A code whose key appears nowhere else is found again after setting it.
    if (!text.contains(QLatin1String("Q:"))) {
        const QString set = SetButtonCodeValue(text, QStringLiteral("Q:<PIC~"));
        FUZZ_CHECK(GetButtonCodeValue(set, u'Q') == QLatin1String("<PIC"));
        const QString again = SetButtonCodeValue(set, QStringLiteral("Q:x~"));
        FUZZ_CHECK(GetButtonCodeValue(again, u'Q') == QLatin1String("x"));
        FUZZ_CHECK(again.size() == set.size() - 3);
    }
    return 0;
}
