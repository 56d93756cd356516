/*
 * Runs the Find and Replace dialog and the searches behind it. The dialog does no searching: each
 * button emits Request with one action bit plus option bits, and the finder that took the dialog
 * over turns that into a search or replacement. A search works out its range from the selection,
 * SearchAndSelect sets it as the control's target, and a hit becomes both target and selection,
 * which the replace steps rely on. theFindState, shared by the finders, holds the last search and
 * the open dialog, so a search can be repeated without the dialog.
 */
#include "editor/ui/findreplace.h"

#include "editor/editor_ids.h"
#include "editor/ui/scintillatext.h"
#include "foundation/app/frameroles.h"
#include "foundation/text/cp1252.h"
#include "platform/prompt.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <Qsci/qsciscintillabase.h>

// The finders read and write this one object, so a search made in one view can be repeated in
// another, and its dialog pointer is how a finder knows whether a dialog is open.
CFindState theFindState;

namespace {

QString Name(int id)
{
    return QString::number(id);
}

// Direction has no flag here: SearchAndSelect expresses it by the order of the two ends of its
// range.
int SearchFlags(bool matchCase, bool wholeWord, bool regularExpression)
{
    using B = QsciScintillaBase;
    // Regular expressions in the syntax web developers write in scripts
    // (ECMAScript: \w, \d, ( ) groups, |, lazy +?), not the control's basic one.
    return (matchCase ? B::SCFIND_MATCHCASE : 0) | (wholeWord ? B::SCFIND_WHOLEWORD : 0) |
           (regularExpression ? B::SCFIND_REGEXP | B::SCFIND_CXX11REGEX : 0);
}

// Positions are byte offsets, not characters, and the start is the lower end wherever the caret
// stands. In a UTF-8 text an accented letter therefore counts for two or more.
long SelStart(const QsciScintillaBase* c)
{
    return c->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

long SelEnd(const QsciScintillaBase* c)
{
    return c->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
}

long Length(const QsciScintillaBase* c)
{
    return c->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

} // namespace

// Walks the text once, taking two characters at a time where a pair has a meaning. For example
// $2-$1 becomes \2-\1, and $12 becomes \1 followed by a plain 2, since a group number is one
// digit.
QByteArray ScriptStyleReplacement(const QByteArray& replacement)
{
    // The control puts back \0-\9; a script's replacement writes $1, $& and $$.
    QByteArray out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const char c = replacement.at(i);
        // At the last character next is a null byte, which matches none of the pairs below, so a
        // closing $ or backslash is copied as it is.
        const char next = i + 1 < replacement.size() ? replacement.at(i + 1) : '\0';
        if (c == '\\' && i + 1 < replacement.size()) {
            // An escaped pair passes through whole, so its second character cannot start a pair of
            // its own: in \\$1 the two backslashes are copied first and $1 still becomes \1.
            out += c;
            out += next;
            ++i;
        } else if (c == '$' && next >= '0' && next <= '9') {
            out += '\\';
            out += next;
            ++i;
        } else if (c == '$' && next == '&') {
            out += "\\0";
            ++i;
        } else if (c == '$' && next == '$') {
            // Both dollar signs are consumed here, so $$1 comes out as the plain text $1 and not
            // as a group.
            out += '$';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// ---- The dialog -----------------------------------------------------------------

CScintillaFindReplaceDlg::CScintillaFindReplaceDlg(bool findOnly, const QByteArray& findText,
                                                   const QByteArray& replaceText, int flags, bool regularExpression,
                                                   QWidget* parent)
    : QDialog(parent), m_findOnly(findOnly), m_regularExpression(regularExpression)
{
    setObjectName(Name(findOnly ? IDD_FIND : IDD_REPLACE));
    setWindowTitle(findOnly ? tr("Find") : tr("Replace"));
    setModal(false);

    auto* fields = new QGridLayout;
    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    m_find = new QLineEdit(QString::fromUtf8(findText), this);
    m_find->setObjectName(Name(IDC_FIND_WHAT));
    findLabel->setBuddy(m_find);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    // Only the Replace form has this field; in the Find form m_replace stays null and
    // GetReplaceString answers with an empty text.
    if (!findOnly) {
        auto* replaceLabel = new QLabel(tr("Re&place with:"), this);
        m_replace = new QLineEdit(QString::fromUtf8(replaceText), this);
        m_replace->setObjectName(Name(IDC_REPLACE_WITH));
        replaceLabel->setBuddy(m_replace);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(m_replace, 1, 1);
    }

    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_wholeWord->setObjectName(Name(IDC_FIND_WHOLE_WORD));
    m_wholeWord->setChecked(flags & FR_WHOLEWORD);
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setObjectName(Name(IDC_FIND_MATCH_CASE));
    m_matchCase->setChecked(flags & FR_MATCHCASE);
    m_regexp = new QCheckBox(tr("Regular &expression"), this);
    m_regexp->setObjectName(Name(IDC_FIND_REGEXP));
    m_regexp->setChecked(regularExpression);
    // The request flags carry no bit for regular expressions, so OnFindReplaceCmd asks the dialog,
    // which answers from this member. The box was set before this connection, so the starting
    // value comes from the constructor's initializer.
    connect(m_regexp, &QCheckBox::toggled, this, [this](bool on) { m_regularExpression = on; });

    auto* options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    options->addWidget(m_regexp);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    // Only the Find form offers a direction. Without these buttons m_down stays null, which
    // SearchDown reads as down.
    if (findOnly) {
        auto* direction = new QGroupBox(tr("Direction"), this);
        direction->setObjectName(Name(IDC_FIND_DIRECTION));
        auto* up = new QRadioButton(tr("&Up"), direction);
        up->setObjectName(Name(IDC_FIND_UP));
        m_down = new QRadioButton(tr("&Down"), direction);
        m_down->setObjectName(Name(IDC_FIND_DOWN));
        (flags & FR_DOWN ? m_down : up)->setChecked(true);
        auto* row = new QHBoxLayout(direction);
        row->addWidget(up);
        row->addWidget(m_down);
        lower->addWidget(direction);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(lower);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(tr("&Find Next"), this);
    m_findNext->setObjectName(Name(IDC_FIND_NEXT));
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    connect(m_findNext, &QPushButton::clicked, this, [this] { Send(FR_FINDNEXT); });
    if (!findOnly) {
        m_replaceOne = new QPushButton(tr("&Replace"), this);
        m_replaceOne->setObjectName(Name(IDC_REPLACE));
        m_replaceAll = new QPushButton(tr("Replace &All"), this);
        m_replaceAll->setObjectName(Name(IDC_REPLACE_ALL));
        buttons->addWidget(m_replaceOne);
        buttons->addWidget(m_replaceAll);
        connect(m_replaceOne, &QPushButton::clicked, this, [this] { Send(FR_REPLACE); });
        connect(m_replaceAll, &QPushButton::clicked, this, [this] { Send(FR_REPLACEALL); });
    }
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(Name(IDC_FIND_CANCEL));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    // The template's Help button; the program offers no help topic for it.
    auto* help = new QPushButton(tr("&Help"), this);
    help->setObjectName(Name(IDC_FIND_HELP));
    help->hide();
    buttons->addWidget(help);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The field was filled before this connection, so the first state of the buttons has to be set
    // by a direct call.
    connect(m_find, &QLineEdit::textChanged, this, &CScintillaFindReplaceDlg::UpdateButtons);
    UpdateButtons();
    m_find->selectAll();
    m_find->setFocus();
}

QByteArray CScintillaFindReplaceDlg::GetFindString() const
{
    return m_find->text().toUtf8();
}

QByteArray CScintillaFindReplaceDlg::GetReplaceString() const
{
    return m_replace ? m_replace->text().toUtf8() : QByteArray();
}

// The Replace form has no direction buttons and so searches down.
bool CScintillaFindReplaceDlg::SearchDown() const
{
    return !m_down || m_down->isChecked();
}

bool CScintillaFindReplaceDlg::MatchCase() const
{
    return m_matchCase->isChecked();
}

bool CScintillaFindReplaceDlg::MatchWholeWord() const
{
    return m_wholeWord->isChecked();
}

void CScintillaFindReplaceDlg::UpdateButtons()
{
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    // The two replace buttons are created together, so testing one pointer covers both.
    if (m_replaceOne) {
        m_replaceOne->setEnabled(any);
        m_replaceAll->setEnabled(any);
    }
}

// Joins the one action bit with the options as they stand now, so the receiver gets the state at
// the moment of the click.
void CScintillaFindReplaceDlg::Send(int request)
{
    // An empty search text stops the actions but not FR_DIALOGTERM, since the finder must hear of
    // the closing even when the field is empty.
    if (m_find->text().isEmpty() && request != FR_DIALOGTERM)
        return;
    int flags = request;
    if (SearchDown())
        flags |= FR_DOWN;
    if (MatchCase())
        flags |= FR_MATCHCASE;
    if (MatchWholeWord())
        flags |= FR_WHOLEWORD;
    emit Request(flags);
}

// QDialog's reject ends here too. The finder is told before the dialog hides, so
// theFindState.dialog is cleared at once and the next Find command builds a new dialog instead of
// showing one that is about to be deleted.
void CScintillaFindReplaceDlg::done(int result)
{
    // A second call must not announce the end again, because by then theFindState.dialog may point
    // to a newer dialog.
    if (!m_terminated) {
        m_terminated = true;
        Send(FR_DIALOGTERM);
    }
    QDialog::done(result);
    // The dialog was created with new and removes itself. Deletion waits for the event loop
    // because this can run inside the click signal of its own Cancel button.
    deleteLater();
}

// ---- The view's side ----------------------------------------------------------

CScintillaFinder::CScintillaFinder(QsciScintillaBase* ctrl, QWidget* owner)
    : QObject(ctrl), m_ctrl(ctrl), m_owner(owner)
{
}

// The dialog is not the finder's to delete: it belongs to its parent window and may go on to serve
// another view. QObject drops the connection to it.
CScintillaFinder::~CScintillaFinder() = default;

QWidget* CScintillaFinder::Owner() const
{
    // The top-level window by default, so that the dialog outlives any one view.
    return m_owner ? m_owner.data() : m_ctrl->window();
}

void CScintillaFinder::ShowFindReplaceDialog(bool findOnly)
{
    m_firstSearch = true;
    CFindState& state = theFindState;
    // At most one dialog is open. One of the same kind is reused with the texts it holds; one of
    // the other kind is closed first, which clears the shared pointer before the new dialog is
    // stored.
    if (state.dialog) {
        if (state.dialog->IsFindOnly() == findOnly) {
            TakeOverDialog();
            state.dialog->show();
            state.dialog->raise();
            state.dialog->activateWindow();
            return;
        }
        state.dialog->reject();
    }

    // The selection seeds the search field unless it spans lines, which a single-line field cannot
    // hold; then the last sought text is offered again.
    QByteArray initial = SciGetSelectedText(m_ctrl);
    if (initial.isEmpty() || initial.contains('\n') || initial.contains('\r'))
        initial = state.findText;
    int flags = 0;
    if (state.matchCase)
        flags |= FR_MATCHCASE;
    if (state.forward)
        flags |= FR_DOWN;
    if (state.wholeWord)
        flags |= FR_WHOLEWORD;
    // A top-level tool window over the view's window, so it stays in front of it.
    auto* dialog =
        new CScintillaFindReplaceDlg(findOnly, initial, state.replaceText, flags, state.regularExpression, Owner());
    dialog->setWindowFlag(Qt::Tool);
    // The pointer has to be stored before TakeOverDialog, which finds the dialog through it.
    state.dialog = dialog;
    state.findOnly = findOnly;
    TakeOverDialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Makes this finder the only receiver of the dialog's requests.
void CScintillaFinder::TakeOverDialog()
{
    CScintillaFindReplaceDlg* dialog = theFindState.dialog;
    if (!dialog)
        return;
    // Drops every receiver of the signal, this finder included. Without it a Replace All would run
    // in each view that ever had the focus, and twice in a view that took the dialog over twice.
    disconnect(dialog, &CScintillaFindReplaceDlg::Request, nullptr, nullptr);
    connect(dialog, &CScintillaFindReplaceDlg::Request, this, &CScintillaFinder::OnFindReplaceCmd);
}

// Rejecting leads through done to FR_DIALOGTERM, so the shared pointer is cleared along the same
// path as when the user cancels.
void CScintillaFinder::CloseFindReplaceDialog()
{
    if (theFindState.dialog)
        theFindState.dialog->reject();
}

void CScintillaFinder::OnFindReplaceCmd(int flags)
{
    CScintillaFindReplaceDlg* dialog = theFindState.dialog;
    // The end of the dialog carries option bits as well, so it is handled first and nothing is
    // searched.
    if (flags & FR_DIALOGTERM) {
        theFindState.dialog.clear();
        return;
    }
    if (!dialog)
        return;
    const bool forward = flags & FR_DOWN;
    const bool matchCase = flags & FR_MATCHCASE;
    const bool wholeWord = flags & FR_WHOLEWORD;
    const bool regexp = dialog->IsRegularExpression();
    // One action is carried out per request. Replace All takes no direction, as it goes through
    // the whole text.
    if (flags & FR_FINDNEXT)
        DoFindNext(dialog->GetFindString(), forward, matchCase, wholeWord, regexp);
    else if (flags & FR_REPLACE)
        DoReplaceNext(dialog->GetFindString(), forward, matchCase, wholeWord, regexp, dialog->GetReplaceString());
    else if (flags & FR_REPLACEALL)
        DoReplaceAll(dialog->GetFindString(), dialog->GetReplaceString(), matchCase, wholeWord, regexp);
}

namespace {

// Stores the search before it runs, so Find Next can repeat one that found nothing. The
// replacement text is stored by the replace methods themselves.
void Remember(const QByteArray& text, bool forward, bool matchCase, bool wholeWord, bool regularExpression)
{
    theFindState.findText = text;
    theFindState.forward = forward;
    theFindState.matchCase = matchCase;
    theFindState.wholeWord = wholeWord;
    theFindState.regularExpression = regularExpression;
}

} // namespace

void CScintillaFinder::DoFindNext(const QByteArray& text, bool forward, bool matchCase, bool wholeWord,
                                  bool regularExpression)
{
    Remember(text, forward, matchCase, wholeWord, regularExpression);
    if (SearchWithWaitCursor(text, forward, matchCase, wholeWord, regularExpression))
        MoveFindDialogAside();
    else
        ReportNotFound(text, forward, matchCase, wholeWord, regularExpression, false);
}

// Replaces the current match, then moves to the next one. For a plain text that is not yet
// selected, the first click therefore only finds it and the second replaces it.
void CScintillaFinder::DoReplaceNext(const QByteArray& text, bool forward, bool matchCase, bool wholeWord,
                                     bool regularExpression, const QByteArray& replacement)
{
    Remember(text, forward, matchCase, wholeWord, regularExpression);
    theFindState.replaceText = replacement;
    if (SelectionMatches(text, matchCase, wholeWord, regularExpression)) {
        const long start = SelStart(m_ctrl);
        const long end = SelEnd(m_ctrl);
        // A selection the expression matches whole gets its groups put back.
        long matchEnd = -1;
        // Runs the expression again with the selection as its range. This shows whether it covers
        // the selection from start to end, and it also sets the target and groups that
        // ReplaceMatch needs.
        if (regularExpression
            && SearchAndSelect(SearchFlags(matchCase, wholeWord, true), start, end, ForControl(text), &matchEnd) == start
            && matchEnd == end) {
            ReplaceMatch(start, replacement);
        } else {
            // The attempt above may have selected just a part of the range, so the user's
            // selection is put back before it is replaced.
            m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
            SciReplaceSelection(m_ctrl, ForControl(replacement));
        }
    }
    if (SearchWithWaitCursor(text, forward, matchCase, wholeWord, regularExpression))
        MoveFindDialogAside();
    else
        ReportNotFound(text, forward, matchCase, wholeWord, regularExpression, true);
}

void CScintillaFinder::DoReplaceAll(const QByteArray& text, const QByteArray& replacement, bool matchCase,
                                    bool wholeWord, bool regularExpression)
{
    // Remembered as a forward search, so a later Find Next goes down.
    Remember(text, true, matchCase, wholeWord, regularExpression);
    theFindState.replaceText = replacement;
    if (text.isEmpty())
        return;
    platform::CWaitCursor wait;
    const int flags = SearchFlags(matchCase, wholeWord, regularExpression);
    // Starts at the top whatever was selected. The matches are selected one after another below,
    // and hiding the selection keeps that from showing; it must be turned on again after the loop.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 0L);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_HIDESELECTION, 1L);
    int count = 0;
    long from = 0;
    const QByteArray sought = ForControl(text);
    for (;;) {
        long end = -1;
        // The length is asked for on each round because every replacement can change it.
        const long at = SearchAndSelect(flags, from, Length(m_ctrl), sought, &end);
        if (at < 0)
            break;
        ++count;
        // Each replacement is an undo step of its own.
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        if (regularExpression)
            ReplaceMatch(at, replacement);
        else
            SciReplaceSelection(m_ctrl, ForControl(replacement));
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
        // Going on behind the inserted text keeps the loop from finding its own output. With an
        // expression, replacing a by aa at position 0 leaves 0 to 2 selected, and the next search
        // starts at 2.
        from = SelEnd(m_ctrl);
        if (end == at) {
            // An empty match would be found again at the same place: move one
            // character on, and stop at the end of the text.
            if (from >= Length(m_ctrl))
                break;
            from = m_ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, from);
        }
    }
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_HIDESELECTION, 0L);
    if (count == 0)
        ReportNotFound(text, true, matchCase, wholeWord, regularExpression, true);
    else
        ShowStatus(count == 1 ? tr("1 occurrence replaced") : tr("%1 occurrences replaced").arg(count));
}

void CScintillaFinder::ReplaceMatch(long at, const QByteArray& replacement)
{
    // The target is the match the last search found; the control puts its groups back.
    const QByteArray text = ForControl(ScriptStyleReplacement(replacement));
    // The control returns the length after the groups are filled in, which can differ from
    // text.size(). With $& in brackets and the match ab at 10, four bytes are inserted and 10 to
    // 14 is selected.
    const long length = m_ctrl->SendScintilla(QsciScintillaBase::SCI_REPLACETARGETRE,
                                              static_cast<uintptr_t>(text.size()), text.constData());
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, at, at + length);
}

QByteArray CScintillaFinder::ForControl(const QByteArray& utf8) const
{
    // The dialog's texts are UTF-8; a single-byte (Windows-1252) text holds its own bytes.
    if (m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8)
        return utf8;
    // An é, for example, comes from the dialog as the two bytes C3 A9 but stands in such a text as
    // the single byte E9, so without this step it would not be found.
    return cp1252::Encode(QString::fromUtf8(utf8));
}

void CScintillaFinder::ShowStatus(const QString& text)
{
    if (IStatusBar* status = FrameRoles().statusBar)
        status->SetStatusText(text);
}

// The wait cursor lasts as long as the local object, so it is gone before the caller reports a
// result or moves the dialog.
bool CScintillaFinder::SearchWithWaitCursor(const QByteArray& text, bool forward, bool matchCase, bool wholeWord,
                                            bool regularExpression)
{
    platform::CWaitCursor wait;
    return SearchText(text, forward, matchCase, wholeWord, regularExpression);
}

bool CScintillaFinder::SearchText(const QByteArray& text, bool forward, bool matchCase, bool wholeWord,
                                  bool regularExpression)
{
    if (text.isEmpty())
        return false;
    long start = SelStart(m_ctrl);
    long end = SelEnd(m_ctrl);
    m_firstSearch = false;
    // Steps off the selected match so that it is not found again. With 10 to 13 selected, a
    // forward search runs from 11 to the end of the text and a backward one from 9 down to 0.
    if (start != end) {
        if (forward)
            start = start + 1;
        else
            end = start - 1;
    }
    if (forward) {
        end = Length(m_ctrl);
    } else {
        // From the higher position down to 0.
        if (end < 0)
            return false;
        start = end;
        end = 0;
    }
    return SearchAndSelect(SearchFlags(matchCase, wholeWord, regularExpression), start, end, ForControl(text)) >= 0;
}

// On a hit the control narrows the target to the match, and ReplaceMatch depends on that. On a
// miss the selection and matchEnd stay as they were, so callers set matchEnd to -1 beforehand.
long CScintillaFinder::SearchAndSelect(int flags, long from, long to, const QByteArray& text, long* matchEnd)
{
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
    // Clears an earlier warning, so that the status ReportNotFound reads belongs to this search.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSTATUS, QsciScintillaBase::SC_STATUS_OK);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, to);
    const long at = m_ctrl->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                          static_cast<uintptr_t>(text.size()), text.constData());
    if (at < 0)
        return -1;
    const long end = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, at, end);
    if (matchEnd)
        *matchEnd = end;
    return at;
}

bool CScintillaFinder::SelectionMatches(const QByteArray& utf8Text, bool matchCase, bool, bool regularExpression) const
{
    // A pattern cannot be compared byte by byte; DoReplaceNext runs the expression over the
    // selection to learn whether it matches.
    if (regularExpression)
        return true;
    const QByteArray selected = SciGetSelectedText(m_ctrl);
    // Both sides must be in the control's encoding before their sizes and bytes can be compared.
    const QByteArray text = ForControl(utf8Text);
    if (selected.size() != text.size())
        return false;
    return matchCase ? selected == text : selected.compare(text, Qt::CaseInsensitive) == 0;
}

void CScintillaFinder::ReportNotFound(const QByteArray& text, bool, bool, bool, bool regularExpression,
                                      bool afterReplacing)
{
    m_firstSearch = true;
    platform::Prompt().Beep();
    // The beep alone is easily missed; the status bar says what happened.
    const QString sought = QString::fromUtf8(text);
    // A faulty expression and a text that does not occur both come back as -1; only the control's
    // status tells them apart.
    if (regularExpression
        && m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSTATUS) == QsciScintillaBase::SC_STATUS_WARNREGEX) {
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSTATUS, QsciScintillaBase::SC_STATUS_OK);
        ShowStatus(tr("The regular expression is not valid: %1").arg(sought));
        return;
    }
    ShowStatus(afterReplacing ? tr("Cannot find \"%1\": nothing replaced").arg(sought)
                              : tr("Cannot find \"%1\"").arg(sought));
}

// Keeps the dialog from covering the start of the match just selected, moving it up or down but
// never sideways.
void CScintillaFinder::MoveFindDialogAside()
{
    CScintillaFindReplaceDlg* dialog = theFindState.dialog;
    if (!dialog || !dialog->isVisible())
        return;
    const long pos = SelStart(m_ctrl);
    const QPoint local(static_cast<int>(m_ctrl->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                       static_cast<int>(m_ctrl->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)));
    // The control gives the point relative to its viewport, while the dialog's frame is in screen
    // coordinates.
    const QPoint point = m_ctrl->viewport()->mapToGlobal(local);
    QRect rect = dialog->frameGeometry();
    if (!rect.contains(point))
        return;
    const QScreen* screen = dialog->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    // Above the match is preferred. With a dialog 200 high, its bottom at 550 and the match at
    // 500, it moves by -70 and ends 20 above the match. With the match at 150 and the top at 100,
    // it moves by 90 and starts 40 below. If neither place has room, it stays.
    if (point.y() > rect.height())
        rect.translate(0, point.y() - rect.bottom() - 20);
    else if (rect.height() + point.y() < screenHeight)
        rect.translate(0, point.y() - rect.top() + 40);
    else
        return;
    dialog->move(rect.topLeft());
}

// Works from theFindState alone, so it needs no open dialog and leaves the remembered search
// unchanged.
void CScintillaFinder::OnEditRepeat()
{
    const CFindState& s = theFindState;
    if (!SearchWithWaitCursor(s.findText, s.forward, s.matchCase, s.wholeWord, s.regularExpression))
        ReportNotFound(s.findText, s.forward, s.matchCase, s.wholeWord, s.regularExpression, false);
}

bool CScintillaFinder::CanEditRepeat() const
{
    return Length(m_ctrl) > 0 && !theFindState.findText.isEmpty();
}

// The word goes to the control unconverted, so it must already be in the bytes the text uses.
void CScintillaFinder::OnFindWordNext(const QByteArray& word)
{
    if (word.isEmpty())
        return;
    const int flags = QsciScintillaBase::SCFIND_MATCHCASE | QsciScintillaBase::SCFIND_WHOLEWORD;
    long start = SelStart(m_ctrl);
    // If the word itself is selected, searching from its first byte would find it again.
    if (SciGetSelectedText(m_ctrl) == word)
        ++start;
    const long length = Length(m_ctrl);
    // The second search covers the whole text, so a word that occurs once is simply selected
    // again.
    if (SearchAndSelect(flags, start, length, word) < 0)
        SearchAndSelect(flags, 0, length, word);
}

void CScintillaFinder::OnFindWordPrevious(const QByteArray& word)
{
    if (word.isEmpty())
        return;
    const int flags = QsciScintillaBase::SCFIND_MATCHCASE | QsciScintillaBase::SCFIND_WHOLEWORD;
    long start = SelStart(m_ctrl);
    // Mirrors the forward case: stepping back one byte leaves the selected word out of the range.
    if (SciGetSelectedText(m_ctrl) == word)
        --start;
    const long length = Length(m_ctrl);
    // A word selected at position 0 gives -1, and the search then starts from the end of the text.
    if (start < 0)
        start = length;
    if (SearchAndSelect(flags, start, 0, word) < 0)
        SearchAndSelect(flags, length, 0, word);
}
