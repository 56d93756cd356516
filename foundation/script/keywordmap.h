#pragma once
// The tokenizer's map from keyword and punctuation texts (bytes) to token codes.
// Open addressing keyed by the bytes themselves, so that a lookup of a scanned
// identifier needs no allocation; one-character entries also sit in a direct table.
#include <cstddef>
#include <string>
#include <vector>

class CKeywordMap {
public:
    CKeywordMap();

    // Enters the text with its code, replacing an entry of the same text.
    void SetAt(const char* text, std::size_t length, int code);
    void SetAt(const std::string& text, int code) { SetAt(text.data(), text.size(), code); }
    bool Lookup(const char* text, std::size_t length, int& code) const
    {
        // Most scanned words are no keyword: told apart by their first byte and length.
        if (length > 0 && length < 64 && !(m_lengths[static_cast<unsigned char>(text[0])] >> length & 1u))
            return false;
        return LookupSlot(text, length, code);
    }
    bool Lookup(const std::string& text, int& code) const { return Lookup(text.data(), text.size(), code); }
    // The code of a one-character text; false when the character has no entry.
    bool LookupChar(unsigned char c, int& code) const
    {
        if (!m_hasSingle[c])
            return false;
        code = m_single[c];
        return true;
    }

    void RemoveAll();
    std::size_t GetCount() const { return m_count; }

private:
    struct Slot {
        std::string key;
        int code = 0;
        bool used = false;
    };
    bool LookupSlot(const char* text, std::size_t length, int& code) const;
    std::size_t FindSlot(const char* text, std::size_t length, std::size_t hash) const;
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    // Per first byte, bit n set: an entry of n bytes (n < 64) begins with it.
    unsigned long long m_lengths[256];
    int m_single[256];
    bool m_hasSingle[256];
};
