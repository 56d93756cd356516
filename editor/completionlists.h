#pragma once
// The texts of the completion lists and call tips of a code window: members of
// an object from the completion database (with its "Alias" parents and the
// "new" declarations above the caret), words that begin with the typed text,
// and the tip of a function or member.
#include <QByteArray>
#include <QStringList>

class CWordIndex;

// What the lists read of the code window.
class ICompletionDocument {
public:
    virtual ~ICompletionDocument() = default;
    virtual int GetCaretLine() = 0;
    // The line's text including its line end; empty past the end.
    virtual QByteArray GetLineText(int line) = 0;
    // The whole text; it need only stay valid until the document changes.
    virtual QByteArray GetText() = 0;
    // The whole text's size, which need not read the text.
    virtual qsizetype GetTextLength() { return GetText().size(); }
    // The distinct words of the text GetText() gives, indexed up to some point; the
    // rest of the text is searched as it stands. None: the whole text is searched.
    virtual CWordIndex* GetWordIndex() { return nullptr; }
};

class CCompletionLists {
public:
    explicit CCompletionLists(ICompletionDocument& document) : m_document(document) {}

    // The two blank-separated keyword sets offered in word lists.
    void SetKeywordSets(const QByteArray& set0, const QByteArray& set1);

    // The object the name stands for: its "Alias", else the type of a "new"
    // declaration in the lines above the caret; empty when neither.
    QByteArray ResolveObjectName(const QByteArray& name);
    // The type a line gives the name with "name = new Type", else empty.
    QByteArray FindNewDeclaration(int line, const QByteArray& name);
    // Adds the members of the object the expression ends with (and, unless only
    // unique members are listed, those of its parents) to the list text.
    void BuildMemberList(const QByteArray& expression, QByteArray& list);
    // Adds keywords, the document's functions and its words beginning with word.
    void BuildWordList(const QByteArray& word, QByteArray& list);
    // The call tip of a function ("f") or member ("obj.f"); empty when none.
    QByteArray GetCallTipText(const QByteArray& expression);

    // The function entries searched for tips and words (the current Functions list's by default).
    void SetFunctionEntries(const QStringList* entries) { m_entries = entries; }

private:
    void AddObjectMembers(const QByteArray& object, QByteArray& list);
    const QStringList& Entries() const;

    ICompletionDocument& m_document;
    QByteArray m_keywords0, m_keywords1;
    // The keywords of both sets in order, each beside its upper-case form: the word
    // list looks them up on every typed letter.
    QList<std::pair<QByteArray, QByteArray>> m_keywordWords;
    const QStringList* m_entries = nullptr;
};

// Whether the byte counts as a word character for the editing control's word
// searches (letters, digits, '_' and the bytes of non-ASCII characters).
bool IsCompletionWordChar(char c);
