// Captured output: however the output is cut into pieces, the same trimmed lines
// come out, none holding a line break.
#include "foundation/app/outputlines.h"
#include "fuzzcheck.h"

#include <cstdint>

namespace {
QStringList Split(const QByteArray& output, const QByteArray& cuts)
{
    COutputLineSplitter splitter;
    QStringList lines;
    qsizetype at = 0;
    int n = 0;
    while (at < output.size()) {
        // Piece sizes from the cut bytes (1..256), the rest in one piece.
        const qsizetype len = n < cuts.size() ? qsizetype(std::uint8_t(cuts[n++])) + 1 : output.size() - at;
        lines += splitter.Feed(output.mid(at, len));
        at += len;
    }
    QString last;
    if (splitter.Finish(last))
        lines << last;
    FUZZ_CHECK(!splitter.HasPending());
    return lines;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // First byte: how many of the following bytes describe the cuts.
    const std::size_t cutCount = std::min<std::size_t>(data[0] % 32, size - 1);
    const QByteArray cuts(reinterpret_cast<const char*>(data + 1), qsizetype(cutCount));
    const QByteArray output(reinterpret_cast<const char*>(data + 1 + cutCount), qsizetype(size - 1 - cutCount));

    const QStringList whole = Split(output, QByteArray());
    const QStringList pieces = Split(output, cuts);
    FUZZ_CHECK(whole == pieces);
    for (const QString& line : whole) {
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        FUZZ_CHECK(line == line.trimmed());
        IsToolErrorLine(line);
    }
    FUZZ_CHECK(whole.size() <= output.count('\n') + 1);
    return 0;
}
