/*
 * Follows typing by selecting the nearest list entry; the binary search relies on the list being
 * sorted by its UTF-8 bytes.
 */
#include "foundation/ui/pickedit.h"

#include "foundation/ui/picklist.h"

CPickEdit::CPickEdit(QWidget* parent) : CEEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CPickEdit::OnChange);
}

int CPickEdit::FindClosest(const QStringList& entries, const QString& text)
{
    const int n = int(entries.size());
    if (n == 0)
        return -1;
    const QByteArray key = text.toUtf8();
    int lo = 0, hi = n, mid = n / 2;
    for (;;) {
        // hi starts one past the end, so a text beyond the last entry brings mid to n; the last
        // row is taken then.
        if (mid >= n) {
            mid = n - 1;
            break;
        }
        const int c = key.compare(entries[mid].toUtf8());
        if (c > 0) {
            lo = mid + 1;
            mid = lo + (hi - lo) / 2;
        } else if (c < 0) {
            hi = mid - 1;
            mid = lo + (mid - lo - 1) / 2;
        } else {
            break;
        }
        if (hi < lo)
            break;
    }
    // Without a match this is the first entry after the text: with a, c, e and the text d, c and
    // then e are compared and row 2 is returned.
    return mid;
}

void CPickEdit::OnChange()
{
    if (!m_list)
        return;
    const QString typed = text();
    // The text already matches the selected entry, as after a copy from the list.
    if (QListWidgetItem* current = m_list->currentItem())
        if (current->isSelected() && current->text() == typed)
            return;
    QStringList entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries << m_list->item(i)->text();
    const int row = FindClosest(entries, typed);
    if (row >= 0)
        m_list->SelectFromEdit(row);
}
