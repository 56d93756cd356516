/*
 * Copies the user's selection into the linked edit, while m_fromEdit holds back selections that
 * the edit itself caused.
 */
#include "foundation/ui/picklist.h"

#include "foundation/app/foundation_ids.h"
#include "foundation/ui/pickedit.h"

CPickList::CPickList(QWidget* parent) : CEListBox(parent)
{
    connect(this, &QListWidget::itemSelectionChanged, this, &CPickList::OnSelchange);
}

void CPickList::SelectFromEdit(int row)
{
    // setCurrentRow emits itemSelectionChanged before it returns, so the flag has to enclose the
    // call.
    m_fromEdit = true;
    setCurrentRow(row);
    m_fromEdit = false;
}

void CPickList::OnSelchange()
{
    if (m_fromEdit || !m_edit)
        return;
    const QList<QListWidgetItem*> selected = selectedItems();
    // A cleared selection counts as empty text and empties the edit.
    const QString text = selected.isEmpty() ? QString() : selected.first()->text();
    if (text == m_edit->text())
        return;
    m_edit->setText(text);
    emit command(IDN_PICKLIST_COPIED);
}
