/*
 * Keeps a table of the distinct words of a text, each with its count and first position, and lists
 * those that start with a prefix in order of first occurrence. The table is filled piece by piece
 * with Step or at once with IndexInParallel, and m_covered tells how far the text is indexed.
 * Around an edit, BeforeChange takes out the touched words while the old text can still be read,
 * and AfterChange puts in the new ones. An edit that was not announced empties the index. Words
 * are never erased, so their ids stay valid until Clear.
 */
#include "editor/wordindex.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

namespace {

// As a word's position: its first occurrence was removed. As the end of a pending edit: the edit
// lies behind the indexed part. Being the largest value, it sorts last and is above any real
// position.
constexpr qsizetype kOrphan = std::numeric_limits<qsizetype>::max();
// Must be a power of two, since slots are found with size - 1 as a bit mask.
constexpr std::size_t kFirstSlots = 1024;
// Bytes read at a time while looking back for the start of a word.
constexpr qsizetype kLookBehind = 64;

struct CWordBytes {
    bool word[256];
    constexpr CWordBytes() : word()
    {
        // Bytes from 0x80 up count as word bytes, so a multi-byte UTF-8 character never splits a
        // word.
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

// Bytes indexed between two looks at the cancel flag.
constexpr qsizetype kCancelSlice = 256 * 1024;

} // namespace

// 32-bit FNV-1a over the bytes as written, so words that differ in case are different words.
quint32 CWordIndex::HashWord(const char* bytes, qsizetype size)
{
    quint32 hash = 2166136261u;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    return hash;
}

CWordIndex::CWordIndex() { Clear(); }

// Also drops a pending edit, so an AfterChange that follows finds none and leaves the index empty.
void CWordIndex::Clear()
{
    m_words.clear();
    m_bytes.clear();
    m_slots.assign(kFirstSlots, 0);
    for (auto& list : m_byFirst)
        list.clear();
    std::fill(std::begin(m_unsorted), std::end(m_unsorted), false);
    m_orphans.clear();
    m_pending = Pending();
    m_covered = 0;
}

void CWordIndex::TextChangedAt(qsizetype position)
{
    // A word that ends where the indexed part ends may have grown into the change.
    if (m_pending.active || position <= m_covered)
        Clear();
}

// Words whose count fell to zero stay in m_words, so its size would be too high.
std::size_t CWordIndex::WordCount() const
{
    return std::size_t(std::count_if(m_words.begin(), m_words.end(), [](const Word& w) { return w.count > 0; }));
}

// Linear probing: returns the slot that holds the word, or the empty one where it belongs. A slot
// holds id + 1, with 0 for empty. The loop ends because AddOccurrences keeps at least half the
// slots empty.
std::size_t CWordIndex::FindSlot(const char* bytes, qsizetype size, quint32 hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots[i];
        if (slot == 0)
            return i;
        const Word& w = m_words[slot - 1];
        if (w.hash == hash && qsizetype(w.size) == size && std::memcmp(m_bytes.data() + w.bytes, bytes, std::size_t(size)) == 0)
            return i;
    }
}

// Places the words again by their stored hashes. They are all different, so no bytes are compared.
// Slot numbers found earlier no longer hold.
void CWordIndex::Grow()
{
    m_slots.assign(m_slots.size() * 2, 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t id = 0; id < m_words.size(); ++id) {
        std::size_t i = m_words[id].hash & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = quint32(id + 1);
    }
}

void CWordIndex::AddOccurrences(const char* bytes, qsizetype size, quint32 hash, quint32 count, qsizetype position)
{
    std::size_t slot = FindSlot(bytes, size, hash);
    if (m_slots[slot] != 0) {
        Word& w = m_words[m_slots[slot] - 1];
        w.count += count;
        // Also true for a word without a first occurrence, whose position is kOrphan: it gets a
        // real one again here.
        if (position < w.position) {
            w.position = position;
            m_unsorted[w.first] = true;
        }
        return;
    }
    // Keeps the table at most half full: with 1024 slots, the 513th word makes 1026 and doubles
    // it. The slot must then be looked up again.
    if ((m_words.size() + 1) * 2 > m_slots.size()) {
        Grow();
        slot = FindSlot(bytes, size, hash);
    }
    const unsigned char first = AsciiLower(bytes[0]);
    std::vector<quint32>& list = m_byFirst[first];
    if (!list.empty() && m_words[list.back()].position > position)
        m_unsorted[first] = true;
    m_slots[slot] = quint32(m_words.size() + 1);
    list.push_back(quint32(m_words.size()));
    m_words.push_back({quint32(m_bytes.size()), quint32(size), hash, count, position, first});
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

// The word stays in the table even at count zero. If its first occurrence went, AfterChange has to
// find the next one, so the id is noted in m_orphans.
void CWordIndex::RemoveOccurrence(const char* bytes, qsizetype size, qsizetype position)
{
    const std::size_t slot = FindSlot(bytes, size, HashWord(bytes, size));
    if (m_slots[slot] == 0)
        return;
    const quint32 id = m_slots[slot] - 1;
    Word& w = m_words[id];
    if (w.count > 0)
        --w.count;
    if (w.position == position) {
        w.position = kOrphan;
        m_unsorted[w.first] = true;
        m_orphans.push_back(id);
    }
}

// Reads the range in one call and reports positions in the whole text. Both ends must lie between
// words, or a piece of a word is reported as a word.
void CWordIndex::ForEachWordIn(const RangeReader& text, qsizetype from, qsizetype to,
                               const std::function<void(const char*, qsizetype, qsizetype)>& word) const
{
    if (to <= from)
        return;
    const char* p = text(from, to - from);
    const qsizetype n = to - from;
    qsizetype i = 0;
    while (i < n) {
        while (i < n && !IsWordByte(p[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && IsWordByte(p[i]))
            ++i;
        if (i > start)
            word(p + start, i - start, from + start);
    }
}

void CWordIndex::BeforeChange(const RangeReader& text, qsizetype length, qsizetype position, qsizetype deleted,
                              qsizetype inserted)
{
    if (m_pending.active)
        Clear();
    // No edit becomes pending here, so AfterChange clears the index.
    if (length >= qsizetype(std::numeric_limits<quint32>::max()))
        return;
    // The words the edit touches: from the start of the one it begins in to the end
    // of the one it ends in (a word beside the edit may grow into it).
    qsizetype start = std::min(position, length);
    // Goes back chunk by chunk until a non-word byte or the text start. With 100 word bytes before
    // the edit, the first chunk moves start by 64 and the second by 36.
    while (start > 0) {
        const qsizetype chunk = std::min(start, kLookBehind);
        const char* p = text(start - chunk, chunk);
        qsizetype k = chunk;
        while (k > 0 && IsWordByte(p[k - 1]))
            --k;
        start -= chunk - k;
        if (k > 0)
            break;
    }
    m_pending = Pending();
    m_pending.active = true;
    m_pending.start = start;
    m_pending.delta = inserted - deleted;
    if (start >= m_covered) {
        // Only the part not yet indexed changes.
        m_pending.end = kOrphan;
        return;
    }
    qsizetype end = std::min(position + deleted, length);
    // One byte past the indexed part is read too, to see whether a word runs on across its end. If
    // m_covered is 30 and the deletion of byte 29 joins a word starting at 30, end becomes 31 and
    // the edit crosses.
    const qsizetype ahead = std::min(length, m_covered + 1);
    if (end < ahead) {
        const char* p = text(end, ahead - end);
        qsizetype k = 0;
        while (end + k < ahead && IsWordByte(p[k]))
            ++k;
        end += k;
    }
    m_pending.crossesCovered = end > m_covered;
    m_pending.end = std::min(end, m_covered);
    // Must happen before the edit, as the old words can't be read afterwards.
    ForEachWordIn(text, start, m_pending.end,
                  [this](const char* bytes, qsizetype size, qsizetype at) { RemoveOccurrence(bytes, size, at); });
}

void CWordIndex::AfterChange(const RangeReader& text, qsizetype length)
{
    if (!m_pending.active) {
        TextChangedAt(0);
        return;
    }
    const Pending pending = m_pending;
    m_pending = Pending();
    if (pending.end == kOrphan)
        return;
    if (pending.crossesCovered) {
        // Everything from the edit on is indexed again by the next steps; the words
        // that first occurred there occurred nowhere before it.
        m_covered = pending.start;
        m_orphans.clear();
        return;
    }
    // First occurrences behind the edit move with the text. Their order among themselves stays, so
    // no list needs sorting for this. Inserting "x" at 3 in "foo bar foo" moves "bar" from 4 to 5,
    // adds "foox" at 0, and leaves "foo" to the search below, which finds it at 9.
    for (Word& w : m_words)
        if (w.position != kOrphan && w.position >= pending.end)
            w.position += pending.delta;
    m_covered += pending.delta;
    const qsizetype newEnd = pending.end + pending.delta;
    ForEachWordIn(text, pending.start, newEnd,
                  [this](const char* bytes, qsizetype size, qsizetype at) { AddOccurrence(bytes, size, at); });
    // A word whose first occurrence went, and which still occurs, first occurs
    // after the edit now.
    for (const quint32 id : m_orphans) {
        Word& w = m_words[id];
        // Either the new text brought the word back at a position already known, or it occurs no
        // more.
        if (w.position != kOrphan || w.count == 0)
            continue;
        const qsizetype size = w.size;
        const char* word = m_bytes.data() + w.bytes;
        const qsizetype n = m_covered - newEnd;
        const char* p = n > 0 ? text(newEnd, n) : nullptr;
        qsizetype from = 0;
        while (p && from + size <= n) {
            const void* hit = memmem(p + from, std::size_t(n - from), word, std::size_t(size));
            if (!hit)
                break;
            const qsizetype at = static_cast<const char*>(hit) - p;
            // memmem also finds the word inside longer ones, so the bytes on both sides must not
            // be word bytes. The ends of the range count as borders.
            if ((at == 0 || !IsWordByte(p[at - 1])) && (at + size == n || !IsWordByte(p[at + size]))) {
                w.position = newEnd + at;
                break;
            }
            from = at + 1;
        }
        // Not found: the counts were wrong, which cannot be mended here.
        if (w.position == kOrphan)
            w.count = 0;
    }
    m_orphans.clear();
    (void)length;
}

bool CWordIndex::Step(const char* text, qsizetype length, qsizetype bytes)
{
    // Positions past 4 GB are not indexed; a larger text is searched as it stands.
    if (length >= qsizetype(std::numeric_limits<quint32>::max()))
        return true;
    if (m_pending.active || m_covered > length)
        Clear();
    // bytes is a budget, not an exact length: the inner loops run to the text's end, so a word
    // begun before stop is taken whole. For "alpha beta" with 7 bytes, "beta" starts at 6 and
    // m_covered becomes 10.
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
        AddOccurrence(text + start, i - start, start);
    }
    m_covered = i;
    return m_covered >= length;
}

// Leaves m_covered to the caller. The range must begin and end between words. After a cancel the
// words read so far remain, so the object is then only fit to be thrown away.
bool CWordIndex::IndexRange(const char* text, qsizetype from, qsizetype to, const std::atomic<bool>* cancel)
{
    qsizetype i = from;
    while (i < to) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        const qsizetype stop = std::min(to, i + kCancelSlice);
        while (i < stop) {
            while (i < to && !IsWordByte(text[i]))
                ++i;
            if (i >= to)
                break;
            // Hashed as read (HashWord's hash).
            const qsizetype start = i;
            // Must stay the same as HashWord: RemoveOccurrence looks up with that one, and
            // FindSlot compares hashes before bytes.
            quint32 hash = 2166136261u;
            while (i < to && IsWordByte(text[i])) {
                hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
                ++i;
            }
            AddOccurrences(text + start, i - start, hash, 1, start);
        }
    }
    return true;
}

// Builds a separate index and moves it into this one at the end, so a cancelled run leaves the
// present words untouched.
bool CWordIndex::IndexInParallel(const char* text, qsizetype length, int parts, const std::atomic<bool>* cancel)
{
    if (length >= qsizetype(std::numeric_limits<quint32>::max()))
        return Step(text, length, length);
    // Stretches begin between words, each indexed on its own and then added in text
    // order: a word's first occurrence is in the first stretch that has it.
    std::vector<qsizetype> bounds{0};
    for (int k = 1; k < std::max(parts, 1); ++k) {
        // For 100 bytes in 4 parts the cuts start at 25, 50 and 75, and each moves right to the
        // next non-word byte. A cut that reaches the end or the previous cut is dropped, giving
        // fewer stretches.
        qsizetype at = std::max(bounds.back(), length * k / parts);
        while (at < length && IsWordByte(text[at]))
            ++at;
        if (at < length && at > bounds.back())
            bounds.push_back(at);
    }
    bounds.push_back(length);
    const std::size_t count = bounds.size() - 1;
    std::vector<CWordIndex> stretches(count);
    // 0 is cancelled, 1 indexed, 2 no thread started. The elements are char because threads write
    // neighbouring ones at the same time, which the packed bits of a vector of bool don't allow.
    std::vector<char> done(count, 0);
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back([&, k] { done[k] = stretches[k].IndexRange(text, bounds[k], bounds[k + 1], cancel); });
        } catch (const std::system_error&) {
            // No thread to be had: indexed here below.
            done[k] = 2;
        }
    }
    CWordIndex whole;
    bool ok = whole.IndexRange(text, 0, bounds[1], cancel);
    // Joined even after a cancel: destroying a running std::thread ends the program, and the
    // threads use these local variables.
    for (std::thread& t : threads)
        t.join();
    for (std::size_t k = 1; k < count && ok; ++k) {
        if (done[k] == 2) {
            // Done at its turn in the merge, so positions still arrive in text order.
            ok = whole.IndexRange(text, bounds[k], bounds[k + 1], cancel);
            continue;
        }
        if (!done[k]) {
            ok = false;
            break;
        }
        const CWordIndex& part = stretches[k];
        // In the order of their first occurrences, so the lists by first byte stay in order.
        for (const Word& w : part.m_words)
            whole.AddOccurrences(part.m_bytes.data() + w.bytes, w.size, w.hash, w.count, w.position);
        // Frees the stretch's memory as soon as it is merged.
        stretches[k] = CWordIndex();
    }
    if (!ok)
        return false;
    whole.m_covered = length;
    *this = std::move(whole);
    return true;
}

// The prefix must already be in ASCII lower case, because the lists are keyed that way and "Fo"
// would match nothing. Returns false when found stopped the walk. found must not change the index,
// as it is given a pointer into m_bytes while the list is being walked.
bool CWordIndex::ForEachWord(const QByteArray& lowerPrefix, const std::function<bool(const char*, qsizetype)>& found)
{
    if (lowerPrefix.isEmpty())
        return true;
    const unsigned char first = static_cast<unsigned char>(lowerPrefix[0]);
    std::vector<quint32>& list = m_byFirst[first];
    // Sorting waits until a list is asked for, so many edits cost one sort.
    if (m_unsorted[first]) {
        std::stable_sort(list.begin(), list.end(),
                         [this](quint32 a, quint32 b) { return m_words[a].position < m_words[b].position; });
        m_unsorted[first] = false;
    }
    const qsizetype m = lowerPrefix.size();
    for (const quint32 id : list) {
        const Word& w = m_words[id];
        // Skips words that no longer occur and those without a first occurrence in the indexed
        // part.
        if (qsizetype(w.size) < m || w.count == 0 || w.position >= m_covered)
            continue;
        const char* word = m_bytes.data() + w.bytes;
        // The list already guarantees the first byte.
        qsizetype k = 1;
        while (k < m && AsciiLower(word[k]) == static_cast<unsigned char>(lowerPrefix[k]))
            ++k;
        if (k == m && !found(word, w.size))
            return false;
    }
    return true;
}
