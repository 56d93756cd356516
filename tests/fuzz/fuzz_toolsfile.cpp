// The external tools file: any bytes read without harm, and whatever was read
// writes out as a file that reads back to the same tools, byte for byte stable.
#include "langtools/exetool.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<CExeTool> tools = CExeToolMgr::ParseTools(input);
    const QByteArray written = CExeToolMgr::WriteTools(tools);
    const QList<CExeTool> again = CExeToolMgr::ParseTools(written);
    FUZZ_CHECK(again == tools);
    FUZZ_CHECK(CExeToolMgr::WriteTools(again) == written);
    return 0;
}
