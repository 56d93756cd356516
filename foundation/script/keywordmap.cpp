/*
 * Maps byte strings to codes in a hash table with linear probing. SetAt fills the table together
 * with the first-byte shortcuts that the inline lookups consult first, so all three must change
 * together. Single entries are never removed, which lets a probe stop at the first unused slot.
 */
#include "foundation/script/keywordmap.h"

#include <cstring>

namespace {
std::size_t HashBytes(const char* text, std::size_t length)
{
    // FNV-1a: short keys, cheap and well spread.
    std::size_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 1099511628211ull;
    }
    return h;
}
}

CKeywordMap::CKeywordMap()
{
    RemoveAll();
}

void CKeywordMap::RemoveAll()
{
    // The slot count must stay a power of two, because FindSlot uses size - 1 as a bit mask.
    m_slots.assign(64, Slot());
    m_count = 0;
    std::memset(m_lengths, 0, sizeof m_lengths);
    std::memset(m_single, 0, sizeof m_single);
    std::memset(m_hasSingle, 0, sizeof m_hasSingle);
}

std::size_t CKeywordMap::FindSlot(const char* text, std::size_t length, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    // Ends because SetAt keeps at least half of the slots unused.
    while (m_slots[i].used) {
        const std::string& key = m_slots[i].key;
        if (key.size() == length && std::memcmp(key.data(), text, length) == 0)
            return i;
        i = (i + 1) & mask;
    }
    return i;
}

void CKeywordMap::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.size() * 2, Slot());
    for (Slot& slot : old) {
        if (!slot.used)
            continue;
        // The mask has doubled, so each key needs a new place; it is found before the move empties
        // the key.
        std::size_t i = FindSlot(slot.key.data(), slot.key.size(), HashBytes(slot.key.data(), slot.key.size()));
        m_slots[i] = std::move(slot);
    }
}

void CKeywordMap::SetAt(const char* text, std::size_t length, int code)
{
    if (length == 1) {
        const auto c = static_cast<unsigned char>(text[0]);
        m_single[c] = code;
        m_hasSingle[c] = true;
    }
    // Lengths of 64 and more have no bit, and Lookup sends them straight to the table.
    if (length > 0)
        m_lengths[static_cast<unsigned char>(text[0])] |= length < 64 ? 1ull << length : 0;
    // Growing comes before FindSlot, since it would make a found index stale. With 64 slots, the
    // call made when 32 entries exist gives 66 > 64 and doubles the table.
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    std::size_t i = FindSlot(text, length, HashBytes(text, length));
    Slot& slot = m_slots[i];
    if (!slot.used) {
        slot.used = true;
        slot.key.assign(text, length);
        ++m_count;
    }
    slot.code = code;
}

bool CKeywordMap::LookupSlot(const char* text, std::size_t length, int& code) const
{
    std::size_t i = FindSlot(text, length, HashBytes(text, length));
    if (!m_slots[i].used)
        return false;
    code = m_slots[i].code;
    return true;
}
