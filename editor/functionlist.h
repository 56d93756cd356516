#pragma once
// The Functions list: entries built from a script's tokens, kept in the Info pane's
// list while the user types, and the way back from an entry to its definition.
// The view side (CScintillaMDIView) supplies the text and moves the caret.
#include "editor/functionscan.h"
#include "foundation/app/frameroles.h"
#include "foundation/script/tokenizer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Gives the tokenizer its punctuation codes and the keywords "function" and "new".
void SetUpTokenizer(CTokenizer& tokenizer);

// Tokenizes the text and lists its functions: declarations "name (params)", then
// "name = new function" and "name = function" assignments as plain names.
// A tokenizer error keeps the entries found in the tokens before it.
QStringList BuildFunctionEntries(CTokenizer& tokenizer, const QByteArray& text);

// Brings the list to the entries without clearing it: items that are no entry go,
// entries that are no item are added once; items that stay keep their place.
void MergeFunctionList(IFunctionsList& list, const QStringList& entries, const QStringList& sorted = {});
// Empties the list and adds every entry in order.
void FillFunctionList(IFunctionsList& list, const QStringList& entries, const QStringList& sorted = {});
// (Both: `sorted`, when not empty, holds the entries in UTF-8 order, sorted away
// from the user's input, for a list that shows them sorted.)

// Where an entry's name is defined, from the tokenizer's current tokens: the byte
// offset of the name in the text (whole word, case-sensitive, near the token that
// names it), or -1. isDeclaration tells an entry with a parameter list.
int LocateFunction(const CTokenizer& tokenizer, const QByteArray& text, const QString& entry, bool* isDeclaration = nullptr);

// Whole-word, case-sensitive search for word in text[from, to); the offset or -1.
int FindWholeWord(const QByteArray& text, const QByteArray& word, int from, int to);

// How a listing reads a text where it lives: its bytes (valid until the text
// changes) and a number that changes whenever the text does.
struct CTextSource {
    std::function<std::pair<const char*, int>()> read;
    std::function<quint64()> generation;
    // Optional: the text's length without reading it, and its bytes from `start` on
    // (valid until the text changes) without making the whole text one block first:
    // a control keeps its text in two blocks about the last edit.
    std::function<int()> length;
    std::function<const char*(int start)> readFrom;
    int Length() const { return length ? length() : read().second; }
};

// What one Functions list keeps: its tokenizer, its entries and where their names
// stand, the view last listed, the caret line last seen and a listing under way.
// The code views use Current(): the state an owner has installed (each test its
// own), else the program's one, which serves the Info pane's list of every view.
class CFunctionListState {
public:
    CFunctionListState();
    ~CFunctionListState();
    CFunctionListState(const CFunctionListState&) = delete;
    CFunctionListState& operator=(const CFunctionListState&) = delete;

    static CFunctionListState& Current();
    // Makes `state` (nullptr: the program's) the current one; gives the one before.
    static CFunctionListState* Install(CFunctionListState* state);

    // Prepares the tokenizer once; later calls do nothing.
    void SetUpTokenizer();
    // The tokenizer of the Functions list, go to definition and the spell check.
    CTokenizer& Tokenizer();
    // The entries of the view last listed, and where their name tokens stand.
    const QStringList& Entries() const;
    const CFunctionIndex& Index() const;

    // As below, reading the text in steps between input events: a text too large
    // for one step is listed by later steps, and a text changed meanwhile is listed
    // again from its start. The entries, the index and the list change only when a
    // listing is complete. A text already listed for the view, unchanged since, is
    // not read again.
    bool BuildFunctionList(QObject* view, const CTextSource& text, bool force, bool fill);
    // Starts listing a view's text by threads ahead of its first BuildFunctionList
    // (which then takes the result over when the text is unchanged), for a text
    // large enough for threads; shows nothing by itself.
    void Prepare(QObject* view, const CTextSource& text);
    // Completes a listing still in steps at once.
    void FinishPending();
    bool IsPending() const;
    // The view's text is about to change or go: a listing reading it with threads
    // stops first (and starts again on the changed text).
    void StopReading(QObject* view);
    // A view's text is about to change: `deleted` bytes at `position` replaced by
    // `inserted` ones, after which its generation is `generationAfter`. The next
    // listing of that view then scans about the edits only.
    void TextChanging(QObject* view, quint64 generationAfter, long position, long deleted, long inserted);
    // Whether threads are reading a view's text right now.
    bool IsReadingText() const;
    // The periodic check with the caret line read only when the view, the caret
    // line's number or the text's generation differ from the last check's.
    bool RefreshIfChanged(QObject* view, long line, const std::function<QByteArray()>& caretLine,
                          const CTextSource& text);
    // Rebuilds the entries from the view's text and shows them in the list
    // (fill: from scratch; else merged). Does nothing before start-up has finished
    // or, without force, when the view is the one last listed.
    // Returns whether it rebuilt.
    bool BuildFunctionList(QObject* view, const std::function<QByteArray()>& text, bool force, bool fill);
    // The periodic check: a changed caret line holding "function", "(" and ")"
    // rebuilds with force and merge. Returns whether it rebuilt.
    bool RefreshIfChanged(QObject* view, const QByteArray& caretLine, const std::function<QByteArray()>& text);
    QObject* LastListedView() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A fresh Functions-list state, current while this lives (tests).
class CScopedFunctionListState {
public:
    CScopedFunctionListState() : m_previous(CFunctionListState::Install(&m_state)) {}
    ~CScopedFunctionListState() { CFunctionListState::Install(m_previous); }
    CScopedFunctionListState(const CScopedFunctionListState&) = delete;
    CScopedFunctionListState& operator=(const CScopedFunctionListState&) = delete;
    CFunctionListState& operator*() { return m_state; }
    CFunctionListState* operator->() { return &m_state; }

private:
    CFunctionListState m_state;
    CFunctionListState* m_previous;
};

// A sorted string list in byte order, for a Functions list without a window.
class CSortedStringList : public IFunctionsList {
public:
    void ResetContent() override { m_items.clear(); }
    int AddString(const QString& text) override;
    void DeleteString(int index) override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    QString GetText(int index) const override { return m_items.value(index); }
    const QStringList& Items() const { return m_items; }

private:
    QStringList m_items;
};

// The position at which a byte-order sorted list takes the text (after equal items).
int ByteOrderInsertIndex(const QStringList& items, const QString& text);
