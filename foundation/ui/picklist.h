#pragma once
// A list box whose selection the user makes is copied into its linked edit box.
#include "foundation/ui/elistbox.h"

#include <QPointer>

class CPickEdit;

class CPickList : public CEListBox {
    Q_OBJECT
public:
    explicit CPickList(QWidget* parent = nullptr);
    void SetEdit(CPickEdit* edit) { m_edit = edit; }
    // Selects the row for the edit: the edit's own text stays as typed.
    void SelectFromEdit(int row);

signals:
    // The parent's notice (IDN_PICKLIST_COPIED) that the edit now holds the selection.
    void command(int id);

private:
    void OnSelchange();

    QPointer<CPickEdit> m_edit;
    bool m_fromEdit = false;
};
