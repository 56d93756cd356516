/*
 * Reacts to typing, list events and mouse dwell in one Scintilla control with word lists, member
 * lists and call tips, and keeps a word index for large texts. OnCharAdded decides what a
 * character opens, refreshes or closes; m_lists supplies the contents and m_layer shows them. The
 * index is valid for one generation number of the text: small edits patch it in two halves, before
 * and after the change, and an unreported change clears it. It is built in short timer steps or by
 * threads that read the control's own buffer, so StopReading has to finish before the text
 * changes.
 */
#include "editor/ui/completioncontroller.h"

#include "editor/completiondatabase.h"
#include "editor/completionswitches.h"
#include "editor/editor_ids.h"
#include "editor/ui/scintillactrl.h"

#include <Qsci/qsciscintillabase.h>
#include <QElapsedTimer>
#include <algorithm>
#include <system_error>

// Counts open parentheses while a tip is on show, shared by all controllers. Typing "f(g(" brings
// it to 2; the first ")" makes it 1 and refreshes the tip, the second makes it 0 and closes it.
int theCallTipDepth = 0;

namespace {

// The characters that open or refresh the word list (no digits).
bool IsWordListChar(int ch)
{
    // A digit typed while a list is on show therefore closes the list in OnCharAdded.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsMemberTrigger(int ch)
{
    return ch == '.' || ch == '\t';
}

// The lexer's block-comment style: nothing completes inside a comment.
constexpr int STYLE_BLOCK_COMMENT = 1;
// The control keeps one maximum height for its lists, so each kind sets its own before it is
// shown.
constexpr int MEMBER_LIST_ROWS = 10;
constexpr int WORD_LIST_ROWS = 5;

// Smaller texts are searched whole for each word list: that takes a few milliseconds.
constexpr long kIndexWordsFrom = 1 << 20;
// Bytes indexed between two looks at the clock, and the time one step may take
// before input is handled again.
constexpr qsizetype kIndexSlice = 256 * 1024;
constexpr qint64 kIndexStepNanoseconds = 5 * 1000 * 1000;
// Texts from this size on are indexed by threads while input goes on; the text must
// not change before they have stopped (StopReading).
constexpr long kThreadedIndexFrom = 4 << 20;

// hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1, and 16
// becomes 4.
int IndexThreads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

} // namespace

// Uses the caller's layer when there is one and otherwise creates its own. m_layer refers to what
// m_ownLayer holds, so m_ownLayer has to be initialised first.
CCompletionController::CCompletionController(QsciScintillaBase* ctrl, CAutoCompleteLayer* layer)
    : QObject(ctrl), m_ctrl(ctrl), m_ownLayer(layer ? nullptr : std::make_unique<CAutoCompleteLayer>(ctrl)),
      m_layer(layer ? *layer : *m_ownLayer), m_lists(*this)
{
    // Single shot: each step decides for itself whether another one is needed.
    m_indexTimer.setSingleShot(true);
    connect(&m_indexTimer, &QTimer::timeout, this, &CCompletionController::IndexWordsStep);
}

// The thread uses this object and the control's buffer, and destroying a std::thread that is still
// joinable ends the program.
CCompletionController::~CCompletionController() { StopReading(); }

// Blocks until the index thread has ended, and does nothing when there is none. Its result is
// dropped even if complete, since callers are about to change the text or have replaced it.
void CCompletionController::StopReading()
{
    if (!m_indexThread.joinable())
        return;
    m_indexCancel = true;
    m_indexThread.join();
    m_threadIndexed = false;
    m_threadIndex = CWordIndex();
    // Started again on the changed text.
    if (m_generation)
        m_indexTimer.start(0);
}

bool CCompletionController::StartIndexThread()
{
    // The flags are reset before the thread exists, because afterwards the thread writes them.
    m_indexCancel = false;
    m_indexThreadDone = false;
    m_threadIndexed = false;
    m_threadGeneration = m_indexGeneration;
    // This is a view of the control's buffer and not a copy. The thread keeps only the pointer and
    // the length, so the local object may go while the buffer has to stay unchanged.
    const QByteArray text = GetText();
    try {
        m_indexThread = std::thread([this, data = text.constData(), length = text.size()] {
            m_threadIndexed = m_threadIndex.IndexInParallel(data, length, IndexThreads(), &m_indexCancel);
            // Pairs with the acquire load in IndexWordsStep: whoever sees true also sees the
            // finished m_threadIndex and m_threadIndexed.
            m_indexThreadDone.store(true, std::memory_order_release);
            // Queued, so the result is taken over on the controller's own thread.
            QMetaObject::invokeMethod(this, [this] { IndexWordsStep(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread could be started; the caller then indexes in slices on its own thread.
        return false;
    }
    return true;
}

// Turns the index on. Without a generation function the index methods return early and
// GetWordIndex gives null.
void CCompletionController::TrackText(std::function<quint64()> generation)
{
    m_generation = std::move(generation);
    OnTextReplaced();
}

// For a text replaced as a whole: nothing of the old index is kept, and a new one is started only
// if the text is large enough.
void CCompletionController::OnTextReplaced()
{
    StopReading();
    if (!m_generation)
        return;
    m_wordIndex.Clear();
    m_changeReported = false;
    m_indexGeneration = m_generation();
    if (!SyncWordIndex())
        return;
    // Threads start at once, while the window comes up; smaller texts wait for input.
    if (Send(QsciScintillaBase::SCI_GETLENGTH) >= kThreadedIndexFrom)
        IndexWordsStep();
    else
        m_indexTimer.start(0);
}

// Called for each change while the control still holds the old text. It completes the previous
// change, then prepares the index for this one.
void CCompletionController::OnTextChanging(long position, long deleted, long inserted)
{
    StopReading();
    if (!m_generation)
        return;
    // This change's report has moved the generation on by one already.
    FinishChange(m_generation() - 1);
    // One report per change: a generation further on means one went unreported.
    if (m_generation() == m_indexGeneration + 1 && Send(QsciScintillaBase::SCI_GETLENGTH) >= kIndexWordsFrom) {
        // With the index at generation 7 and the counter now at 8, just this change lies between
        // and the index can be patched. At 9 another change went unreported, and the index is
        // cleared instead.
        m_wordIndex.BeforeChange([this](qsizetype start, qsizetype size) { return RangePointer(start, size); },
                                 Send(QsciScintillaBase::SCI_GETLENGTH), position, deleted, inserted);
        // The second half, AfterChange, is still owed and can run only once the text has changed.
        m_changeReported = true;
    } else {
        m_wordIndex.Clear();
    }
    m_indexGeneration = m_generation();
    if (SyncWordIndex() && !m_indexTimer.isActive())
        m_indexTimer.start(0);
}

// Carries out the owed second half of a reported change. It has to run before the index is read,
// extended or given another change; if the generation has moved on meanwhile, the stored positions
// no longer fit and the index is cleared.
void CCompletionController::FinishChange(quint64 generation)
{
    if (!m_changeReported)
        return;
    m_changeReported = false;
    if (generation == m_indexGeneration)
        m_wordIndex.AfterChange([this](qsizetype start, qsizetype size) { return RangePointer(start, size); },
                                Send(QsciScintillaBase::SCI_GETLENGTH));
    else
        m_wordIndex.Clear();
}

// The pointer leads into the control's buffer, so it has to be used before the text changes again.
const char* CCompletionController::RangePointer(qsizetype start, qsizetype size) const
{
    return reinterpret_cast<const char*>(
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), long(size)));
}

// Drops an index that belongs to another generation, then tells whether the text is large enough
// to have one: from 1048576 bytes on.
bool CCompletionController::SyncWordIndex()
{
    if (!m_generation)
        return false;
    if (m_generation() != m_indexGeneration) {
        m_changeReported = false;
        m_wordIndex.Clear();
        m_indexGeneration = m_generation();
    }
    return Send(QsciScintillaBase::SCI_GETLENGTH) >= kIndexWordsFrom;
}

// One round of index building, started by the timer, by the end of the thread or directly for a
// large new text. It returns early when there is nothing to do or the thread is still at work.
void CCompletionController::IndexWordsStep()
{
    if (!SyncWordIndex())
        return;
    FinishChange(m_generation());
    const long length = Send(QsciScintillaBase::SCI_GETLENGTH);
    if (m_wordIndex.IsComplete(length))
        return;
    if (m_indexThread.joinable()) {
        if (!m_indexThreadDone.load(std::memory_order_acquire))
            return; // it reports its end
        m_indexThread.join();
        CWordIndex built = std::move(m_threadIndex);
        m_threadIndex = CWordIndex();
        // The thread's index is taken only if it was completed for the present generation and
        // nothing has been indexed here in the meantime.
        if (m_threadIndexed && m_threadGeneration == m_indexGeneration && m_wordIndex.Covered() == 0) {
            m_wordIndex = std::move(built);
            return;
        }
    }
    // Threads build from nothing only; an index that already covers part of the text is continued
    // in slices.
    if (length >= kThreadedIndexFrom && m_wordIndex.Covered() == 0 && StartIndexThread())
        return;
    const QByteArray text = GetText();
    QElapsedTimer clock;
    clock.start();
    // The clock is read after a slice, so each round gets at least one slice further, however slow
    // it is.
    while (!m_wordIndex.Step(text.constData(), text.size(), kIndexSlice)) {
        if (clock.nsecsElapsed() >= kIndexStepNanoseconds) {
            // A zero timer goes back to the event loop first, which lets waiting input through
            // between rounds.
            m_indexTimer.start(0);
            return;
        }
    }
}

// Null means the text is too small or not tracked. Otherwise the index may still cover only part
// of the text; the call makes sure that building goes on, and the caller has to allow for the
// rest.
CWordIndex* CCompletionController::GetWordIndex()
{
    if (!SyncWordIndex())
        return nullptr;
    FinishChange(m_generation());
    if (!m_wordIndex.IsComplete(Send(QsciScintillaBase::SCI_GETLENGTH)) && !m_indexTimer.isActive() && !IsReadingText())
        m_indexTimer.start(0);
    return &m_wordIndex;
}

void CCompletionController::ConnectControl()
{
    connect(m_ctrl, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) { OnCharAdded(ch); });
    // The signal is overloaded, so the version with two arguments has to be named.
    connect(m_ctrl, qOverload<const char*, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char* text, int) { OnAutoCompleteSelection(QByteArray(text)); });
    connect(&m_layer, &CAutoCompleteLayer::itemChanged, this, &CCompletionController::OnAutoCompleteItemChanged);
    connect(m_ctrl, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int, int) { OnDwellStart(position); });
    connect(m_ctrl, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) { OnDwellEnd(); });
}

long CCompletionController::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_ctrl->SendScintilla(message, wParam, lParam);
}

bool CCompletionController::IsListActive() const
{
    return Send(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

QByteArray CCompletionController::TextRange(long start, long end) const
{
    if (end <= start)
        return {};
    // The control adds a terminating zero, so the buffer is one byte longer and the last byte is
    // cut off: the range 10 to 14 needs 5 bytes and returns 4.
    QByteArray text(end - start + 1, '\0');
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, text.data());
    text.chop(1);
    return text;
}

// A start of -1 says that the list on show holds no templates; OnAutoCompleteSelection relies on
// it.
void CCompletionController::SetTemplateRange(long start, long end)
{
    *m_templateStart = start;
    *m_templateEnd = end;
}

// Keeps pointers to the caller's variables, which have to live as long as this controller uses
// them.
void CCompletionController::BindState(bool* wordListOpen, long* templateStart, long* templateEnd)
{
    m_wordListOpen = wordListOpen;
    m_templateStart = templateStart;
    m_templateEnd = templateEnd;
}

int CCompletionController::GetCaretLine()
{
    return int(Send(QsciScintillaBase::SCI_LINEFROMPOSITION, Send(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

QByteArray CCompletionController::GetLineText(int line)
{
    if (line < 0 || line >= Send(QsciScintillaBase::SCI_GETLINECOUNT))
        return {};
    const long length = Send(QsciScintillaBase::SCI_LINELENGTH, static_cast<unsigned long>(line));
    // SCI_GETLINE adds no terminating zero and includes the line end, so the length comes from the
    // control and not from the text.
    QByteArray text(length + 1, '\0');
    const long got = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINE, static_cast<unsigned long>(line), static_cast<void*>(text.data()));
    text.truncate(std::min(length, got));
    return text;
}

qsizetype CCompletionController::GetTextLength() { return Send(QsciScintillaBase::SCI_GETLENGTH); }

QByteArray CCompletionController::GetText()
{
    const long length = Send(QsciScintillaBase::SCI_GETLENGTH);
    const auto* data = static_cast<const char*>(m_ctrl->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // The control's own buffer, read while the document does not change.
    return QByteArray::fromRawData(data, length);
}

// Returns the dotted expression that ends one character before pos, leaving out the character just
// typed, and sets pos to its start. A negative pos means the caret, a negative limit the start of
// the caret's line. With "foo.bar(" at the start of the text and the caret at 8, it returns
// "foo.bar" and sets pos to 0.
QByteArray CCompletionController::GetExpressionBefore(long& pos, long limit)
{
    const long end = pos < 0 ? Send(QsciScintillaBase::SCI_GETCURRENTPOS) : pos;
    if (limit < 0)
        limit = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(GetCaretLine()));
    if (end <= 0) {
        pos = 0;
        return {};
    }
    long start = Send(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(end - 1), 0L);
    // Each dot in front of the word takes in one more word to the left, until the limit is
    // reached.
    while (start > limit && Send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(start - 1)) == '.')
        start = Send(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(start - 1), 0L);
    pos = start;
    return TextRange(start, end - 1);
}

// True means that completion is switched on, not that a list was opened; an empty list shows
// nothing.
bool CCompletionController::ShowMemberList(int)
{
    if (!IsAutoCompleteOn())
        return false;
    long start = -1;
    const QByteArray expression = GetExpressionBefore(start);
    QByteArray list;
    m_lists.BuildMemberList(expression, list);
    SetTemplateRange(-1, -1);
    if (!list.isEmpty()) {
        Send(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, MEMBER_LIST_ROWS);
        // No letter of the member's name has been typed yet, hence the length 0.
        m_layer.ShowList(0, list);
    }
    return true;
}

bool CCompletionController::ShowWordList(int ch)
{
    if (!IsAutoCompleteOn())
        return false;
    long start = -1;
    // The expression leaves out the typed character, so it is added again here; together they need
    // at least two bytes before a list is looked up.
    const QByteArray word = GetExpressionBefore(start) + char(ch);
    if (word.size() < 2)
        return false;
    QByteArray list;
    m_lists.BuildWordList(word, list);
    SetTemplateRange(-1, -1);
    if (list.isEmpty()) {
        // The longer word matches nothing any more, so a list from the letters before it has to
        // go.
        m_layer.CancelList();
    } else {
        Send(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, WORD_LIST_ROWS);
        m_layer.ShowList(int(word.size()), list);
    }
    return true;
}

// The tip stands at the start of the expression. Without a text for it, a tip already on show is
// left alone and false is returned.
bool CCompletionController::ShowCallTip()
{
    long start = -1;
    const QByteArray tip = m_lists.GetCallTipText(GetExpressionBefore(start));
    if (tip.isEmpty())
        return false;
    m_layer.ShowCallTip(start, tip);
    return true;
}

bool CCompletionController::TypedInBlockComment(int ch, long caret) const
{
    const long typed = caret - 1;
    auto charAt = [this](long pos) {
        return pos < 0 ? 0 : int(Send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
    };
    // The typed character is not coloured yet. When the text before it is coloured
    // as it stands, the character before tells: inside a block comment the next one
    // is too, and outside one only a '/' or a '*' can open one. Near those, and for
    // the characters whose handling reads colours (a closing brace, a line end), the
    // lexer runs instead: that makes the control paint its whole window again.
    if (typed >= 0 && Send(QsciScintillaBase::SCI_GETENDSTYLED) >= typed) {
        const bool plain = ch != '/' && ch != '*' && ch != '!' && ch != '}' && ch != '\r' && ch != '\n';
        const int before = charAt(typed - 1);
        const int beforeThat = charAt(typed - 2);
        if (plain && before != '/' && before != '*' && beforeThat != '/' && beforeThat != '*')
            return typed > 0
                   && Send(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(typed - 1)) == STYLE_BLOCK_COMMENT;
    }
    // From the start of the line where colouring stopped, as painting would.
    const long styledLine = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(Send(QsciScintillaBase::SCI_GETENDSTYLED)));
    Send(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(styledLine))), caret);
    return Send(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(typed)) == STYLE_BLOCK_COMMENT;
}

// The order of the tests sets the priority: an open tip takes the character first, then an open
// list, and only when neither is on show can a character indent or open a list.
void CCompletionController::OnCharAdded(int ch)
{
    if (Send(QsciScintillaBase::SCI_GETSELECTIONSTART) != Send(QsciScintillaBase::SCI_GETSELECTIONEND))
        return;
    const long caret = Send(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (caret <= 0)
        return;
    if (TypedInBlockComment(ch, caret))
        return;
    if (m_layer.IsCallTipActive()) {
        if (ch == ')') {
            if (--theCallTipDepth < 1)
                m_layer.CancelCallTip();
            else
                ShowCallTip();
        } else if (ch == '(') {
            ++theCallTipDepth;
            ShowCallTip();
        }
        // Other characters are left to the text while a tip is open: no list opens beside it and
        // smart indent does not run.
        return;
    }
    if (IsListActive()) {
        if (ch == '(') {
            ++theCallTipDepth;
            ShowCallTip();
        } else if (ch == ')') {
            --theCallTipDepth;
        } else if (!IsWordListChar(ch)) {
            m_layer.CancelList();
            if (IsMemberTrigger(ch)) {
                // The list on show is a member list now, which the control narrows itself.
                *m_wordListOpen = false;
                ShowMemberList(ch);
            }
        } else if (*m_wordListOpen) {
            // A word list is built again for the longer word; a member list is left to the
            // control.
            ShowWordList(ch);
        }
        return;
    }
    if (ch == '(') {
        // Starts a new count, whatever an earlier tip left behind.
        theCallTipDepth = 1;
        ShowCallTip();
        return;
    }
    *m_wordListOpen = false;
    // Comes before the completion switch is tested, so indenting works with completion turned off.
    if (m_smartIndent)
        m_smartIndent(ch);
    if (!IsAutoCompleteOn())
        return;
    if (IsMemberTrigger(ch)) {
        ShowMemberList(ch);
    } else if (IsWordListChar(ch)) {
        ShowWordList(ch);
        *m_wordListOpen = IsListActive();
    }
}

// Without a template range the control inserts the chosen item by itself; otherwise the callback
// inserts the template.
void CCompletionController::OnAutoCompleteSelection(const QByteArray& text)
{
    if (*m_templateStart == -1)
        return;
    if (m_insertTemplate)
        m_insertTemplate(text);
    // Cancelling here keeps the control from inserting the item text as well.
    m_layer.CancelList();
}

void CCompletionController::OnAutoCompleteItemChanged(const CListItemReport& report)
{
    if (report.code != sci::SCN_AUTOCITEMCHANGED)
        return;
    // The object is the expression in front of the dot the list was opened
    // behind, however many letters were typed since.
    long start = report.position;
    QByteArray expression = report.text;
    // For "obj.na" at the start of the text with "name" highlighted, start is 4 and a dot stands
    // at 3. The expression becomes "obj.name" and start moves to 0, where the tip is shown.
    if (start > 0 && Send(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(start - 1)) == '.')
        expression = GetExpressionBefore(start) + '.' + report.text;
    const QByteArray tip = m_lists.GetCallTipText(expression);
    if (!tip.isEmpty())
        m_layer.ShowCallTip(start, tip);
    else
        m_layer.HideOwnTip(); // never leave the tip of another member beside the list
}

void CCompletionController::OnDwellStart(long position)
{
    // A negative position means the mouse is not over text. Without the keyboard focus in the
    // control or its viewport no tip appears.
    if (position < 0 || !(m_ctrl->hasFocus() || m_ctrl->viewport()->hasFocus()))
        return;
    const long end = Send(QsciScintillaBase::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 1L);
    // The limit is the line under the mouse, as the default would be the caret's line.
    const long lineStart = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, Send(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    // GetExpressionBefore leaves out the character before the given position, so one is added to
    // keep the word whole: a word ending at 7 is asked for with 8.
    long start = end + 1;
    const QByteArray tip = m_lists.GetCallTipText(GetExpressionBefore(start, lineStart));
    if (!tip.isEmpty())
        m_layer.ShowCallTip(position, tip);
}

void CCompletionController::OnDwellEnd()
{
    m_layer.CancelCallTip();
}
