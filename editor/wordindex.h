#pragma once
// The distinct words of a large text in the order they first occur, so that a word
// list need not search the whole text on every typed character. It holds each
// distinct word once (with the number of its occurrences and where it first
// occurs), is built in steps, and follows an edit reported before and after it by
// reading only the words around the edit: typing costs the same anywhere in the
// text, whatever its size.
// A word is a run of completion word bytes (letters, digits, '_', non-ASCII bytes).
#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <vector>

class CWordIndex {
public:
    // The bytes of the text from `start`, at least `size` of them (start + size is
    // never beyond the text's end). Valid until the next call.
    using RangeReader = std::function<const char*(qsizetype start, qsizetype size)>;

    CWordIndex();

    // Forgets everything: the text was replaced.
    void Clear();
    // The text was changed at `position` and nothing was reported before the change:
    // the index starts again unless the change lies after its indexed part.
    void TextChangedAt(qsizetype position);
    // Before an edit that replaces `deleted` bytes at `position` of the current text,
    // of `length` bytes, by `inserted` bytes.
    void BeforeChange(const RangeReader& text, qsizetype length, qsizetype position, qsizetype deleted,
                      qsizetype inserted);
    // After that edit; `length` is the new text's size.
    void AfterChange(const RangeReader& text, qsizetype length);

    // Indexes the words after Covered() until about `bytes` more have been read;
    // `text` is the whole current text. True when the whole text is indexed.
    bool Step(const char* text, qsizetype length, qsizetype bytes);
    // Indexes the whole text at once, `parts` threads each reading its own stretch
    // of it; the text must not change meanwhile. False, with the index as it was,
    // when `cancel` was raised. Gives the index Step would give.
    bool IndexInParallel(const char* text, qsizetype length, int parts, const std::atomic<bool>* cancel);
    // Where the indexed part of the text ends: every word before it is indexed, the
    // text from it on is not (it begins between two words).
    qsizetype Covered() const { return m_covered; }
    bool IsComplete(qsizetype length) const { return m_covered >= length; }

    // Calls `found` with each distinct indexed word that begins with `lowerPrefix`
    // (ASCII letters compared without case; the prefix holds only word bytes), in
    // the order the words first occur, until it returns false. Returns false when
    // `found` stopped the walk.
    bool ForEachWord(const QByteArray& lowerPrefix, const std::function<bool(const char* word, qsizetype size)>& found);

    // Distinct words present in the indexed part (tests and figures).
    std::size_t WordCount() const;

private:
    struct Word {
        quint32 bytes; // into m_bytes
        quint32 size;
        quint32 hash;
        quint32 count;
        qsizetype position; // first occurrence; kOrphan while an edit looks for it
        unsigned char first;
    };
    struct Pending {
        bool active = false;
        bool crossesCovered = false;
        qsizetype start = 0, end = 0, delta = 0;
    };

    std::size_t FindSlot(const char* bytes, qsizetype size, quint32 hash) const;
    void Grow();
    // Counts one occurrence of text[start, start+size) at `position`.
    void AddOccurrence(const char* bytes, qsizetype size, qsizetype position)
    {
        AddOccurrences(bytes, size, HashWord(bytes, size), 1, position);
    }
    // Counts `count` occurrences, the first at `position`.
    void AddOccurrences(const char* bytes, qsizetype size, quint32 hash, quint32 count, qsizetype position);
    static quint32 HashWord(const char* bytes, qsizetype size);
    // Indexes the words of text[from, to), which begins and ends between words; false
    // when cancelled first.
    bool IndexRange(const char* text, qsizetype from, qsizetype to, const std::atomic<bool>* cancel);
    void RemoveOccurrence(const char* bytes, qsizetype size, qsizetype position);
    // Calls `word` with each word lying whole in [from, to) of the text.
    void ForEachWordIn(const RangeReader& text, qsizetype from, qsizetype to,
                       const std::function<void(const char*, qsizetype, qsizetype)>& word) const;

    std::vector<Word> m_words;
    std::vector<char> m_bytes;
    // Open addressing over word numbers + 1 (0: empty); words never leave (a word
    // no longer in the text has no occurrences and is not offered).
    std::vector<quint32> m_slots;
    // The words by the lower case of their first byte, in order of first occurrence
    // unless marked unsorted by an edit.
    std::vector<quint32> m_byFirst[256];
    bool m_unsorted[256];
    std::vector<quint32> m_orphans;
    Pending m_pending;
    qsizetype m_covered = 0;
};
