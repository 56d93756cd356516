/*
 * Edits the command shortcuts on a working copy of the shortcut table. PreparePage copies the
 * manager's table into m_table and fills the tree from the menus, followed by the commands found
 * only elsewhere. Assign, Remove and Reset change that copy, then refresh the keys column and the
 * details of the current command. ApplyPage hands the copy back to the manager. What ties the tree
 * to the table is the command id stored in each command's item, so a new kind of row needs that id
 * to be editable.
 */
#include "shell/ui/keyboardpage.h"
#include "shell/shell_ids.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/mainframe.h"

#include "platform/prompt.h"
#include "platform/ui/commandregistry.h"
#include "platform/wintypes.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {
// Menu headings and the "Keys only" group carry no value here, so toInt() gives 0 for them. Id 0
// therefore means "no command" all through this page.
constexpr int kIdRole = Qt::UserRole;

// The key field tells of every key as it is pressed, not only when the user
// stops typing.
class CKeyField : public QKeySequenceEdit {
public:
    using QKeySequenceEdit::QKeySequenceEdit;
    // May be empty; it is then skipped.
    std::function<void()> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base class goes first, so that keySequence() already holds the new key when onKey
        // reads it.
        QKeySequenceEdit::keyPressEvent(event);
        if (onKey)
            onKey();
    }
};

// Turns a menu text into a bare name: "&Save As...\tF12" loses its key hint at the tab, then the
// '&', then the three dots, and becomes "Save As".
QString PlainText(const QString& menuText)
{
    QString text = menuText.section('\t', 0, 0);
    // "&&" stands for a real ampersand. It is parked as \x01 while the mnemonic marks are removed,
    // so "Find && Replace" ends as "Find & Replace" and keeps its sign.
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove('&');
    text.replace('\x01', '&');
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}

// Gives one text for the keys column, such as "Ctrl+S, F2". An empty list gives an empty text,
// which blanks the column of a command that has lost its last key.
QString KeysShown(const CShortcutTable::Keys& keys)
{
    QStringList parts;
    for (const QKeySequence& k : keys)
        parts << k.toString(QKeySequence::NativeText);
    return parts.join(QLatin1String(", "));
}

// Walks the menu and calls itself for each submenu, so the tree nests as the menus do. Only the
// command items get an id; a submenu's item is a heading. The tree items belong to their parent
// item.
void AddMenu(QTreeWidgetItem* parent, const QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            auto* sub = new QTreeWidgetItem(parent, {PlainText(a->text())});
            AddMenu(sub, a->menu());
            continue;
        }
        const int id = CMDIFrameWnd::CommandIdOf(a);
        // Separators are already gone here; this drops the actions whose id the user may not
        // rebind, so they never reach the table from this page.
        if (!CCustomizeManager::IsCustomizableCommand(id))
            continue;
        auto* item = new QTreeWidgetItem(parent, {PlainText(a->text())});
        item->setData(0, kIdRole, id);
    }
}
}

// Builds the widgets and their connections only. The tree and m_table stay empty until PreparePage
// runs. The widgets are children of the page, which deletes them.
CKeyboardPage::CKeyboardPage(CMainFrame* frame, CCustomizeManager* manager) : m_frame(frame), m_manager(manager)
{
    setObjectName(QString::number(IDD_CUST_KEYBOARD));
    m_commands = new QTreeWidget(this);
    m_commands->setObjectName(QString::number(IDC_KEYS_COMMANDS));
    m_commands->setHeaderLabels({tr("Command"), tr("Keys")});
    // Names are never cut: the column is as wide as its longest shown name (a
    // scroll bar beyond that), and the list asks for room for every name.
    m_commands->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_commands->header()->setStretchLastSection(true);
    m_current = new QListWidget(this);
    m_current->setObjectName(QString::number(IDC_KEYS_CURRENT));
    auto* keyField = new CKeyField(this);
    // The member has the base type, which knows no onKey; the local keyField keeps the derived
    // type for setting the callback below.
    m_newKey = keyField;
    m_newKey->setObjectName(QString::number(IDC_KEYS_NEW));
    m_assignedTo = new QLabel(this);
    m_assignedTo->setObjectName(QString::number(IDC_KEYS_ASSIGNED_TO));
    m_assignedTo->setWordWrap(true);
    m_assign = new QPushButton(tr("&Assign"), this);
    m_assign->setObjectName(QString::number(IDC_KEYS_ASSIGN));
    m_remove = new QPushButton(tr("Re&move"), this);
    m_remove->setObjectName(QString::number(IDC_KEYS_REMOVE));
    auto* reset = new QPushButton(tr("Reset &All"), this);
    reset->setObjectName(QString::number(IDC_KEYS_RESET));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("&Commands:"), this), 0, 0);
    // Spans rows 1 to 7, so the tree stands beside the whole right column from the key list down
    // to Reset All.
    layout->addWidget(m_commands, 1, 0, 7, 1);
    layout->addWidget(new QLabel(tr("C&urrent keys:"), this), 0, 1);
    layout->addWidget(m_current, 1, 1);
    layout->addWidget(m_remove, 2, 1);
    layout->addWidget(new QLabel(tr("Press &new shortcut key:"), this), 3, 1);
    layout->addWidget(m_newKey, 4, 1);
    layout->addWidget(m_assignedTo, 5, 1);
    layout->addWidget(m_assign, 6, 1);
    layout->addWidget(reset, 7, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    connect(m_commands, &QTreeWidget::currentItemChanged, this, [this] { ShowCommandKeys(); });
    connect(m_current, &QListWidget::currentRowChanged, this, [this] { m_remove->setEnabled(m_current->currentRow() >= 0); });
    keyField->onKey = [this] {
        // One combination per key: a further press replaces the one before.
        const QKeySequence seq = m_newKey->keySequence();
        // The field records several combinations as one sequence. Ctrl+K followed by Ctrl+C gives
        // a count of 2, and seq[1], Ctrl+C, is what stays.
        if (seq.count() > 1)
            m_newKey->setKeySequence(QKeySequence(seq[seq.count() - 1]));
        ShowKeyOwner();
    };
    // Covers the changes made without a key press, such as the clear() after an assignment.
    connect(m_newKey, &QKeySequenceEdit::keySequenceChanged, this, [this] { ShowKeyOwner(); });
    connect(m_assign, &QPushButton::clicked, this, [this] { OnAssign(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
}

// The table must be copied before the tree is filled: both the "Keys only" group and the keys
// column read m_table. Edits not applied before this call are lost.
void CKeyboardPage::PreparePage()
{
    m_table = m_manager->GetShortcuts();
    FillCommands();
}

// Hands over the whole table, not single changes. Keys were already checked when they were
// assigned, so there is nothing left here to refuse.
bool CKeyboardPage::ApplyPage()
{
    m_manager->SetShortcuts(m_table);
    return true;
}

// The order matters: menu commands first, then AddKeysOnly, which skips the ids already in the
// tree, then the keys of all rows, and last the width, which needs every name in place.
void CKeyboardPage::FillCommands()
{
    // Deletes the old items and the selection with them, so ShowCommandKeys below starts with no
    // command.
    m_commands->clear();
    if (QMenuBar* bar = m_frame->menuBar())
        for (QAction* a : bar->actions())
            if (a->menu()) {
                auto* top = new QTreeWidgetItem(m_commands, {PlainText(a->text())});
                AddMenu(top, a->menu());
            }
    AddKeysOnly();
    RefreshKeysColumn();
    ShowCommandKeys();
    int widest = 0;
    for (QTreeWidgetItemIterator it(m_commands); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // A command directly in a menu has depth 1 and so stands two indentations in. With an
        // indentation of 20, a name 150 pixels wide needs 190.
        widest = qMax(widest, m_commands->fontMetrics().horizontalAdvance((*it)->text(0))
                                  + (depth + 1) * m_commands->indentation());
    }
    const int keys = m_commands->fontMetrics().horizontalAdvance(QStringLiteral("Ctrl+Shift+F12, Ctrl+Alt+F12"));
    // The sample text leaves room for two long combinations. A widest name of 300 and keys of 200
    // ask for 540 pixels; 500 and 200 would ask for 740 and are held at 720.
    m_commands->setMinimumWidth(qMin(widest + keys + 40, 720));
}

// Must follow every change of m_table. It rewrites all rows, since a command may stand in several
// menus and a reassigned key changes two commands at once.
void CKeyboardPage::RefreshKeysColumn()
{
    for (QTreeWidgetItemIterator it(m_commands); *it; ++it)
        if (const int id = (*it)->data(0, kIdRole).toInt())
            (*it)->setText(1, KeysShown(m_table.GetKeys(id)));
}

// Tries the registry first, then the toolbar tips. An empty result means that neither has a name,
// and AddKeysOnly decides what to do then.
QString CKeyboardPage::KeysOnlyName(int id) const
{
    if (QString name = CCommandRegistry::Instance().Name(id); !name.isEmpty())
        return name;
    // A toolbar button's tip without its key hint: "Set Bookmark (Ctrl+F2)".
    for (const QToolBar* bar : m_frame->findChildren<QToolBar*>())
        for (const QAction* a : bar->actions())
            if (CMDIFrameWnd::CommandIdOf(a) == id && !a->toolTip().isEmpty())
                return a->toolTip().section(QLatin1String(" ("), 0, 0).trimmed();
    return QString();
}

void CKeyboardPage::AddKeysOnly()
{
    // The commands the main window's routing reaches (not another program's, not
    // only a list's own pop-up) that stand in no menu, every key of the tables and
    // every toolbar button.
    QSet<int> shown;
    // Reads the ids from the tree itself, so the menus must have been added before.
    for (QTreeWidgetItemIterator it(m_commands); *it; ++it)
        if (const int id = (*it)->data(0, kIdRole).toInt())
            shown.insert(id);
    const CCommandRegistry& registry = CCommandRegistry::Instance();
    QList<int> candidates;
    for (int id : registry.Commands()) {
        const CCommandRegistry::Known k = registry.Find(id);
        if (k.Serves(CommandContext::AnyWindow) || k.Serves(CommandContext::CodeView) ||
            k.Serves(CommandContext::DesignerView) || k.Serves(CommandContext::OutputList))
            candidates << id;
    }
    // Both tables count. A command whose last key was removed still comes in through its default
    // key, and one with only a user's key through m_table.
    candidates << m_manager->GetDefaultShortcuts().Commands() << m_table.Commands();
    // A toolbar button's command before any view has registered it.
    for (const QToolBar* bar : m_frame->findChildren<QToolBar*>())
        for (const QAction* a : bar->actions())
            if (const int id = CMDIFrameWnd::CommandIdOf(a))
                candidates << id;
    QList<QPair<QString, int>> rows;
    for (int id : candidates) {
        // The candidates overlap, as a command can be registered, have a key and stand on a
        // toolbar. The set therefore also takes in each id accepted below, which keeps a command
        // to one row.
        if (shown.contains(id) || !CCustomizeManager::IsCustomizableCommand(id))
            continue;
        QString name = KeysOnlyName(id);
        const bool hasKeys = !m_manager->GetDefaultShortcuts().GetKeys(id).isEmpty() || !m_table.GetKeys(id).isEmpty();
        // A range's ids without a name of their own (the designer's forwarded
        // commands) would be bare numbers.
        if (name.isEmpty() && !hasKeys)
            continue;
        // A command with a key is listed even without a name, or its key could not be seen or
        // removed here: id 40123 would show as "Command 40123".
        if (name.isEmpty())
            name = tr("Command %1").arg(id);
        shown.insert(id);
        rows << qMakePair(name, id);
    }
    if (rows.isEmpty())
        return;
    // Pairs sort by name, then by id. The comparison is by character code, so capitals come before
    // small letters.
    std::sort(rows.begin(), rows.end());
    auto* group = new QTreeWidgetItem(m_commands, {tr("Keys only")});
    for (const auto& [name, id] : rows) {
        auto* item = new QTreeWidgetItem(group, {name});
        item->setData(0, kIdRole, id);
    }
}

// Gives 0 with no selection and also for a heading; the callers treat both as "no command".
int CKeyboardPage::CurrentCommand() const
{
    const QTreeWidgetItem* item = m_commands->currentItem();
    return item ? item->data(0, kIdRole).toInt() : 0;
}

// Searches the tree, so it knows names only after FillCommands. The first match wins for a command
// in several menus, and an id without a row comes back as its number. Do not pass 0: headings read
// as 0 too.
QString CKeyboardPage::CommandName(int id) const
{
    for (QTreeWidgetItemIterator it(m_commands); *it; ++it)
        if ((*it)->data(0, kIdRole).toInt() == id)
            return (*it)->text(0);
    return QString::number(id);
}

// Lists the keys in the order of GetKeys. OnRemove uses the row as an index into that same list,
// so the rows must not be sorted or filtered.
void CKeyboardPage::ShowCommandKeys()
{
    m_current->clear();
    const int id = CurrentCommand();
    for (const QKeySequence& k : m_table.GetKeys(id))
        m_current->addItem(k.toString(QKeySequence::NativeText));
    // The refilled list has no chosen row; choosing one enables the button again.
    m_remove->setEnabled(false);
    ShowKeyOwner();
}

void CKeyboardPage::ShowKeyOwner()
{
    const QKeySequence key = m_newKey->keySequence();
    const int id = CurrentCommand();
    // An unusable key leaves Assign enabled as long as a command is chosen; OnAssign then refuses
    // it with a message.
    m_assign->setEnabled(id && !key.isEmpty());
    if (key.isEmpty()) {
        m_assignedTo->clear();
        return;
    }
    if (!CShortcutTable::IsUsableKey(key)) {
        m_assignedTo->setText(tr("This key is used for typing; choose one with Ctrl or Alt, or a function key."));
        return;
    }
    // Asks the working copy, so keys assigned or removed on this page count before they are
    // applied.
    const int owner = m_table.CommandOf(key);
    m_assignedTo->setText(owner ? tr("Currently assigned to: %1").arg(CommandName(owner))
                                : tr("Currently unassigned"));
}

// Checks from cheap to costly: a command and a key, a usable key, not already its own, and only
// then the question about another owner. Each early return leaves the table and the typed key as
// they were.
void CKeyboardPage::OnAssign()
{
    const int id = CurrentCommand();
    const QKeySequence key = m_newKey->keySequence();
    if (!id || key.isEmpty())
        return;
    if (!CShortcutTable::IsUsableKey(key)) {
        platform::MessageBox(tr("%1 is used for typing and cannot be a command's key. Choose a key with Ctrl "
                                "or Alt, or a function key.")
                                 .arg(key.toString(QKeySequence::NativeText)),
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int owner = m_table.CommandOf(key);
    if (owner == id)
        return;
    // A key without an owner is assigned without a question. With an owner, any answer but Yes
    // keeps the key where it is.
    if (owner &&
        platform::MessageBox(tr("%1 is assigned to \"%2\".\nAssign it to \"%3\" instead?")
                                 .arg(key.toString(QKeySequence::NativeText), CommandName(owner), CommandName(id)),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // There is no separate Remove for the former owner, so taking the key from it rests on
    // CShortcutTable::Assign.
    m_table.Assign(id, key);
    m_newKey->clear();
    RefreshKeysColumn();
    ShowCommandKeys();
}

// The row is checked against a fresh copy of the keys, which also keeps keys[row] valid while
// Remove changes the table.
void CKeyboardPage::OnRemove()
{
    const int id = CurrentCommand();
    const int row = m_current->currentRow();
    const CShortcutTable::Keys keys = m_table.GetKeys(id);
    if (!id || row < 0 || row >= keys.size())
        return;
    m_table.Remove(id, keys[row]);
    RefreshKeysColumn();
    ShowCommandKeys();
}

// Replaces the working copy only, and without asking. The manager keeps its table until ApplyPage.
void CKeyboardPage::OnReset()
{
    m_table = m_manager->GetDefaultShortcuts();
    RefreshKeysColumn();
    ShowCommandKeys();
}
