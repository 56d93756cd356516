#include "editor/ui/scintillaview.h"

#include "editor/functionlist.h"
#include "foundation/app/frameroles.h"
#include "foundation/text/cp1252.h"

#include "platform/afxres.h"
#include "platform/archive.h"
#include "platform/atomicfile.h"
#include "platform/ui/document.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QResizeEvent>

#include <vector>

namespace {
// Pieces of the load and store loops; the range copy adds a terminating zero,
// so a store piece is one byte shorter than the buffer. A load piece is large:
// each one the control takes updates its scroll bars and line data.
constexpr qint64 kLoadPiece = 1 << 20;
constexpr long kStorePiece = 4095;
constexpr int kPositionCacheEntries = 16384;
constexpr qint64 kTypingRoom = 64 * 1024;
// Every report but those after an insertion or a deletion. A report passes when
// any of its bits is in the mask, so the bits that tell who made a change go too.
constexpr unsigned long kModificationEvents =
    QsciScintillaBase::SC_MODEVENTMASKALL &
    ~(QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT | QsciScintillaBase::SC_PERFORMED_USER |
      QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO | QsciScintillaBase::SC_MULTISTEPUNDOREDO |
      QsciScintillaBase::SC_LASTSTEPINUNDOREDO | QsciScintillaBase::SC_MULTILINEUNDOREDO | QsciScintillaBase::SC_STARTACTION);

constexpr int kUtf8CodePage = 65001;
// The single-byte code page: Windows-1252, which the control shows and types as
// its ANSI character set.
constexpr int kSingleByteCodePage = 0;

// Checks UTF-8 piece by piece: a character may be split between two pieces.
class CUtf8Check {
public:
    void Feed(const unsigned char* p, qint64 n)
    {
        for (qint64 i = 0; i < n && m_valid; ++i) {
            const unsigned char c = p[i];
            if (m_need > 0) {
                if (c < m_low || c > m_high) {
                    m_valid = false;
                    return;
                }
                m_low = 0x80;
                m_high = 0xBF;
                --m_need;
                continue;
            }
            if (c < 0x80)
                continue;
            // Lead bytes, with the range the next byte must fall in: no overlong
            // forms, no surrogates, nothing above U+10FFFF.
            m_low = 0x80;
            m_high = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                m_need = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                m_need = 2;
                if (c == 0xE0)
                    m_low = 0xA0;
                else if (c == 0xED)
                    m_high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_need = 3;
                if (c == 0xF0)
                    m_low = 0x90;
                else if (c == 0xF4)
                    m_high = 0x8F;
            } else {
                m_valid = false;
            }
        }
    }
    bool Valid() const { return m_valid && m_need == 0; }

private:
    bool m_valid = true;
    int m_need = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
};

// The line end of a file is its first one: CR LF, CR or LF; a piece may end
// between the CR and the LF.
class CFirstLineEnd {
public:
    void Feed(const char* p, qint64 n)
    {
        for (qint64 i = 0; i < n && m_mode < 0; ++i) {
            if (m_pendingCR) {
                m_mode = p[i] == '\n' ? QsciScintillaBase::SC_EOL_CRLF : QsciScintillaBase::SC_EOL_CR;
            } else if (p[i] == '\n') {
                m_mode = QsciScintillaBase::SC_EOL_LF;
            } else if (p[i] == '\r') {
                m_pendingCR = true;
            }
        }
    }
    // Without any line end, the platform's own (LF).
    int Mode() const
    {
        return m_mode >= 0 ? m_mode : m_pendingCR ? int(QsciScintillaBase::SC_EOL_CR) : int(QsciScintillaBase::SC_EOL_LF);
    }

private:
    int m_mode = -1;
    bool m_pendingCR = false;
};

// Typing into a single-byte text: the control itself turns typed text into
// Latin-1 bytes, which writes '?' for the characters Windows-1252 keeps in
// 0x80-0x9F (the euro sign, typographic quotes and dashes). Those are typed here
// as their bytes; a character the code page lacks is refused with a beep and a word
// in the status bar.
class CSingleByteTyping : public QObject {
public:
    explicit CSingleByteTyping(CScintillaCtrl* ctrl) : QObject(ctrl), m_ctrl(ctrl) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || m_ctrl->send(QsciScintillaBase::SCI_GETCODEPAGE) != kSingleByteCodePage)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QByteArray bytes;
        bool beyondLatin1 = false;
        for (const QChar ch : text) {
            const int b = cp1252::ByteOf(ch.unicode());
            if (b < 0) {
                QApplication::beep();
                if (IStatusBar* status = FrameRoles().statusBar)
                    status->SetStatusText(QObject::tr("Not typed: this file is Windows-1252, which has no character \"%1\"")
                                              .arg(text));
                return true;
            }
            beyondLatin1 = beyondLatin1 || ch.unicode() > 0xFF;
            bytes.append(char(b));
        }
        if (!beyondLatin1)
            return false;
        if (m_ctrl->send(QsciScintillaBase::SCI_GETREADONLY))
            return true;
        m_ctrl->ReplaceSel(bytes);
        return true;
    }

private:
    CScintillaCtrl* m_ctrl;
};

void SetCodePage(CScintillaCtrl& c, bool singleByte)
{
    c.send(QsciScintillaBase::SCI_SETCODEPAGE, singleByte ? kSingleByteCodePage : kUtf8CodePage);
    if (singleByte)
        c.send(QsciScintillaBase::SCI_STYLESETCHARACTERSET, QsciScintillaBase::STYLE_DEFAULT,
               QsciScintillaBase::SC_CHARSET_ANSI);
}
}

CScintillaView::CScintillaView(QWidget* parent) : CView(parent), m_ctrl(new CScintillaCtrl(this))
{
    SetCommandContext(CommandContext::CodeView);
    m_bUsingMetric = QLocale().measurementSystem() == QLocale::MetricSystem;
    m_ctrl->SetNotifyTarget(this);
    // Files are bytes shown as UTF-8, unless a file is not valid UTF-8 (LoadText).
    SetCodePage(*m_ctrl, false);
    auto* typing = new CSingleByteTyping(m_ctrl);
    m_ctrl->installEventFilter(typing);
    m_ctrl->viewport()->installEventFilter(typing);
    // Widths of short runs of text are measured once and then looked up: a long
    // line (a minified script) repeats the same few words and operators throughout.
    m_ctrl->send(QsciScintillaBase::SCI_SETPOSITIONCACHE, kPositionCacheEntries);
    // Changes are followed through the reports sent before them, which carry the same
    // position and length: on a report after an insertion or a deletion the component
    // counts the characters from the start of the text to the change, most of a
    // second for a key near the end of a 50 MB script.
    m_ctrl->send(QsciScintillaBase::SCI_SETMODEVENTMASK, kModificationEvents);
    setFocusProxy(m_ctrl);

    auto& c = *m_ctrl;
    MapCommand(afx::ID_EDIT_UNDO, [&c] { c.send(QsciScintillaBase::SCI_UNDO); });
    MapUpdate(afx::ID_EDIT_UNDO, [&c](CCmdUI* ui) { ui->Enable(c.send(QsciScintillaBase::SCI_CANUNDO) != 0); });
    MapCommand(afx::ID_EDIT_REDO, [&c] { c.send(QsciScintillaBase::SCI_REDO); });
    MapUpdate(afx::ID_EDIT_REDO, [&c](CCmdUI* ui) { ui->Enable(c.send(QsciScintillaBase::SCI_CANREDO) != 0); });
    auto hasSelection = [&c](CCmdUI* ui) {
        ui->Enable(c.send(QsciScintillaBase::SCI_GETSELECTIONSTART) != c.send(QsciScintillaBase::SCI_GETSELECTIONEND));
    };
    MapCommand(afx::ID_EDIT_CUT, [&c] { c.send(QsciScintillaBase::SCI_CUT); });
    MapUpdate(afx::ID_EDIT_CUT, hasSelection);
    MapCommand(afx::ID_EDIT_COPY, [&c] { c.send(QsciScintillaBase::SCI_COPY); });
    MapUpdate(afx::ID_EDIT_COPY, hasSelection);
    MapCommand(afx::ID_EDIT_PASTE, [&c] { c.send(QsciScintillaBase::SCI_PASTE); });
    MapUpdate(afx::ID_EDIT_PASTE, [&c](CCmdUI* ui) { ui->Enable(c.send(QsciScintillaBase::SCI_CANPASTE) != 0); });
    MapCommand(afx::ID_EDIT_CLEAR, [&c] { c.send(QsciScintillaBase::SCI_CLEAR); });
    MapUpdate(afx::ID_EDIT_CLEAR, hasSelection);
    MapCommand(afx::ID_EDIT_SELECT_ALL, [&c] { c.send(QsciScintillaBase::SCI_SELECTALL); });
    MapUpdate(afx::ID_EDIT_SELECT_ALL,
              [&c](CCmdUI* ui) { ui->Enable(c.send(QsciScintillaBase::SCI_GETTEXTLENGTH) > 0); });
}

CScintillaView::~CScintillaView()
{
    CFunctionListState::Current().StopReading(this);
    m_ctrl->SetNotifyTarget(nullptr);
}

void CScintillaView::OnInitialUpdate()
{
    if (CDocument* doc = GetDocument())
        for (CView* v : doc->GetViews())
            if (auto* other = qobject_cast<CScintillaView*>(v); other && other != this) {
                m_ctrl->send(QsciScintillaBase::SCI_SETDOCPOINTER, 0,
                             other->GetCtrl().send(QsciScintillaBase::SCI_GETDOCPOINTER));
                break;
            }
    CView::OnInitialUpdate();
}

void CScintillaView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_ctrl->setGeometry(rect());
}

void CScintillaView::focusInEvent(QFocusEvent* event)
{
    CView::focusInEvent(event);
    m_ctrl->setFocus();
}

void CScintillaView::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        LoadText(ar);
    else
        StoreText(ar);
}

void CScintillaView::LoadText(CArchive& ar)
{
    // The text is replaced without the reports that announce changes.
    CFunctionListState::Current().StopReading(this);
    auto& c = *m_ctrl;
    c.send(QsciScintillaBase::SCI_CANCEL);
    c.send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    c.send(QsciScintillaBase::SCI_SETREADONLY, 0);
    const QFileInfo info(ar.GetFilePath());
    // Room for the whole file at once: no regrowing of the text while a large file
    // streams in, and room for typing after it: the text and its styles are copied
    // whole when they grow, which made the first key in a large file slow. The room
    // is filled in at once, so it is no larger than typing needs.
    const qint64 room = info.size() + kTypingRoom;
    if (info.size() > 0 && room < 0x7fffffff)
        c.send(QsciScintillaBase::SCI_ALLOCATE, uintptr_t(room));
    // Nobody needs a notification per piece; a large file would drown in them.
    const long eventMask = c.send(QsciScintillaBase::SCI_GETMODEVENTMASK);
    c.send(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    // A small file needs no more buffer than its size; one whose size is not told
    // (a device, a pipe) is read in 64 KB pieces.
    std::vector<char> piece(size_t(info.size() > 0 ? qMin(info.size(), kLoadPiece) : kTypingRoom));
    char* const buffer = piece.data();
    CUtf8Check utf8;
    CFirstLineEnd lineEnd;
    for (;;) {
        const qint64 n = ar.Read(buffer, qint64(piece.size()));
        if (n <= 0)
            break;
        utf8.Feed(reinterpret_cast<const unsigned char*>(buffer), n);
        lineEnd.Feed(buffer, n);
        // Appended without moving the caret: adding at the caret would scroll it into
        // view after every piece, laying out the line it is on again each time
        // (for a long one-line file, the whole text each time).
        c.send(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(n), buffer);
    }
    c.send(QsciScintillaBase::SCI_SETMODEVENTMASK, uintptr_t(eventMask));
    ++m_textGeneration;
    // Enter, pasted line ends and the commands that add lines keep the file's line
    // ends. A file that is not UTF-8 (an older Latin-1 or Windows-1252 page) is shown
    // and typed as single-byte text; its bytes stay as they are either way.
    c.send(QsciScintillaBase::SCI_SETEOLMODE, uintptr_t(lineEnd.Mode()));
    SetCodePage(c, !utf8.Valid());
    if (m_bUseROFileAttributeDuringLoading) {
        // A file whose attributes cannot be read counts as read-only.
        const bool readOnly = !info.exists() || !platform::WriteAccessProblem(info.filePath()).isEmpty();
        c.send(QsciScintillaBase::SCI_SETREADONLY, readOnly ? 1 : 0);
    }
    c.send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    c.send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    c.send(QsciScintillaBase::SCI_SETSAVEPOINT);
    // The caret to position 0 and the view to the top-left corner, where scrolling
    // the caret into view (SCI_GOTOPOS) would lay out the first line now, before it
    // has its colours: a long one-line file would be measured twice.
    c.send(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0);
    c.send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
    c.send(QsciScintillaBase::SCI_SETXOFFSET, 0);
}

void CScintillaView::StoreText(CArchive& ar)
{
    const long length = m_ctrl->GetLength();
    if (length < 1)
        return;
    char buffer[kStorePiece + 1];
    for (long offset = 0; offset < length; offset += kStorePiece) {
        const long end = qMin(length, offset + kStorePiece);
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, offset, end, buffer);
        if (!ar.Write(buffer, end - offset))
            return;
    }
}

void CScintillaView::ClearText()
{
    // A read-only control refuses to be emptied; reloading a read-only file needs it.
    m_ctrl->send(QsciScintillaBase::SCI_SETREADONLY, 0);
    m_ctrl->send(QsciScintillaBase::SCI_CLEARALL);
    ++m_textGeneration;
    m_ctrl->send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_ctrl->send(QsciScintillaBase::SCI_SETEOLMODE, QsciScintillaBase::SC_EOL_LF);
    SetCodePage(*m_ctrl, false);
}

bool CScintillaView::IsSingleByte() const
{
    return m_ctrl->send(QsciScintillaBase::SCI_GETCODEPAGE) == kSingleByteCodePage;
}

QString CScintillaView::EncodingName() const
{
    return IsSingleByte() ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
}

void CScintillaView::OnScintillaNotify(SCNotification& scn) { OnNotify(scn); }

void CScintillaView::OnScintillaCommand(unsigned code) { OnCommand(code); }

bool CScintillaView::OnCommand(unsigned code)
{
    switch (code) {
    case sci::SCEN_CHANGE: OnControlChange(); break;
    case sci::SCEN_SETFOCUS: OnControlSetFocus(); break;
    case sci::SCEN_KILLFOCUS: OnControlKillFocus(); break;
    default: break;
    }
    return true;
}

bool CScintillaView::OnNotify(SCNotification& scn)
{
    if (scn.nmhdr.hwndFrom != m_ctrl)
        return false;
    switch (scn.nmhdr.code) {
    case sci::SCN_STYLENEEDED: OnStyleNeeded(scn); break;
    case sci::SCN_CHARADDED: OnCharAdded(scn); break;
    case sci::SCN_SAVEPOINTREACHED: OnSavePointReached(scn); break;
    case sci::SCN_SAVEPOINTLEFT: OnSavePointLeft(scn); break;
    case sci::SCN_MODIFYATTEMPTRO: OnModifyAttemptReadOnly(scn); break;
    case sci::SCN_DOUBLECLICK: OnDoubleClick(scn); break;
    case sci::SCN_UPDATEUI: OnUpdateUI(scn); break;
    case sci::SCN_MODIFIED:
        if (scn.modificationType & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)) {
            CFunctionListState::Current().StopReading(this);
            ++m_textGeneration;
        }
        OnModified(scn);
        break;
    case sci::SCN_MACRORECORD: OnMacroRecorded(scn); break;
    case sci::SCN_MARGINCLICK: OnMarginClick(scn); break;
    case sci::SCN_NEEDSHOWN: OnNeedShown(scn); break;
    case sci::SCN_PAINTED: OnPainted(scn); break;
    case sci::SCN_USERLISTSELECTION: OnUserListSelection(scn); break;
    case sci::SCN_DWELLSTART: OnDwellStart(scn); break;
    case sci::SCN_DWELLEND: OnDwellEnd(scn); break;
    case sci::SCN_ZOOM: OnZoom(scn); break;
    case sci::SCN_HOTSPOTCLICK: OnHotSpotClick(scn); break;
    case sci::SCN_HOTSPOTDOUBLECLICK: OnHotSpotDoubleClick(scn); break;
    case sci::SCN_CALLTIPCLICK: OnCallTipClick(scn); break;
    case sci::SCN_AUTOCSELECTION: OnAutoCompleteSelection(scn); break;
    case sci::SCN_AUTOCITEMCHANGED: OnAutoCompleteItemChanged(scn); break;
    default: break; // swallowed: SCN_KEY, URI drops, user-list moves and the rest
    }
    return true;
}

void CScintillaView::OnStyleNeeded(SCNotification&) {}
void CScintillaView::OnCharAdded(SCNotification&) {}
void CScintillaView::OnSavePointReached(SCNotification&) {}
void CScintillaView::OnSavePointLeft(SCNotification&) {}
void CScintillaView::OnModifyAttemptReadOnly(SCNotification&) {}
void CScintillaView::OnDoubleClick(SCNotification&) {}
void CScintillaView::OnUpdateUI(SCNotification&) {}
void CScintillaView::OnModified(SCNotification&) {}
void CScintillaView::OnMacroRecorded(SCNotification&) {}

void CScintillaView::OnMarginClick(SCNotification& scn)
{
    const long line = m_ctrl->LineFromPosition(scn.position);
    m_ctrl->send(QsciScintillaBase::SCI_TOGGLEFOLD, uintptr_t(line));
}

void CScintillaView::OnNeedShown(SCNotification&) {}
void CScintillaView::OnPainted(SCNotification&) {}
void CScintillaView::OnUserListSelection(SCNotification&) {}
void CScintillaView::OnDwellStart(SCNotification&) {}
void CScintillaView::OnDwellEnd(SCNotification&) {}
void CScintillaView::OnZoom(SCNotification&) {}
void CScintillaView::OnHotSpotClick(SCNotification&) {}
void CScintillaView::OnHotSpotDoubleClick(SCNotification&) {}
void CScintillaView::OnCallTipClick(SCNotification&) {}
void CScintillaView::OnAutoCompleteSelection(SCNotification&) {}
void CScintillaView::OnAutoCompleteItemChanged(SCNotification&) {}
void CScintillaView::OnControlChange() {}
void CScintillaView::OnControlSetFocus() {}
void CScintillaView::OnControlKillFocus() {}
