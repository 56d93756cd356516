// The code view's command map and the helpers it offers other parts.
#include "editor/codetemplates.h"
#include "editor/editor_ids.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/insertcommands.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/texteditcommands.h"
#include "foundation/files/folderutil.h"
#include "foundation/app/frameroles.h"
#include "foundation/files/pathutil.h"
#include "foundation/text/textbuffer.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"

#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {
using B = QsciScintillaBase;

// What the caret indicator and the two bookmark update handlers last wrote into
// the one status pane or menu item each serves: for which view, at which caret
// position. Each redoes its work only when the view or its caret differ, so a view
// activated with its caret where another view's was still shows its own state.
class CLastCaret {
public:
    // Returns true once for each change and remembers the new pair, so a caller that gets true has
    // to do its work then: the next call with the same view and caret returns false.
    bool Changed(const QObject* view, long caret)
    {
        if (m_view == view && m_caret == caret)
            return false;
        // The const_cast is needed because QPointer holds a non-const QObject; the view is only
        // compared. The pointer clears itself when the view is destroyed, so a later view at the
        // same address still counts as new.
        m_view = const_cast<QObject*>(view);
        m_caret = caret;
        return true;
    }

private:
    QPointer<QObject> m_view;
    long m_caret = -1;
};
// One record for each handler. With a shared record, the first handler to run would use up the
// change and the others would skip their update.
CLastCaret g_lastCaretForIndicator;
CLastCaret g_lastCaretForSetBookmark;
CLastCaret g_lastCaretForClearBookmark;

// Maps the case of whole characters when the bytes are valid UTF-8. The result can differ in
// length from the input: the dotless i (two bytes) becomes a plain I (one byte) in upper case, so
// callers must take the size from the result.
QByteArray ChangeCase(const QByteArray& text, bool upper)
{
    // Decoding replaces invalid bytes with a substitute character, so only valid UTF-8 comes back
    // from the round trip unchanged.
    const QString decoded = QString::fromUtf8(text);
    if (decoded.toUtf8() == text)
        return (upper ? decoded.toUpper() : decoded.toLower()).toUtf8();
    // Bytes that are no UTF-8 stay as they are; only ASCII letters change.
    QByteArray out = text;
    for (char& ch : out) {
        if (upper && ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        else if (!upper && ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return out;
}

// Gives the other half of a bracket pair in either direction, or 0 for any other character.
char PartnerOf(char brace)
{
    switch (brace) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    default: return 0;
    }
}
}

// Fills the command map in an order that matters: the view's own handlers come first, because the
// loop over the insert commands passes over ids that already have a handler. The handlers capture
// this and read the control when they run, not when they are mapped.
void CScintillaMDIView::MapViewCommands()
{
    MapCommand(ID_EDIT_GOTO_MATCHING_BRACE, [this] { OnGotoMatchingBrace(); });
    MapUpdate(ID_VIEW_LINE_NUMBERS, [this](CCmdUI* ui) {
        ui->SetCheck(GetCtrl().send(B::SCI_GETMARGINWIDTHN, MARGIN_LINE_NUMBERS) != 0);
    });
    MapUpdate(ID_VIEW_FOLD_MARGIN,
              [this](CCmdUI* ui) { ui->SetCheck(GetCtrl().send(B::SCI_GETMARGINWIDTHN, MARGIN_FOLD) != 0); });
    MapCommand(ID_EDIT_TOGGLE_BOOKMARK, [this] { OnToggleBookmark(); });
    MapCommand(ID_EDIT_SET_BOOKMARK, [this] { OnSetBookmark(); });
    MapUpdate(ID_EDIT_SET_BOOKMARK, [this](CCmdUI* ui) { OnUpdateSetBookmark(ui); });
    MapCommand(ID_EDIT_CLEAR_BOOKMARK, [this] { OnClearBookmark(); });
    MapUpdate(ID_EDIT_CLEAR_BOOKMARK, [this](CCmdUI* ui) { OnUpdateClearBookmark(ui); });
    MapCommand(ID_EDIT_NEXT_BOOKMARK, [this] { OnNextBookmark(); });
    MapCommand(ID_EDIT_PREVIOUS_BOOKMARK, [this] { OnPreviousBookmark(); });
    MapCommand(ID_EDIT_CLEAR_ALL_BOOKMARKS, [this] { OnClearAllBookmarks(); });
    MapCommand(ID_EDIT_UPPER_CASE, [this] { OnChangeCase(true); });
    MapCommand(ID_EDIT_LOWER_CASE, [this] { OnChangeCase(false); });
    auto hasSelection = [this](CCmdUI* ui) {
        ui->Enable(GetCtrl().send(B::SCI_GETSELECTIONSTART) != GetCtrl().send(B::SCI_GETSELECTIONEND));
    };
    // Comment and Uncomment get their update handler here but their command further down, in the
    // text command loop.
    for (int id : {ID_EDIT_UPPER_CASE, ID_EDIT_LOWER_CASE, ID_EDIT_COMMENT, ID_EDIT_UNCOMMENT})
        MapUpdate(id, hasSelection);
    MapCommand(ID_EDIT_INCREASE_INDENT, [this] { OnChangeIndent(true); });
    MapCommand(ID_EDIT_DECREASE_INDENT, [this] { OnChangeIndent(false); });
    MapCommand(ID_FILE_RELOAD, [this] { OnFileReload(); });
    MapCommand(ID_RESOURCE_SHOW_DOC_FOLDER, [this] { OnShowDocumentFolder(); });
    MapUpdate(ID_INDICATOR_CARET_POS, [this](CCmdUI* ui) { OnUpdateCaretPos(ui); });
    MapUpdate(ID_INDICATOR_DOC_ENCODING, [this](CCmdUI* ui) { ui->SetText(EncodingName()); });

    // The insert and text commands of the editor's other parts.
    for (int id : CInsertCommands::CommandIds()) {
        // A command that the view has already mapped keeps its handler and its update rule.
        if (HasCommandHandler(id))
            continue;
        // The id is captured by value, since the loop variable is gone by the time the command
        // runs.
        MapCommand(id, [this, id] { m_insertCommands->Execute(id); });
        MapUpdate(id, [this, id](CCmdUI* ui) { ui->Enable(m_insertCommands->IsEnabled(id)); });
    }
    for (int id : CTextEditCommands::CommandIds()) {
        // These two keep the selection test mapped above, so the text commands' own Update is not
        // asked about them.
        const bool hasUpdate = id == ID_EDIT_COMMENT || id == ID_EDIT_UNCOMMENT;
        MapCommand(id, [this, id] { m_textCommands->Execute(id); });
        if (!hasUpdate)
            MapUpdate(id, [this, id](CCmdUI* ui) {
                bool enabled = true, checked = false;
                m_textCommands->Update(id, &enabled, &checked);
                ui->Enable(enabled);
                // Word wrap gets its check state written both ways, so switching it off clears the
                // mark. Other commands are written to only when Update reports them as checked.
                if (checked || id == ID_OPTIONS_WORD_WRAP)
                    ui->SetCheck(checked ? 1 : 0);
            });
    }
}


// ---- markers ------------------------------------------------------------------

long CScintillaMDIView::CaretLineHasMarker(int mask)
{
    // Scintilla returns one bit for each marker number, so marker n is tested with the mask 1 <<
    // n. The result is the matching bits, not 0 or 1; compare it with zero.
    return GetCtrl().send(B::SCI_MARKERGET, uintptr_t(GetCaretLine())) & mask;
}

// The mask and the marker number must describe the same marker: the mask decides the direction,
// the number is what gets added or deleted.
void CScintillaMDIView::ToggleCaretLineMarker(int mask, int marker)
{
    if (CaretLineHasMarker(mask))
        DeleteMarkerAtCaretLine(marker);
    else
        AddMarkerAtCaretLine(marker);
}

void CScintillaMDIView::AddMarkerAtCaretLine(int marker)
{
    GetCtrl().send(B::SCI_MARKERADD, uintptr_t(GetCaretLine()), marker);
}

void CScintillaMDIView::DeleteMarkerAtCaretLine(int marker)
{
    GetCtrl().send(B::SCI_MARKERDELETE, uintptr_t(GetCaretLine()), marker);
}

void CScintillaMDIView::DefineMarker(int marker, int symbol, COLORREF fore, COLORREF back)
{
    // COLORREF and Scintilla both keep red in the lowest byte, so the colours pass through without
    // conversion.
    GetCtrl().send(B::SCI_MARKERDEFINE, uintptr_t(marker), symbol);
    GetCtrl().send(B::SCI_MARKERSETFORE, uintptr_t(marker), intptr_t(fore));
    GetCtrl().send(B::SCI_MARKERSETBACK, uintptr_t(marker), intptr_t(back));
}

void CScintillaMDIView::ToggleLineNumbers()
{
    // The margin's width is the only record of whether it is shown: 0 means hidden. The update
    // handler for the menu item reads the same width, so the check mark follows without a separate
    // flag.
    const bool shown = GetCtrl().send(B::SCI_GETMARGINWIDTHN, MARGIN_LINE_NUMBERS) != 0;
    GetCtrl().send(B::SCI_SETMARGINWIDTHN, MARGIN_LINE_NUMBERS, shown ? 0 : kLineNumberMarginWidth);
}

void CScintillaMDIView::ToggleFoldMargin()
{
    const bool shown = GetCtrl().send(B::SCI_GETMARGINWIDTHN, MARGIN_FOLD) >= 1;
    GetCtrl().send(B::SCI_SETMARGINWIDTHN, MARGIN_FOLD, shown ? 0 : kFoldMarginWidth);
}

// ---- lines, words, selection ----------------------------------------------------

void CScintillaMDIView::GoToLine(int line)
{
    // Takes a zero-based line. Folds that hide it are opened first, so that the caret does not
    // land on a line that is not displayed.
    GetCtrl().send(B::SCI_ENSUREVISIBLEENFORCEPOLICY, uintptr_t(line));
    GetCtrl().send(B::SCI_GOTOLINE, uintptr_t(line));
}

int CScintillaMDIView::GetCaretLine() { return int(GetCtrl().LineFromPosition(GetCtrl().GetCurrentPos())); }

// Counts bytes from the line start, unlike CaretColumn, which counts what is displayed. Behind a
// tab and an é in UTF-8 this gives 3, while CaretColumn gives 5 with a tab width of 4.
long CScintillaMDIView::GetCaretColumn()
{
    const long pos = GetCtrl().GetCurrentPos();
    return pos - GetCtrl().PositionFromLine(GetCtrl().LineFromPosition(pos));
}

QByteArray CScintillaMDIView::GetLineText(int line)
{
    const long start = GetCtrl().PositionFromLine(line);
    // The length includes the line end, so "int x;" followed by CR LF comes back as 8 bytes. A
    // line number past the end of the text yields an empty array.
    const long length = GetCtrl().send(B::SCI_LINELENGTH, uintptr_t(line));
    if (start < 0 || length <= 0)
        return QByteArray();
    return GetCtrl().GetTextRange(start, start + length);
}

QByteArray CScintillaMDIView::GetCurrentLineText() { return GetLineText(GetCaretLine()); }

QByteArray CScintillaMDIView::GetWordAtCaret(long* start)
{
    const long pos = GetCtrl().GetCurrentPos();
    // The 1 asks for word characters only. With no word touching the caret both positions equal
    // the caret, so the word is empty while start still receives a usable position.
    const long s = GetCtrl().send(B::SCI_WORDSTARTPOSITION, uintptr_t(pos), 1);
    const long e = GetCtrl().send(B::SCI_WORDENDPOSITION, uintptr_t(pos), 1);
    if (start)
        *start = s;
    return GetCtrl().GetTextRange(s, e);
}

QByteArray CScintillaMDIView::GetExpressionBefore(long& pos) { return m_completion->GetExpressionBefore(pos); }

QByteArray CScintillaMDIView::GetSelectedText() { return GetCtrl().GetSelText(); }

void CScintillaMDIView::ReplaceSelection(const QByteArray& text) { GetCtrl().ReplaceSel(text); }

QByteArray CScintillaMDIView::GetTabSpaces()
{
    return QByteArray(int(qMax(0L, GetCtrl().send(B::SCI_GETTABWIDTH))), ' ');
}

// Colours are always written; a size of 0 or less and an empty face leave the style's present size
// and font alone.
void CScintillaMDIView::SetStyleLook(int style, COLORREF fore, COLORREF back, int size, const QByteArray& face)
{
    GetCtrl().send(B::SCI_STYLESETFORE, uintptr_t(style), intptr_t(fore));
    GetCtrl().send(B::SCI_STYLESETBACK, uintptr_t(style), intptr_t(back));
    if (size > 0)
        GetCtrl().send(B::SCI_STYLESETSIZE, uintptr_t(style), size);
    if (!face.isEmpty())
        GetCtrl().send(B::SCI_STYLESETFONT, uintptr_t(style), face.constData());
}

// Opens the selection or, without one, the text between the quotes around the caret. False means
// there was nothing to open; true means only that something was handed to the desktop, not that it
// opened.
bool CScintillaMDIView::OpenQuotedItem(CScintillaCtrl& ctrl)
{
    QByteArray item = ctrl.GetSelText();
    if (item.isEmpty()) {
        const long pos = ctrl.GetCurrentPos();
        const long lineStart = ctrl.PositionFromLine(ctrl.LineFromPosition(pos));
        const QByteArray line = ctrl.GetTextRange(lineStart, ctrl.send(B::SCI_GETLINEENDPOSITION,
                                                                         uintptr_t(ctrl.LineFromPosition(pos))));
        const int o = int(pos - lineStart);
        int before = -1;
        // Looks left from the character at the caret, so a quote right there counts as the opening
        // one. The qMin keeps a caret at the line's end inside the text, and on an empty line the
        // loop does not run.
        for (int i = qMin(o, int(line.size()) - 1); i >= 0; --i)
            if (line.at(i) == '"' || line.at(i) == '\'') {
                before = i;
                break;
            }
        int after = -1;
        // In src="a.png" with the caret before the p (offset 7), the quotes are found at 4 and 10,
        // which gives the five bytes a.png. Either kind of quote ends the search, whatever kind
        // the first was.
        for (int i = o + 1; i < line.size(); ++i)
            if (line.at(i) == '"' || line.at(i) == '\'') {
                after = i;
                break;
            }
        if (before >= 0 && after > before)
            item = line.mid(before + 1, after - before - 1);
    }
    if (item.isEmpty())
        return false;
    QString text = QString::fromUtf8(item);
    // A relative file name means the file beside the document.
    const QString folder = GetDocFolder();
    // A web address counts as relative for QFileInfo too; the existence test keeps it from getting
    // the folder put in front.
    if (!folder.isEmpty() && QFileInfo(text).isRelative() && QFileInfo::exists(folder + text))
        text = folder + text;
    platform::OpenWithDesktop(text);
    return true;
}

// ---- documents and the host interface ---------------------------------------------

QString CScintillaMDIView::GetDocPathName()
{
    CDocument* doc = CView::GetDocument();
    return doc ? doc->GetPathName() : QString();
}

// The result ends in a slash, so callers append a file name directly. It is empty when the
// document has no path or its file is not on disk.
QString CScintillaMDIView::GetDocFolder()
{
    const QString path = GetDocPathName();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

// Replaces the text from rangeStart to rangeEnd with the prepared template, then places the caret
// where the template asks for it.
void CScintillaMDIView::InsertTemplate(const QByteArray& text, long rangeStart, long rangeEnd, const QByteArray& indent)
{
    QByteArray filled = text;
    // A cancelled field prompt leaves the document as it was.
    if (!CTextBuffer(filled).PromptTemplateFields())
        return;
    // The inserted lines end as the document's own lines do; a text without a
    // line break yet takes the control's mode.
    QByteArray eol;
    const long firstEnd = GetCtrl().send(B::SCI_GETLINEENDPOSITION, 0);
    const long length = GetCtrl().GetLength();
    if (firstEnd < length) {
        const char ch = char(GetCtrl().send(B::SCI_GETCHARAT, uintptr_t(firstEnd)));
        const bool crlf = ch == '\r' && firstEnd + 1 < length && GetCtrl().send(B::SCI_GETCHARAT, uintptr_t(firstEnd + 1)) == '\n';
        eol = crlf ? "\r\n" : QByteArray(1, ch);
    } else {
        const long mode = GetCtrl().send(B::SCI_GETEOLMODE);
        eol = mode == B::SC_EOL_CRLF ? "\r\n" : mode == B::SC_EOL_CR ? "\r" : "\n";
    }
    const CPreparedTemplate prepared = PrepareTemplateText(filled, indent, eol);
    GetCtrl().send(B::SCI_SETSEL, uintptr_t(rangeStart), rangeEnd);
    GetCtrl().ReplaceSel(prepared.text);
    // The caret is an offset into the prepared text, so 12 in a range starting at 100 means
    // position 112. Zero is a valid offset; a negative one leaves the caret where the replacement
    // put it.
    if (prepared.caret >= 0)
        GetCtrl().send(B::SCI_SETSEL, uintptr_t(rangeStart + prepared.caret), rangeStart + prepared.caret);
}

void CScintillaMDIView::InsertTemplateFile(const QString& path, long rangeStart, long rangeEnd, const QByteArray& indent)
{
    QByteArray text;
    // A missing or unreadable template inserts an empty one.
    if (FileExists(path))
        ReadFileToString(path, text);
    InsertTemplate(text, rangeStart, rangeEnd, indent);
}

// Shows a submenu of the main window's own menu bar as a popup. The index counts the bar's top
// entries from 0; an index out of range or an entry without a submenu does nothing. The call
// returns when the menu closes.
void CScintillaMDIView::TrackCodeMenuAtCursor(int submenuIndex)
{
    CWinApp* app = AfxGetApp();
    QMenuBar* bar = app && app->m_pMainWnd ? app->m_pMainWnd->menuBar() : nullptr;
    if (!bar)
        return;
    const QList<QAction*> top = bar->actions();
    if (submenuIndex < 0 || submenuIndex >= top.size() || !top.at(submenuIndex)->menu())
        return;
    top.at(submenuIndex)->menu()->exec(QCursor::pos());
}

QString CScintillaMDIView::GetResourceManagerFile()
{
    IResourceManager* manager = FrameRoles().resourceManager;
    return manager ? manager->GetSelectedResource() : QString();
}

void CScintillaMDIView::OnShowDocumentFolder()
{
    if (IResourceManager* manager = FrameRoles().resourceManager)
        manager->ShowFolder(StripLastPathPart(GetDocPathName()));
}

// Reads the document again from its file. The file is checked before the question, so nobody is
// asked to give up changes for a file that is gone; an unmodified document reloads without asking.
void CScintillaMDIView::OnFileReload()
{
    CDocument* doc = CView::GetDocument();
    const QString path = GetDocPathName();
    if (!doc || path.isEmpty() || !FileExists(path))
        return;
    if (doc->IsModified()
        && platform::MessageBox(
               QStringLiteral("%1 has been changed outside the editor. Reload it and lose your changes?").arg(path),
               MB_YESNO | MB_ICONQUESTION)
            != IDYES)
        return;
    doc->OnOpenDocument(path);
}

// ---- commands -----------------------------------------------------------------

void CScintillaMDIView::OnToggleBookmark() { ToggleCaretLineMarker(MARKER_MASK_BOOKMARK, MARKER_BOOKMARK); }

void CScintillaMDIView::OnSetBookmark() { AddMarkerAtCaretLine(MARKER_BOOKMARK); }

void CScintillaMDIView::OnClearBookmark() { DeleteMarkerAtCaretLine(MARKER_BOOKMARK); }

void CScintillaMDIView::OnNextBookmark()
{
    const long line = GetCtrl().send(B::SCI_MARKERNEXT, uintptr_t(GetCaretLine() + 1), MARKER_MASK_BOOKMARK);
    if (line >= 0)
        GoToLine(int(line));
    else
        platform::Prompt().Beep();
}

void CScintillaMDIView::OnPreviousBookmark()
{
    const int from = GetCaretLine() - 1;
    // On the first line there is nothing above to search. Without this test the -1 would turn into
    // a huge unsigned line number.
    const long line = from < 0 ? -1 : GetCtrl().send(B::SCI_MARKERPREVIOUS, uintptr_t(from), MARKER_MASK_BOOKMARK);
    if (line >= 0)
        GoToLine(int(line));
    else
        platform::Prompt().Beep();
}

void CScintillaMDIView::OnClearAllBookmarks() { GetCtrl().send(B::SCI_MARKERDELETEALL, MARKER_BOOKMARK); }

void CScintillaMDIView::OnUpdateSetBookmark(CCmdUI* ui)
{
    const long caret = GetCtrl().GetCurrentPos();
    if (!g_lastCaretForSetBookmark.Changed(this, caret))
        return;
    ui->Enable(CView::GetDocument() && !CaretLineHasMarker(MARKER_MASK_BOOKMARK));
}

void CScintillaMDIView::OnUpdateClearBookmark(CCmdUI* ui)
{
    const long caret = GetCtrl().GetCurrentPos();
    if (!g_lastCaretForClearBookmark.Changed(this, caret))
        return;
    ui->Enable(CaretLineHasMarker(MARKER_MASK_BOOKMARK) != 0);
}

void CScintillaMDIView::OnUpdateCaretPos(CCmdUI* ui)
{
    auto& c = GetCtrl();
    const long caret = c.GetCurrentPos();
    if (!g_lastCaretForIndicator.Changed(this, caret))
        return;
    // Line and column are counted from 0 inside and shown from 1.
    const QString text = QStringLiteral("%1, %2")
                             .arg(c.LineFromPosition(caret) + 1)
                             .arg(CaretColumn(caret) + 1);
    // Centres short texts in nine characters: "3, 7" has four, so two spaces go in front. For
    // longer texts the padding comes to zero or less, and qMax drops it.
    const int pad = (9 - int(text.size())) / 2;
    ui->SetText(QString(qMax(0, pad), QLatin1Char(' ')) + text);
}

// Returns the zero-based display column. SCI_GETCOLUMN walks the line from its start, which is
// slow far into a very long line, so the last result there is kept as an anchor and the next call
// counts only the bytes between the anchor and the caret.
long CScintillaMDIView::CaretColumn(long caret)
{
    // Anchors only this far into a line; steps no longer than this from one.
    constexpr long kLongColumn = 64 * 1024;
    constexpr int kUtf8CodePage = 65001;
    auto& c = GetCtrl();
    const long lineStart = c.PositionFromLine(c.LineFromPosition(caret));
    // At least 1, because the tab step below divides by it.
    const long tabWidth = qMax(1L, c.send(B::SCI_GETTABWIDTH));
    const long codePage = c.send(B::SCI_GETCODEPAGE);
    CColumnAnchor& anchor = m_columnAnchor;
    long column = 0;
    // The anchor serves only the same line with the same tab width and code page, and only a caret
    // at or behind it; moving left counts afresh. It holds only while the bytes between the line
    // start and the anchor stay unchanged.
    if (anchor.pos >= 0 && anchor.lineStart == lineStart && anchor.tabWidth == tabWidth && anchor.codePage == codePage
        && caret >= anchor.pos && caret - anchor.pos <= kLongColumn) {
        // The line holds no line end before the caret; a character is one column
        // (the bytes that continue a UTF-8 character add none), a tab goes to its stop.
        column = anchor.column;
        for (const char ch : c.GetTextRange(anchor.pos, caret)) {
            // Advances to the next multiple of the tab width: with width 4, column 5 goes to 8,
            // and column 8 goes to 12.
            if (ch == '\t')
                column = (column / tabWidth + 1) * tabWidth;
            else if (codePage != kUtf8CodePage || (uchar(ch) & 0xC0) != 0x80)
                ++column;
        }
    } else {
        column = c.send(B::SCI_GETCOLUMN, uintptr_t(caret));
    }
    // The anchor moves along with the caret, so 70000 followed by 70001 reads a single byte.
    // Nearer to the line start a full count is cheap, and the anchor is dropped.
    if (caret - lineStart >= kLongColumn)
        anchor = CColumnAnchor{lineStart, caret, column, tabWidth, codePage};
    else
        anchor.pos = -1;
    return column;
}

void CScintillaMDIView::OnChangeCase(bool upper)
{
    const QByteArray selected = GetSelectedText();
    if (selected.isEmpty())
        return;
    // Read before the replacement, which moves the selection. The changed text is then selected by
    // its own length, so the command can be repeated or reversed on the same text.
    const long start = GetCtrl().send(B::SCI_GETSELECTIONSTART);
    const QByteArray changed = ChangeCase(selected, upper);
    GetCtrl().ReplaceSel(changed);
    GetCtrl().send(B::SCI_SETSEL, uintptr_t(start), start + changed.size());
}

// Shifts the caret's line or each line the selection touches by one indent step. A selection that
// ends at the very start of a line includes that line.
void CScintillaMDIView::OnChangeIndent(bool increase)
{
    auto& c = GetCtrl();
    const long width = c.send(B::SCI_GETINDENT);
    const long selStart = c.send(B::SCI_GETSELECTIONSTART);
    const long selEnd = c.send(B::SCI_GETSELECTIONEND);
    auto shift = [&](long line) {
        const long now = c.send(B::SCI_GETLINEINDENTATION, uintptr_t(line));
        // Indentation is measured in columns. With a width of 4, a line indented by 2 goes to 6
        // when increased and stops at 0 when decreased.
        c.send(B::SCI_SETLINEINDENTATION, uintptr_t(line), increase ? now + width : qMax(0L, now - width));
    };
    if (selStart == selEnd) {
        shift(GetCaretLine());
        return;
    }
    const long first = c.LineFromPosition(selStart);
    const long last = c.LineFromPosition(selEnd);
    // Groups the lines so that one undo takes back the whole shift.
    c.send(B::SCI_BEGINUNDOACTION);
    for (long line = first; line <= last; ++line)
        shift(line);
    c.send(B::SCI_ENDUNDOACTION);
    // Positions are asked for again because the shift moved them. The selection ends at the start
    // of the last line, which still counts as touched, so repeating the command shifts the same
    // lines.
    c.send(B::SCI_SETSEL, uintptr_t(c.PositionFromLine(first)), c.PositionFromLine(last));
}

// Moves the caret to the partner of the bracket beside it, searching the plain text: brackets
// inside strings and comments count as well. Only brackets of the same kind are counted, and
// without a partner the caret stays.
void CScintillaMDIView::OnGotoMatchingBrace()
{
    auto& c = GetCtrl();
    const long length = c.GetLength();
    if (length <= 0)
        return;
    const QByteArray text = c.GetText();
    long p = c.send(B::SCI_GETSELECTIONEND);
    // Behind the last character there is nothing to read, so the last character itself is
    // examined.
    if (p >= length)
        p = length - 1;
    static const QByteArray kBraces = "{}()[]";
    long i;
    // The character after the caret wins over the one before it, so between ")" and "(" the "(" is
    // matched.
    if (kBraces.contains(text.at(p)))
        i = p;
    else if (p > 0 && kBraces.contains(text.at(p - 1)))
        i = p - 1;
    else
        return;
    const char b = text.at(i);
    const char partner = PartnerOf(b);
    const bool forwards = b == '(' || b == '[' || b == '{';
    int depth = 0;
    if (forwards) {
        long from = i + 1;
        for (;;) {
            const long q = text.indexOf(partner, from);
            if (q < 0)
                return;
            const long again = text.indexOf(b, from);
            // Another opening bracket comes before the next closing one, so one more closing
            // bracket has to be passed. In "a(b(c)d)" from index 1, the "(" at 3 raises depth to
            // 1, the ")" at 5 brings it to 0, and the ")" at 7 makes it -1: the partner.
            if (again >= 0 && again < q) {
                ++depth;
                from = again + 1;
                continue;
            }
            --depth;
            from = q + 1;
            if (depth < 0) {
                // Keeps the caret on the same side of the bracket. In that example a caret in
                // front of the first "(" lands at 7, in front of the partner; one behind it lands
                // at 8.
                const long pos = p + 1 + (q - (i + 1));
                c.send(B::SCI_SETSEL, uintptr_t(pos), pos);
                return;
            }
        }
    }
    long before = i; // search text[0, before)
    for (;;) {
        // The test for 0 matters: lastIndexOf would take a start of -1 as the last character and
        // search the whole text again.
        const long q = before > 0 ? text.lastIndexOf(partner, before - 1) : -1;
        if (q < 0)
            return;
        const long again = before > 0 ? text.lastIndexOf(b, before - 1) : -1;
        if (again > q) {
            ++depth;
            before = again;
            continue;
        }
        --depth;
        before = q;
        if (depth < 0) {
            // Going backwards, the caret lands in front of the opening bracket, whichever side it
            // started from.
            c.send(B::SCI_SETSEL, uintptr_t(q), q);
            return;
        }
    }
}
