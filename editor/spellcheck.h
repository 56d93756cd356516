#pragma once
// Spell checking against a Hunspell dictionary (NAME.dic with NAME.aff beside it):
// the checker, the scan that finds the misspelt words of a page's body, and the
// word splitting of the Spell Checker dialog.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class ISpellCheck {
public:
    virtual ~ISpellCheck() = default;
    // True when the word is correct.
    virtual bool CheckSpelling(const QByteArray& word) = 0;
    // The same; for a rejected word also the suggestions (at most 25).
    virtual bool CheckSpelling(const QByteArray& word, QStringList& suggestions) = 0;
};

// Null when the dictionary file is missing or holds no usable word list.
std::unique_ptr<ISpellCheck> CreateSpellChecker(const QString& affixPath, const QString& dictionaryPath);

// The checker of a dictionary, loaded once and kept for the rest of the run with
// the results of every word it was asked (loading takes far longer than a page's
// check). Null as CreateSpellChecker; a failed load is tried again next time.
ISpellCheck* SharedSpellChecker(const QString& dictionaryPath);
// The shared checker when it is loaded already, else null (nothing is loaded).
ISpellCheck* LoadedSpellChecker(const QString& dictionaryPath);
// Makes a checker loaded elsewhere (on a thread) the shared one of its dictionary.
ISpellCheck* KeepSharedSpellChecker(const QString& dictionaryPath, std::unique_ptr<ISpellCheck> checker);
// Whether the dictionary's files are there and it has a word list: what
// CreateSpellChecker looks at before it loads.
bool SpellCheckerLoadable(const QString& dictionaryPath);

// The affix file of a dictionary: the path without its last three characters, then "aff".
QString AffixPathFor(const QString& dictionaryPath);
// "Dictionaries/en_US.dic" in the program folder when it is there, else the
// system's American English dictionary of Hunspell.
QString DefaultDictionaryPath();

// A misspelt word: zero-based byte offset and length.
struct CSpellRange {
    int start = 0;
    int length = 0;
    bool operator==(const CSpellRange& o) const { return start == o.start && length == o.length; }
};

// The misspelt words of the body of a page: the text after the first "<body ...>"
// tag, tags and comments left out, words followed by "(", "[" or "{" (script
// calls and indexes) and entity names ("&nbsp;") not counted. A text without a
// body tag has none. The result of the last text is kept, so checking an
// unchanged page again costs only the comparison.
class CPageSpellCheck {
public:
    CPageSpellCheck();
    ~CPageSpellCheck();
    QVector<CSpellRange> Check(const QByteArray& text, ISpellCheck& checker);
    // A piece of the body on its own (some lines of it), checked from outside a tag
    // or, with inTag, from inside one; the offsets are the piece's own. The result
    // of Check is kept.
    QVector<CSpellRange> CheckBodyPart(const QByteArray& text, bool inTag, ISpellCheck& checker);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The Spell Checker dialog's words: runs of characters between separators
// (blanks, punctuation, line breaks and digits; '_' belongs to a word). Finds the
// first word at or after from; false when none is left.
bool NextSpellWord(const QByteArray& text, int from, int& start, int& end);
// The first word at or after from that the checker rejects; false when none.
bool FindNextMisspelt(const QByteArray& text, int from, ISpellCheck* checker, int& start, int& end);
