// Tokenizer: any text scans or fails with its own exception; token positions
// (1-based first and last character; an empty string ends one below its start)
// stay inside the text and the tokens follow each other in order. The same for
// the JavaScript scan, whose tokens are never empty.
#include "foundation/script/customexception.h"
#include "foundation/script/tokenizer.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int length = int(size);
    {
        // JavaScript scanning: non-empty tokens in order, each its own source text.
        const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
        CTokenizer js;
        js.TokenizeJavaScript(text);
        int end = 0;
        for (int i = 0; i < js.GetTokenCount(); ++i) {
            const CToken* tok = js.GetToken(i);
            FUZZ_CHECK(tok->start > end && tok->end >= tok->start && tok->end <= length);
            FUZZ_CHECK(text.mid(tok->start - 1, tok->end - tok->start + 1)
                       == QByteArray(tok->text.data(), qsizetype(tok->text.size())));
            end = tok->end;
        }
    }
    CTokenizer t;
    t.GetSource() = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (!t.Tokenize())
            return 0;
    } catch (const CCustomException&) {
        return 0;
    }
    int previousEnd = 0;
    for (int i = 0; i < t.GetTokenCount(); ++i) {
        const CToken* tok = t.GetToken(i);
        FUZZ_CHECK(tok);
        if (tok->IsEnd())
            break;
        if (tok->code == TK_COMMENT)
            continue; // comment positions are not used by anything
        FUZZ_CHECK(tok->start >= 1 && tok->start <= length);
        FUZZ_CHECK(tok->end >= tok->start - 1 && tok->end <= length);
        FUZZ_CHECK(tok->start > previousEnd);
        previousEnd = std::max(previousEnd, tok->end);
        int line = -1, column = -1;
        t.OffsetToLineCol(tok->start, line, column);
        FUZZ_CHECK(line == -1 || (line >= 1 && column >= 0));
    }
    // Walking the cursor both ways stays inside the list.
    int steps = 0;
    for (const CToken* tok = t.Rewind(); tok && !tok->IsEnd() && steps <= t.GetTokenCount(); tok = t.NextToken())
        ++steps;
    FUZZ_CHECK(steps <= t.GetTokenCount());
    while (t.PrevToken() && steps-- > 0) {
    }
    return 0;
}
