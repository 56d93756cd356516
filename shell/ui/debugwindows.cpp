/*
 * Shows the state of the script debugger in tool windows for stack frames, variables and watches,
 * and provides the dialogs for editing breakpoints and choosing a page to connect to. The tool
 * windows share one value tree, which reads from the debugger only at a break and fetches an
 * object's members when its row is opened. All of them reach the debugger, the watch list and the
 * break counter through the session object they are given. Breakpoints live as markers in the open
 * code views: they are collected into text entries for the dialog, and on OK the entries are
 * parsed back into markers, from which a connected session is then set up again.
 */
#include "shell/ui/debugwindows.h"

#include "shell/ui/editmdiapp.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/settings/windowplace.h"
#include "foundation/ui/timedmsgdlg.h"
#include "langtools/debugcommandstate.h"
#include "langtools/langtools_ids.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/winapp.h"

#include <Qsci/qsciscintillabase.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

using namespace langtools;
using B = QsciScintillaBase;

namespace {
constexpr int kTreeId = 346;
// A debugger window's place, "Placement" in its own section.
CWindowPlace Place(const QString& section)
{
    return CWindowPlace(CWindowPlace::Form::RectValue, section, QStringLiteral("Placement"));
}
constexpr int kCloseId = 8;
// Both roles sit on column 0 of a tree row: the browser's id of the object, and whether a read of
// its members was already tried.
constexpr int kObjectIdRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
constexpr int kBlinks = 6;

// Control ids serve as object names; CBreakpointsDlg::UpdateButtons finds its buttons this way, so
// an id changed in one place must change in the other.
QString Name(int id) { return QString::number(id); }

void ShowMessageOver(QWidget* window, const QString& text, int ms)
{
    ShowTimedMessage(text, ms, window);
}
}

// ---------------------------------------------------------------- value tree

CDebugValueTree::CDebugValueTree(const DebugWindowSession& session, QWidget* parent) : QTreeWidget(parent), m_session(session)
{
    setObjectName(Name(kTreeId));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Value")});
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CDebugValueTree::OnExpanded);
}

void CDebugValueTree::Clear()
{
    clear();
    // Rows added from here on belong to this break. A fill has to begin with Clear(), or
    // FillMembers takes the new rows for old ones and reads nothing.
    m_generation = m_session.breakGeneration();
}

QTreeWidgetItem* CDebugValueTree::AddValue(QTreeWidgetItem* parent, const QString& name,
                                           const CJSDebugger::DebugValue& value)
{
    // Without a parent the value becomes a top-level row.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setText(1, value.text);
    // An object's members are read when its item opens: an object such as the page's
    // window has hundreds, each a round trip to the browser.
    if (!value.objectId.isEmpty()) {
        item->setData(0, kObjectIdRole, value.objectId);
        // The row has no children yet, so the arrow must be forced or there would be nothing to
        // click on to open it.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return item;
}

void CDebugValueTree::FillMembers(QTreeWidgetItem* item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Set before the read, so each row gets one attempt. A row opened after the break has ended,
    // or whose read failed, stays without members until the tree is filled again.
    item->setData(0, kFilledRole, true);
    // From now on the arrow depends on real children, so it goes away when the read yields none.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    CJSDebugger& debugger = m_session.debugger;
    // Object ids of an earlier break are gone with it.
    if (!debugger.IsAtBreak() || m_generation != m_session.breakGeneration())
        return;
    QList<CJSDebugger::DebugProperty> members;
    try {
        members = debugger.GetProperties(item->data(0, kObjectIdRole).toString());
    } catch (const CDebugError&) {
        return; // an object that cannot be read shows no members
    }
    for (const CJSDebugger::DebugProperty& member : members)
        AddValue(item, member.name, member.value);
}

void CDebugValueTree::OnExpanded(QTreeWidgetItem* item)
{
    // One level; the members' members wait for their own opening.
    FillMembers(item);
}

void CDebugValueTree::FillLocals(int frame)
{
    Clear();
    CJSDebugger& debugger = m_session.debugger;
    // An index of -1, as an empty frame list gives, ends here with the tree cleared.
    if (!debugger.IsAtBreak() || frame < 0 || frame >= debugger.GetStackFrameCount())
        return;
    try {
        // The frame's own variables: those of the blocks and catch clauses around the
        // place, innermost first, then the function's. A name an inner scope declares
        // hides the outer one, as it does for the code.
        QSet<QString> shown;
        // Example: with scopes block {x=2}, block {x=1, y=5}, local {x=0, z=7} and global, the
        // tree gets x=2, y=5 and z=7. The later x values are skipped because the name is already
        // in the set, and the global scope is not read.
        for (const CJSDebugger::DebugScope& scope : debugger.GetStackFrame(frame).scopes) {
            const bool inner = scope.type == QLatin1String("block") || scope.type == QLatin1String("catch");
            // Any other scope type ends the walk. At a place outside every function there is no
            // local scope, so only the variables of enclosing blocks and catch clauses appear.
            if (!inner && scope.type != QLatin1String("local"))
                break;
            for (const CJSDebugger::DebugProperty& local : debugger.GetProperties(scope.objectId))
                if (!shown.contains(local.name)) {
                    shown.insert(local.name);
                    AddValue(nullptr, local.name, local.value);
                }
            // The function's own scope is the last one read; variables of the functions around it
            // are left out.
            if (!inner)
                break;
        }
    } catch (const CDebugError&) {
        // The break ended while the tree was filled: what was read stays.
    }
}

QString CDebugValueTree::SelectedName() const
{
    // No current row gives an empty name, which CWatchDlg::AddWatch ignores.
    QTreeWidgetItem* item = currentItem();
    return item ? item->text(0) : QString();
}

// ---------------------------------------------------------------- windows

CDebugWindow::CDebugWindow(const DebugWindowSession& session, int id, const QString& caption, const QString& section,
                           QWidget* parent)
    : QDialog(parent, Qt::Tool), m_session(session), m_section(section)
{
    setObjectName(Name(id));
    setWindowTitle(caption);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_tree = new CDebugValueTree(session, this);
    layout->addWidget(m_tree, 1);
    // The row stays empty here; the derived windows fill it through AddButton and place their own
    // stretch and extra controls.
    m_buttons = new QHBoxLayout;
    layout->addLayout(m_buttons);
    QRect rect;
    if (Place(m_section).Load(theSettings, rect))
        setGeometry(rect);
    else
        resize(300, 220);
    // Only now may StorePlacement write. A move or resize event caused by the set-up above must
    // not overwrite the saved place.
    m_initialised = true;
}

QPushButton* CDebugWindow::AddButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(Name(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

void CDebugWindow::ShowPanel(bool visible)
{
    if (!visible) {
        hide();
        // Values are dropped on hiding, so the window does not come back with those of an earlier
        // break.
        m_tree->Clear();
        return;
    }
    show();
    raise();
    // Runs after show() because a refresh may depend on visibility: CVariablesDialog::Refresh does
    // nothing while its window is hidden.
    OnShown();
}

void CDebugWindow::StorePlacement()
{
    if (!m_initialised)
        return;
    // geometry() leaves out the window frame, as does the setGeometry() call in the constructor,
    // so the window does not creep by the frame's size from one run to the next.
    Place(m_section).Save(theSettings, geometry());
}

void CDebugWindow::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    StorePlacement();
}

void CDebugWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    StorePlacement();
}

CStackFramesDialog::CStackFramesDialog(const DebugWindowSession& session, QWidget* parent)
    : CDebugWindow(session, 134, QStringLiteral("Stack Frames"), QStringLiteral("Stacks"), parent)
{
    m_frames = new QComboBox(this);
    m_frames->setObjectName(Name(1005));
    auto* top = new QHBoxLayout;
    top->addWidget(m_frames, 1);
    QPushButton* showMe = new QPushButton(QStringLiteral("Show me!"), this);
    showMe->setObjectName(Name(1127));
    showMe->setAutoDefault(false);
    top->addWidget(showMe);
    // The base constructor made this a QVBoxLayout with the tree first; inserting at 0 puts the
    // frame list above the tree.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);
    connect(AddButton(1100, QStringLiteral("Update")), &QPushButton::clicked, this, &CStackFramesDialog::RefreshFrames);
    connect(AddButton(1124, QStringLiteral("Add to Watch")), &QPushButton::clicked, this,
            [this] { m_session.addWatch(m_tree->SelectedName()); });
    m_buttons->addStretch();
    connect(AddButton(kCloseId, QStringLiteral("Close")), &QPushButton::clicked, this, &QDialog::reject);
    connect(showMe, &QPushButton::clicked, this, &CStackFramesDialog::OnShowMe);
    // Choosing another frame refills the tree with that frame's variables.
    connect(m_frames, qOverload<int>(&QComboBox::currentIndexChanged), this, &CStackFramesDialog::FillFrameVariables);
}

void CStackFramesDialog::RefreshFrames()
{
    // Clearing the box and adding the first entry both change its current index. Unblocked, each
    // change would fill the tree, with round trips to the browser, while the list is still
    // incomplete.
    const QSignalBlocker block(m_frames);
    m_frames->clear();
    m_tree->Clear();
    CJSDebugger& debugger = m_session.debugger;
    if (!debugger.IsAtBreak())
        return;
    for (int i = 0; i < debugger.GetStackFrameCount(); ++i) {
        QString title;
        int line = 0;
        debugger.GetStackFrameLocation(i, title, line);
        m_frames->addItem(FormatBreakpointEntry(title, line));
    }
    // Frame 0 is where the script stopped.
    m_frames->setCurrentIndex(m_frames->count() ? 0 : -1);
    // Called by hand because the blocker still holds back the signal of the index change. This is
    // the only fill per refresh.
    FillFrameVariables();
}

void CStackFramesDialog::FillFrameVariables() { m_tree->FillLocals(m_frames->currentIndex()); }

void CStackFramesDialog::OnShowMe()
{
    QString title;
    int line = 0;
    // The entry's text is the only record of the place, so it is parsed back into address and
    // line. The address is then turned into a file path, which is what the editor's views are
    // found by.
    if (ParseBreakpointEntry(m_frames->currentText(), title, line))
        GoToLineAndFlash(m_session.documentPath(title), line);
}

CVariablesDialog::CVariablesDialog(const DebugWindowSession& session, QWidget* parent)
    : CDebugWindow(session, 206, QStringLiteral("Variables"), QStringLiteral("Vars"), parent)
{
    m_update = AddButton(1099, QStringLiteral("Update"));
    // Only the button asks explicitly, so only a click can bring up the message about stopping
    // first.
    connect(m_update, &QPushButton::clicked, this, [this] { Refresh(true); });
    connect(AddButton(1124, QStringLiteral("Add to Watch")), &QPushButton::clicked, this,
            [this] { m_session.addWatch(m_tree->SelectedName()); });
    m_auto = new QCheckBox(QStringLiteral("Auto"), this);
    m_auto->setObjectName(Name(1126));
    m_buttons->addWidget(m_auto);
    m_buttons->addStretch();
    connect(AddButton(kCloseId, QStringLiteral("Close")), &QPushButton::clicked, this, &QDialog::reject);
    // Auto counts as on unless the settings provide another value.
    short autoFlag = 1;
    theSettings.GetInt(QStringLiteral("Vars"), QStringLiteral("auto"), autoFlag);
    m_auto->setChecked(autoFlag != 0);
    // Set by hand for the start, since the toggled signal is connected only after setChecked() has
    // run. Update is available just when Auto is off.
    m_update->setEnabled(!m_auto->isChecked());
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) { m_update->setEnabled(!on); });
}

bool CVariablesDialog::IsAuto() const { return m_auto->isChecked(); }

void CVariablesDialog::Refresh(bool explicitRefresh)
{
    // A hidden window costs no round trips to the browser.
    if (!isVisible())
        return;
    if (m_session.debugger.IsAtBreak()) {
        // Shows the innermost frame, whatever frame the Stack Frames window has selected.
        m_tree->FillLocals(0);
        return;
    }
    // Outside a break no values can be read. An automatic refresh just empties the tree, while an
    // explicit one also says why.
    m_tree->Clear();
    if (explicitRefresh)
        ShowMessageOver(this,
                        QStringLiteral("\n\nApplication bust first be stopped (e.g. at a breakpoint) before variables "
                                       "can be updated"),
                        3000);
}

CWatchDlg::CWatchDlg(const DebugWindowSession& session, QWidget* parent)
    : CDebugWindow(session, 29002, QStringLiteral("Watch"), QStringLiteral("Watch"), parent)
{
    connect(AddButton(1099, QStringLiteral("Remove")), &QPushButton::clicked, this, &CWatchDlg::OnRemove);
    connect(AddButton(1107, QStringLiteral("Remove All")), &QPushButton::clicked, this, &CWatchDlg::OnRemoveAll);
    m_buttons->addStretch();
    connect(AddButton(kCloseId, QStringLiteral("Close")), &QPushButton::clicked, this, &QDialog::reject);
}

void CWatchDlg::AddWatch(const QString& name)
{
    if (name.isEmpty())
        return;
    // The window comes up even when the name turns out to be listed already, so the message has a
    // visible window to stand over.
    if (!isVisible())
        ShowPanel(true);
    CDebugWatchList& watches = m_session.watches;
    for (int i = 0; i < watches.GetCount(); ++i)
        if (watches.GetWatch(i).expression == name) {
            ShowMessageOver(this, name + QStringLiteral(" is already in the watch list"), 2000);
            return;
        }
    watches.AddWatch(name);
    Refresh();
}

void CWatchDlg::Refresh()
{
    // Numbers this fill, because Evaluate waits for the browser and other commands can run
    // meanwhile. Example: fill 4 is waiting when the user removes a watch, which raises the
    // counter to 5; when the answer arrives, 4 no longer matches and the fill stops before adding
    // a row that may no longer belong.
    const int fill = ++m_fill;
    m_tree->Clear();
    CDebugWatchList& watches = m_session.watches;
    CJSDebugger& debugger = m_session.debugger;
    for (int i = 0; i < watches.GetCount(); ++i) {
        // Copied, not referenced: the watch may be removed from the list while its value is
        // awaited.
        const QString expression = watches.GetWatch(i).expression;
        CJSDebugger::DebugValue value;
        // Outside a break the expressions are still listed, with empty values.
        if (debugger.IsAtBreak()) {
            try {
                value = debugger.Evaluate(expression);
            } catch (const CDebugError& error) {
                // The error text takes the value's place, so one bad expression does not keep the
                // others from being shown.
                value.text = error.GetText();
            }
        }
        // A removal or a newer fill while the answer was awaited: this fill is stale.
        if (fill != m_fill)
            return;
        m_tree->AddValue(nullptr, expression, value);
    }
}

void CWatchDlg::OnRemove()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    // Stops a fill that is still waiting, since its index would no longer fit the shortened list.
    ++m_fill;
    // Top-level rows stand in the order of the watch list, so the row's index is the watch's
    // index. It has to be taken before the row is deleted. A member row inside an object has no
    // watch of its own and just leaves the tree.
    if (!item->parent())
        m_session.watches.RemoveWatch(m_tree->indexOfTopLevelItem(item));
    delete item;
}

void CWatchDlg::OnRemoveAll()
{
    // Raised before the list is emptied, so a waiting fill adds no row to the cleared tree.
    ++m_fill;
    CDebugWatchList& watches = m_session.watches;
    while (watches.GetCount())
        watches.RemoveWatch(0);
    m_tree->Clear();
}

// ---------------------------------------------------------------- breakpoints

QList<CScintillaMDIView*> OpenCodeViews()
{
    QList<CScintillaMDIView*> views;
    // Documents whose first view is not a code view fail the cast and are left out; without an
    // application the list is empty.
    if (CWinApp* app = AfxGetApp())
        for (CDocTemplate* tmpl : app->GetDocTemplates())
            for (CDocument* doc : tmpl->GetDocuments())
                if (auto* view = qobject_cast<CScintillaMDIView*>(doc->GetFirstView()))
                    views << view;
    return views;
}

CScintillaMDIView* FindEditorView(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // An exact match is tried over all views first, so where two open files differ only in case,
    // the one really meant is found.
    const QList<CScintillaMDIView*> views = OpenCodeViews();
    for (CScintillaMDIView* view : views)
        if (view->GetDocPathName() == path)
            return view;
    // Paths the debugger lower-cased for comparison still find their file.
    for (CScintillaMDIView* view : views)
        if (view->GetDocPathName().compare(path, Qt::CaseInsensitive) == 0)
            return view;
    return nullptr;
}

QList<QPair<QString, bool>> CollectBreakpointEntries()
{
    QList<QPair<QString, bool>> entries;
    // Scintilla takes marker sets as bit masks, one bit per marker number, so one search finds
    // both kinds.
    const int mask = (1 << kMarkerBreakpoint) | (1 << kMarkerDisabledBreakpoint);
    for (CScintillaMDIView* view : OpenCodeViews()) {
        CScintillaCtrl& ctrl = view->GetCtrl();
        // The search returns -1 when no marked line is left. It includes its start line, so the
        // next search must begin at line + 1 or it would find the same line forever.
        for (long line = ctrl.send(B::SCI_MARKERNEXT, 0, mask); line >= 0;
             line = ctrl.send(B::SCI_MARKERNEXT, uintptr_t(line + 1), mask)) {
            // A line carrying both markers yields one entry, and it counts as enabled.
            const bool enabled = (ctrl.send(B::SCI_MARKERGET, uintptr_t(line)) & (1 << kMarkerBreakpoint)) != 0;
            entries << qMakePair(FormatBreakpointEntry(view->GetDocPathName(), int(line)), enabled);
        }
    }
    // Sorted by the text of the entry, which brings the breakpoints of one file together whatever
    // the order of the open views.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// Replaces the breakpoints of all open code views with the given entries. A breakpoint missing
// from the entries is thereby removed. May throw CDebugError from the session, at a point where
// the markers are already in place.
void ApplyBreakpointEntries(const DebugWindowSession& session, const QList<QPair<QString, bool>>& entries)
{
    for (CScintillaMDIView* view : OpenCodeViews()) {
        view->GetCtrl().send(B::SCI_MARKERDELETEALL, uintptr_t(kMarkerBreakpoint));
        view->GetCtrl().send(B::SCI_MARKERDELETEALL, uintptr_t(kMarkerDisabledBreakpoint));
    }
    for (const auto& entry : entries) {
        QString path;
        int line = 0;
        // Entries that cannot be parsed, or whose file is no longer open, are skipped without a
        // message.
        if (!ParseBreakpointEntry(entry.first, path, line))
            continue;
        if (CScintillaMDIView* view = FindEditorView(path))
            view->GetCtrl().send(B::SCI_MARKERADD, uintptr_t(line),
                                 entry.second ? kMarkerBreakpoint : kMarkerDisabledBreakpoint);
    }
    CJSDebugger& debugger = session.debugger;
    // The markers must be complete by now, because setBreakpoints() builds the session's
    // breakpoints from them. The old ones go first so that removed or disabled ones do not linger
    // in the browser. Without a connection only the markers change.
    if (debugger.IsConnected()) {
        debugger.RemoveAllBreakpoints();
        session.setBreakpoints();
    }
}

bool GoToLineAndFlash(const QString& path, int line)
{
    // Only files already open in a code view are shown; for others the function returns false and
    // opens nothing.
    if (!FindEditorView(path))
        return false;
    if (CEditMDIApp* app = GetEditApp())
        app->OpenDocumentFile(path);
    // Looked up again after the open call and held in a guarded pointer, because the timers below
    // outlive this function.
    QPointer<CScintillaMDIView> view = FindEditorView(path);
    if (!view)
        return false;
    view->window()->raise();
    view->setFocus();
    CScintillaCtrl& ctrl = view->GetCtrl();
    ctrl.send(B::SCI_MARKERDELETEALL, uintptr_t(kMarkerCurrentLine));
    view->GoToLine(line);
    ctrl.send(B::SCI_SETEMPTYSELECTION, uintptr_t(ctrl.PositionFromLine(line)));
    ctrl.send(B::SCI_MARKERADD, uintptr_t(line), kMarkerCurrentLine);
    // The marker blinks a few times and then goes.
    for (int i = 1; i <= kBlinks; ++i)
        QTimer::singleShot(150 * i, view, [view, line, i] {
            // The last step runs 900 ms after the call (150 * 6), and the view may be closed by
            // then; the guarded pointer is null in that case.
            if (view)
                view->GetCtrl().send(i % 2 ? B::SCI_MARKERDELETE : B::SCI_MARKERADD, uintptr_t(line),
                                     kMarkerCurrentLine);
        });
    return true;
}

// The list is a working copy of the markers. Ticking, disabling and removing change only the list;
// accept() carries it over to the views, and Cancel leaves them as they were.
CBreakpointsDlg::CBreakpointsDlg(const DebugWindowSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(Name(207));
    setWindowTitle(QStringLiteral("Breakpoints"));
    m_list = new QListWidget(this);
    m_list->setObjectName(Name(1104));
    for (const auto& entry : CollectBreakpointEntries()) {
        auto* item = new QListWidgetItem(entry.first, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.second ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QVBoxLayout;
    auto add = [&](int id, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(Name(id));
        // Id 1 is OK, the only button that Enter may press.
        button->setAutoDefault(id == 1);
        buttons->addWidget(button);
        return button;
    };
    connect(add(1106, QStringLiteral("Enable all")), &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(add(1108, QStringLiteral("Disable all")), &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    connect(add(1103, QStringLiteral("Remove")), &QPushButton::clicked, this, [this] {
        // Deleting a list item also takes it out of its list, and deleting null does nothing when
        // no row is current.
        delete m_list->currentItem();
        UpdateButtons();
    });
    connect(add(1107, QStringLiteral("Remove all")), &QPushButton::clicked, this, [this] {
        m_list->clear();
        UpdateButtons();
    });
    connect(add(1109, QStringLiteral("Show me!")), &QPushButton::clicked, this, &CBreakpointsDlg::OnShowMe);
    buttons->addStretch();
    connect(add(1, QStringLiteral("OK")), &QPushButton::clicked, this, &QDialog::accept);
    connect(add(2, QStringLiteral("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // Connected only now that the buttons exist, because UpdateButtons uses what findChild returns
    // without a check.
    connect(m_list, &QListWidget::currentRowChanged, this, &CBreakpointsDlg::UpdateButtons);
    UpdateButtons();
}

void CBreakpointsDlg::UpdateButtons()
{
    const bool any = m_list->count() > 0;
    const bool selected = m_list->currentItem() != nullptr;
    // These three act on the whole list, the two below on the current row.
    for (int id : {1106, 1108, 1107})
        findChild<QPushButton*>(Name(id))->setEnabled(any);
    for (int id : {1103, 1109})
        findChild<QPushButton*>(Name(id))->setEnabled(selected);
}

void CBreakpointsDlg::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CBreakpointsDlg::OnShowMe()
{
    QString path;
    int line = 0;
    if (m_list->currentItem() && ParseBreakpointEntry(m_list->currentItem()->text(), path, line))
        GoToLineAndFlash(path, line);
}

void CBreakpointsDlg::accept()
{
    QList<QPair<QString, bool>> entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries << qMakePair(m_list->item(i)->text(), m_list->item(i)->checkState() == Qt::Checked);
    // The markers are set before the session is touched, so an error from the debugger leaves
    // nothing to go back to in the list. The dialog therefore closes first and the error is then
    // thrown on.
    try {
        ApplyBreakpointEntries(m_session, entries);
    } catch (const CDebugError&) {
        QDialog::accept();
        throw;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- connect

CApplicationsDialog::CApplicationsDialog(CJSDebugger& debugger, QWidget* parent) : QDialog(parent)
{
    setObjectName(Name(130));
    setWindowTitle(QStringLiteral("Connect debugger..."));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(Name(1001));
    m_tree->setHeaderHidden(true);
    for (int i = 0; i < debugger.GetApplicationCount(); ++i) {
        auto* root = new QTreeWidgetItem(m_tree, {debugger.GetApplicationName(i)});
        // -1 marks an application's heading, which cannot be connected to; the rows of its
        // documents carry the application's index.
        root->setData(0, Qt::UserRole, -1);
        // An application whose documents cannot be fetched is still listed, but has no row that
        // can be chosen.
        if (debugger.RefreshDocumentNodes(i))
            for (const QString& document : debugger.GetApplication(i).documents) {
                auto* child = new QTreeWidgetItem(root, {document});
                child->setData(0, Qt::UserRole, i);
            }
        root->setExpanded(true);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(Name(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(Name(2));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this, ok](QTreeWidgetItem* item) {
        // The result is an application's index, not a document's: with two documents listed under
        // application 1, either row gives 1. A heading or no row gives -1 and disables OK.
        m_selected = item ? item->data(0, Qt::UserRole).toInt() : -1;
        ok->setEnabled(m_selected >= 0);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
}
