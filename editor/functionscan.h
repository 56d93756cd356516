#pragma once
// The Functions list of a text found while it is scanned, token by token, without
// keeping the tokens: the entries of BuildFunctionEntries and, for go to
// definition, where each candidate name token stands. Lets a large text be listed
// in steps, reading the text where it lives.
#include "foundation/script/tokenizer.h"

#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A name token: its first character (from 1, as token positions count) and length.
struct CNameSpot {
    int start = 0;
    int length = 0;
};

// The name tokens that go to definition searches, by kind, in text order.
struct CFunctionIndex {
    std::vector<CNameSpot> declarations;   // the identifier after "function"
    std::vector<CNameSpot> newAssignments; // the identifier before "= new function"
    std::vector<CNameSpot> assignments;    // the identifier before "= function"
};

class CFunctionScan : public ITokenSink {
public:
    // The tokenizer gives the texts of keyword and punctuation codes.
    explicit CFunctionScan(const CTokenizer& tokenizer) : m_tokenizer(tokenizer) {}

    // The names among the last tokens are read where the scanned text lives; a scan
    // that goes on after that text may have moved keeps copies first (KeepTexts).
    void OnToken(const CToken& token) override;
    void KeepTexts();
    // The tokens have ended (after the end token or at a scanning error).
    void Finish();

    // Declarations, then "= new function" and "= function" names, as BuildFunctionEntries.
    QStringList Entries() const { return m_declarations + m_newAssignments + m_assignments; }
    const CFunctionIndex& Index() const { return m_index; }

    // For joining scans of consecutive stretches of one text (ListFunctionsInParallel).
    // What decides, besides the last kRing tokens, how the scan goes on.
    struct Mark {
        int decl = 0;
        bool lastTaken = false, afterNew = false, newHasName = false, afterAssign = false, assignHasName = false;
        std::string newName, assignName;
        QString entry;
        bool operator==(const Mark& o) const
        {
            return decl == o.decl && entry == o.entry && SameAssignments(o);
        }
        bool SameAssignments(const Mark& o) const
        {
            return lastTaken == o.lastTaken && afterNew == o.afterNew && newHasName == o.newHasName
                && afterAssign == o.afterAssign && assignHasName == o.assignHasName && newName == o.newName
                && assignName == o.assignName;
        }
    };
    // How much of each result there is.
    // (Counts of tokens at most, as of bytes: an int holds them.)
    struct Sizes {
        int declarations = 0, newAssignments = 0, assignments = 0;
        int declarationSpots = 0, newAssignmentSpots = 0, assignmentSpots = 0;
    };
    Mark GetMark() const;
    Sizes GetSizes() const;
    // Whether this scan goes on as a later one that has seen the same last tokens,
    // stands where this one stands and had `mark` there. Once the declarations have
    // ended, those of the later scan do not matter.
    bool GoesOnAs(const Mark& mark) const;
    // Goes on as `later` does (GoesOnAs its mark at `at`): its results after `at`
    // are added and its state taken; its declarations only while this scan's go on.
    void TakeOver(const CFunctionScan& later, const Sizes& at);

    static constexpr int kRing = 8;

private:
    friend class CFunctionListing;
    struct Raw {
        int code = TK_END;
        int start = 0;
        // Identifiers only: in the scanned text, or in `kept` once kept.
        const char* at = nullptr;
        int length = 0;
        bool isKept = false;
        std::string kept;
        std::string_view Text() const { return isKept ? std::string_view(kept) : std::string_view(at, std::size_t(length)); }
    };
    // The k-th token before the current one (k from 1), or nullptr.
    const Raw* Back(int k) const;
    // The index (as for Back) of the token before the k-th one, stepping back over
    // one comment; 0 when there is none.
    int Before(int k) const;
    void IndexNames(const CToken& token);
    // The text of an equal entry found before, else the entry's own: a large script
    // names the same functions many times, and equal entries then share one text.
    QString Shared(const QString& entry);
    void Visit(const CToken& token);

    const CTokenizer& m_tokenizer;
    enum class Decl { Seek, Name, Paren, Params, Done };
    // Where the walk over the tokens stands: all a later scan takes over.
    struct Walk {
        Raw ring[kRing];
        int seen = 0;
        // The walk steps over one comment after each token it takes.
        bool lastTaken = false;
        Decl decl = Decl::Seek;
        QString entry;
        bool afterNew = false;
        bool newHasName = false;
        std::string newName;
        bool afterAssign = false;
        bool assignHasName = false;
        std::string assignName;
    };
    Walk m_walk;

public:
    // Where a scan stood between two tokens: the scanner's state, the walk (with the
    // texts it holds copied) and how much of each result came before. A scan
    // restored from it goes on as the scan it was taken from, over the same text.
    struct Point {
        CScanState state;
        Sizes sizes;

    private:
        friend class CFunctionScan;
        friend class CFunctionListing;
        Walk walk;
    };
    Point SavePoint(const CScanState& state) const;
    // Goes on from the point with no results of its own yet.
    void Restore(const Point& point);
    // Whether this scan, standing at `state`, goes on as the one `old` was taken from
    // does at that point of a text whose bytes from there on lie `delta` further on.
    bool GoesOnAs(const Point& old, const CScanState& state, int delta) const;
    // The point moved by `delta` bytes with `sizes` added to its counts.
    static void Move(Point& point, int delta, const Sizes& add);
    // The point of a scan joined to one whose declarations had ended, at `count`.
    static void EndDeclarations(Point& point, int count);
    bool DeclarationsEnded() const { return m_walk.decl == Decl::Done; }
    // Exchanges walks and results (the tokenizer stays).
    void Swap(CFunctionScan& other);

private:
    QStringList m_declarations, m_newAssignments, m_assignments;
    QSet<QString> m_texts;
    CFunctionIndex m_index;
};

// The Functions list of one text with the points its scan passed, so that after
// an edit only the stretch from the point before the edit to one after it, where
// the scan meets its old self again, is scanned again; the result is the one a
// scan of the whole new text gives.
class CFunctionListing {
public:
    explicit CFunctionListing(const CTokenizer& tokenizer);

    // Scans on, up to about byte `stopAt` of the text; true when the whole text is
    // listed (an unclosed string or comment ends it, with what came before listed).
    // A text that may move before the next call needs KeepTexts.
    bool Scan(CTokenizer& tokenizer, const char* data, int size, int stopAt);
    void KeepTexts() { m_scan.KeepTexts(); }
    bool IsComplete() const { return m_complete; }
    // Where the scan stands (bytes read).
    int Offset() const { return m_state.offset; }

    QStringList Entries() const { return m_scan.Entries(); }
    const CFunctionIndex& Index() const { return m_scan.Index(); }
    std::size_t PointCount() const { return m_points.size(); }
    // Where an update for an edit at `position` starts to read the text: it reads
    // no byte before that.
    int PointBefore(int position) const;

    // What an update changed in the entries: those taken out and those put in.
    struct Change {
        QStringList removed, added;
    };
    // The text became data[0, size): its bytes [start, end) replaced bytes
    // [start, end - delta) of the text listed, the rest is as it was. Scans from the
    // point before the edit until the scan meets an old point after it (or the end).
    // False, with the listing as it was, when that takes more than `budget` bytes.
    bool Update(CTokenizer& tokenizer, const char* data, int size, int start, int end, int delta, int budget,
                Change* change = nullptr);

private:
    friend bool ListFunctionsInParallel(CTokenizer&, const char*, int, int, const std::atomic<bool>*,
                                        CFunctionListing*);
    CFunctionScan m_scan;
    CScanState m_state;
    bool m_complete = false;
    std::vector<CFunctionScan::Point> m_points;
};

// The edits made to a text since it was listed, as one replacement: bytes
// [start, end) of the text now replaced bytes [start, end - delta) of the text
// listed (what CFunctionListing::Update takes).
struct CEditSpan {
    bool edited = false;
    int start = 0, end = 0, delta = 0;
    // `deleted` bytes at `position` of the text as it is before this edit replaced
    // by `inserted` ones.
    void Add(int position, int deleted, int inserted);
};

// Bytes between two points a listing keeps.
constexpr int kListingPointBytes = 64 * 1024;

// As one CFunctionScan over the whole of data[0, size) (an unclosed string or
// comment ends it, with what came before listed), done by `parts` threads at once,
// each scanning its own stretch of lines. Each stretch is joined to the scan before
// it where both scans have met the same tokens in the same state, so the result
// is the single scan's. False, with nothing set, when `cancel` was raised; the
// text must not change meanwhile. Many threads may list with one tokenizer.
bool ListFunctionsInParallel(CTokenizer& tokenizer, const char* data, int size, int parts,
                             const std::atomic<bool>* cancel, QStringList* entries, CFunctionIndex* index);
// The same, as a listing that can follow edits (the points of every stretch kept).
bool ListFunctionsInParallel(CTokenizer& tokenizer, const char* data, int size, int parts,
                             const std::atomic<bool>* cancel, CFunctionListing* listing);

// Where a Functions-list entry's name is defined, from an index built for the text
// now read through at(i): the byte offset of the name (whole word, case-sensitive,
// near the name token), or -1. isDeclaration tells an entry with a parameter list.
int LocateFunctionIn(const CFunctionIndex& index, const std::function<char(int)>& at, int length,
                     const QString& entry, bool* isDeclaration = nullptr);
