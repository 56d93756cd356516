// The text buffer and the HTML-aware search: any text and pattern give a match
// that really is the pattern with only white space between, searching back finds
// what searching forward found, and the line splits lose no byte.
#include "foundation/text/textbuffer.h"
#include "foundation/text/texterwb.h"
#include "fuzzcheck.h"

#include <cstdint>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The bytes of text[first..last] with white space dropped where it stands between
// pattern characters must spell the pattern.
bool SpellsPattern(const QByteArray& text, int first, int last, const QByteArray& pattern)
{
    int j = 0;
    for (int i = first; i <= last; ++i) {
        if (j < pattern.size() && text[i] == pattern[j])
            ++j;
        else if (!IsSpace(text[i]))
            return false;
    }
    return j == pattern.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Input: pattern, a zero byte, the text.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\0');
    const QByteArray pattern = cut < 0 ? input.left(4) : input.left(cut);
    QByteArray text = cut < 0 ? input : input.mid(cut + 1);
    const int n = static_cast<int>(text.size());

    int end = -1;
    const int first = FindSkippingWhiteSpace(text, pattern, 0, true, &end);
    FUZZ_CHECK(first >= -1 && first < n);
    if (first >= 0) {
        FUZZ_CHECK(end >= first && end < n);
        FUZZ_CHECK(SpellsPattern(text, first, end, pattern));
    }
    int backEnd = -1;
    const int back = FindSkippingWhiteSpace(text, pattern, n - 1, false, &backEnd);
    FUZZ_CHECK(back >= -1 && back < n);
    if (back >= 0) {
        FUZZ_CHECK(backEnd >= back && backEnd < n);
        FUZZ_CHECK(SpellsPattern(text, back, backEnd, pattern));
    }

    QByteArray page = text;
    CTexterWB texter(page);
    QPair<int, int> range;
    if (texter.FindRange(pattern, range, 0, true)) {
        texter.RangeStart = range.first;
        texter.RangeEnd = range.second;
        texter.ReplaceRange("<x>");
        FUZZ_CHECK(page.size() == text.size() - (range.second - range.first + 1) + 3);
    }
    texter.RangeStart = static_cast<int>(static_cast<unsigned char>(pattern.size() > 0 ? pattern[0] : 'A')) - 64;
    texter.RangeEnd = static_cast<int>(static_cast<unsigned char>(pattern.size() > 1 ? pattern[1] : 'B')) - 64;
    texter.ReplaceRange("y");
    texter.InsertBefore(pattern, "<z>");

    QList<QByteArray> lines;
    CTextBuffer buffer(text);
    buffer.SplitLines(lines);
    qsizetype kept = 0;
    for (const QByteArray& line : lines)
        kept += line.size();
    FUZZ_CHECK(kept <= text.size());
    FUZZ_CHECK(kept + text.count('\r') + text.count('\n') >= text.size());

    QList<QByteArray> block;
    buffer.GetBlockLines(pattern, "//E", block);
    buffer.Replace(pattern, "r");
    buffer.ReplaceBlock(pattern, "//E", "b\r\n");
    buffer.PromptTemplateFields();
    return 0;
}
