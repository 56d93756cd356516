/*
 * Keeps elements in unique_ptrs and hands out raw pointers, which RemoveAll and the destructor
 * leave dangling; SetPosition, Next and Prev move the cursor only onto an existing element.
 */
#include "foundation/script/tokenlist.h"

CTokenList::~CTokenList() { RemoveAll(); }

void CTokenList::Add(CTokenListItem* item) { m_items.emplace_back(item); }

CTokenListItem* CTokenList::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[size_t(index)].get() : nullptr;
}

void CTokenList::RemoveAll()
{
    m_items.clear();
    m_cursor = -1;
}

CTokenListItem* CTokenList::SetPosition(int index)
{
    CTokenListItem* item = GetAt(index);
    if (item)
        m_cursor = index;
    return item;
}

CTokenListItem* CTokenList::Next()
{
    // From the initial -1 the first call returns element 0.
    if (m_cursor + 1 >= GetSize())
        return nullptr;
    return m_items[size_t(++m_cursor)].get();
}

CTokenListItem* CTokenList::Prev()
{
    if (m_cursor <= 0)
        return nullptr;
    return m_items[size_t(--m_cursor)].get();
}
