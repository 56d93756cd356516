#include "editor/ui/spellcommands.h"

#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "editor/spellcheck.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/spellcheckdlg.h"
#include "foundation/files/pathutil.h"
#include "platform/profilestore.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
using B = QsciScintillaBase;

const char kNoDictionary[] = "Unable to spell check, dictionary file may be missing";
// The timer reports an unusable dictionary once, not every 15 seconds; once a
// dictionary loads again a later failure is reported anew.
bool g_dictionaryReported = false;

// A red squiggle. Set only when it differs: setting it restyles and repaints the
// whole text.
void SetSpellIndicatorLook(CScintillaCtrl& c)
{
    if (c.send(B::SCI_INDICGETSTYLE, SPELL_INDICATOR) != B::INDIC_SQUIGGLE)
        c.send(B::SCI_INDICSETSTYLE, SPELL_INDICATOR, B::INDIC_SQUIGGLE);
    if (c.send(B::SCI_INDICGETFORE, SPELL_INDICATOR) != 0x0000FF)
        c.send(B::SCI_INDICSETFORE, SPELL_INDICATOR, 0x0000FF);
    c.send(B::SCI_SETINDICATORCURRENT, SPELL_INDICATOR);
}

class CSpellCommands : public ICodeViewExtension {
public:
    QList<int> CommandIds() const override { return {ID_EDIT_SPELL_CHECK}; }
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        if (id != ID_EDIT_SPELL_CHECK)
            return false;
        if (kind == CCmdTarget::Kind::Update && ui)
            ui->Enable(true);
        if (kind == CCmdTarget::Kind::Execute)
            OnEditSpellCheck(view);
        return true;
    }

    void OnNotify(CScintillaMDIView& view, SCNotification& scn) override
    {
        if (scn.nmhdr.code != sci::SCN_DOUBLECLICK)
            return;
        CScintillaCtrl& c = view.GetCtrl();
        const long start = c.send(B::SCI_GETSELECTIONSTART);
        if (c.send(B::SCI_INDICATORVALUEAT, SPELL_INDICATOR, start) == 0)
            return;
        // Not from inside the control's mouse handling: a modal dialog started
        // there, or before the button is let go, gets no mouse input while the
        // control still holds the button.
        OpenWhenMouseIsUp(&view, kMouseUpTries);
    }

private:
    static constexpr int kMouseUpTries = 250; // 20 ms each: a button held longer is not waited for
    static void OpenWhenMouseIsUp(QPointer<CScintillaMDIView> view, int triesLeft)
    {
        QTimer::singleShot(triesLeft == kMouseUpTries ? 0 : 20, view, [view, triesLeft] {
            if (!view)
                return;
            if (QGuiApplication::mouseButtons() != Qt::NoButton && triesLeft > 0)
                OpenWhenMouseIsUp(view, triesLeft - 1);
            else
                OnEditSpellCheck(*view);
        });
    }
};
}

QString ActiveDictionaryPath()
{
    QString path;
    platform::UserProfile().ReadString(SpellCheckerProfileKey(), QStringLiteral("ActiveDictionary"), path);
    if (path.isEmpty() || !FileExists(path))
        path = DefaultDictionaryPath();
    return path;
}

void OnEditSpellCheck(CScintillaMDIView& view, bool background)
{
    const QString dictionary = ActiveDictionaryPath();
    const QByteArray selected = view.GetSelectedText();
    if (selected.isEmpty()) {
        SpellCheckDocument(view, dictionary, background);
        return;
    }
    CSpellCheckDlg dialog(dictionary, selected, &view);
    if (dialog.DoModal(true) == IDOK)
        view.GetCtrl().ReplaceSel(dialog.GetText());
}

bool SpellCheckDocument(CScintillaMDIView& view, const QString& dictionaryPath, bool background)
{
    ISpellCheck* checker = SharedSpellChecker(dictionaryPath);
    bool& reported = g_dictionaryReported;
    if (!checker) {
        if (!background || !reported)
            platform::MessageBox(QLatin1String(kNoDictionary), MB_OK | MB_ICONEXCLAMATION);
        reported = reported || background;
        return false;
    }
    reported = false;
    static CPageSpellCheck page;
    CScintillaCtrl& c = view.GetCtrl();
    const QVector<CSpellRange> ranges = page.Check(c.GetText(), *checker);
    SetSpellIndicatorLook(c);
    c.send(B::SCI_INDICATORCLEARRANGE, 0, c.GetLength());
    for (const CSpellRange& r : ranges)
        c.send(B::SCI_INDICATORFILLRANGE, uintptr_t(r.start), r.length);
    return true;
}

// ---- the background check ---------------------------------------------------------
//
// The timer's check goes over the lines on screen (when they are others than at the
// last check) and the lines changed since, never over the whole text: on a large
// script a whole pass blocked the window for a second every 15 seconds, and on a
// one-line file it laid the whole line out again at every tick.

namespace {
// Changed text beyond this is left to be checked when it comes into view.
constexpr long kChangedBudget = 1 << 20;
// Of a longer stretch of one line, only this much either side of the caret.
constexpr long kLongStretch = 16 * 1024;
constexpr int kMaxChangedRanges = 32;

struct CSpan {
    long start = 0;
    long end = 0;
    bool operator==(const CSpan& o) const { return start == o.start && end == o.end; }
};

// The spell marks within a stretch, cut to it.
QVector<CSpan> MarksIn(CScintillaCtrl& c, CSpan s)
{
    QVector<CSpan> marks;
    for (long pos = s.start; pos < s.end;) {
        const long end = qMin(s.end, c.send(B::SCI_INDICATOREND, SPELL_INDICATOR, pos));
        if (end <= pos)
            break;
        if (c.send(B::SCI_INDICATORVALUEAT, SPELL_INDICATOR, pos))
            marks << CSpan{pos, end};
        pos = end;
    }
    return marks;
}

struct CBackgroundState {
    QVector<CSpan> changed; // in the text's present positions
    long firstShown = -1;   // the lines on screen at the last check
    long lastShown = -1;
    bool bodyKnown = false;
    long bodyEnd = -1; // just past the body tag's ">"; -1 without one
};

int g_lastCheckedLines = 0;

bool IsWordByte(unsigned char ch) { return ch == '_' || ch == '$' || ch >= 0x80 || isalnum(ch); }

// Just past the first "<body ...>" from the start of the text, or -1. Read in place
// from the component, a piece at a time.
long FindBodyEnd(CScintillaCtrl& c)
{
    const long length = c.GetLength();
    constexpr long kPiece = 1 << 20;
    constexpr long kOverlap = 64;
    long tagAt = -1;
    for (long from = 0; from < length && tagAt < 0; from += kPiece) {
        const long n = qMin(length - from, kPiece + kOverlap);
        const auto* p = reinterpret_cast<const unsigned char*>(c.send(B::SCI_GETRANGEPOINTER, uintptr_t(from), n));
        if (!p)
            return -1;
        for (long i = 0; i < qMin(n, kPiece); ++i) {
            if (p[i] != '<')
                continue;
            long j = i + 1;
            while (j < n && (p[j] == ' ' || p[j] == '\t' || p[j] == '\r' || p[j] == '\n'))
                ++j;
            if (j + 4 <= n && qstrnicmp(reinterpret_cast<const char*>(p + j), "body", 4) == 0
                && (j + 4 == n || !IsWordByte(p[j + 4]))) {
                tagAt = from + j + 4;
                break;
            }
        }
    }
    if (tagAt < 0)
        return -1;
    for (long from = tagAt; from < length; from += kPiece) {
        const long n = qMin(length - from, kPiece);
        const char* p = reinterpret_cast<const char*>(c.send(B::SCI_GETRANGEPOINTER, uintptr_t(from), n));
        if (!p)
            return -1;
        if (const void* gt = memchr(p, '>', size_t(n)))
            return from + long(static_cast<const char*>(gt) - p) + 1;
    }
    return -1;
}

// Whether a position after the body tag lies inside a tag: the nearest "<" or ">"
// before it, looked for a little way back.
bool InsideTag(CScintillaCtrl& c, long bodyEnd, long pos)
{
    const long from = qMax(bodyEnd, pos - 4096);
    if (pos <= from)
        return false;
    const char* p = reinterpret_cast<const char*>(c.send(B::SCI_GETRANGEPOINTER, uintptr_t(from), pos - from));
    for (long i = pos - from - 1; p && i >= 0; --i) {
        if (p[i] == '>')
            return false;
        if (p[i] == '<')
            return true;
    }
    return false;
}

// A stretch widened to whole lines, but by no more than kLongStretch on a side, and
// then cut at word ends.
CSpan WholeLines(CScintillaCtrl& c, CSpan s)
{
    const long lineStart = c.send(B::SCI_POSITIONFROMLINE, uintptr_t(c.send(B::SCI_LINEFROMPOSITION, uintptr_t(s.start))));
    const long lineEnd = c.send(B::SCI_GETLINEENDPOSITION, uintptr_t(c.send(B::SCI_LINEFROMPOSITION, uintptr_t(s.end))));
    CSpan w{qMax(lineStart, s.start - kLongStretch), qMin(lineEnd, qMax(s.end, s.start) + kLongStretch)};
    if (w.start > lineStart)
        w.start = c.send(B::SCI_WORDSTARTPOSITION, uintptr_t(w.start), 0);
    if (w.end < lineEnd)
        w.end = c.send(B::SCI_WORDENDPOSITION, uintptr_t(w.end), 0);
    return w;
}

class CBackgroundSpellCheck : public ICodeViewExtension {
public:
    void OnViewDestroyed(CScintillaMDIView& view) override { m_states.remove(&view); }

    void OnNotify(CScintillaMDIView& view, SCNotification& scn) override
    {
        if (scn.nmhdr.code != sci::SCN_MODIFIED)
            return;
        const bool insert = scn.modificationType & B::SC_MOD_BEFOREINSERT;
        if (!insert && !(scn.modificationType & B::SC_MOD_BEFOREDELETE))
            return;
        CBackgroundState& st = m_states[&view];
        const long at = long(scn.position);
        const long n = long(scn.length);
        for (CSpan& s : st.changed) {
            if (insert) {
                if (s.start >= at)
                    s.start += n;
                if (s.end >= at)
                    s.end += n;
            } else {
                s.start = s.start <= at ? s.start : qMax(at, s.start - n);
                s.end = s.end <= at ? s.end : qMax(at, s.end - n);
            }
        }
        st.changed << CSpan{at, insert ? at + n : at};
        if (st.changed.size() > kMaxChangedRanges) {
            CSpan all = st.changed.first();
            for (const CSpan& s : st.changed)
                all = CSpan{qMin(all.start, s.start), qMax(all.end, s.end)};
            st.changed = {all};
        }
        // A change before the body's tag may move or remove it; one after it cannot.
        if (st.bodyKnown && (st.bodyEnd < 0 || at < st.bodyEnd))
            st.bodyKnown = false;
    }

    CBackgroundState& State(CScintillaMDIView& view) { return m_states[&view]; }

private:
    QHash<CScintillaMDIView*, CBackgroundState> m_states;
};

CBackgroundSpellCheck& Background()
{
    static CBackgroundSpellCheck background;
    return background;
}

// Checks what changed or came into view since the last tick; the number of lines gone over.
int CheckChangedAndShown(CScintillaMDIView& view, ISpellCheck& checker)
{
    CBackgroundState& st = Background().State(view);
    CScintillaCtrl& c = view.GetCtrl();
    const long lines = c.send(B::SCI_GETLINECOUNT);
    const long firstVisible = c.send(B::SCI_GETFIRSTVISIBLELINE);
    const long first = qMin(lines - 1, c.send(B::SCI_DOCLINEFROMVISIBLE, uintptr_t(firstVisible)));
    const long last = qBound(first, c.send(B::SCI_DOCLINEFROMVISIBLE, uintptr_t(firstVisible + c.send(B::SCI_LINESONSCREEN))), lines - 1);
    const CSpan shown{c.send(B::SCI_POSITIONFROMLINE, uintptr_t(first)), c.send(B::SCI_GETLINEENDPOSITION, uintptr_t(last))};

    if (!st.bodyKnown) {
        const long bodyEnd = FindBodyEnd(c);
        // The body moved: what is on screen may now be in it, or no longer.
        if (bodyEnd != st.bodyEnd)
            st.firstShown = -1;
        st.bodyEnd = bodyEnd;
        st.bodyKnown = true;
    }

    QVector<CSpan> spans;
    long changedBytes = 0;
    for (const CSpan& s : st.changed) {
        spans << WholeLines(c, s);
        changedBytes += spans.last().end - spans.last().start;
    }
    st.changed.clear();
    if (changedBytes > kChangedBudget) {
        // A large change (a paste, a replace of everything) is checked where it shows.
        QVector<CSpan> kept;
        for (const CSpan& s : spans) {
            if (s.end >= shown.start && s.start <= shown.end)
                kept << CSpan{qMax(s.start, shown.start), qMin(s.end, shown.end)};
        }
        spans = kept;
    }
    if (first != st.firstShown || last != st.lastShown) {
        if (shown.end - shown.start <= 4 * kLongStretch) {
            spans << shown;
        } else {
            // A long line on screen: the stretch about the caret.
            const long caret = qBound(shown.start, c.send(B::SCI_GETCURRENTPOS), shown.end);
            spans << WholeLines(c, CSpan{caret, caret});
        }
        st.firstShown = first;
        st.lastShown = last;
    }
    if (spans.isEmpty())
        return 0;
    std::sort(spans.begin(), spans.end(), [](const CSpan& a, const CSpan& b) { return a.start < b.start; });
    QVector<CSpan> merged{spans.first()};
    for (const CSpan& s : spans) {
        if (s.start <= merged.last().end + 1)
            merged.last().end = qMax(merged.last().end, s.end);
        else
            merged << s;
    }

    static CPageSpellCheck page;
    int checkedLines = 0;
    for (const CSpan& s : merged) {
        checkedLines += int(c.send(B::SCI_LINEFROMPOSITION, uintptr_t(s.end)) - c.send(B::SCI_LINEFROMPOSITION, uintptr_t(s.start))) + 1;
        QVector<CSpan> marks;
        const long from = qMax(s.start, st.bodyEnd);
        if (st.bodyEnd >= 0 && from < s.end) {
            const bool inTag = from > st.bodyEnd && InsideTag(c, st.bodyEnd, from);
            for (const CSpellRange& r : page.CheckBodyPart(c.GetTextRange(from, s.end), inTag, checker))
                marks << CSpan{from + r.start, from + r.start + r.length};
        }
        // The marks (and their look) are put only where they differ: any change to the
        // indicators of a line has the component lay the whole line out again,
        // seconds for a long one.
        if (MarksIn(c, s) == marks)
            continue;
        SetSpellIndicatorLook(c);
        c.send(B::SCI_INDICATORCLEARRANGE, uintptr_t(s.start), s.end - s.start);
        for (const CSpan& m : marks)
            c.send(B::SCI_INDICATORFILLRANGE, uintptr_t(m.start), m.end - m.start);
    }
    return checkedLines;
}
} // namespace

namespace {
// A dictionary being loaded for the background check, on a thread: loading takes
// a tenth of a second or more, which the window would wait at the first tick, in
// the middle of typing.
struct CLoading {
    QString path;
    std::future<std::unique_ptr<ISpellCheck>> checker;
    // A dictionary that did not load is not loaded on a thread again.
    QString failed;
};
CLoading& Loading()
{
    static CLoading loading;
    return loading;
}

void LoadInBackground(const QString& path, CScintillaMDIView& view)
{
    CLoading& loading = Loading();
    if (loading.checker.valid())
        return;
    loading.path = path;
    loading.checker = std::async(std::launch::async, [path] { return CreateSpellChecker(AffixPathFor(path), path); });
    // Looked at between input events; the check runs once the dictionary is there.
    QPointer<CScintillaMDIView> own = &view;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [own, poll] {
        CLoading& l = Loading();
        if (l.checker.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            QTimer::singleShot(20, qApp, *poll);
            return;
        }
        if (!KeepSharedSpellChecker(l.path, l.checker.get()))
            l.failed = l.path;
        *poll = nullptr;
        if (own)
            BackgroundSpellCheck(*own);
    };
    QTimer::singleShot(20, qApp, *poll);
}
} // namespace

bool BackgroundSpellCheckLoading() { return Loading().checker.valid(); }

void BackgroundSpellCheck(CScintillaMDIView& view)
{
    g_lastCheckedLines = 0;
    if (!CurrentEditorSettings().m_looks.m_backgroundSpellChecking)
        return;
    CScintillaCtrl& c = view.GetCtrl();
    if (c.send(B::SCI_GETSELECTIONSTART) != c.send(B::SCI_GETSELECTIONEND))
        return;
    const QString path = ActiveDictionaryPath();
    if (!LoadedSpellChecker(path) && path != Loading().failed && SpellCheckerLoadable(path)) {
        LoadInBackground(path, view);
        return;
    }
    ISpellCheck* checker = SharedSpellChecker(path);
    if (!checker) {
        if (!g_dictionaryReported)
            platform::MessageBox(QLatin1String(kNoDictionary), MB_OK | MB_ICONEXCLAMATION);
        g_dictionaryReported = true;
        return;
    }
    g_dictionaryReported = false;
    g_lastCheckedLines = CheckChangedAndShown(view, *checker);
}

int BackgroundSpellCheckLines() { return g_lastCheckedLines; }

void InstallSpellCommands()
{
    static CSpellCommands commands;
    AddCodeViewExtension(&commands);
    AddCodeViewExtension(&Background());
}
