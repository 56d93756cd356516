#pragma once
// The distinct words of a large text in the order they first occur, so that a word
// list need not search the whole text on every typed character. It holds positions
// into the text, never copies of it, and is built in steps; an edit drops only the
// words from the edited one on, which are indexed again by the next steps.
// A word is a run of completion word bytes (letters, digits, '_', non-ASCII bytes).
#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

class CWordIndex {
public:
    CWordIndex();

    // Forgets everything: the text was replaced.
    void Clear();
    // The text was changed at `position` (inserted or deleted from there); the text
    // before it is the same as before.
    void TextChangedAt(qsizetype position);
    // Indexes the words after Covered() until about `bytes` more have been read;
    // `text` is the whole current text. True when the whole text is indexed.
    bool Step(const char* text, qsizetype length, qsizetype bytes);
    // Where the indexed part of the text ends: every word before it is indexed, the
    // text from it on is not (it begins between two words).
    qsizetype Covered() const { return m_covered; }
    bool IsComplete(qsizetype length) const { return m_covered >= length && m_changedAt > length; }

    // Calls `found` with each distinct indexed word that begins with `lowerPrefix`
    // (ASCII letters compared without case; the prefix holds only word bytes), in
    // the order the words first occur, until it returns false. Returns false when
    // `found` stopped the walk. `text` is the whole current text.
    bool ForEachWord(const char* text, qsizetype length, const QByteArray& lowerPrefix,
                     const std::function<bool(const char* word, qsizetype size)>& found);

    // Distinct words held (tests and figures).
    std::size_t WordCount() const { return m_words.size(); }

private:
    struct Word {
        quint32 position;
        quint32 size;
        quint32 hash;
        unsigned char first;
    };

    // Drops the words from the one around the earliest change on.
    void ApplyChange(const char* text, qsizetype length);
    // The index of the word equal to text[start, start+size), or the empty slot for it.
    std::size_t FindSlot(const char* text, qsizetype start, qsizetype size, quint32 hash) const;
    void Grow();

    std::vector<Word> m_words;
    // Open addressing over word numbers + 1 (0: empty); words leave only in the
    // reverse of the order they came in, so a slot can simply be emptied.
    std::vector<quint32> m_slots;
    std::vector<quint32> m_wordSlots;
    // The words by the lower case of their first byte, in order of first occurrence.
    std::vector<quint32> m_byFirst[256];
    qsizetype m_covered = 0;
    qsizetype m_changedAt;
};
