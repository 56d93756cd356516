/*
 * Maps an insert command to a modal dialog and turns the user's entries into UTF-8 markup.
 * RunFormElementDialog creates the dialog, runs it and reads the text back before destroying it.
 * Each element dialog's constructor adds its rows and ends with Finish, which routes OK through
 * the virtual Accept; that step fills an element object, or assembles the text itself, and leaves
 * the result in m_html. The list dialog keeps no separate model: its options live as text in the
 * tree widget, are edited through a small item dialog and are read back from the tree on OK.
 */
#include "designer/ui/formdlgs.h"

#include "designer/designer_ids.h"
#include "designer/elementdlg_ids.h"
#include "designer/htmlfactory.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using namespace elementdlg;

namespace {

// The whole text as an integer within [low, high]; otherwise the user is told,
// the field gets the focus and false is returned.
bool RangeChecked(QLineEdit* edit, int low, int high, int* value)
{
    bool ok = false;
    // toInt fails on empty text, on trailing letters and on numbers too large for an int, so those
    // get the first message and not the range one. With limits 1 and 100, "100" passes, while "0"
    // and "101" get the second message.
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        platform::MessageBox(QStringLiteral("Please enter an integer."), MB_OK | MB_ICONEXCLAMATION);
    } else if (v < low || v > high) {
        platform::MessageBox(QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high),
                             MB_OK | MB_ICONEXCLAMATION);
    } else {
        *value = v;
        return true;
    }
    edit->setFocus();
    edit->selectAll();
    return false;
}

// The button kinds: the type written and the label the kind proposes are the same text.
const struct {
    int id;
    const char* text;
    const char* type;
} kButtonKinds[] = {{IDC_KIND_NORMAL, "Nor&mal", "button"}, {IDC_KIND_SUBMIT, "&Submit", "Submit"},
                    {IDC_KIND_RESET, "&Reset", "Reset"}};

// These words are the stored form of the Selected column as well as its display: the list dialog
// compares cell texts with them, so changing or translating them here means changing those
// comparisons too.
QString YesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

// Has to list the same commands as the switch in RunFormElementDialog; one listed only here would
// be announced as served and then yield empty markup.
bool ProvidesFormElementDialog(int commandId)
{
    switch (commandId) {
    case designer::ID_INSERT_FORM:
    case designer::ID_INSERT_BUTTON:
    case designer::ID_INSERT_CHECKBOX:
    case designer::ID_INSERT_RADIO:
    case designer::ID_INSERT_LIST_MENU:
    case designer::ID_INSERT_TEXT_FIELD:
    case designer::ID_INSERT_HIDDEN_FIELD:
        return true;
    default:
        return false;
    }
}

QByteArray RunFormElementDialog(int commandId, QWidget* parent)
{
    // The pointer owns the dialog although it also has a Qt parent; destroying it on return
    // removes it from the parent's children, so it is not deleted twice.
    std::unique_ptr<CFormElementDlg> dialog;
    switch (commandId) {
    case designer::ID_INSERT_FORM:
        dialog = std::make_unique<CFormPropDlg>(parent);
        break;
    case designer::ID_INSERT_BUTTON:
        dialog = std::make_unique<CFormButtonDlg>(parent);
        break;
    case designer::ID_INSERT_CHECKBOX:
        dialog = std::make_unique<CCheckboxPropDlg>(parent);
        break;
    case designer::ID_INSERT_RADIO:
        dialog = std::make_unique<CRadioPropDlg>(parent);
        break;
    case designer::ID_INSERT_LIST_MENU:
        dialog = std::make_unique<CFormMenuDlg>(parent);
        break;
    case designer::ID_INSERT_TEXT_FIELD:
        dialog = std::make_unique<CFormTextDlg>(parent);
        break;
    case designer::ID_INSERT_HIDDEN_FIELD:
        dialog = std::make_unique<CFormHiddenDlg>(parent);
        break;
    default:
        return {};
    }
    if (dialog->DoModal() != IDOK)
        return {};
    return dialog->GetHTML().toUtf8();
}

CFormElementDlg::CFormElementDlg(int id, const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(id));
    setWindowTitle(title);
    // Created without a parent; it joins the dialog in Finish, so a derived constructor that
    // skipped that call would leave its rows without a working layout.
    m_form = new QFormLayout;
}

void CFormElementDlg::Finish()
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(this, false);
    // Accept is the dialogs' own check and build step, accept is QDialog's closing slot. The call
    // happens on a click, after construction, so it reaches the derived version; when that returns
    // false nothing closes and the entries stay.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Accept())
            accept();
    });
    layout->addWidget(buttons);
}

int CFormElementDlg::DoModal()
{
    // Emptied first so that a cancelled second run of the same object does not return the markup
    // of the earlier one.
    m_html.clear();
    // Called here and not from the constructor, because a virtual call during base construction
    // would not reach the derived class.
    Opening();
    return platform::Prompt().ExecDialog(*this) == IDOK ? IDOK : IDCANCEL;
}

QLineEdit* CFormElementDlg::AddEdit(int id, const QString& label, const QString& text)
{
    auto* edit = platform::Named(new QLineEdit(text, this), id);
    m_form->addRow(label, edit);
    return edit;
}

QCheckBox* CFormElementDlg::AddCheck(int id, const QString& text, bool checked)
{
    auto* box = platform::Named(new QCheckBox(text, this), id);
    box->setChecked(checked);
    m_form->addRow(box);
    return box;
}

CFormPropDlg::CFormPropDlg(QWidget* parent) : CFormElementDlg(IDD_FORM_PROP, QStringLiteral("Form Design"), parent)
{
    m_name = AddEdit(IDC_NAME, QStringLiteral("&Name:"));
    m_action = AddEdit(IDC_ACTION, QStringLiteral("&Action:"), QStringLiteral("path-to-your-cgi"));
    m_method = AddEdit(IDC_METHOD, QStringLiteral("&Method:"), QStringLiteral("POST"));
    Finish();
}

bool CFormPropDlg::Accept()
{
    CHTMLForm form;
    form.m_strName = m_name->text();
    form.m_strAction = m_action->text();
    form.m_strMethod = m_method->text();
    // When the form object refuses the values, m_html is still empty from DoModal and the dialog
    // stays open.
    if (!form.IsValid())
        return false;
    m_html = form.GetHTML();
    return true;
}

CFormButtonDlg::CFormButtonDlg(QWidget* parent)
    : CFormElementDlg(IDD_FORM_BUTTON, QStringLiteral("Add Form Button"), parent)
{
    m_name = AddEdit(IDC_NAME, QStringLiteral("&Name:"));
    m_label = AddEdit(IDC_VALUE, QStringLiteral("&Label:"));
    auto* row = new QHBoxLayout;
    // Index k means the same kind in kButtonKinds, in m_kinds and in the result of Kind, so
    // reordering the table also changes which kind is preselected below.
    for (int k = 0; k < 3; ++k) {
        m_kinds[k] = platform::Named(new QRadioButton(QString::fromLatin1(kButtonKinds[k].text), this), kButtonKinds[k].id);
        const QString label = QString::fromLatin1(kButtonKinds[k].type);
        // The label follows the kind until the user edits it afterwards.
        connect(m_kinds[k], &QRadioButton::clicked, this, [this, label] { m_label->setText(label); });
        row->addWidget(m_kinds[k]);
    }
    // setChecked does not emit clicked, so the first kind is preselected while the label stays
    // empty; a label is proposed only once the user clicks a kind.
    m_kinds[0]->setChecked(true);
    m_form->addRow(row);
    Finish();
}

int CFormButtonDlg::Kind() const
{
    for (int k = 0; k < 3; ++k)
        if (m_kinds[k]->isChecked())
            return k;
    return 0;
}

bool CFormButtonDlg::Accept()
{
    CHTMLFormBtn button;
    button.m_strName = m_name->text();
    button.m_strValue = m_label->text();
    button.m_strType = QString::fromLatin1(kButtonKinds[Kind()].type);
    m_html = button.GetHTML();
    return true;
}

CCheckboxPropDlg::CCheckboxPropDlg(QWidget* parent)
    : CFormElementDlg(IDD_CHECKBOX_PROP, QStringLiteral("Add CheckBox"), parent)
{
    m_checked = AddCheck(IDC_CHECKED, QStringLiteral("&Checked"));
    m_name = AddEdit(IDC_NAME, QStringLiteral("&Name:"));
    m_value = AddEdit(IDC_VALUE, QStringLiteral("&Value:"), QStringLiteral("on"));
    Finish();
}

bool CCheckboxPropDlg::Accept()
{
    CHTMLFormCkBox box;
    box.m_strName = m_name->text();
    box.m_strValue = m_value->text();
    box.m_bChecked = m_checked->isChecked();
    m_html = box.GetHTML();
    return true;
}

CRadioPropDlg::CRadioPropDlg(QWidget* parent)
    : CFormElementDlg(IDD_RADIO_PROP, QStringLiteral("Add Radio Button"), parent)
{
    m_group = AddEdit(IDC_NAME, QStringLiteral("&Group:"));
    m_value = AddEdit(IDC_VALUE, QStringLiteral("&Value:"));
    m_selected = AddCheck(IDC_SELECTED, QStringLiteral("&Selected"));
    Finish();
}

bool CRadioPropDlg::Accept()
{
    CHTMLFormRadio radio;
    // The group becomes the element's name, because browsers treat radio buttons of one form that
    // share a name as a single choice.
    radio.m_strName = m_group->text();
    radio.m_strValue = m_value->text();
    radio.m_bChecked = m_selected->isChecked();
    m_html = radio.GetHTML();
    return true;
}

CFormTextDlg::CFormTextDlg(QWidget* parent)
    : CFormElementDlg(IDD_FORM_TEXT, QStringLiteral("Add Text Field"), parent)
{
    m_password = AddCheck(IDC_PASSWORD, QStringLiteral("Password"));
    m_name = AddEdit(IDC_NAME, QStringLiteral("&Name:"));
    m_text = AddEdit(IDC_VALUE, QStringLiteral("&Text:"));
    m_chars = AddEdit(IDC_CHARS, QStringLiteral("Characters per line:"), QStringLiteral("20"));
    m_lines = AddEdit(IDC_LINES, QStringLiteral("Number of lines:"), QStringLiteral("1"));
    Finish();
}

bool CFormTextDlg::Accept()
{
    CHTMLFormText field;
    // The checks run left to right and stop at the first failure, so the user gets one message at
    // a time with the focus on that field. Accepted numbers go straight into the element.
    if (!RangeChecked(m_chars, 0, 200, &field.m_nSize) || !RangeChecked(m_lines, 1, 100, &field.m_nRows))
        return false;
    field.m_strName = m_name->text();
    field.m_strValue = m_text->text();
    field.m_bPassword = m_password->isChecked();
    if (!field.IsValid())
        return false;
    m_html = field.GetHTML();
    return true;
}

CFormHiddenDlg::CFormHiddenDlg(QWidget* parent)
    : CFormElementDlg(IDD_FORM_HIDDEN, QStringLiteral("Add Form Hidden Field"), parent)
{
    m_name = AddEdit(IDC_NAME, QStringLiteral("&Name:"));
    m_value = AddEdit(IDC_VALUE, QStringLiteral("&Value:"));
    Finish();
}

bool CFormHiddenDlg::Accept()
{
    CHTMLFormHidden hidden;
    hidden.m_strName = m_name->text();
    hidden.m_strValue = m_value->text();
    m_html = hidden.GetHTML();
    return true;
}

CMenuItemDlg::CMenuItemDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_MENU_ITEM));
    setWindowTitle(QStringLiteral("Add / Edit Menu Item"));
    auto* form = new QFormLayout;
    m_item = platform::Named(new QLineEdit(this), IDC_NAME);
    m_value = platform::Named(new QLineEdit(this), IDC_VALUE);
    m_selected = platform::Named(new QCheckBox(QStringLiteral("Selected"), this), IDC_ITEM_SELECTED);
    form->addRow(QStringLiteral("&Item:"), m_item);
    form->addRow(QStringLiteral("&Value:"), m_value);
    form->addRow(m_selected);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

// The public members are both input and output: they are copied into the controls on each run and
// back only on OK, so after Cancel they still hold what the caller set.
int CMenuItemDlg::DoModal()
{
    m_item->setText(m_strItem);
    m_value->setText(m_strValue);
    m_selected->setChecked(m_bSelected);
    m_item->setFocus();
    m_item->selectAll();
    if (platform::Prompt().ExecDialog(*this) != IDOK)
        return IDCANCEL;
    m_strItem = m_item->text();
    m_strValue = m_value->text();
    m_bSelected = m_selected->isChecked();
    return IDOK;
}

CFormMenuDlg::CFormMenuDlg(QWidget* parent)
    : CFormElementDlg(IDD_FORM_MENU, QStringLiteral("Add List / Menu"), parent)
{
    m_name = AddEdit(IDC_NAME, QStringLiteral("&Name:"), QStringLiteral("List1"));
    m_height = AddEdit(IDC_CHARS, QStringLiteral("Height:"), QStringLiteral("1"));
    m_multiple = AddCheck(IDC_MULTIPLE, QStringLiteral("Multiple Selection"));
    // clicked reports user actions only, so OnMultiple does not run when AfterEdit ticks the box.
    connect(m_multiple, &QCheckBox::clicked, this, &CFormMenuDlg::OnMultiple);

    m_list = platform::Named(new QTreeWidget(this), IDC_OPTION_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value"), QStringLiteral("Selected")});
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // OnModify edits the row that Current returns, so the double-clicked row is made current
        // first.
        m_list->setCurrentItem(item);
        OnModify();
    });
    auto* buttons = new QVBoxLayout;
    const struct {
        int id;
        const char* text;
        void (CFormMenuDlg::*handler)();
    } commands[] = {{IDC_ADD, "&Add", &CFormMenuDlg::OnAdd},
                    {IDC_MODIFY, "&Modify", &CFormMenuDlg::OnModify},
                    {IDC_DELETE, "&Delete", &CFormMenuDlg::OnDelete},
                    {IDC_UP, "&Up", &CFormMenuDlg::OnUp},
                    {IDC_DOWN, "Do&wn", &CFormMenuDlg::OnDown}};
    for (const auto& c : commands) {
        auto* button = new QPushButton(QString::fromLatin1(c.text), this);
        button->setObjectName(QString::number(c.id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of these in place of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, c.handler);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addLayout(buttons);
    m_form->addRow(row);
    Finish();
}

void CFormMenuDlg::Opening()
{
    // Before the dialog is shown the viewport may not have its final size, so a width of 60 or
    // less is replaced by 360. The columns get a half, a third and a sixth of it: 180, 120 and 60.
    const int width = m_list->viewport()->width() > 60 ? m_list->viewport()->width() : 360;
    m_list->setColumnWidth(0, width / 2);
    m_list->setColumnWidth(1, width / 3);
    m_list->setColumnWidth(2, width / 6);
    m_name->setFocus();
    m_name->selectAll();
}

// Falls back to the first row when nothing is selected, so Modify, Delete and the moves work
// without a prior click. The result is null only for an empty list, which the callers test for.
QTreeWidgetItem* CFormMenuDlg::Current() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        return selected.first();
    return m_list->topLevelItem(0);
}

void CFormMenuDlg::Select(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
}

// Switches Multiple Selection on rather than clearing a row: with A at Yes, changing B to Yes
// ticks the box and both rows keep their flag.
void CFormMenuDlg::AfterEdit(QTreeWidgetItem* row)
{
    // Only a second selected row needs multiple selection; an unselected row
    // added beside a selected one does not.
    if (m_multiple->isChecked() || row->text(2) == QLatin1String("No"))
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_list->topLevelItem(i);
        if (other != row && other->text(2) != QLatin1String("No")) {
            m_multiple->setChecked(true);
            return;
        }
    }
}

void CFormMenuDlg::OnAdd()
{
    CMenuItemDlg item(this);
    if (item.DoModal() != IDOK)
        return;
    auto* row = new QTreeWidgetItem(m_list, {item.m_strItem, item.m_strValue, YesNo(item.m_bSelected)});
    m_list->setFocus();
    Select(row);
    AfterEdit(row);
}

void CFormMenuDlg::OnModify()
{
    QTreeWidgetItem* row = Current();
    if (!row)
        return;
    CMenuItemDlg item(this);
    item.m_strItem = row->text(0);
    item.m_strValue = row->text(1);
    item.m_bSelected = row->text(2) == QLatin1String("Yes");
    if (item.DoModal() != IDOK)
        return;
    row->setText(0, item.m_strItem);
    row->setText(1, item.m_strValue);
    row->setText(2, YesNo(item.m_bSelected));
    AfterEdit(row);
}

void CFormMenuDlg::OnDelete()
{
    QTreeWidgetItem* row = Current();
    if (!row)
        return;
    // A tree item removes itself from its widget when destroyed, so no taking out is needed. If
    // that was the last row, Select receives null and does nothing.
    delete row;
    Select(m_list->topLevelItem(0));
}

void CFormMenuDlg::Move(int by)
{
    QTreeWidgetItem* row = Current();
    if (!row)
        return;
    const int at = m_list->indexOfTopLevelItem(row);
    const int to = at + by;
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    // takeTopLevelItem detaches the row without deleting it. The target needs no correction for
    // the gap: moving row 1 of three down gives 2, the end of the two rows left, so the row lands
    // last.
    m_list->takeTopLevelItem(at);
    m_list->insertTopLevelItem(to, row);
    Select(row);
}

void CFormMenuDlg::OnUp()
{
    Move(-1);
}

void CFormMenuDlg::OnDown()
{
    Move(1);
}

// Ticking the box changes no row. Clearing it keeps the first selected row and resets the later
// ones, so Yes, No, Yes becomes Yes, No, No.
void CFormMenuDlg::OnMultiple()
{
    if (m_multiple->isChecked())
        return;
    bool first = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        if (row->text(2) != QLatin1String("Yes"))
            continue;
        if (!first)
            row->setText(2, QStringLiteral("No"));
        first = false;
    }
}

bool CFormMenuDlg::Accept()
{
    int height = 1;
    if (!RangeChecked(m_height, 1, 100, &height))
        return false;
    // The two-string form of arg fills both markers in one pass, so a percent sign and digit in
    // the name stay as typed. That form takes strings only, hence the converted height.
    QString html = QStringLiteral("<select size=\"%1\" name=%2").arg(QString::number(height),
                                                                    QLatin1Char('"') +
                                                                        EscapeAttributeValue(m_name->text()) +
                                                                        QLatin1Char('"'));
    if (m_multiple->isChecked())
        html += QLatin1String(" multiple");
    html += QLatin1Char('>');
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        html += QLatin1String("<option ");
        // An option without a value attribute submits its text, so an empty value cell leaves the
        // attribute out.
        if (!row->text(1).isEmpty())
            html += QStringLiteral("value=\"%1\" ").arg(EscapeAttributeValue(row->text(1)));
        if (row->text(2) == QLatin1String("Yes"))
            html += QLatin1String("selected");
        html += QLatin1Char('>') + row->text(0) + QLatin1String("</option>");
    }
    html += QLatin1String("</select>");
    m_html = html;
    return true;
}
