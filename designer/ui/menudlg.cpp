/*
 * Edits a menu tree that the dialog owns in m_menu, with the preview drawing and selecting in that
 * same tree through a pointer. The tree's current item links everything: a click in the preview or
 * a command button changes it and RefreshFields copies it into the fields, while typing runs
 * ApplyFields, which copies the fields back. The flag m_filling keeps these two directions apart.
 * SetFolder must be called before DoModal, and edits reach the disk only through the two save
 * buttons.
 */
#include "designer/ui/menudlg.h"

#include "designer/ui/menupreview.h"
#include "designer/webmenu_ids.h"
#include "foundation/files/appfolder.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "platform/ui/desktopopen.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace webmenu;

namespace {

// Gives an empty tip when the string table has no entry for the id. The replacement works on a
// copy, so the table's own text keeps its carriage returns while the tooltip gets line feeds.
QString Tip(int id)
{
    const QString* text = platform::FindString(id);
    return text ? QString(*text).replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString();
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Without this, Enter in one of the edit fields could press a button such as "Add new item" or
    // "Delete".
    button->setAutoDefault(false);
    return button;
}

} // namespace

CMenuDlg::CMenuDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_WEBMENU));
    setWindowTitle(QStringLiteral("Web Menu"));
    setStyleSheet(QStringLiteral("QToolTip { background-color: rgb(227, 249, 249); color: black; }"));

    m_preview = new CMenuPreview(this);
    m_preview->setObjectName(QString::number(IDC_PREVIEW));
    // The preview holds a pointer to the dialog's tree, not a copy, so edits need only a repaint
    // to show.
    m_preview->SetMenu(&m_menu);
    connect(m_preview, &CMenuPreview::SelectionChanged, this, &CMenuDlg::RefreshFields);

    auto* itemBox = new QGroupBox(QStringLiteral(" Item "), this);
    auto* itemGrid = new QGridLayout(itemBox);
    // AddEdit makes the field a child of the dialog; adding it to the group box's grid below moves
    // it into that box.
    m_text = AddEdit(IDC_ITEM_TEXT, Tip(IDC_ITEM_TEXT));
    m_link = AddEdit(IDC_LINK, Tip(IDC_LINK));
    m_frame = AddEdit(IDC_FRAME, Tip(IDC_FRAME));
    itemGrid->addWidget(new QLabel(QStringLiteral("Text"), itemBox), 0, 0);
    itemGrid->addWidget(m_text, 0, 1);
    itemGrid->addWidget(new QLabel(QStringLiteral("Link"), itemBox), 1, 0);
    itemGrid->addWidget(m_link, 1, 1);
    itemGrid->addWidget(new QLabel(QStringLiteral("Frame"), itemBox), 2, 0);
    itemGrid->addWidget(m_frame, 2, 1);

    auto* subBox = new QGroupBox(QStringLiteral(" Item's Sub-menu "), this);
    auto* subGrid = new QGridLayout(subBox);
    m_itemLength = AddEdit(IDC_ITEM_LENGTH, Tip(IDC_ITEM_LENGTH));
    m_left = AddEdit(IDC_LEFT, Tip(IDC_LEFT));
    m_top = AddEdit(IDC_TOP, Tip(IDC_TOP));
    m_width = AddEdit(IDC_WIDTH, Tip(IDC_WIDTH));
    subGrid->addWidget(new QLabel(QStringLiteral("Item\nheight"), subBox), 0, 0);
    subGrid->addWidget(m_itemLength, 0, 1);
    subGrid->addWidget(new QLabel(QStringLiteral("Left"), subBox), 0, 2);
    subGrid->addWidget(m_left, 0, 3);
    subGrid->addWidget(new QLabel(QStringLiteral("Top"), subBox), 1, 2);
    subGrid->addWidget(m_top, 1, 3);
    subGrid->addWidget(new QLabel(QStringLiteral("Width"), subBox), 1, 0);
    subGrid->addWidget(m_width, 1, 1);

    auto* addRight = MakeButton(IDC_ADD_RIGHT, QStringLiteral("Add new item"), this);
    auto* addBelow = MakeButton(IDC_ADD_BELOW, QStringLiteral("Add new item"), this);
    auto* remove = MakeButton(IDC_DELETE, QStringLiteral("Delete"), this);
    addRight->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    addBelow->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // The add commands return the new item and the others a bool, hence the two runners RunAdd and
    // Run.
    connect(addRight, &QPushButton::clicked, this, [this] { RunAdd(&CMenuCtl::AddItemRight); });
    connect(addBelow, &QPushButton::clicked, this, [this] { RunAdd(&CMenuCtl::AddItemBelow); });
    connect(remove, &QPushButton::clicked, this, [this] { Run(&CMenuCtl::DeleteSelected); });

    auto* moves = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
        bool (CMenuCtl::*command)();
    } moveButtons[] = {{IDC_MOVE_FIRST, "|<", &CMenuCtl::MoveToBeginning},
                       {IDC_MOVE_PREVIOUS, "<", &CMenuCtl::MoveToPrevious},
                       {IDC_MOVE_NEXT, ">", &CMenuCtl::MoveToNext},
                       {IDC_MOVE_LAST, ">|", &CMenuCtl::MoveToEnd}};
    for (const auto& m : moveButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(m.id));
        button->setText(QString::fromLatin1(m.text));
        button->setToolTip(Tip(m.id));
        // Copied out of the table because the lambda outlives both the loop variable and the
        // array, which end with the constructor.
        const auto command = m.command;
        connect(button, &QToolButton::clicked, this, [this, command] { Run(command); });
        moves->addWidget(button);
    }
    addRight->setToolTip(Tip(IDC_ADD_RIGHT));
    addBelow->setToolTip(Tip(IDC_ADD_BELOW));
    remove->setToolTip(Tip(IDC_DELETE));

    auto* save = MakeButton(IDOK_SAVE, QStringLiteral("Save changes"), this);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    auto* preview = MakeButton(IDC_SAVE_PREVIEW, QStringLiteral("Save && Preview"), this);
    auto* close = MakeButton(IDCANCEL_CLOSE, QStringLiteral("Close"), this);
    connect(save, &QPushButton::clicked, this, &CMenuDlg::SaveChanges);
    connect(preview, &QPushButton::clicked, this, &CMenuDlg::SaveAndPreview);
    // Closing writes nothing, so changes made since the last save are dropped with the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* commands = new QHBoxLayout;
    commands->addWidget(addRight);
    commands->addWidget(addBelow);
    commands->addLayout(moves);
    commands->addWidget(remove);
    commands->addStretch();
    auto* fields = new QHBoxLayout;
    fields->addWidget(itemBox, 3);
    fields->addWidget(subBox, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(preview);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(commands);
    layout->addLayout(fields);
    layout->addLayout(bottom);
}

QLineEdit* CMenuDlg::AddEdit(int id, const QString& tip)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setToolTip(tip);
    // setText emits textChanged just as typing does. Without the m_filling test, moving from item
    // A to item B would go wrong at the first setText: ApplyFields would run while the link field
    // still held A's link and store it in B.
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            ApplyFields();
    });
    return edit;
}

void CMenuDlg::OnInitDialog()
{
    m_menu.LoadMenuDef(m_folder + QStringLiteral("webmenu.js"));
    // The commands and fields all act on a current item.
    m_menu.EnsureItem();
    // With no text remembered, RefreshFields treats the first item's text as new and puts the
    // focus on it, unless that text is empty.
    m_shownText.clear();
    RefreshFields();
}

int CMenuDlg::DoModal()
{
    OnInitDialog();
    return platform::Prompt().ExecDialog(*this);
}

// Copies the current item into the fields, blanking them when there is none. It must run after
// each change of the current item, or the next keystroke would write the old item's values into
// the new one.
void CMenuDlg::RefreshFields()
{
    m_filling = true;
    const CMenuItem* item = m_menu.GetCurrentMenuItem();
    m_text->setText(item ? item->m_text : QString());
    m_link->setText(item ? item->m_url : QString());
    m_frame->setText(item ? item->m_frame : QString());
    // The geometry belongs to the submenu that the item opens, not to the item, so an item without
    // sub-items has none to show.
    const CMenuCtl* sub = item && item->HasSubItems() ? item->SubMenu() : nullptr;
    QLineEdit* const geometry[] = {m_left, m_top, m_width, m_itemLength};
    // Same order as the geometry array above; the loop pairs the two by index.
    const QString values[] = {sub ? sub->m_left : QString(), sub ? sub->m_top : QString(),
                              sub ? sub->m_width : QString(), sub ? sub->m_itemLength : QString()};
    for (int k = 0; k < 4; ++k) {
        geometry[k]->setText(values[k]);
        geometry[k]->setEnabled(sub != nullptr);
    }
    m_filling = false;
    // A text other than the last one shown usually means another item, so its text is selected for
    // overtyping. If the text is unchanged, the focus stays where it is, for example after a move
    // of the same item.
    if (m_text->text() != m_shownText) {
        m_text->setFocus();
        m_text->selectAll();
    }
    m_shownText = m_text->text();
    m_preview->update();
}

// Writes the fields into the current item on each keystroke, so there is no separate step to
// confirm an edit. All fields are written together, which is why they must all belong to that
// item.
void CMenuDlg::ApplyFields()
{
    CMenuItem* item = m_menu.GetCurrentMenuItem();
    if (!item)
        return;
    // Compared before the assignment below, which would make the two equal.
    const bool textChanged = item->m_text != m_text->text();
    item->m_text = m_text->text();
    item->m_url = m_link->text();
    item->m_frame = m_frame->text();
    // The same condition as in RefreshFields: without sub-items the geometry fields are blank and
    // disabled, and their contents must not be stored.
    if (item->HasSubItems()) {
        CMenuCtl* sub = item->SubMenu();
        sub->m_left = m_left->text();
        sub->m_top = m_top->text();
        sub->m_width = m_width->text();
        sub->m_itemLength = m_itemLength->text();
    }
    // Typed text counts as already shown; otherwise the next RefreshFields of this item would take
    // the focus and select the text again.
    m_shownText = m_text->text();
    // The preview draws item texts only, so a new link, frame or geometry value needs no repaint.
    if (textChanged)
        m_preview->update();
}

// Refreshes whether or not the command reports success, since a deletion or move may leave another
// item current.
void CMenuDlg::Run(bool (CMenuCtl::*command)())
{
    (m_menu.*command)();
    RefreshFields();
}

// A null result means no item was added, and the fields and focus then stay untouched.
void CMenuDlg::RunAdd(CMenuItem* (CMenuCtl::*command)())
{
    if ((m_menu.*command)())
        RefreshFields();
}

// Writes the same file that OnInitDialog reads. The name is appended directly, so m_folder must
// end with a separator.
void CMenuDlg::SaveChanges()
{
    m_menu.SaveMenuDef(m_folder + QStringLiteral("webmenu.js"));
}

void CMenuDlg::SaveAndPreview()
{
    // Saved first, so that the files on disk match the dialog before the page opens.
    SaveChanges();
    const QString target = m_folder + QStringLiteral("Preview.htm");
    if (!QFile::exists(target)) {
        // The template depends on the menu's direction, but either one is stored in the folder
        // under the name Preview.htm.
        const QString page = m_menu.IsVertical() ? QStringLiteral("LPreview.htm") : QStringLiteral("Preview.htm");
        QFile::copy(GetAppFolder() + QStringLiteral("Bin/") + page, target);
    }
    platform::OpenWithDesktop(target);
}
