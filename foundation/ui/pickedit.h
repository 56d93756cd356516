#pragma once
// An edit box that selects, in its linked list, the entry closest to what is typed.
#include "foundation/ui/eedit.h"

#include <QPointer>

class CPickList;

class CPickEdit : public CEEdit {
    Q_OBJECT
public:
    explicit CPickEdit(QWidget* parent = nullptr);
    void SetList(CPickList* list) { m_list = list; }

    // The entry the text leads to in a list sorted byte-wise (UTF-8), by the
    // list's own binary search; -1 for an empty list.
    static int FindClosest(const QStringList& entries, const QString& text);

private:
    void OnChange();

    QPointer<CPickList> m_list;
};
