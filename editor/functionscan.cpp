#include "editor/functionscan.h"

#include "editor/editor_ids.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

const CFunctionScan::Raw* CFunctionScan::Back(int k) const
{
    if (k < 1 || k > m_walk.seen || k > kRing)
        return nullptr;
    static_assert((kRing & (kRing - 1)) == 0, "the ring wraps by a mask");
    return &m_walk.ring[unsigned(m_walk.seen - k) & unsigned(kRing - 1)];
}

int CFunctionScan::Before(int k) const
{
    const Raw* t = Back(k + 1);
    if (!t)
        return 0;
    if (t->code != TK_COMMENT)
        return k + 1;
    return Back(k + 2) ? k + 2 : 0;
}

// Candidate name tokens by their neighbours in the whole token list.
void CFunctionScan::IndexNames(const CToken& token)
{
    // The keyword before this token, stepping over one comment: index 1 or 2.
    auto keywordBefore = [this](int code) {
        const Raw* t = Back(1);
        if (t && t->code == code)
            return 1;
        if (t && t->code == TK_COMMENT && Back(2) && Back(2)->code == code)
            return 2;
        return 0;
    };
    if (token.code == TK_IDENTIFIER) {
        if (keywordBefore(IDS_KEYWORD_FUNCTION))
            m_index.declarations.push_back({token.start, int(token.text.size())});
        return;
    }
    if (token.code != IDS_KEYWORD_FUNCTION)
        return;
    if (const int at = keywordBefore(IDS_KEYWORD_NEW)) {
        const int assign = Before(at);
        if (assign && Back(assign)->code == TK_ASSIGN) {
            const int name = Before(assign);
            if (name && Back(name)->code == TK_IDENTIFIER)
                m_index.newAssignments.push_back({Back(name)->start, Back(name)->length});
        }
    }
    if (const int at = keywordBefore(TK_ASSIGN)) {
        const int name = Before(at);
        if (name && Back(name)->code == TK_IDENTIFIER)
            m_index.assignments.push_back({Back(name)->start, Back(name)->length});
    }
}

QString CFunctionScan::Shared(const QString& entry)
{
    const auto known = m_texts.constFind(entry);
    if (known != m_texts.constEnd())
        return *known;
    m_texts.insert(entry);
    return entry;
}

// One token of the walk every listing step takes: from the first token on, each
// step to the next token passes over one comment.
void CFunctionScan::Visit(const CToken& token)
{
    const int code = token.code;
    switch (m_walk.decl) {
    case Decl::Seek:
    case Decl::Name:
        if (m_walk.decl == Decl::Name && code == TK_IDENTIFIER) {
            m_walk.entry = QString::fromUtf8(token.text.data(), qsizetype(token.text.size())) + QStringLiteral(" (");
            m_walk.decl = Decl::Paren;
        } else {
            m_walk.decl = code == IDS_KEYWORD_FUNCTION ? Decl::Name : Decl::Seek;
        }
        break;
    case Decl::Paren:
        // A name without "(" ends the declarations.
        m_walk.decl = code == TK_LPAREN ? Decl::Params : Decl::Done;
        break;
    case Decl::Params:
        if (code == TK_RPAREN) {
            m_declarations << Shared(m_walk.entry + QLatin1Char(')'));
            m_walk.decl = Decl::Seek;
        } else if (code == TK_IDENTIFIER) {
            // Most parameters are plain ASCII names: added without a converted copy.
            const std::string_view text = token.text;
            if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
                m_walk.entry += QLatin1String(text.data(), qsizetype(text.size()));
            else
                m_walk.entry += QString::fromUtf8(text.data(), qsizetype(text.size()));
        } else {
            m_walk.entry += QString::fromUtf8(m_tokenizer.GetTokenText(&token));
        }
        break;
    case Decl::Done: break;
    }

    // "name = new function": the names before "new" are taken when it comes.
    if (m_walk.afterNew && code == IDS_KEYWORD_FUNCTION) {
        m_walk.afterNew = false;
        if (m_walk.newHasName)
            m_newAssignments << Shared(QString::fromStdString(m_walk.newName));
    } else {
        m_walk.afterNew = code == IDS_KEYWORD_NEW;
        if (m_walk.afterNew) {
            m_walk.newHasName = false;
            const int assign = Before(0);
            if (assign && Back(assign)->code == TK_ASSIGN) {
                const int name = Before(assign);
                if (name && Back(name)->code == TK_IDENTIFIER) {
                    m_walk.newHasName = true;
                    m_walk.newName = Back(name)->Text();
                }
            }
        }
    }

    if (m_walk.afterAssign && code == IDS_KEYWORD_FUNCTION) {
        m_walk.afterAssign = false;
        if (m_walk.assignHasName)
            m_assignments << Shared(QString::fromStdString(m_walk.assignName));
    } else {
        m_walk.afterAssign = code == TK_ASSIGN;
        if (m_walk.afterAssign) {
            const int name = Before(0);
            m_walk.assignHasName = name && Back(name)->code == TK_IDENTIFIER;
            if (m_walk.assignHasName)
                m_walk.assignName = Back(name)->Text();
        }
    }
}

void CFunctionScan::OnToken(const CToken& token)
{
    if (token.code == TK_END)
        return;
    IndexNames(token);
    const bool take = !(m_walk.lastTaken && token.code == TK_COMMENT);
    m_walk.lastTaken = take;
    if (take)
        Visit(token);
    Raw& slot = m_walk.ring[unsigned(m_walk.seen) & unsigned(kRing - 1)];
    slot.code = token.code;
    slot.start = token.start;
    slot.isKept = false;
    if (token.code == TK_IDENTIFIER) {
        slot.at = token.text.data();
        slot.length = int(token.text.size());
    } else {
        slot.length = 0;
    }
    ++m_walk.seen;
}

void CFunctionScan::KeepTexts()
{
    for (Raw& slot : m_walk.ring) {
        if (slot.length > 0 && !slot.isKept) {
            slot.kept.assign(slot.at, std::size_t(slot.length));
            slot.isKept = true;
        }
    }
}

void CFunctionScan::Finish()
{
    // The walk ends on the end token; a parameter list open at the end is listed.
    if (m_walk.decl == Decl::Params)
        m_declarations << Shared(m_walk.entry + QLatin1Char(')'));
    m_walk.decl = Decl::Done;
    m_walk.afterNew = m_walk.afterAssign = false;
}

CFunctionScan::Mark CFunctionScan::GetMark() const
{
    // Only what can still be read later: two scans differing in what is bound to be
    // overwritten first go on alike.
    Mark m;
    m.decl = int(m_walk.decl);
    m.lastTaken = m_walk.lastTaken;
    m.afterNew = m_walk.afterNew;
    if (m_walk.afterNew) {
        m.newHasName = m_walk.newHasName;
        if (m_walk.newHasName)
            m.newName = m_walk.newName;
    }
    m.afterAssign = m_walk.afterAssign;
    if (m_walk.afterAssign) {
        m.assignHasName = m_walk.assignHasName;
        if (m_walk.assignHasName)
            m.assignName = m_walk.assignName;
    }
    if (m_walk.decl == Decl::Paren || m_walk.decl == Decl::Params)
        m.entry = m_walk.entry;
    return m;
}

CFunctionScan::Sizes CFunctionScan::GetSizes() const
{
    return {int(m_declarations.size()),       int(m_newAssignments.size()),       int(m_assignments.size()),
            int(m_index.declarations.size()), int(m_index.newAssignments.size()), int(m_index.assignments.size())};
}

bool CFunctionScan::GoesOnAs(const Mark& mark) const
{
    if (m_walk.decl == Decl::Done)
        return GetMark().SameAssignments(mark);
    return GetMark() == mark;
}

void CFunctionScan::TakeOver(const CFunctionScan& later, const Sizes& at)
{
    const bool declarationsEnded = m_walk.decl == Decl::Done;
    if (!declarationsEnded)
        m_declarations += later.m_declarations.mid(at.declarations);
    m_newAssignments += later.m_newAssignments.mid(at.newAssignments);
    m_assignments += later.m_assignments.mid(at.assignments);
    auto append = [](std::vector<CNameSpot>& to, const std::vector<CNameSpot>& from, int first) {
        to.insert(to.end(), from.begin() + std::ptrdiff_t(first), from.end());
    };
    append(m_index.declarations, later.m_index.declarations, at.declarationSpots);
    append(m_index.newAssignments, later.m_index.newAssignments, at.newAssignmentSpots);
    append(m_index.assignments, later.m_index.assignments, at.assignmentSpots);
    m_walk = later.m_walk;
    if (declarationsEnded) {
        m_walk.decl = Decl::Done;
        m_walk.entry.clear();
    }
}

namespace {

// Bytes scanned between two looks at the cancel flag.
constexpr int kSliceBytes = 64 * 1024;
// Tokens at the start of a stretch remembered for joining it to the scan before.
constexpr std::size_t kJoinTokens = 4096;

// One stretch of lines scanned by its own thread, from its first byte as if the
// text began there.
struct CStretch {
    explicit CStretch(const CTokenizer& tokenizer) : scan(tokenizer) {}
    int from = 0;         // first byte (from 0)
    int stopAt = INT_MAX; // position (from 1) of the next stretch's first byte
    CFunctionScan scan;
    CScanState state;
    bool ended = false;   // met the end of the text, or an unclosed string or comment there
    bool usable = true;
    struct Seen {
        int start;
        CFunctionScan::Mark mark;
        CFunctionScan::Sizes sizes;
    };
    std::vector<Seen> seen; // after each of its first tokens
};

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

class CRecorder : public ITokenSink {
public:
    CRecorder(CStretch& stretch, bool record) : m_stretch(stretch), m_record(record) {}
    void OnToken(const CToken& token) override
    {
        m_stretch.scan.OnToken(token);
        if (m_record && token.code != TK_END && m_stretch.seen.size() < kJoinTokens)
            m_stretch.seen.push_back({token.start, m_stretch.scan.GetMark(), m_stretch.scan.GetSizes()});
    }

private:
    CStretch& m_stretch;
    bool m_record;
};

void ScanStretch(CTokenizer& tokenizer, const char* data, int size, CStretch& stretch, bool record,
                 const std::atomic<bool>* cancel)
{
    try {
        stretch.state.offset = stretch.from;
        stretch.state.quiet = true;
        CRecorder sink(stretch, record);
        // Room for all at once: no copies left behind by growing (a stretch holds no
        // more tokens than bytes).
        if (record) {
            const qint64 bytes = qint64(std::min(stretch.stopAt - 1, size)) - stretch.from + 1;
            stretch.seen.reserve(std::size_t(std::clamp<qint64>(bytes, 1, qint64(kJoinTokens))));
        }
        while (!Cancelled(cancel)) {
            const int stopAt = std::min(stretch.stopAt, stretch.state.offset + kSliceBytes);
            if (tokenizer.ScanStep(data, size, stretch.state, stopAt, sink)) {
                stretch.ended = true;
                return;
            }
            if (stretch.state.offset >= stretch.stopAt)
                return;
        }
    } catch (...) {
        // Out of memory in a helper thread: the stretch is scanned again when joining.
        stretch.usable = false;
    }
}

// Feeds the scan going on from before a stretch until it meets the stretch's own
// scan: the same token, at least kRing tokens into the common run, in the same state.
class CJoiner : public ITokenSink {
public:
    CJoiner(CFunctionScan& scan, const CStretch& stretch) : m_scan(scan), m_stretch(stretch) {}
    void OnToken(const CToken& token) override
    {
        if (m_joined)
            return;
        m_scan.OnToken(token);
        if (token.code == TK_END || !m_stretch.usable)
            return;
        const auto& seen = m_stretch.seen;
        while (m_next < seen.size() && seen[m_next].start < token.start)
            ++m_next;
        if (m_next >= seen.size() || seen[m_next].start != token.start)
            return;
        if (++m_common >= CFunctionScan::kRing && m_scan.GoesOnAs(seen[m_next].mark)) {
            m_joined = true;
            m_at = m_next;
        }
    }
    bool Joined() const { return m_joined; }
    std::size_t At() const { return m_at; }

private:
    CFunctionScan& m_scan;
    const CStretch& m_stretch;
    std::size_t m_next = 0;
    int m_common = 0;
    bool m_joined = false;
    std::size_t m_at = 0;
};

} // namespace

bool ListFunctionsInParallel(CTokenizer& tokenizer, const char* data, int size, int parts,
                             const std::atomic<bool>* cancel, QStringList* entries, CFunctionIndex* index)
{
    // Stretches start at line starts, outside any string (strings end at a line's end).
    std::vector<std::unique_ptr<CStretch>> stretches;
    stretches.push_back(std::make_unique<CStretch>(tokenizer));
    for (int i = 1; i < std::max(parts, 1); ++i) {
        const int guess = int(qint64(size) * i / parts);
        const void* lf = guess < size ? std::memchr(data + guess, '\n', std::size_t(size - guess)) : nullptr;
        const int from = lf ? int(static_cast<const char*>(lf) - data) + 1 : size;
        if (from >= size || from <= stretches.back()->from)
            continue;
        stretches.back()->stopAt = from + 1;
        stretches.push_back(std::make_unique<CStretch>(tokenizer));
        stretches.back()->from = from;
    }

    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        try {
            threads.emplace_back(ScanStretch, std::ref(tokenizer), data, size, std::ref(*stretches[i]), true, cancel);
        } catch (const std::system_error&) {
            // No thread to be had: the joining below scans this stretch itself.
            stretches[i]->usable = false;
        }
    }
    ScanStretch(tokenizer, data, size, *stretches[0], false, cancel);
    for (std::thread& t : threads)
        t.join();
    if (Cancelled(cancel))
        return false;

    if (!stretches[0]->usable) {
        // Scanned again from the start by the joining below.
        stretches[0] = std::make_unique<CStretch>(tokenizer);
        stretches[0]->state.quiet = true;
    }
    CStretch& first = *stretches[0];
    CFunctionScan& scan = first.scan;
    CScanState state = first.state;
    bool ended = first.ended;
    for (std::size_t i = 1; i < stretches.size() && !ended; ++i) {
        const CStretch& next = *stretches[i];
        const bool last = i + 1 == stretches.size();
        const int stopAt = last ? INT_MAX : stretches[i]->stopAt;
        CJoiner joiner(scan, next);
        for (;;) {
            if (Cancelled(cancel))
                return false;
            // Short slices: the tokens scanned after the join are thrown away.
            const bool atEnd = tokenizer.ScanStep(data, size, state, std::min(stopAt, state.offset + 4096), joiner);
            if (joiner.Joined()) {
                scan.TakeOver(next.scan, next.seen[joiner.At()].sizes);
                state = next.state;
                ended = next.ended;
                break;
            }
            if (atEnd) {
                ended = true;
                break;
            }
            if (state.offset >= stopAt)
                break;
        }
    }
    // The last stretch scanned by the scan from before it has run to the end.
    while (!ended) {
        if (Cancelled(cancel))
            return false;
        ended = tokenizer.ScanStep(data, size, state, state.offset + kSliceBytes, scan);
    }
    scan.Finish();
    *entries = scan.Entries();
    *index = scan.Index();
    return true;
}

namespace {

inline bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool SpotIs(const CNameSpot& spot, const std::function<char(int)>& at, int length, const QByteArray& name)
{
    if (spot.length != name.size() || spot.start < 1 || spot.start - 1 + spot.length > length)
        return false;
    for (int i = 0; i < spot.length; ++i)
        if (at(spot.start - 1 + i) != name[i])
            return false;
    return true;
}

const CNameSpot* FirstSpot(const std::vector<CNameSpot>& spots, const std::function<char(int)>& at, int length,
                           const QByteArray& name)
{
    for (const CNameSpot& spot : spots)
        if (SpotIs(spot, at, length, name))
            return &spot;
    return nullptr;
}

int FindWholeWordAt(const std::function<char(int)>& at, int length, const QByteArray& word, int from, int to)
{
    if (word.isEmpty())
        return -1;
    from = std::max(from, 0);
    to = std::min(to, length);
    const int n = int(word.size());
    for (int i = from; i + n <= to; ++i) {
        int k = 0;
        while (k < n && at(i + k) == word[k])
            ++k;
        if (k < n)
            continue;
        const bool startsWord = i == 0 || !IsWordByte(at(i - 1));
        const bool endsWord = i + n >= length || !IsWordByte(at(i + n));
        if (startsWord && endsWord)
            return i;
    }
    return -1;
}

} // namespace

int LocateFunctionIn(const CFunctionIndex& index, const std::function<char(int)>& at, int length,
                     const QString& entry, bool* isDeclaration)
{
    const bool declaration = entry.contains(QLatin1Char('('));
    if (isDeclaration)
        *isDeclaration = declaration;
    const QByteArray name = (declaration ? entry.left(entry.indexOf(QLatin1Char(' '))) : entry).toUtf8();
    const CNameSpot* spot = declaration ? FirstSpot(index.declarations, at, length, name)
                                        : FirstSpot(index.newAssignments, at, length, name);
    if (!spot && !declaration)
        spot = FirstSpot(index.assignments, at, length, name);
    if (!spot)
        return -1;
    return FindWholeWordAt(at, length, name, spot->start - 10, spot->start + int(name.size()) + 10);
}
