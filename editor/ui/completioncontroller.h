#pragma once
// Completion in a code window: member lists after ".", word lists while a word
// is typed, call tips after "(", the tip of the member highlighted in a list
// and the tip of the name under a resting mouse. Driven by the control's
// notifications, which the code view hands to the On... handlers.
#include "editor/completionlists.h"
#include "editor/ui/autocompletelayer.h"
#include "editor/wordindex.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QsciScintillaBase;

// Parentheses opened while a call tip is shown; one counter for all code windows.
extern int theCallTipDepth;

class CCompletionController : public QObject, public ICompletionDocument {
    Q_OBJECT
public:
    // Uses the control's completion layer when given, else a layer of its own.
    explicit CCompletionController(QsciScintillaBase* ctrl, CAutoCompleteLayer* layer = nullptr);
    ~CCompletionController() override;

    // Connects the handlers to the control's notifications directly, for a
    // control that no code view dispatches for.
    void ConnectControl();

    // Settings of the owning view.
    void SetKeywordSets(const QByteArray& set0, const QByteArray& set1) { m_lists.SetKeywordSets(set0, set1); }
    // Auto-indent for a typed character when no list or tip is shown.
    void SetSmartIndent(std::function<void(int ch)> indent) { m_smartIndent = std::move(indent); }
    // A pending code-template list: its range (start -1: none) and how a chosen
    // template is inserted.
    void SetTemplateRange(long start, long end);
    // Keeps the word-list flag and the template range in the owner's members.
    void BindState(bool* wordListOpen, long* templateStart, long* templateEnd);
    void SetTemplateInserter(std::function<void(const QByteArray& name)> insert) { m_insertTemplate = std::move(insert); }

    // Notification handlers.
    void OnCharAdded(int ch);
    void OnAutoCompleteSelection(const QByteArray& text);
    void OnAutoCompleteItemChanged(const CListItemReport& report);
    void OnDwellStart(long position);
    void OnDwellEnd();

    bool ShowMemberList(int ch);
    bool ShowWordList(int ch);
    bool ShowCallTip();
    bool IsWordListOpen() const { return *m_wordListOpen; }

    // The dotted expression before pos (the caret when -1), without the character
    // just before pos; pos becomes its start. limit bounds the walk back over dots.
    QByteArray GetExpressionBefore(long& pos, long limit = -1);

    // Word lists of a large text read an index of its words, built in steps between
    // input events; `generation` tells whether the text changed without a report.
    void TrackText(std::function<quint64()> generation);
    // The text was loaded again; or is about to change at `position` (`deleted`
    // bytes replaced by `inserted` ones). The index follows the change the next
    // time it is read, the control reporting nothing after a change.
    void OnTextReplaced();
    void OnTextChanging(long position, long deleted, long inserted);
    // The text is about to change without a report (loaded again, or going): threads
    // indexing it stop first, and start again on the new text.
    void StopReading();
    // Whether threads are indexing the text right now.
    bool IsReadingText() const { return m_indexThread.joinable() && !m_indexThreadDone.load(std::memory_order_acquire); }

    CAutoCompleteLayer& Layer() { return m_layer; }
    CCompletionLists& Lists() { return m_lists; }

    // ICompletionDocument
    int GetCaretLine() override;
    QByteArray GetLineText(int line) override;
    QByteArray GetText() override;
    qsizetype GetTextLength() override;
    CWordIndex* GetWordIndex() override;

private:
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // Whether the character just typed, before the caret, lies in a block comment.
    bool TypedInBlockComment(int ch, long caret) const;
    QByteArray TextRange(long start, long end) const;
    bool IsListActive() const;
    // Whether the text is large enough for the index, resetting it when the text
    // changed unreported.
    bool SyncWordIndex();
    void IndexWordsStep();
    // Indexes a large text by threads while input goes on; false when no thread is
    // to be had.
    bool StartIndexThread();
    // Completes the index's following of the change last reported, when the text's
    // generation is still the one that change made.
    void FinishChange(quint64 generation);
    // Reads the text around an edit without moving the control's gap far.
    const char* RangePointer(qsizetype start, qsizetype size) const;

    QsciScintillaBase* m_ctrl;
    std::unique_ptr<CAutoCompleteLayer> m_ownLayer;
    CAutoCompleteLayer& m_layer;
    CCompletionLists m_lists;
    bool m_ownWordListOpen = false;
    long m_ownTemplateStart = -1;
    long m_ownTemplateEnd = -1;
    bool* m_wordListOpen = &m_ownWordListOpen;
    long* m_templateStart = &m_ownTemplateStart;
    long* m_templateEnd = &m_ownTemplateEnd;
    std::function<void(int)> m_smartIndent;
    std::function<void(const QByteArray&)> m_insertTemplate;
    std::function<quint64()> m_generation;
    quint64 m_indexGeneration = 0;
    bool m_changeReported = false;
    CWordIndex m_wordIndex;
    QTimer m_indexTimer;
    // The index built by threads, for the text of m_threadGeneration.
    std::thread m_indexThread;
    std::atomic<bool> m_indexCancel{false};
    std::atomic<bool> m_indexThreadDone{false};
    bool m_threadIndexed = false;
    quint64 m_threadGeneration = 0;
    CWordIndex m_threadIndex;
};
