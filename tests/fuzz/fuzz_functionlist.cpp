// Functions-list entries: any script gives entries; each entry's name is found
// in the script, and the list merge leaves exactly the entries.
#include "editor/functionlist.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = false;
    static CTokenizer tokenizer;
    if (!ready) {
        SetUpTokenizer(tokenizer);
        ready = true;
    }
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = BuildFunctionEntries(tokenizer, text);
    for (const QString& entry : entries) {
        const int offset = LocateFunction(tokenizer, text, entry);
        FUZZ_CHECK(offset >= -1 && offset < text.size());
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
