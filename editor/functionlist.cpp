#include "editor/functionlist.h"

#include "editor/editor_ids.h"
#include "foundation/app/sessionstate.h"
#include "foundation/text/stringutil.h"

#include <climits>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace {
class CListingJob;

// The most an edit's listing scans here, between two input events, before the
// whole text is listed again instead (by threads for a large one).
constexpr int kUpdateBudgetBytes = 2 << 20;
}

// Everything one Functions list keeps between listings.
struct CFunctionListState::Impl {
    CTokenizer tokenizer;
    bool tokenizerReady = false;
    QStringList entries;
    CFunctionIndex index;
    QPointer<QObject> lastListedView;
    // The caret line at the previous periodic check, one for all views, and what it
    // was read for: the view, the line's number and the text's generation.
    QByteArray lastCaretLine;
    QPointer<QObject> lastCaretView;
    long lastCaretLineNumber = -1;
    quint64 lastCaretGeneration = 0;
    bool lastCaretStamped = false;
    // The view and text generation the entries were listed from.
    QPointer<QObject> entriesView;
    quint64 entriesGeneration = 0;
    int entriesLength = -1;
    bool entriesKnown = false;
    // The entries in UTF-8 order when the listing gave them so, else empty.
    QStringList sortedEntries;
    // The listing of the view listed before, kept for the list's return to it: the
    // focus goes back and forth between windows as they open.
    struct CListed {
        QPointer<QObject> view;
        quint64 generation = 0;
        int length = -1;
        QStringList entries, sorted;
        CFunctionIndex index;
        std::shared_ptr<CFunctionListing> listing;
    };
    // The listing the entries came from, with its points, and the edits made to the
    // view's text since (reported as they came): the next listing of that text
    // scans only about them. The edits replaced bytes [start, end - delta) of the
    // text listed by bytes [start, end) of the text now.
    std::shared_ptr<CFunctionListing> listing;
    quint64 editedGeneration = 0;
    CEditSpan edits;

    void Listed(std::shared_ptr<CFunctionListing> made)
    {
        listing = std::move(made);
        editedGeneration = entriesGeneration;
        edits = CEditSpan();
    }
    CListed previous;
    std::unique_ptr<CListingJob> pendingJob;
    // A listing started ahead, by Prepare, shown once BuildFunctionList takes it.
    std::unique_ptr<CListingJob> preparedJob;

    // Brings the entries up to the edits since they were listed, scanning about the
    // edits only; false when that cannot be done here (then the text is listed).
    bool Update(QObject* view, const CTextSource& text, bool fill)
    {
        if (!entriesKnown || !listing || !view || entriesView != view || !edits.edited
            || editedGeneration != text.generation())
            return false;
        const int size = text.Length();
        if (size != entriesLength + edits.delta)
            return false;
        // The scan reads nothing before the point it starts from.
        const int from = listing->PointBefore(edits.start);
        const char* data = text.readFrom ? text.readFrom(from) - from : text.read().first;
        CFunctionListing::Change change;
        if (!listing->Update(tokenizer, data, size, edits.start, edits.end, edits.delta, kUpdateBudgetBytes, &change))
            return false;
        entries = listing->Entries();
        index = listing->Index();
        entriesGeneration = editedGeneration;
        entriesLength = size;
        edits = CEditSpan();
        // What changed, each text once: most of the stretch scanned again lists
        // what it listed before.
        QHash<QString, int> net;
        for (const QString& t : change.removed)
            --net[t];
        for (const QString& t : change.added)
            ++net[t];
        if (!sortedEntries.isEmpty()) {
            for (const QString& t : change.removed) {
                const auto at = std::lower_bound(sortedEntries.begin(), sortedEntries.end(), t, Utf8Less);
                if (at != sortedEntries.end() && *at == t)
                    sortedEntries.erase(at);
            }
            for (const QString& t : change.added)
                sortedEntries.insert(std::upper_bound(sortedEntries.begin(), sortedEntries.end(), t, Utf8Less), t);
        }
        IFunctionsList* list = FrameRoles().functionsList;
        if (!list)
            return true;
        if (fill) {
            FillFunctionList(*list, entries, sortedEntries);
            return true;
        }
        // As MergeFunctionList over the whole entries, for the texts that changed.
        for (auto it = net.constBegin(); it != net.constEnd(); ++it) {
            if (it.value() < 0 && !entries.contains(it.key())) {
                const int at = list->FindString(it.key());
                if (at >= 0)
                    list->DeleteString(at);
            } else if (it.value() > 0 && list->FindString(it.key()) < 0) {
                list->AddString(it.key());
            }
        }
        return true;
    }

    // `sorted`, when not empty, holds the entries in UTF-8 order.
    void ShowEntries(bool fill, const QStringList& sorted = QStringList())
    {
        IFunctionsList* list = FrameRoles().functionsList;
        if (!list)
            return;
        if (fill)
            FillFunctionList(*list, entries, sorted);
        else
            MergeFunctionList(*list, entries, sorted);
    }
};

namespace {

// Bytes scanned between two looks at the clock, and the time one step may take
// before input is handled again.
constexpr int kStepBytes = 64 * 1024;
constexpr qint64 kStepNanoseconds = 6 * 1000 * 1000;

// Texts from this size on are listed by threads while input goes on; the text
// must then not change before they have stopped (StopReading).
constexpr int kThreadedBytes = 4 << 20;

int ListingThreads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

// One listing of one view's text, done in steps or by threads.
class CListingJob : public QObject {
public:
    CListingJob(CFunctionListState::Impl& owner, QObject* view, const CTextSource& source, bool fill)
        : m_owner(owner), m_view(view), m_source(source), m_fill(fill)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { StepLater(); });
    }
    ~CListingJob() override { StopThreads(); }

    bool IsThreaded() const { return m_threads.joinable(); }
    // The list leaves the view: threads at work go on, their result kept for its return.
    void GoAhead() { m_ahead = true; }

    // Started ahead of the list's need: runs its threads and keeps what they find.
    bool StartAhead()
    {
        m_ahead = true;
        const std::pair<const char*, int> text = m_source.read();
        if (text.second < kThreadedBytes)
            return false;
        m_generation = m_source.generation();
        m_length = text.second;
        return StartThreads(text);
    }
    // Whether a job started ahead lists the text as it is now.
    bool ListsCurrentText() const
    {
        return m_source.generation() == m_generation && m_source.Length() == m_length;
    }
    // The list needs it now: it shows what it found (`fill`) as soon as it has.
    void TakeOver(bool fill)
    {
        m_ahead = false;
        m_fill = fill;
    }

    // Scans for up to `budget` nanoseconds (all when negative); true when complete.
    bool Step(qint64 budget)
    {
        if (m_threads.joinable()) {
            if (budget >= 0 && !m_threadsDone.load(std::memory_order_acquire))
                return false; // they report their end
            m_threads.join();
            if (m_threadsListed && m_source.generation() == m_generation) {
                Publish(std::move(m_threadEntries), std::move(m_threadSorted), std::move(m_threadListing));
                return true;
            }
        }
        const std::pair<const char*, int> text = m_source.read();
        const quint64 generation = m_source.generation();
        if (text.second >= kThreadedBytes) {
            m_generation = generation;
            m_length = text.second;
            if (budget < 0) {
                auto listing = std::make_shared<CFunctionListing>(m_owner.tokenizer);
                ListFunctionsInParallel(m_owner.tokenizer, text.first, text.second, ListingThreads(), nullptr,
                                        listing.get());
                QStringList entries = listing->Entries();
                Publish(std::move(entries), QStringList(), std::move(listing));
                return true;
            }
            if (StartThreads(text))
                return false;
            // No thread to be had: listed in steps here instead.
        }
        if (!m_scan || generation != m_generation || text.second != m_length) {
            m_scan = std::make_shared<CFunctionListing>(m_owner.tokenizer);
            m_generation = generation;
            m_length = text.second;
        }
        QElapsedTimer clock;
        clock.start();
        // An unclosed string or comment ends the listing with what came before it.
        for (;;) {
            const int stopAt = budget < 0 ? INT_MAX : m_scan->Offset() + kStepBytes;
            if (m_scan->Scan(m_owner.tokenizer, text.first, text.second, stopAt))
                break;
            if (budget >= 0 && clock.nsecsElapsed() >= budget) {
                // The text is read again where it lives at the next step.
                m_scan->KeepTexts();
                return false;
            }
        }
        QStringList entries = m_scan->Entries();
        Publish(std::move(entries), QStringList(), std::move(m_scan));
        return true;
    }

    void ScheduleStep()
    {
        // Threads at work report their end themselves.
        if (!m_threads.joinable() || m_threadsDone.load(std::memory_order_acquire))
            m_timer.start(0);
    }
    QObject* View() const { return m_view.data(); }
    void SetFill() { m_fill = true; }
    bool IsReading() const { return m_threads.joinable() && !m_threadsDone.load(std::memory_order_acquire); }

    // The text is about to change or go: threads reading it stop first, and the
    // listing starts again from the changed text.
    void StopReading()
    {
        if (!m_threads.joinable())
            return;
        StopThreads();
        m_timer.start(0);
    }

private:
    void StepLater();

    void Publish(QStringList entries, QStringList sorted, std::shared_ptr<CFunctionListing> listing)
    {
        if (m_owner.entriesKnown && m_owner.entriesView && m_owner.entriesView != m_view) {
            CFunctionListState::Impl::CListed& kept = m_owner.previous;
            kept.view = m_owner.entriesView;
            kept.generation = m_owner.entriesGeneration;
            kept.length = m_owner.entriesLength;
            kept.entries = std::move(m_owner.entries);
            kept.sorted = std::move(m_owner.sortedEntries);
            kept.index = std::move(m_owner.index);
            kept.listing = std::move(m_owner.listing);
        }
        m_owner.sortedEntries = std::move(sorted);
        m_owner.entries = std::move(entries);
        m_owner.index = listing->Index();
        m_owner.entriesView = m_view;
        m_owner.entriesGeneration = m_generation;
        m_owner.entriesLength = m_length;
        m_owner.entriesKnown = true;
        m_owner.Listed(std::move(listing));
        m_owner.ShowEntries(m_fill, m_owner.sortedEntries);
    }

    bool StartThreads(std::pair<const char*, int> text)
    {
        m_cancel = false;
        m_threadsDone = false;
        m_threadsListed = false;
        try {
            m_threads = std::thread([this, text] {
                m_threadListing = std::make_shared<CFunctionListing>(m_owner.tokenizer);
                m_threadsListed = ListFunctionsInParallel(m_owner.tokenizer, text.first, text.second, ListingThreads(),
                                                          &m_cancel, m_threadListing.get());
                if (m_threadsListed)
                    m_threadEntries = m_threadListing->Entries();
                // The list shows them sorted: sorted here, not while the user types.
                if (m_threadsListed && !m_cancel) {
                    m_threadSorted = m_threadEntries;
                    SortInUtf8Order(m_threadSorted, ListingThreads());
                }
                m_threadsDone.store(true, std::memory_order_release);
                QMetaObject::invokeMethod(this, [this] { StepLater(); }, Qt::QueuedConnection);
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void StopThreads()
    {
        if (!m_threads.joinable())
            return;
        m_cancel = true;
        m_threads.join();
        m_threadsListed = false;
    }

    CFunctionListState::Impl& m_owner;
    QPointer<QObject> m_view;
    CTextSource m_source;
    bool m_fill;
    bool m_ahead = false;
    std::shared_ptr<CFunctionListing> m_scan;
    quint64 m_generation = 0;
    int m_length = -1;
    QTimer m_timer;

    std::thread m_threads;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_threadsDone{false};
    bool m_threadsListed = false;
    QStringList m_threadEntries, m_threadSorted;
    std::shared_ptr<CFunctionListing> m_threadListing;
};

void CListingJob::StepLater()
{
    // Started ahead: its results wait for the list.
    if (m_ahead)
        return;
    // A job ends after the event that runs this call, not inside it.
    if (!m_view || Step(kStepNanoseconds)) {
        if (m_owner.pendingJob.get() == this)
            m_owner.pendingJob.release()->deleteLater();
    } else {
        ScheduleStep();
    }
}

QString TokenText(const CToken* token)
{
    return QString::fromUtf8(token->text.data(), static_cast<qsizetype>(token->text.size()));
}

// Declarations: "function" directly followed by an identifier.
void AddDeclarations(CTokenizer& t, QStringList& entries)
{
    try {
        const CToken* token = t.Rewind();
        while (token && !token->IsEnd()) {
            if (token->code != IDS_KEYWORD_FUNCTION) {
                token = t.NextToken(true);
                continue;
            }
            const CToken* name = t.NextToken(true);
            if (name->code != TK_IDENTIFIER) {
                token = name;
                continue;
            }
            QString entry = TokenText(name) + QStringLiteral(" (");
            t.Expect(TK_LPAREN);
            for (const CToken* p = t.NextToken(true); p->code != TK_RPAREN && !p->IsEnd(); p = t.NextToken(true))
                entry += QString::fromUtf8(t.GetTokenText(p));
            entries << entry + QLatin1Char(')');
            token = t.NextToken(true);
        }
    } catch (const CCustomException&) {
        // A name without "(" ends the declarations; those found so far stay.
    }
}

// Steps the cursor back over one comment from `index` and gives the token there.
const CToken* TokenBefore(CTokenizer& t, int index)
{
    if (!t.SetPosition(index))
        return CTokenizer::GetEndToken();
    return t.PrevToken(true);
}

// Assignments: "name = new function" (withNew) or "name = function".
void AddAssignments(CTokenizer& t, QStringList& entries, bool withNew)
{
    const int first = withNew ? IDS_KEYWORD_NEW : TK_ASSIGN;
    try {
        const CToken* token = t.Rewind();
        while (token && !token->IsEnd()) {
            if (token->code != first) {
                token = t.NextToken(true);
                continue;
            }
            const int at = t.GetPosition();
            const CToken* next = t.NextToken(true);
            if (next->code != IDS_KEYWORD_FUNCTION) {
                token = next;
                continue;
            }
            const int functionAt = t.GetPosition();
            const CToken* before = TokenBefore(t, at);
            if (withNew) {
                if (before->code == TK_ASSIGN)
                    before = t.PrevToken(true);
                else
                    before = CTokenizer::GetEndToken();
            }
            if (before->code == TK_IDENTIFIER)
                entries << TokenText(before);
            t.SetPosition(functionAt);
            token = t.NextToken(true);
        }
    } catch (const CCustomException&) {
    }
}

inline bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

// Index of the token after `index`, stepping over one comment; -1 past the end.
int NextIndex(const CTokenizer& t, int index)
{
    int i = index + 1;
    const CToken* token = t.GetToken(i);
    if (token && token->code == TK_COMMENT)
        token = t.GetToken(++i);
    return token ? i : -1;
}

int PrevIndex(const CTokenizer& t, int index)
{
    int i = index - 1;
    const CToken* token = t.GetToken(i);
    if (token && token->code == TK_COMMENT)
        token = t.GetToken(--i);
    return token ? i : -1;
}

int CodeAt(const CTokenizer& t, int index)
{
    const CToken* token = t.GetToken(index);
    return token ? token->code : TK_END;
}

bool IdentifierAt(const CTokenizer& t, int index, const std::string_view& name)
{
    const CToken* token = t.GetToken(index);
    return token && token->code == TK_IDENTIFIER && token->text == name;
}

// The token naming the entry's function, or nullptr.
const CToken* FindNameToken(const CTokenizer& t, const QByteArray& name, bool declaration)
{
    const std::string_view wanted(name.constData(), static_cast<std::size_t>(name.size()));
    const int count = t.GetTokenCount();
    if (declaration) {
        for (int i = 0; i < count; ++i)
            if (CodeAt(t, i) == IDS_KEYWORD_FUNCTION && IdentifierAt(t, NextIndex(t, i), wanted))
                return t.GetToken(NextIndex(t, i));
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        if (CodeAt(t, i) != IDS_KEYWORD_NEW || CodeAt(t, NextIndex(t, i)) != IDS_KEYWORD_FUNCTION)
            continue;
        const int assign = PrevIndex(t, i);
        if (assign >= 0 && CodeAt(t, assign) == TK_ASSIGN && IdentifierAt(t, PrevIndex(t, assign), wanted))
            return t.GetToken(PrevIndex(t, assign));
    }
    for (int i = 0; i < count; ++i) {
        if (CodeAt(t, i) != TK_ASSIGN || CodeAt(t, NextIndex(t, i)) != IDS_KEYWORD_FUNCTION)
            continue;
        if (IdentifierAt(t, PrevIndex(t, i), wanted))
            return t.GetToken(PrevIndex(t, i));
    }
    return nullptr;
}

} // namespace

void SetUpTokenizer(CTokenizer& tokenizer)
{
    tokenizer.LoadWordMap();
    tokenizer.AddKeyword(IDS_KEYWORD_FUNCTION, 0);
    tokenizer.AddKeyword(IDS_KEYWORD_NEW, 0);
}

void CFunctionListState::SetUpTokenizer()
{
    if (d->tokenizerReady)
        return;
    d->tokenizerReady = true;
    ::SetUpTokenizer(d->tokenizer);
    // Texts listed before had no keywords to find.
    d->entriesKnown = false;
    d->previous = Impl::CListed();
}

QStringList BuildFunctionEntries(CTokenizer& tokenizer, const QByteArray& text)
{
    tokenizer.GetSource() = text;
    try {
        tokenizer.Tokenize();
    } catch (const CCustomException&) {
        // An unclosed string or comment: list what came before it.
    }
    QStringList entries;
    AddDeclarations(tokenizer, entries);
    AddAssignments(tokenizer, entries, true);
    AddAssignments(tokenizer, entries, false);
    return entries;
}

void MergeFunctionList(IFunctionsList& list, const QStringList& entries, const QStringList& sorted)
{
    if (list.GetCount() == 0) {
        // Into an empty list: every entry once, added at once.
        QStringList unique = entries;
        unique.removeDuplicates();
        if (sorted.isEmpty()) {
            list.ResetContentTo(unique);
            return;
        }
        QStringList sortedUnique = sorted;
        sortedUnique.erase(std::unique(sortedUnique.begin(), sortedUnique.end()), sortedUnique.end());
        list.ResetContentToSorted(unique, sortedUnique);
        return;
    }
    const QSet<QString> wanted(entries.begin(), entries.end());
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (!wanted.contains(list.GetText(i)))
            list.DeleteString(i);
    QSet<QString> shown;
    for (int i = 0; i < list.GetCount(); ++i)
        shown.insert(list.GetText(i));
    for (const QString& entry : entries) {
        if (shown.contains(entry))
            continue;
        list.AddString(entry);
        shown.insert(entry);
    }
}

void FillFunctionList(IFunctionsList& list, const QStringList& entries, const QStringList& sorted)
{
    if (sorted.isEmpty())
        list.ResetContentTo(entries);
    else
        list.ResetContentToSorted(entries, sorted);
}

int FindWholeWord(const QByteArray& text, const QByteArray& word, int from, int to)
{
    if (word.isEmpty())
        return -1;
    from = std::max(from, 0);
    to = std::min<int>(to, static_cast<int>(text.size()));
    for (qsizetype at = text.indexOf(word, from); at >= 0 && at + word.size() <= to; at = text.indexOf(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
        const qsizetype after = at + word.size();
        const bool endsWord = after >= text.size() || !IsWordByte(text[after]);
        if (startsWord && endsWord)
            return static_cast<int>(at);
    }
    return -1;
}

int LocateFunction(const CTokenizer& tokenizer, const QByteArray& text, const QString& entry, bool* isDeclaration)
{
    const bool declaration = entry.contains(QLatin1Char('('));
    if (isDeclaration)
        *isDeclaration = declaration;
    const QByteArray name = (declaration ? entry.left(entry.indexOf(QLatin1Char(' '))) : entry).toUtf8();
    const CToken* token = FindNameToken(tokenizer, name, declaration);
    if (!token)
        return -1;
    const int length = static_cast<int>(name.size());
    return FindWholeWord(text, name, token->start - 10, token->start + length + 10);
}

namespace {
// The state installed by its owner; the program's own when none is.
CFunctionListState* theInstalledState = nullptr;
} // namespace

CFunctionListState::CFunctionListState() : d(std::make_unique<Impl>()) {}

CFunctionListState::~CFunctionListState()
{
    if (theInstalledState == this)
        theInstalledState = nullptr;
}

CFunctionListState& CFunctionListState::Current()
{
    if (theInstalledState)
        return *theInstalledState;
    // The program's one Functions list (the Info pane's). A listing still under way
    // ends with the application, not after it.
    static CFunctionListState* program = nullptr;
    if (!program) {
        program = new CFunctionListState;
        qAddPostRoutine([] {
            program->d->pendingJob.reset();
            program->d->preparedJob.reset();
        });
    }
    return *program;
}

CFunctionListState* CFunctionListState::Install(CFunctionListState* state)
{
    CFunctionListState* previous = theInstalledState;
    theInstalledState = state;
    return previous;
}

CTokenizer& CFunctionListState::Tokenizer() { return d->tokenizer; }

const QStringList& CFunctionListState::Entries() const { return d->entries; }

const CFunctionIndex& CFunctionListState::Index() const { return d->index; }

bool CFunctionListState::BuildFunctionList(QObject* view, const std::function<QByteArray()>& text, bool force, bool fill)
{
    if (!IsStartupDone())
        return false;
    if (force)
        d->lastListedView.clear();
    if (view && d->lastListedView == view)
        return false;
    d->lastListedView = view;
    d->pendingJob.reset();
    d->listing.reset();
    const QByteArray bytes = text();
    CTextSource source;
    source.read = [&bytes] { return std::make_pair(bytes.constData(), int(bytes.size())); };
    source.generation = [] { return quint64(0); };
    // The text is not the view's own, so nothing later can say it is unchanged.
    CListingJob(*d, view, source, fill).Step(-1);
    d->entriesKnown = false;
    d->listing.reset();
    return true;
}

bool CFunctionListState::BuildFunctionList(QObject* view, const CTextSource& text, bool force, bool fill)
{
    if (!IsStartupDone())
        return false;
    if (force)
        d->lastListedView.clear();
    if (view && d->lastListedView == view)
        return false;
    d->lastListedView = view;
    if (d->pendingJob && d->pendingJob->View() == view) {
        // The listing under way reads the newest text when it steps. Filling and then
        // merging the same text gives the filled list, so a fill stays a fill.
        if (fill)
            d->pendingJob->SetFill();
        return true;
    }
    // A listing started ahead for another view waits for that one.
    std::unique_ptr<CListingJob> ahead;
    if (d->preparedJob && d->preparedJob->View() == view)
        ahead = std::move(d->preparedJob);
    if (d->pendingJob && d->pendingJob->IsThreaded()) {
        d->pendingJob->GoAhead();
        d->preparedJob = std::move(d->pendingJob);
    }
    d->pendingJob.reset();
    if (d->Update(view, text, fill))
        return true;
    if (d->entriesKnown && d->entriesView == view && view && d->entriesGeneration == text.generation()
        && d->entriesLength == text.Length()) {
        // Listed already from this very text: the same entries again.
        d->ShowEntries(fill, d->sortedEntries);
        return true;
    }
    Impl::CListed& previous = d->previous;
    if (view && previous.view == view && previous.generation == text.generation()
        && previous.length == text.Length()) {
        // The view listed before, back with its text unchanged: its entries again.
        Impl::CListed current;
        if (d->entriesKnown) {
            current.view = d->entriesView;
            current.generation = d->entriesGeneration;
            current.length = d->entriesLength;
        }
        current.entries = std::move(d->entries);
        current.sorted = std::move(d->sortedEntries);
        current.index = std::move(d->index);
        current.listing = std::move(d->listing);
        d->entries = std::move(previous.entries);
        d->sortedEntries = std::move(previous.sorted);
        d->index = std::move(previous.index);
        d->entriesView = view;
        d->entriesGeneration = previous.generation;
        d->entriesLength = previous.length;
        d->entriesKnown = true;
        d->Listed(std::move(previous.listing));
        previous = std::move(current);
        d->ShowEntries(fill, d->sortedEntries);
        return true;
    }
    if (ahead && view && ahead->ListsCurrentText()) {
        // Started ahead on this very text: shown when it ends.
        ahead->TakeOver(fill);
        d->pendingJob = std::move(ahead);
        d->pendingJob->ScheduleStep();
        return true;
    }
    ahead.reset();
    auto job = std::make_unique<CListingJob>(*d, view, text, fill);
    if (job->Step(kStepNanoseconds))
        return true;
    d->pendingJob = std::move(job);
    d->pendingJob->ScheduleStep();
    return true;
}

void CFunctionListState::Prepare(QObject* view, const CTextSource& text)
{
    if (d->preparedJob && d->preparedJob->View() == view)
        d->preparedJob.reset();
    // Without its keywords the tokenizer would list nothing.
    if (!view || !d->tokenizerReady || (d->pendingJob && d->pendingJob->View() == view))
        return;
    // One listing ahead at a time: the latest large text's.
    auto job = std::make_unique<CListingJob>(*d, view, text, true);
    if (job->StartAhead())
        d->preparedJob = std::move(job);
}

void CFunctionListState::FinishPending()
{
    if (!d->pendingJob)
        return;
    std::unique_ptr<CListingJob> job = std::move(d->pendingJob);
    if (job->View())
        job->Step(-1);
}

bool CFunctionListState::IsPending() const { return d->pendingJob != nullptr; }

bool CFunctionListState::IsReadingText() const
{
    return (d->pendingJob && d->pendingJob->IsReading()) || (d->preparedJob && d->preparedJob->IsReading());
}

void CFunctionListState::StopReading(QObject* view)
{
    if (d->pendingJob && d->pendingJob->View() == view)
        d->pendingJob->StopReading();
    // A listing ahead of a text about to change is of no use.
    if (d->preparedJob && d->preparedJob->View() == view)
        d->preparedJob.reset();
}

bool CFunctionListState::RefreshIfChanged(QObject* view, const QByteArray& caretLine,
                                          const std::function<QByteArray()>& text)
{
    if (!IsStartupDone() || caretLine == d->lastCaretLine)
        return false;
    d->lastCaretLine = caretLine;
    d->lastCaretStamped = false;
    if (!caretLine.contains("function") || !caretLine.contains('(') || !caretLine.contains(')'))
        return false;
    return BuildFunctionList(view, text, true, false);
}

bool CFunctionListState::RefreshIfChanged(QObject* view, long lineNumber, const std::function<QByteArray()>& caretLine,
                                          const CTextSource& text)
{
    if (!IsStartupDone())
        return false;
    // The same line of the same, unchanged text: its text is the one last seen.
    const quint64 generation = text.generation();
    if (d->lastCaretStamped && d->lastCaretView == view && d->lastCaretLineNumber == lineNumber
        && d->lastCaretGeneration == generation)
        return false;
    const QByteArray line = caretLine();
    d->lastCaretView = view;
    d->lastCaretLineNumber = lineNumber;
    d->lastCaretGeneration = generation;
    d->lastCaretStamped = true;
    if (line == d->lastCaretLine)
        return false;
    d->lastCaretLine = line;
    if (!line.contains("function") || !line.contains('(') || !line.contains(')'))
        return false;
    return BuildFunctionList(view, text, true, false);
}

void CFunctionListState::TextChanging(QObject* view, quint64 generationAfter, long position, long deleted,
                                      long inserted)
{
    if (!d->listing || !view || d->entriesView != view)
        return;
    // An edit that went unreported leaves nothing to go on from.
    if (generationAfter != d->editedGeneration + 1 || position < 0 || deleted < 0 || inserted < 0
        || position > INT_MAX / 2 || deleted > INT_MAX / 2 || inserted > INT_MAX / 2) {
        d->listing.reset();
        return;
    }
    d->editedGeneration = generationAfter;
    d->edits.Add(int(position), int(deleted), int(inserted));
}

QObject* CFunctionListState::LastListedView() const
{
    return d->lastListedView.data();
}

int ByteOrderInsertIndex(const QStringList& items, const QString& text)
{
    const QByteArray key = text.toUtf8();
    const auto at = std::upper_bound(items.begin(), items.end(), key,
                                     [](const QByteArray& k, const QString& item) { return k < item.toUtf8(); });
    return static_cast<int>(at - items.begin());
}

int CSortedStringList::AddString(const QString& text)
{
    const int at = ByteOrderInsertIndex(m_items, text);
    m_items.insert(at, text);
    return at;
}

void CSortedStringList::DeleteString(int index)
{
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
}
