// The cleaner's option files: any file reads; the options written out read back
// the same, and whatever was read the Tidy library takes and cleans a page with.
#include "langtools/cleaneroptions.h"
#include "langtools/tidyoptionset.h"
#include "foundation/settings/inifile.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <tidy/tidybuffio.h>

#include <cstdint>

namespace {
// A settings value holds no line break: a CR read inside one is written as a blank.
QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool Same(const CTidyOptionSet& a, const CTidyOptionSet& b)
{
    if (a.onError != b.onError || a.inputType != b.inputType || a.outputType != b.outputType ||
        a.docType != b.docType || OneLine(a.wrapLen) != b.wrapLen || OneLine(a.tabSize) != b.tabSize ||
        OneLine(a.indentSize) != b.indentSize)
        return false;
    for (const char* key : CTidyOptionSet::BoxKeys())
        if (a.Box(key) != b.Box(key))
            return false;
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    CIniFile file;
    file.Load(WriteFuzzFile(QStringLiteral("Options.ini"), input), 0, 1);
    CTidyOptionSet options;
    options.Read(file);

    const QString outPath = FuzzFolder() + QStringLiteral("Written.ini");
    QFile::remove(outPath);
    CIniFile out;
    out.Load(outPath);
    options.Write(out, false);
    FUZZ_CHECK(out.SaveAs(outPath));
    CIniFile back;
    FUZZ_CHECK(back.Load(outPath, 0, 1));
    CTidyOptionSet again;
    again.Read(back);
    FUZZ_CHECK(Same(options, again));

    for (bool xml : {false, true}) {
        cleaner::ResetOptions();
        options.ApplyToCleaner(xml);
        TidyDoc doc = tidyCreate();
        TidyBuffer errors;
        tidyBufInit(&errors);
        tidySetErrorBuffer(doc, &errors);
        QByteArray refused;
        FUZZ_CHECK(cleaner::ApplyOptions(doc, &refused));
        TidyBuffer page;
        tidyBufInit(&page);
        // A page is cleaned once per input (the library is slow to set up).
        if (xml == bool(size & 1) && tidyParseString(doc, "<p>a <b>b</p><table><tr><td>c</table>") >= 0 && tidyCleanAndRepair(doc) >= 0)
            tidySaveBuffer(doc, &page);
        tidyBufFree(&page);
        tidyBufFree(&errors);
        tidyRelease(doc);
    }
    cleaner::ResetOptions();
    return 0;
}
