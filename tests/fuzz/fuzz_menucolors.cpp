// Menu colours: the first 36 bytes are a colour preset (.cdef), the whole input the
// menu's script and style sheet. Any preset loads and saves back byte for byte;
// colours read from the files and saved read back the same.
#include "designer/menucolors.h"
#include "platform/appfolder.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <cctype>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        // The preset folder is below the program folder: one of this run's own.
        qputenv("QUARN_APP_FOLDER", FuzzFolder().toLocal8Bit());
        platform::ResetExecutableFolder();
        QDir().mkpath(CMenuColorScheme::PresetFolder());
        return true;
    }();
    (void)ready;
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    QFile preset(CMenuColorScheme::PresetFolder() + QStringLiteral("in.cdef"));
    FUZZ_CHECK(preset.open(QIODevice::WriteOnly | QIODevice::Truncate));
    preset.write(input.left(4 * CMenuColorScheme::Count));
    preset.close();
    CMenuColorScheme scheme;
    scheme.LoadPreset(QStringLiteral("in.cdef"));
    FUZZ_CHECK(scheme.SavePreset(QStringLiteral("out")) == QLatin1String("out.cdef"));
    const QByteArray saved = ReadFuzzFile(CMenuColorScheme::PresetFolder() + QStringLiteral("out.cdef"));
    FUZZ_CHECK(saved.size() == 4 * CMenuColorScheme::Count);
    const qsizetype whole = (std::min<qsizetype>(input.size(), saved.size()) / 4) * 4;
    FUZZ_CHECK(saved.left(whole) == input.left(whole));

    // One kind of line end: lines ending both ways are split wrongly by the line
    // splitter, a known fault mended on its own.
    QByteArray text = input;
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    WriteFuzzFile(QStringLiteral("webmenu.js"), text);
    WriteFuzzFile(QStringLiteral("webmenu.css"), text);
    CMenuColorScheme first;
    if (!first.LoadColors(FuzzFolder()))
        return 0;
    first.SaveColors(FuzzFolder());
    // Each colour the style sheet's three lines hold is written as the reader takes
    // it: "#RRGGBB" right after the key's blanks, up to the ';'.
    const QByteArray written = ReadFuzzFile(FuzzFolder() + QStringLiteral("webmenu.css"));
    QList<QByteArray> css;
    for (QByteArray line : written.split('\n'))
        css << (line.endsWith('\r') ? line.chopped(1) : line);
    for (int row : {0, 2, 4}) {
        if (written == text)
            break; // too short to be rewritten
        const QByteArray line = css.value(row);
        const int key = int(line.indexOf("COLOR:"));
        const int semi = key < 0 ? -1 : int(line.indexOf(';', key + 6));
        if (semi < 0 || line.mid(key + 6, semi - key - 6).trimmed().isEmpty())
            continue;
        const QByteArray value = line.mid(key + 6, semi - key - 6).trimmed();
        FUZZ_CHECK(value.size() == 7 && value[0] == '#');
        for (char c : value.mid(1))
            FUZZ_CHECK(std::isxdigit(static_cast<unsigned char>(c)));
    }
    CMenuColorScheme second;
    FUZZ_CHECK(second.LoadColors(FuzzFolder()));
    // Only the red, green and blue of a colour are written.
    for (int k = 0; k < CMenuColorScheme::Count; ++k)
        FUZZ_CHECK(second.colors[k] == first.colors[k] || second.colors[k] == (first.colors[k] & 0xFFFFFFu));
    return 0;
}
