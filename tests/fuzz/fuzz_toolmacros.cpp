// Tool command templates: expansion ends, inserts every value exactly as it is
// (never expanding macro text inside a value), and a value never changes how the
// command splits into arguments.
#include "foundation/app/toolmacros.h"
#include "fuzzcheck.h"

#include <QProcess>

#include <cstdint>

namespace {
// A character the template does not hold, to stand in for a value; 0 when none is free.
QChar FreeMarker(const QString& text, int nth)
{
    for (char16_t c = 0xE000 + nth * 64; c < 0xE000 + (nth + 1) * 64; ++c)
        if (!text.contains(QChar(c)))
            return QChar(c);
    return QChar();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Line 1: the template; lines 2-5: file path, folder, name and extension.
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
    QString templ = parts.value(0);
    // The two addresses may ask the user; they have tests of their own.
    templ.replace(QLatin1String("LocalhostFilePath"), QLatin1String("Localhost"));
    templ.replace(QLatin1String("InternetFilePath"), QLatin1String("Internet"));
    const QString values[4] = {parts.value(1), parts.value(2), parts.value(3), parts.value(4)};

    const QString expanded = ExpandToolMacros(templ, values[0], values[1], values[2], values[3]);

    QString markers[4];
    for (int i = 0; i < 4; ++i) {
        const QChar m = FreeMarker(templ, i);
        if (m.isNull())
            return 0;
        markers[i] = QString(m);
    }
    // Expanding with markers and then putting the values in their place must give the
    // same text: values are inserted as they are and never read again.
    const QString withMarkers = ExpandToolMacros(templ, markers[0], markers[1], markers[2], markers[3]);
    QString rebuilt;
    for (QChar c : withMarkers) {
        int which = -1;
        for (int i = 0; i < 4; ++i)
            if (c == markers[i][0])
                which = i;
        rebuilt += which < 0 ? QString(c) : values[which];
    }
    FUZZ_CHECK(rebuilt == expanded);

    // Values cannot add, split or join arguments.
    const QStringList args = ExpandToolCommand(templ, values[0], values[1], values[2], values[3]);
    FUZZ_CHECK(args.size() == QProcess::splitCommand(templ).size());
    return 0;
}
