// Compressed form: compress then expand gives the input back; expanding any
// bytes ends, within a bound of output the input can produce.
#include "foundation/files/filecompressor.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input costs milliseconds per kilobyte under the sanitizers: fuzzing
    // runs with -max_len=1024 (compressor.options); longer seeds still replay.
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    const QByteArray packed = CFileCompressor::CompressBytes(input);
    QByteArray back;
    FUZZ_CHECK(CFileCompressor::ExpandBytes(packed, back) == CFileCompressor::Expanded);
    FUZZ_CHECK(back == input);

    // The same bytes taken as a (damaged) compressed file.
    QByteArray plain;
    const auto result = CFileCompressor::ExpandBytes(input, plain);
    if (!input.startsWith("ZV10"))
        FUZZ_CHECK(result == CFileCompressor::NotCompressed && plain.isEmpty());
    // Every code bit yields at most one symbol, a symbol at most 60 bytes.
    FUZZ_CHECK(plain.size() <= qsizetype(size) * 8 * 60 + 60);
    return 0;
}
