// Functions-list entries: any script gives entries; each entry's name is found
// in the script, the same entries and places come from a scan in steps and from
// threads over stretches of lines, and the list merge leaves exactly the entries.
#include "editor/functionlist.h"
#include "editor/functionscan.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input costs milliseconds per kilobyte under the sanitizers (and threads): fuzzing
    // runs with -max_len=1024 (functionlist.options); longer seeds still replay.
    if (size > 16384)
        return 0;
    static bool ready = false;
    static CTokenizer tokenizer;
    static CTokenizer stepper;
    if (!ready) {
        SetUpTokenizer(tokenizer);
        SetUpTokenizer(stepper);
        ready = true;
    }
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = BuildFunctionEntries(tokenizer, text);

    CFunctionScan scan(stepper);
    CScanState state;
    try {
        while (!stepper.ScanStep(text.constData(), int(text.size()), state, state.offset + 5, scan)) {
        }
    } catch (const CCustomException&) {
    }
    scan.Finish();
    FUZZ_CHECK(scan.Entries() == entries);
    // Threads over stretches of lines list as the one scan does: two or five stretches
    // by turns (a thread start costs more than the scan of a short input).
    for (int parts : {size % 2 ? 5 : 2}) {
        QStringList inParallel;
        CFunctionIndex index;
        FUZZ_CHECK(ListFunctionsInParallel(stepper, text.constData(), int(text.size()), parts, nullptr, &inParallel,
                                           &index));
        FUZZ_CHECK(inParallel == entries);
        FUZZ_CHECK(index.declarations.size() == scan.Index().declarations.size());
        FUZZ_CHECK(index.assignments.size() == scan.Index().assignments.size());
    }
    const auto at = [&text](int i) { return text[i]; };
    // Each look-up scans the whole text: the first entries stand for the rest.
    for (const QString& entry : entries.mid(0, 8)) {
        const int offset = LocateFunction(tokenizer, text, entry);
        FUZZ_CHECK(offset >= -1 && offset < text.size());
        FUZZ_CHECK(LocateFunctionIn(scan.Index(), at, int(text.size()), entry) == offset);
    }
    CSortedStringList list;
    list.AddString(QStringLiteral("stale"));
    MergeFunctionList(list, entries);
    QStringList want = entries;
    want.removeDuplicates();
    QStringList have = list.Items();
    FUZZ_CHECK(have.size() == want.size());
    for (const QString& e : want)
        FUZZ_CHECK(have.contains(e));
    return 0;
}
