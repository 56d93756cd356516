/*
 * Copies list lines between the widget and the numbered keys of a settings section. LoadItems has
 * to run first, because SaveItems writes to the store and section it remembered.
 */
#include "foundation/ui/elistbox.h"

#include "foundation/settings/inifile.h"

namespace {
const QString kItemsKey = QStringLiteral("Items");
}

CEListBox::CEListBox(QWidget* parent) : QListWidget(parent) {}

void CEListBox::LoadItems(CIniFile* store, const QString& section)
{
    // The store is not owned and must outlive a later SaveItems.
    m_store = store;
    m_section = section;
    if (!store)
        return;
    short count = 0;
    store->GetInt(section, kItemsKey, count);
    for (int i = 0; i < count; ++i) {
        QString line;
        store->GetIndexedString(section, i, line);
        addItem(line);
    }
}

bool CEListBox::SaveItems()
{
    if (!m_store || m_section.isEmpty())
        return false;
    // Three lines give a count of 3, keys 0 to 2, and an empty string under 3.
    m_store->SetInt(m_section, kItemsKey, count());
    for (int i = 0; i < count(); ++i)
        m_store->SetIndexedString(m_section, i, item(i)->text());
    // A longer list saved before leaves its next entry behind.
    m_store->SetIndexedString(m_section, count(), QString());
    return true;
}
