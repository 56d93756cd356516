// PHP's error log: any bytes give errors; each error is one whole line of the log
// (text, file and line number taken from it), and what a run added is a tail of the log.
#include "langtools/buildrun.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray log(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<PhpLogError> errors = ParsePhpErrorLog(log);
    FUZZ_CHECK(errors.size() <= log.count('\n'));
    const QString text = QString::fromUtf8(log);
    for (const PhpLogError& e : errors) {
        FUZZ_CHECK(!e.text.contains(QLatin1Char('\n')));
        FUZZ_CHECK(text.contains(e.text));
        FUZZ_CHECK(e.text.contains(QLatin1String(" in ") + e.file + QLatin1String(" on line ")));
        FUZZ_CHECK(e.line >= 0);
    }
    for (qint64 before : {qint64(-1), qint64(0), qint64(size / 2), qint64(size), qint64(size) + 1}) {
        const QByteArray added = PhpLogAddition(log, before);
        FUZZ_CHECK(log.endsWith(added));
    }
    return 0;
}
