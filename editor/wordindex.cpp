#include "editor/wordindex.h"

#include <cstring>
#include <limits>

namespace {

constexpr qsizetype kNoChange = std::numeric_limits<qsizetype>::max();
constexpr std::size_t kFirstSlots = 1024;

struct CWordBytes {
    bool word[256];
    constexpr CWordBytes() : word()
    {
        for (int c = 0; c < 256; ++c)
            word[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
    }
};
constexpr CWordBytes kBytes;

inline bool IsWordByte(char c) { return kBytes.word[static_cast<unsigned char>(c)]; }

inline unsigned char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
}

quint32 HashBytes(const char* bytes, qsizetype size)
{
    quint32 hash = 2166136261u;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    return hash;
}

} // namespace

CWordIndex::CWordIndex() { Clear(); }

void CWordIndex::Clear()
{
    m_words.clear();
    m_wordSlots.clear();
    m_slots.assign(kFirstSlots, 0);
    for (auto& list : m_byFirst)
        list.clear();
    m_covered = 0;
    m_changedAt = kNoChange;
}

void CWordIndex::TextChangedAt(qsizetype position)
{
    if (position < m_changedAt)
        m_changedAt = position;
}

void CWordIndex::ApplyChange(const char* text, qsizetype length)
{
    if (m_changedAt > m_covered) {
        m_changedAt = kNoChange;
        return;
    }
    // A word that ends at the change may have grown into it: it goes too.
    qsizetype from = std::min(m_changedAt, length);
    while (from > 0 && IsWordByte(text[from - 1]))
        --from;
    while (!m_words.empty() && m_words.back().position >= from) {
        m_slots[m_wordSlots.back()] = 0;
        m_byFirst[m_words.back().first].pop_back();
        m_wordSlots.pop_back();
        m_words.pop_back();
    }
    m_covered = from;
    m_changedAt = kNoChange;
}

std::size_t CWordIndex::FindSlot(const char* text, qsizetype start, qsizetype size, quint32 hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots[i];
        if (slot == 0)
            return i;
        const Word& w = m_words[slot - 1];
        if (w.hash == hash && qsizetype(w.size) == size && std::memcmp(text + w.position, text + start, std::size_t(size)) == 0)
            return i;
    }
}

void CWordIndex::Grow()
{
    // Placed again in the order the words came in, which keeps emptying a slot safe.
    m_slots.assign(m_slots.size() * 2, 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t id = 0; id < m_words.size(); ++id) {
        std::size_t i = m_words[id].hash & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = quint32(id + 1);
        m_wordSlots[id] = quint32(i);
    }
}

bool CWordIndex::Step(const char* text, qsizetype length, qsizetype bytes)
{
    // Positions are held in 32 bits; a larger text is searched as it stands.
    if (length >= qsizetype(std::numeric_limits<quint32>::max()))
        return true;
    ApplyChange(text, length);
    if (m_covered > length)
        Clear();
    const qsizetype stop = std::min(length, m_covered + bytes);
    qsizetype i = m_covered;
    while (i < stop) {
        while (i < length && !IsWordByte(text[i]))
            ++i;
        if (i >= length)
            break;
        const qsizetype start = i;
        while (i < length && IsWordByte(text[i]))
            ++i;
        const qsizetype size = i - start;
        const quint32 hash = HashBytes(text + start, size);
        std::size_t slot = FindSlot(text, start, size, hash);
        if (m_slots[slot] != 0)
            continue;
        if ((m_words.size() + 1) * 2 > m_slots.size()) {
            Grow();
            slot = FindSlot(text, start, size, hash);
        }
        const unsigned char first = AsciiLower(text[start]);
        m_slots[slot] = quint32(m_words.size() + 1);
        m_wordSlots.push_back(quint32(slot));
        m_byFirst[first].push_back(quint32(m_words.size()));
        m_words.push_back({quint32(start), quint32(size), hash, first});
    }
    m_covered = i;
    return m_covered >= length;
}

bool CWordIndex::ForEachWord(const char* text, qsizetype length, const QByteArray& lowerPrefix,
                             const std::function<bool(const char*, qsizetype)>& found)
{
    ApplyChange(text, length);
    if (lowerPrefix.isEmpty())
        return true;
    const qsizetype m = lowerPrefix.size();
    for (const quint32 id : m_byFirst[static_cast<unsigned char>(lowerPrefix[0])]) {
        const Word& w = m_words[id];
        if (qsizetype(w.size) < m)
            continue;
        const char* word = text + w.position;
        qsizetype k = 1;
        while (k < m && AsciiLower(word[k]) == static_cast<unsigned char>(lowerPrefix[k]))
            ++k;
        if (k == m && !found(word, w.size))
            return false;
    }
    return true;
}
