#pragma once
// An owning list of polymorphic elements with a cursor: the tokenizer's tokens and
// the property list's items.
#include <memory>
#include <vector>

class CTokenListItem {
public:
    virtual ~CTokenListItem() = default;
};

class CTokenList {
public:
    CTokenList() = default;
    ~CTokenList();
    CTokenList(const CTokenList&) = delete;
    CTokenList& operator=(const CTokenList&) = delete;

    // Takes ownership.
    void Add(CTokenListItem* item);
    int GetSize() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CTokenListItem* GetAt(int index) const;
    template <class T> T* At(int index) const { return static_cast<T*>(GetAt(index)); }

    // Deletes every element; the cursor goes back to -1.
    void RemoveAll();
    int GetPosition() const { return m_cursor; }
    // The element at index, which becomes the cursor; nullptr and no change outside the list.
    CTokenListItem* SetPosition(int index);
    // The element after / before the cursor, which moves; nullptr and no move at the ends.
    CTokenListItem* Next();
    CTokenListItem* Prev();

private:
    std::vector<std::unique_ptr<CTokenListItem>> m_items;
    int m_cursor = -1;
};
