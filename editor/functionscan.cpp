#include "editor/functionscan.h"

#include "editor/editor_ids.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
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

CFunctionScan::Point CFunctionScan::SavePoint(const CScanState& state) const
{
    Point point;
    point.state = state;
    point.sizes = GetSizes();
    point.walk = m_walk;
    for (Raw& slot : point.walk.ring) {
        if (slot.length > 0 && !slot.isKept) {
            slot.kept.assign(slot.at, std::size_t(slot.length));
            slot.isKept = true;
        }
    }
    return point;
}

void CFunctionScan::Restore(const Point& point)
{
    m_walk = point.walk;
    m_declarations.clear();
    m_newAssignments.clear();
    m_assignments.clear();
    m_index = CFunctionIndex();
}

bool CFunctionScan::GoesOnAs(const Point& old, const CScanState& state, int delta) const
{
    if (state.offset != old.state.offset + delta || state.current != old.state.current || state.eof != old.state.eof
        || state.failed != old.state.failed)
        return false;
    const Walk& a = m_walk;
    const Walk& b = old.walk;
    const int known = std::min(a.seen, kRing);
    if (known != std::min(b.seen, kRing))
        return false;
    for (int k = 1; k <= known; ++k) {
        const Raw& x = a.ring[unsigned(a.seen - k) & unsigned(kRing - 1)];
        const Raw& y = b.ring[unsigned(b.seen - k) & unsigned(kRing - 1)];
        if (x.code != y.code || x.start != y.start + delta || x.Text() != y.Text())
            return false;
    }
    // The rest of the walk as far as it can still be read (GetMark).
    CFunctionScan other(m_tokenizer);
    other.m_walk = b;
    return GetMark() == other.GetMark();
}

void CFunctionScan::EndDeclarations(Point& point, int count)
{
    point.walk.decl = Decl::Done;
    point.walk.entry.clear();
    point.sizes.declarations = count;
}

void CFunctionScan::Swap(CFunctionScan& other)
{
    std::swap(m_walk, other.m_walk);
    m_declarations.swap(other.m_declarations);
    m_newAssignments.swap(other.m_newAssignments);
    m_assignments.swap(other.m_assignments);
    m_texts.swap(other.m_texts);
    std::swap(m_index, other.m_index);
}

void CFunctionScan::Move(Point& point, int delta, const Sizes& add)
{
    point.state.offset += delta;
    const int known = std::min(point.walk.seen, kRing);
    for (int k = 1; k <= known; ++k)
        point.walk.ring[unsigned(point.walk.seen - k) & unsigned(kRing - 1)].start += delta;
    point.sizes.declarations += add.declarations;
    point.sizes.newAssignments += add.newAssignments;
    point.sizes.assignments += add.assignments;
    point.sizes.declarationSpots += add.declarationSpots;
    point.sizes.newAssignmentSpots += add.newAssignmentSpots;
    point.sizes.assignmentSpots += add.assignmentSpots;
}

void CEditSpan::Add(int position, int deleted, int inserted)
{
    if (!edited) {
        edited = true;
        start = end = position;
    }
    if (deleted > 0) {
        start = start <= position ? start : std::max(position, start - deleted);
        end = end <= position ? end : std::max(position, end - deleted);
        delta -= deleted;
    }
    if (inserted > 0) {
        end = end >= position ? end + inserted : end;
        end = std::max(end, position + inserted);
        delta += inserted;
    }
    start = std::min(start, position);
    end = std::max(end, position);
}

CFunctionListing::CFunctionListing(const CTokenizer& tokenizer) : m_scan(tokenizer)
{
    // An unclosed string or comment ends the scan without an exception.
    m_state.quiet = true;
}

bool CFunctionListing::Scan(CTokenizer& tokenizer, const char* data, int size, int stopAt)
{
    if (m_complete)
        return true;
    if (m_points.empty())
        m_points.push_back(m_scan.SavePoint(m_state));
    try {
        while (m_state.offset < stopAt) {
            if (tokenizer.ScanStep(data, size, m_state, std::min(stopAt, m_state.offset + kListingPointBytes), m_scan))
                break;
            if (m_state.offset >= m_points.back().state.offset + kListingPointBytes)
                m_points.push_back(m_scan.SavePoint(m_state));
            if (m_state.offset >= stopAt)
                return false;
        }
        if (m_state.offset < stopAt || m_state.eof || m_state.failed) {
            m_scan.Finish();
            m_complete = true;
            return true;
        }
    } catch (const CCustomException&) {
        m_scan.Finish();
        m_complete = true;
        return true;
    }
    return false;
}

namespace {

void Splice(QStringList& list, int from, int to, const QStringList& with)
{
    list.remove(from, to - from);
    if (with.isEmpty())
        return;
    list.insert(from, with.size(), QString());
    std::copy(with.begin(), with.end(), list.begin() + from);
}

void Splice(std::vector<CNameSpot>& list, int from, int to, const std::vector<CNameSpot>& with)
{
    list.erase(list.begin() + from, list.begin() + to);
    list.insert(list.begin() + from, with.begin(), with.end());
}

void SpliceSpots(std::vector<CNameSpot>& spots, int from, int to, const std::vector<CNameSpot>& with, int delta)
{
    Splice(spots, from, to, with);
    if (delta)
        for (auto it = spots.begin() + from + std::ptrdiff_t(with.size()); it != spots.end(); ++it)
            it->start += delta;
}

} // namespace

int CFunctionListing::PointBefore(int position) const
{
    int offset = 0;
    for (const CFunctionScan::Point& p : m_points) {
        if (p.state.offset > position)
            break;
        offset = p.state.offset;
    }
    return offset;
}

bool CFunctionListing::Update(CTokenizer& tokenizer, const char* data, int size, int start, int end, int delta,
                              int budget, Change* change)
{
    if (!m_complete || m_points.empty())
        return false;
    const int oldEnd = end - delta;
    // The last point before the edit: the byte before it (the scanner's current one)
    // is unchanged.
    std::size_t from = 0;
    while (from + 1 < m_points.size() && m_points[from + 1].state.offset <= start)
        ++from;
    // The old points the new scan may meet: their byte before is past the edit.
    std::size_t meet = from + 1;
    while (meet < m_points.size() && m_points[meet].state.offset - 1 < oldEnd)
        ++meet;

    CFunctionScan scan(m_scan.m_tokenizer);
    scan.Restore(m_points[from]);
    CScanState state = m_points[from].state;
    std::vector<CFunctionScan::Point> points;
    const int first = state.offset;
    bool met = false, ended = false;
    try {
        for (;;) {
            if (state.offset - first > budget)
                return false;
            const int target = meet < m_points.size() ? m_points[meet].state.offset + delta : INT_MAX;
            const int lastPoint = points.empty() ? first : points.back().state.offset;
            const int stopAt = std::min(target, std::max(state.offset, lastPoint + kListingPointBytes));
            if (tokenizer.ScanStep(data, size, state, stopAt, scan)) {
                ended = true;
                break;
            }
            if (state.offset == target && scan.GoesOnAs(m_points[meet], state, delta)) {
                met = true;
                break;
            }
            while (meet < m_points.size() && m_points[meet].state.offset + delta <= state.offset)
                ++meet;
            if (state.offset >= lastPoint + kListingPointBytes)
                points.push_back(scan.SavePoint(state));
        }
    } catch (const CCustomException&) {
        ended = true;
    }
    if (ended)
        scan.Finish();

    const CFunctionScan::Sizes at = m_points[from].sizes;
    CFunctionScan::Sizes upTo;
    if (met) {
        upTo = m_points[meet].sizes;
    } else {
        upTo = m_scan.GetSizes();
    }
    if (change) {
        change->removed = m_scan.m_declarations.mid(at.declarations, upTo.declarations - at.declarations)
            + m_scan.m_newAssignments.mid(at.newAssignments, upTo.newAssignments - at.newAssignments)
            + m_scan.m_assignments.mid(at.assignments, upTo.assignments - at.assignments);
        change->added = scan.m_declarations + scan.m_newAssignments + scan.m_assignments;
    }
    Splice(m_scan.m_declarations, at.declarations, upTo.declarations, scan.m_declarations);
    Splice(m_scan.m_newAssignments, at.newAssignments, upTo.newAssignments, scan.m_newAssignments);
    Splice(m_scan.m_assignments, at.assignments, upTo.assignments, scan.m_assignments);
    CFunctionIndex& index = m_scan.m_index;
    const int shift = met ? delta : 0;
    SpliceSpots(index.declarations, at.declarationSpots, upTo.declarationSpots, scan.m_index.declarations, shift);
    SpliceSpots(index.newAssignments, at.newAssignmentSpots, upTo.newAssignmentSpots, scan.m_index.newAssignments,
                shift);
    SpliceSpots(index.assignments, at.assignmentSpots, upTo.assignmentSpots, scan.m_index.assignments, shift);

    // The points: the old ones before the edit, the new scan's, then the old ones
    // after where it met them, moved.
    const CFunctionScan::Sizes made = scan.GetSizes();
    for (CFunctionScan::Point& p : points)
        CFunctionScan::Move(p, 0, at);
    std::vector<CFunctionScan::Point> kept;
    kept.reserve(m_points.size() + points.size());
    std::move(m_points.begin(), m_points.begin() + std::ptrdiff_t(from) + 1, std::back_inserter(kept));
    std::move(points.begin(), points.end(), std::back_inserter(kept));
    if (met) {
        const CFunctionScan::Sizes add{at.declarations + made.declarations - upTo.declarations,
                                       at.newAssignments + made.newAssignments - upTo.newAssignments,
                                       at.assignments + made.assignments - upTo.assignments,
                                       at.declarationSpots + made.declarationSpots - upTo.declarationSpots,
                                       at.newAssignmentSpots + made.newAssignmentSpots - upTo.newAssignmentSpots,
                                       at.assignmentSpots + made.assignmentSpots - upTo.assignmentSpots};
        for (std::size_t i = meet; i < m_points.size(); ++i) {
            CFunctionScan::Move(m_points[i], delta, add);
            kept.push_back(std::move(m_points[i]));
        }
        // The walk at the end is the old scan's (ended there as before).
        m_state.offset += delta;
    } else {
        m_scan.m_walk = scan.m_walk;
        m_state = state;
    }
    m_points = std::move(kept);
    return true;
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
    std::vector<CFunctionScan::Point> points; // after each slice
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
            stretch.points.push_back(stretch.scan.SavePoint(stretch.state));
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
    CFunctionListing listing(tokenizer);
    if (!ListFunctionsInParallel(tokenizer, data, size, parts, cancel, &listing))
        return false;
    *entries = listing.Entries();
    *index = listing.Index();
    return true;
}

bool ListFunctionsInParallel(CTokenizer& tokenizer, const char* data, int size, int parts,
                             const std::atomic<bool>* cancel, CFunctionListing* listing)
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
    // The points where the single scan would have stood: the first stretch's, and
    // those of each later one after it was joined.
    std::vector<CFunctionScan::Point> points;
    points.push_back(CFunctionScan(tokenizer).SavePoint(CScanState{0, ' ', false, true, false}));
    std::move(first.points.begin(), first.points.end(), std::back_inserter(points));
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
                const CFunctionScan::Sizes before = scan.GetSizes();
                const CFunctionScan::Sizes at = next.seen[joiner.At()].sizes;
                const bool declarationsEnded = scan.DeclarationsEnded();
                const int joinedAt = next.seen[joiner.At()].start; // from 1
                scan.TakeOver(next.scan, at);
                const CFunctionScan::Sizes add{before.declarations - at.declarations,
                                               before.newAssignments - at.newAssignments,
                                               before.assignments - at.assignments,
                                               before.declarationSpots - at.declarationSpots,
                                               before.newAssignmentSpots - at.newAssignmentSpots,
                                               before.assignmentSpots - at.assignmentSpots};
                for (const CFunctionScan::Point& p : next.points) {
                    if (p.state.offset < joinedAt)
                        continue;
                    points.push_back(p);
                    CFunctionScan::Move(points.back(), 0, add);
                    if (declarationsEnded)
                        CFunctionScan::EndDeclarations(points.back(), before.declarations);
                }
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
        if (!ended)
            points.push_back(scan.SavePoint(state));
    }
    scan.Finish();
    listing->m_scan.Swap(scan);
    listing->m_state = state;
    listing->m_complete = true;
    listing->m_points = std::move(points);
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
