#pragma once
// The menu tree of a web menu and its MENUDEF block in "webmenu.js": one
// top-level menu, items that may open submenus, and the builder's selection of
// up to three levels.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class CMenuCtl;

class CMenuItem {
public:
    explicit CMenuItem(CMenuCtl* owner, const QString& text = QStringLiteral("NewItem"));
    ~CMenuItem();
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    // The submenu, created empty on first use.
    CMenuCtl* GetSubMenu();
    CMenuCtl* SubMenu() const { return m_sub.get(); }
    bool HasSubItems() const;
    CMenuCtl* Owner() const { return m_owner; }

    // Writes the item's line (and its submenu after it); counter numbers the menus.
    void WriteItem(QByteArray& out, int menuNumber, int index, int& counter, const CMenuCtl& top) const;

    QString m_text;
    QString m_url = QStringLiteral("#");
    QString m_frame;
    QRect m_rect;  // where the preview last laid it out

private:
    friend class CMenuCtl;
    CMenuCtl* m_owner;
    std::unique_ptr<CMenuCtl> m_sub;
};

class CMenuCtl {
public:
    // The deepest nesting of submenus a file may hold (the top-level menu is level 0).
    static constexpr int kMaxMenuDepth = 64;

    CMenuCtl() = default;
    // Frees the submenus level by level: a deep tree must not exhaust the stack.
    ~CMenuCtl();
    CMenuCtl(const CMenuCtl&) = delete;
    CMenuCtl& operator=(const CMenuCtl&) = delete;

    // Reads the tree from the MENUDEF block of the script; false when there is no
    // such file. A block without its markers shows "Marker not found" and reads
    // what lines there are. Submenus nested deeper than kMaxMenuDepth are left out,
    // with a message.
    bool LoadMenuDef(const QString& path);
    // Rewrites the block; false (file untouched) when the file cannot be read or
    // lacks a marker, or when it cannot be written. A tree nested deeper than
    // kMaxMenuDepth is not written, with a message.
    bool SaveMenuDef(const QString& path) const;
    // The file's text with the block replaced by this tree; false when a marker is
    // missing or the tree is nested too deep.
    bool ComposeMenuDef(QByteArray& fileText) const;
    // The deepest level of a submenu with items below this menu (0: no submenu).
    int Depth() const;

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    CMenuItem* Item(int index) const { return m_items[static_cast<std::size_t>(index)].get(); }
    int IndexOf(const CMenuItem* item) const;

    CMenuItem* AddItem(const QString& text = QStringLiteral("NewItem"));
    // Inserted after the item, or appended when it is the last one or not in this menu.
    CMenuItem* InsertItemAfter(const CMenuItem* after, const QString& text = QStringLiteral("NewItem"));
    CMenuItem* InsertItemAt(int index, const QString& text = QStringLiteral("NewItem"));
    // Removes and destroys the item with its submenus; the top-level menu keeps its last item.
    bool RemoveItem(CMenuItem* item, bool topLevel);

    // Builder commands on the selection (top-level menu only).
    CMenuItem* AddItemRight();
    CMenuItem* AddItemBelow();
    bool DeleteSelected();
    bool MoveToBeginning();
    bool MoveToPrevious();
    bool MoveToNext();
    bool MoveToEnd();

    // The selected item of the deepest selected level, and that level (-1 for none).
    CMenuItem* GetCurrentMenuItem() const;
    int CurrentLevel() const;
    CMenuItem* Selected(int level) const { return m_selected[level]; }
    // Selects the item at the level; deeper levels are cleared.
    void Select(int level, CMenuItem* item);
    // The menu that holds the selection of the level.
    CMenuCtl* MenuOfLevel(int level);
    // A tree without items gets one default item, so the saved script always has a menu.
    void EnsureItem();

    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    void ResetSubmenuGeometry(CMenuCtl& sub) const;

    QString m_left = QStringLiteral("0");
    QString m_top = QStringLiteral("20");
    QString m_width = QStringLiteral("70");
    QString m_itemLength = QStringLiteral("22");
    QString m_highlight = QStringLiteral("L1Over");
    QString m_background = QStringLiteral("L1Bg");
    QString m_borderName = QStringLiteral("Level1Border");
    QString m_textName = QStringLiteral("Level1Text");
    QRect m_box;  // the submenu column as last laid out

private:
    friend class CMenuItem;
    void Clear();
    void ParseMenu(const QByteArray& line, bool topLevel);
    // False when submenus nested too deep were left out.
    bool ParseItems(const QList<QByteArray>& lines, int first);
    void WriteMenu(QByteArray& out, int number, bool submenu, int& counter, const CMenuCtl& top) const;
    bool MoveCurrent(int to);

    std::vector<std::unique_ptr<CMenuItem>> m_items;
    bool m_vertical = false;
    CMenuItem* m_selected[3] = {nullptr, nullptr, nullptr};
};

// The quoted-text escapes of the script: quotes, backslashes, line breaks and
// "</" cannot end the text, the line or an enclosing script element.
QByteArray EscapeScriptText(const QString& text);
QString UnescapeScriptText(const QByteArray& text);
