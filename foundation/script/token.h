#pragma once
// One token of CTokenizer. Positions count characters from 1.
#include "foundation/app/foundation_ids.h"

#include <string_view>

struct CToken {
    int code = TK_END;
    // The value of a number token, else 0.
    int value = 0;
    // First and last character; -1 for the shared end token, 0 for tokens read from a cache.
    int start = -1;
    int end = -1;
    // Identifiers as written; contents of strings, literals and comments; empty for
    // keywords. The bytes belong to the tokenizer and stay valid until its next Tokenize.
    std::string_view text;

    CToken() = default;
    CToken(int code_, int value_, int start_, int end_, std::string_view text_ = std::string_view())
        : code(code_), value(value_), start(start_), end(end_), text(text_)
    {
    }

    bool IsEnd() const { return code == TK_END; }
};
