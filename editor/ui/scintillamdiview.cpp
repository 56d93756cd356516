#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/sectionnames.h"
#include "platform/ui/commandregistry.h"

#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "editor/printsettings.h"
#include "editor/functionlist.h"
#include "editor/ui/codeviewextension.h"
#include "editor/scintillasettings.h"
#include "editor/ui/applyscintillasettings.h"
#include "editor/ui/insertcommands.h"
#include "editor/completiondatabase.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/completionimages.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/texteditcommands.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/activeviews.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "foundation/app/frameroles.h"
#include "foundation/files/pathutil.h"
#include "platform/afxres.h"
#include "platform/archive.h"
#include "platform/prompt.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QMdiArea>
#include <QPointer>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

namespace {
using B = QsciScintillaBase;

// Up to this size the text brought into view is coloured before it is drawn (once the
// whole text at most, some tens of milliseconds); a larger text is drawn at once and
// coloured while the program idles.
constexpr long kColourBeforeDrawingLimit = 2L << 20;

QList<ICodeViewExtension*>& Extensions()
{
    static QList<ICodeViewExtension*> list;
    return list;
}
}

void AddCodeViewExtension(ICodeViewExtension* extension)
{
    if (!extension || Extensions().contains(extension))
        return;
    Extensions().append(extension);
    for (int id : extension->CommandIds()) {
        if (const QString name = extension->CommandName(id); !name.isEmpty())
            CCommandRegistry::Instance().SetName(id, name);
        CCommandRegistry::Instance().Register(
            id, CommandContext::CodeView,
            [extension](CCmdTarget& live, int command, CCmdTarget::Kind kind, CCmdUI* ui) {
                auto* view = dynamic_cast<CScintillaMDIView*>(&live);
                return view && extension->OnCmdMsg(*view, command, kind, ui);
            },
            true, extension);
    }
}

void RemoveCodeViewExtension(ICodeViewExtension* extension)
{
    Extensions().removeAll(extension);
    CCommandRegistry::Instance().Unregister(extension);
}

const QList<ICodeViewExtension*>& CodeViewExtensions() { return Extensions(); }

CScintillaMDIView* GetActiveCodeView() { return qobject_cast<CScintillaMDIView*>(GetActiveMdiView()); }

namespace {
QList<CScintillaMDIView*>& OpenCodeViews()
{
    static QList<CScintillaMDIView*> views;
    return views;
}
}

const QList<CScintillaMDIView*>& AllCodeViews() { return OpenCodeViews(); }

CScintillaMDIView::CScintillaMDIView(QWidget* parent)
    : CScintillaView(parent), m_insertCommands(std::make_unique<CInsertCommands>(&GetCtrl(), this)),
      m_textCommands(std::make_unique<CTextEditCommands>(&GetCtrl(), this))
{
    OpenCodeViews().append(this);
    MapViewCommands();
    // The database is read with the first code view of the run.
    LoadCompletionDatabase(CompletionIndexPath());
    m_completion = new CCompletionController(&GetCtrl(), &GetCtrl().CompletionLayer());
    m_completion->BindState(&m_bWordListOpen, &m_nTemplateStart, &m_nTemplateEnd);
    m_completion->SetSmartIndent([this](int ch) {
        if (CurrentEditorSettings().m_looks.m_autoIndent)
            m_textCommands->SmartIndent(ch);
    });
    m_completion->TrackText([this] { return TextGeneration(); });
    if (CEditorSettingsOwner* settings = InstalledEditorSettings())
        connect(settings, &CEditorSettingsOwner::Changed, this, &CScintillaMDIView::OnEditorSettingsChanged);
}

void CScintillaMDIView::Serialize(CArchive& ar)
{
    // The text is replaced without reports: no view of it may be indexing it then.
    if (ar.IsLoading()) {
        m_completion->StopReading();
        if (CDocument* doc = CView::GetDocument())
            for (CView* v : doc->GetViews())
                if (auto* other = qobject_cast<CScintillaMDIView*>(v))
                    other->m_completion->StopReading();
    }
    CScintillaView::Serialize(ar);
    if (!ar.IsLoading())
        return;
    m_completion->OnTextReplaced();
    m_columnAnchor.pos = -1;
    auto& c = GetCtrl();
    m_bLongLines = false;
    if (c.GetLength() > kLongLineLimit) {
        const long lines = c.send(B::SCI_GETLINECOUNT);
        for (long line = 0; line < lines && !m_bLongLines; ++line)
            m_bLongLines = c.send(B::SCI_LINELENGTH, uintptr_t(line)) > kLongLineLimit;
    }
}

CScintillaMDIView::~CScintillaMDIView()
{
    // Its threads read the text, which goes with the control.
    m_completion->StopReading();
    OpenCodeViews().removeAll(this);
    for (ICodeViewExtension* ext : CodeViewExtensions())
        ext->OnViewDestroyed(*this);
}

CScintillaMDIDoc* CScintillaMDIView::GetDocument() const { return qobject_cast<CScintillaMDIDoc*>(CView::GetDocument()); }

// ---- settings and keywords ------------------------------------------------------

void CScintillaMDIView::ApplyEditorSettings()
{
    const CEditorSettings& settings = CurrentEditorSettings();
    Apply(settings.m_keywords);
    Apply(settings.m_looks);
}

void CScintillaMDIView::OnEditorSettingsChanged(const CEditorSettings& previous)
{
    const CEditorSettings& now = CurrentEditorSettings();
    if (!now.SameLooks(previous))
        ApplyEditorSettings();
    auto& c = GetCtrl();
    if (now.m_lineNumbers != previous.m_lineNumbers)
        c.send(B::SCI_SETMARGINWIDTHN, MARGIN_LINE_NUMBERS, now.m_lineNumbers ? kLineNumberMarginWidth : 0);
    if (now.m_foldMargin != previous.m_foldMargin)
        c.send(B::SCI_SETMARGINWIDTHN, MARGIN_FOLD, now.m_foldMargin ? kFoldMarginWidth : 0);
}

void CScintillaMDIView::Apply(const JSScintillaSettings& settings)
{
    m_textCommands->ResetIndentDefaults();
    auto& c = GetCtrl();
    c.send(B::SCI_SETLEXER, B::SCLEX_CPP);
    PushKeywords();
    const CApplyScintillaSettings apply(settings, &c, false);
    Colourise();
}

void CScintillaMDIView::Colourise()
{
    // Coloured as far as shown, the rest only when it comes into view: colouring a
    // megabyte whole held the first window back, and a large text kept a processor
    // busy for seconds. Whatever reads the colours of text not shown colours it first.
    auto& c = GetCtrl();
    c.send(B::SCI_SETIDLESTYLING,
           c.GetLength() > kColourBeforeDrawingLimit ? B::SC_IDLESTYLING_TOVISIBLE : B::SC_IDLESTYLING_NONE);
    const long firstLine = c.send(B::SCI_DOCLINEFROMVISIBLE, uintptr_t(c.send(B::SCI_GETFIRSTVISIBLELINE)));
    const long lastLine = firstLine + qMax(50L, c.send(B::SCI_LINESONSCREEN)) + 1;
    c.send(B::SCI_COLOURISE, 0, c.PositionFromLine(lastLine) < 0 ? -1 : c.PositionFromLine(lastLine));
}

void CScintillaMDIView::Apply(const CEditorKeywords& keywords)
{
    m_strKeywords0 = keywords.m_set0;
    m_keywords = keywords;
    m_strKeywords1 = keywords.m_set1;
}

void CScintillaMDIView::PushKeywords()
{
    auto& c = GetCtrl();
    c.send(B::SCI_SETKEYWORDS, 1, m_strKeywords1.constData());
    c.send(B::SCI_SETKEYWORDS, uintptr_t(0), m_strKeywords0.constData());
    // Colours know every language's words; the lists offer the document's own.
    m_completion->SetKeywordSets(CompletionKeywords(m_keywords, GetDocPathName()), m_strKeywords1);
}

// ---- initial update -----------------------------------------------------------

namespace {
constexpr int kTextGap = 4;
}

void CScintillaMDIView::SetUpControl()
{
    auto& c = GetCtrl();
    c.send(B::SCI_SETMARGINSENSITIVEN, MARGIN_FOLD, 1);
    c.send(B::SCI_SETMARGINTYPEN, MARGIN_FOLD, B::SC_MARGIN_SYMBOL);
    c.send(B::SCI_SETMARGINMASKN, MARGIN_FOLD, intptr_t(0xFE000000u));
    c.SetProperty("fold", "1");

    DefineMarker(B::SC_MARKNUM_FOLDEROPEN, B::SC_MARK_MINUS, 0xFFFFFF, 0xFF0000);
    DefineMarker(B::SC_MARKNUM_FOLDER, B::SC_MARK_PLUS, 0xFFFFFF, 0);
    for (int marker : {int(B::SC_MARKNUM_FOLDERSUB), int(B::SC_MARKNUM_FOLDERTAIL), int(B::SC_MARKNUM_FOLDEREND),
                       int(B::SC_MARKNUM_FOLDEROPENMID), int(B::SC_MARKNUM_FOLDERMIDTAIL)})
        DefineMarker(marker, B::SC_MARK_EMPTY, 0xFFFFFF, 0);

    c.send(B::SCI_SETTABINDENTS, 1);
    c.send(B::SCI_SETBACKSPACEUNINDENTS, 1);
    c.send(B::SCI_USEPOPUP, 1);

    c.send(B::SCI_AUTOCSETSEPARATOR, ' ');
    c.send(B::SCI_AUTOCSETMAXHEIGHT, 10);
    c.send(B::SCI_AUTOCSETAUTOHIDE, 0);
    c.send(B::SCI_AUTOCSETDROPRESTOFWORD, 1);
    c.send(B::SCI_AUTOCSETIGNORECASE, 1);

    c.send(B::SCI_SETMOUSEDWELLTIME, 1000);
    c.send(B::SCI_SETCARETPERIOD, 500);

    RegisterListImages();

    DefineMarker(MARKER_BOOKMARK, B::SC_MARK_ROUNDRECT, 0, 0xFFFFFF);
    // A gap between the markers and the text: the bookmark's frame would touch the
    // line's first character (and hide the caret in front of it).
    c.send(B::SCI_SETMARGINLEFT, 0, kTextGap);
    DefineMarker(MARKER_BREAKPOINT, B::SC_MARK_SMALLRECT, 0, 0x0000FF);
    DefineMarker(MARKER_BREAKPOINT_DISABLED, B::SC_MARK_SMALLRECT, 0x0000FF, 0xFFFFFF);
    DefineMarker(MARKER_CURRENT_LINE, B::SC_MARK_SHORTARROW, 0, 0x00FFFF);
}

void CScintillaMDIView::RegisterListImages() { RegisterCompletionImages(&GetCtrl()); }

static CTextSource FunctionListSource(CScintillaMDIView* view);

void CScintillaMDIView::OnInitialUpdate()
{
    CScintillaView::OnInitialUpdate();
    ApplyEditorSettings();
    SetUpControl();
    if (CurrentEditorSettings().m_lineNumbers)
        ToggleLineNumbers();
    if (CurrentEditorSettings().m_foldMargin)
        ToggleFoldMargin();

    int maximize = 1;
    theSettings.GetInt(QString::fromLatin1(kSecGeneral), LoadStr(IDS_KEY_MAXIMIZE), maximize);
    if (maximize != 0)
        if (CMDIChildWnd* frame = GetParentFrame())
            frame->ShowWindow(afx::SW_SHOWMAXIMIZED);

    // Once per Functions-list state; later views find it set up.
    CFunctionListState::Current().SetUpTokenizer();
    SetTimer(TIMER_VIEW_RELAYOUT, kRelayoutDelayMs);

    const QString pending = GetPendingTemplate();
    if (!pending.isEmpty()) {
        QByteArray text;
        ReadFileToString(pending, text);
        if (text.startsWith("[["))
            InsertTemplate(text, 0, 0, QByteArray());
        else
            GetCtrl().SetText(text);
        // Saved, it is a file of the template's kind.
        if (CScintillaMDIDoc* doc = GetDocument(); doc && !QFileInfo(pending).suffix().isEmpty())
            doc->SetNewExtension(QLatin1Char('.') + QFileInfo(pending).suffix());
        SetPendingTemplate(QString());
    }

    m_bPrintHeader = CurrentPrintSettings().m_header;
    m_bPrintFooter = CurrentPrintSettings().m_footer;

    // A large text is listed by threads while the window comes up; the list shows it
    // when the view first asks.
    CFunctionListState::Current().Prepare(this, FunctionListSource(this));

    // Applying the settings has coloured what is shown unless the text changed since.
    Colourise();
    if (m_bLongLines)
        if (IStatusBar* status = FrameRoles().statusBar)
            status->SetStatusText(QStringLiteral("A line is longer than %1 MB (a minified file): the Functions list "
                                                 "does not follow typing in this file (Refresh Functions List updates it)")
                                      .arg(kLongLineLimit >> 20));

    for (ICodeViewExtension* ext : CodeViewExtensions())
        ext->OnViewInitialUpdate(*this);
}

// ---- notifications ------------------------------------------------------------

bool CScintillaMDIView::OnNotify(SCNotification& scn)
{
    if (!CScintillaView::OnNotify(scn))
        return false;
    for (ICodeViewExtension* ext : CodeViewExtensions())
        ext->OnNotify(*this, scn);
    return true;
}

void CScintillaMDIView::OnSavePointReached(SCNotification&)
{
    if (CScintillaMDIDoc* doc = GetDocument())
        doc->UpdateModifiedMark();
}

void CScintillaMDIView::OnSavePointLeft(SCNotification&)
{
    if (CScintillaMDIDoc* doc = GetDocument())
        doc->UpdateModifiedMark();
}

void CScintillaMDIView::OnModified(SCNotification& scn)
{
    // A change before the column anchor moves the columns after it.
    if ((scn.modificationType & (B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE)) && scn.position < m_columnAnchor.pos)
        m_columnAnchor.pos = -1;
    if (scn.modificationType & B::SC_MOD_BEFOREINSERT)
        m_completion->OnTextChanging(scn.position, 0, scn.length);
    else if (scn.modificationType & B::SC_MOD_BEFOREDELETE)
        m_completion->OnTextChanging(scn.position, scn.length, 0);
    // A fold point that disappears must not leave its lines hidden.
    if ((scn.modificationType & B::SC_MOD_CHANGEFOLD) && scn.foldLevelPrev > scn.foldLevelNow) {
        GetCtrl().send(B::SCI_SETFOLDEXPANDED, uintptr_t(scn.line), 1);
        GetCtrl().send(B::SCI_SHOWLINES, uintptr_t(scn.line), scn.line);
    }
}

void CScintillaMDIView::OnCharAdded(SCNotification& scn)
{
    // Completion decides when auto-indent runs (not while a list or tip is shown).
    m_completion->OnCharAdded(scn.ch);
}

void CScintillaMDIView::OnAutoCompleteSelection(SCNotification& scn)
{
    m_completion->OnAutoCompleteSelection(QByteArray(scn.text));
}

void CScintillaMDIView::OnAutoCompleteItemChanged(SCNotification& scn)
{
    CListItemReport report;
    report.code = int(scn.nmhdr.code);
    report.listType = scn.listType;
    report.position = long(scn.lParam);
    report.text = QByteArray(scn.text);
    m_completion->OnAutoCompleteItemChanged(report);
}

void CScintillaMDIView::OnDwellStart(SCNotification& scn) { m_completion->OnDwellStart(scn.position); }

void CScintillaMDIView::OnDwellEnd(SCNotification&) { m_completion->OnDwellEnd(); }

void CScintillaMDIView::focusInEvent(QFocusEvent* event) { CScintillaView::focusInEvent(event); }

void CScintillaMDIView::OnControlSetFocus()
{
    BuildFunctionList(false, true);
    if (IDocumentFolderList* folders = FrameRoles().documentFolderList) {
        const QString path = GetDocPathName();
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        folders->ShowDocumentFolder(slash >= 0 ? path.left(slash) : QString());
    }
    for (ICodeViewExtension* ext : CodeViewExtensions())
        ext->OnViewFocus(*this);
}

void CScintillaMDIView::changeEvent(QEvent* event)
{
    CScintillaView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()
        && GetCtrl().send(B::SCI_CALLTIPACTIVE))
        GetCtrl().send(B::SCI_CALLTIPCANCEL);
}

// ---- timers -------------------------------------------------------------------

void CScintillaMDIView::SetTimer(int id, int milliseconds)
{
    QTimer* timer = m_timers.value(id, nullptr);
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        m_timers.insert(id, timer);
    }
    timer->start(milliseconds);
}

void CScintillaMDIView::KillTimer(int id)
{
    if (QTimer* timer = m_timers.value(id, nullptr))
        timer->stop();
}

bool CScintillaMDIView::IsTimerActive(int id) const
{
    const QTimer* timer = m_timers.value(id, nullptr);
    return timer && timer->isActive();
}

void CScintillaMDIView::OnTimer(int id)
{
    KillTimer(id);
    auto& c = GetCtrl();
    if (id == TIMER_VIEW_RELAYOUT) {
        // Lays the new window out and repaints it once; the focus stays where it was.
        CMDIChildWnd* frame = GetParentFrame();
        QMdiArea* area = frame ? frame->mdiArea() : nullptr;
        // A window behind the one in front is laid out when it comes to the front:
        // showing its widget now would bring it forward and then the front one back,
        // drawing the front window again (the sample opened at the first start).
        if (area && area->currentSubWindow() && area->currentSubWindow() != frame) {
            disconnect(m_relayoutOnActivation);
            QPointer<CMDIChildWnd> own = frame;
            m_relayoutOnActivation = connect(area, &QMdiArea::subWindowActivated, this, [this, own](QMdiSubWindow* w) {
                if (!own || w != own)
                    return;
                disconnect(m_relayoutOnActivation);
                QTimer::singleShot(0, this, [this] { OnTimer(TIMER_VIEW_RELAYOUT); });
            });
            return;
        }
        const bool hadFocus = c.hasFocus();
        // Showing a window's widget again makes the window the active one; the
        // window the user (or the start-up) made active stays active.
        QPointer<QMdiSubWindow> active = area ? area->currentSubWindow() : nullptr;
        hide();
        show();
        if (area && active && active != frame && area->currentSubWindow() != active)
            area->setActiveSubWindow(active);
        if (hadFocus)
            c.setFocus();
    } else if (id == TIMER_VIEW_FLASH) {
        if (m_nFlashCounter > 5) {
            c.send(B::SCI_MARKERDELETEALL, MARKER_CURRENT_LINE);
            m_nFlashCounter = 0;
            return;
        }
        ++m_nFlashCounter;
        if (m_nFlashCounter % 2)
            c.send(B::SCI_MARKERADD, uintptr_t(m_nFlashLine), MARKER_CURRENT_LINE);
        else
            c.send(B::SCI_MARKERDELETEALL, MARKER_CURRENT_LINE);
        SetTimer(TIMER_VIEW_FLASH, kFlashIntervalMs);
    }
}

void CScintillaMDIView::FlashLine(int line, int firstTickMs)
{
    m_nFlashLine = line;
    m_nFlashCounter = 0;
    SetTimer(TIMER_VIEW_FLASH, firstTickMs);
}

// ---- Functions list -------------------------------------------------------------

// The text is read where the control keeps it, in steps between input events.
static CTextSource FunctionListSource(CScintillaMDIView* view)
{
    CTextSource source;
    source.read = [view] {
        auto& c = view->GetCtrl();
        const auto* text = reinterpret_cast<const char*>(c.send(B::SCI_GETCHARACTERPOINTER));
        return std::make_pair(text, int(c.GetLength()));
    };
    source.generation = [view] { return view->TextGeneration(); };
    source.length = [view] { return int(view->GetCtrl().GetLength()); };
    // Only the stretch about an edit is read then: the control's text is not moved
    // into one block, tens of megabytes a key in a large script.
    source.readFrom = [view](int start) {
        auto& c = view->GetCtrl();
        return reinterpret_cast<const char*>(
            c.send(B::SCI_GETRANGEPOINTER, uintptr_t(start), c.GetLength() - start));
    };
    return source;
}

void CScintillaMDIView::BuildFunctionList(bool force, bool fill)
{
    CFunctionListState::Current().BuildFunctionList(this, FunctionListSource(this), force, fill);
}

void CScintillaMDIView::RefreshFunctionListIfChanged()
{
    if (m_bLongLines)
        return;
    CFunctionListState::Current().RefreshIfChanged(this, GetCaretLine(), [this] { return GetCurrentLineText(); },
                                                   FunctionListSource(this));
}
