// php.ini text: any file reads; a value written can be read back, and writing the
// same value again changes nothing.
#include "foundation/settings/phpconfig.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line picks the key and the value; the rest is the file.
    const qsizetype nl = input.indexOf('\n');
    const QByteArray head = nl < 0 ? input : input.left(nl);
    const QByteArray text = nl < 0 ? QByteArray() : input.mid(nl + 1);

    QByteArray key, value;
    for (char c : head) {
        if ((c >= 'a' && c <= 'z') || c == '_')
            key += c;
        else if (c >= '0' && c <= '9')
            value += c;
        else if (c == '/' || c == '.')
            value += c;
    }
    if (key.isEmpty())
        key = "error_log";
    value.truncate(200);

    QByteArray old;
    GetProfileText(text, kPhpIniSection, key, old);
    GetProfileText(text, "Session", key, old);

    const QByteArray once = SetProfileText(text, kPhpIniSection, key, value);
    QByteArray read;
    FUZZ_CHECK(GetProfileText(once, kPhpIniSection, key, read));
    FUZZ_CHECK(read == value);
    FUZZ_CHECK(SetProfileText(once, kPhpIniSection, key, value) == once);
    // Only the key's line changes, or the lines that add it.
    FUZZ_CHECK(once.count('\n') <= text.count('\n') + 3);
    return 0;
}
