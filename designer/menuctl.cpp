/*
 * Reads a tree of menus and items from the marked block of a script, edits it, and writes it back
 * as script lines. Loading turns Menu and Item lines into nested objects, each submenu owned by
 * the item that opens it. Saving walks the tree with WriteMenu and WriteItem calling each other
 * and sharing one counter for menu numbers. The editing commands work through m_selected, raw
 * pointers to one item per level, so code that destroys items has to reselect afterwards. Reader
 * and writer rely on the same order of lines and fields, so change them together.
 */
#include "designer/menuctl.h"

#include "foundation/files/pathutil.h"
#include "foundation/text/textbuffer.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"

#include <algorithm>

namespace {

const QByteArray kStartMarker = "//{{MENUDEF";
const QByteArray kEndMarker = "//}}MENUDEF";

// The decimal number at the start of text: leading blanks and a sign allowed,
// no digits give 0.
int LeadingInt(const QByteArray& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Capping at 1000000000 in every round keeps value * 10 within long long and the result within
    // int, however many digits the line holds.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1000000000);
    return static_cast<int>(negative ? -value : value);
}

// The number between the first "[" at or after from and the next "]"; pos moves past it.
int BracketNumber(const QByteArray& line, int& pos)
{
    // On "menu[3][2]" the first call returns 3 and leaves pos at the first "]", so a second call
    // returns 2. A line without a bracket counts as menu 0.
    const int open = line.indexOf('[', pos);
    if (open < 0) {
        pos = line.size();
        return 0;
    }
    int close = line.indexOf(']', open + 1);
    if (close < 0)
        close = line.size();
    pos = close;
    return LeadingInt(line.mid(open + 1, close - open - 1));
}

// The next single-quoted text from pos (a backslash escapes the character after
// it); pos moves past the closing quote. False when there is no opening quote.
bool NextQuoted(const QByteArray& line, int& pos, QByteArray& text)
{
    const int open = line.indexOf('\'', pos);
    if (open < 0)
        return false;
    // The text is returned still escaped. A backslash as the last character pushes i one past the
    // end, hence the two min calls; a missing closing quote takes the rest of the line.
    int i = open + 1;
    while (i < line.size() && line[i] != '\'')
        i += line[i] == '\\' ? 2 : 1;
    const int close = std::min<int>(i, line.size());
    text = line.mid(open + 1, close - open - 1);
    pos = std::min<int>(close + 1, line.size());
    return true;
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

} // namespace

QByteArray EscapeScriptText(const QString& text)
{
    // Working byte by byte is sound because every byte of a multi-byte UTF-8 character is 0x80 or
    // above and matches none of the cases. "</b>" becomes "<\/b>".
    const QByteArray raw = text.toUtf8();
    QByteArray out;
    out.reserve(raw.size() + 8);
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '/':
            out += i > 0 && raw[i - 1] == '<' ? "\\/" : "/";
            break;
        default: out += c; break;
        }
    }
    return out;
}

QString UnescapeScriptText(const QByteArray& text)
{
    // The inverse of EscapeScriptText: a backslash before a quote, slash or backslash just
    // disappears. A lone backslash at the end is kept, and "\t" is accepted although the writer
    // leaves tabs as they are.
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return QString::fromUtf8(out);
}

CMenuItem::CMenuItem(CMenuCtl* owner, const QString& text) : m_text(text), m_owner(owner) {}

// Defined here because unique_ptr needs the complete CMenuCtl to destroy m_sub, and the header
// only has it declared at that point.
CMenuItem::~CMenuItem() = default;

CMenuCtl* CMenuItem::GetSubMenu()
{
    // Calling this leaves an empty submenu behind. That does no harm to the script, since Depth
    // and WriteItem go by HasSubItems.
    if (!m_sub)
        m_sub = std::make_unique<CMenuCtl>();
    return m_sub.get();
}

bool CMenuItem::HasSubItems() const
{
    return m_sub && m_sub->ItemCount() > 0;
}

void CMenuItem::WriteItem(QByteArray& out, int menuNumber, int index, int& counter, const CMenuCtl& top) const
{
    // The submenu's number is taken before the line is written, because the line has to name it. 0
    // means no submenu, as that number belongs to the top-level menu.
    int sub = 0;
    if (HasSubItems())
        sub = counter++;
    QByteArray length;
    QByteArray fixed;
    if (menuNumber != 0) {
        length = m_owner ? m_owner->m_itemLength.toUtf8() : QByteArray("22");
        fixed = "0";
    } else if (top.IsVertical()) {
        length = top.m_itemLength.toUtf8();
        fixed = "4";
    } else {
        // In a horizontal top-level menu the length follows the text, 9 per UTF-16 unit: " Home "
        // is trimmed to 4 units and gives 36.
        length = Number(9 * static_cast<int>(m_text.trimmed().size()));
        fixed = "10";
    }
    out += "menu[" + Number(menuNumber) + "][" + Number(index) + "] = new Item('" + EscapeScriptText(m_text) + "','" +
           EscapeScriptText(m_url) + "','" + EscapeScriptText(m_frame) + "'," + length + "," + fixed + "," +
           Number(sub) + ");\r\n";
    // The submenu's lines must follow its item directly, since ParseItems looks for them there.
    if (sub != 0)
        m_sub->WriteMenu(out, sub, true, counter, top);
}

CMenuCtl::~CMenuCtl()
{
    // Submenus are moved out of their items before the menu holding them is destroyed, so each
    // nested destructor finds nothing left to descend into.
    std::vector<std::unique_ptr<CMenuCtl>> pending;
    auto detach = [&pending](CMenuCtl& menu) {
        for (auto& item : menu.m_items)
            if (item->m_sub)
                pending.push_back(std::move(item->m_sub));
    };
    detach(*this);
    while (!pending.empty()) {
        std::unique_ptr<CMenuCtl> menu = std::move(pending.back());
        pending.pop_back();
        detach(*menu);
    }
}

int CMenuCtl::Depth() const
{
    int deepest = 0;
    std::vector<std::pair<const CMenuCtl*, int>> open{{this, 0}};
    while (!open.empty()) {
        // A copy, not a reference: pop_back on the next line destroys the entry.
        const auto [menu, level] = open.back();
        open.pop_back();
        deepest = std::max(deepest, level);
        // Submenus without items are not counted, just as they are not written. An item with a
        // submenu whose item has another gives 2.
        for (const auto& item : menu->m_items)
            if (item->HasSubItems())
                open.push_back({item->m_sub.get(), level + 1});
    }
    return deepest;
}

void CMenuCtl::Clear()
{
    m_items.clear();
    // The selection pointed at items just destroyed; selecting nothing at level 0 clears all three
    // levels.
    Select(0, nullptr);
    m_left = QStringLiteral("0");
    m_top = QStringLiteral("20");
    m_width = QStringLiteral("70");
    m_itemLength = QStringLiteral("22");
    m_highlight = QStringLiteral("L1Over");
    m_background = QStringLiteral("L1Bg");
    m_borderName = QStringLiteral("Level1Border");
    m_textName = QStringLiteral("Level1Text");
    m_vertical = false;
}

bool CMenuCtl::LoadMenuDef(const QString& path)
{
    if (!FileExists(path))
        return false;
    // Only after the file is known to exist, so a wrong path leaves the present tree alone.
    Clear();
    QByteArray text;
    CTextBuffer buffer(text);
    buffer.LoadFile(path);
    QList<QByteArray> lines;
    if (!buffer.GetBlockLines(kStartMarker, kEndMarker, lines))
        platform::MessageBox(QStringLiteral("Marker not found"), MB_OK);
    // The lines are laid out as WriteMenu writes them: the "var menu" line, the array line, the
    // Menu line at index 2, and items from index 3.
    if (lines.size() > 2) {
        ParseMenu(lines[2], true);
        if (!ParseItems(lines, 3))
            platform::MessageBox(QStringLiteral("The menu in %1 is nested more than %2 levels deep. The deeper levels "
                                                "are left out and are dropped when the menu is saved.")
                                     .arg(path)
                                     .arg(kMaxMenuDepth),
                                 MB_OK | MB_ICONEXCLAMATION);
    }
    Select(0, m_items.empty() ? nullptr : m_items.front().get());
    return true;
}

void CMenuCtl::ParseMenu(const QByteArray& line, bool topLevel)
{
    int pos = line.indexOf('(');
    if (pos < 0)
        return;
    ++pos;
    // One entry per comma-separated field. The first is the direction, read only for the top-level
    // menu, and the second is skipped; "false,'',0,20,70," thus gives left 0, top 20 and width 70.
    // If the commas run out, the remaining members keep their values.
    QString* const fields[] = {nullptr, nullptr, &m_left, &m_top, &m_width, &m_highlight, &m_background};
    for (int f = 0; f < 7; ++f) {
        const int comma = line.indexOf(',', pos);
        if (comma < 0)
            return;
        const QByteArray value = line.mid(pos, comma - pos);
        pos = comma + 1;
        if (f == 0 && topLevel)
            m_vertical = value == "true";
        else if (fields[f])
            *fields[f] = QString::fromUtf8(value);
    }
    // Seven commas have been passed, so pos now stands before the quoted border name, with the
    // text name after it.
    QByteArray quoted;
    if (!NextQuoted(line, pos, quoted))
        return;
    m_borderName = UnescapeScriptText(quoted);
    if (NextQuoted(line, pos, quoted))
        m_textName = UnescapeScriptText(quoted);
}

// Item lines, each submenu's lines right after the item that opens it. A line
// whose menu number differs from the menu being read ends that menu; its parent
// then reads the same line. Kept iterative so a deep hand-written tree cannot
// exhaust the stack; submenus below kMaxMenuDepth are skipped, line by line, up
// to the next line of a menu being read.
bool CMenuCtl::ParseItems(const QList<QByteArray>& lines, int first)
{
    struct Frame {
        CMenuCtl* menu;
        int number;
        bool numbered;
    };
    // The stack holds the open menus from the top level down, so its size less one is the level
    // being read.
    std::vector<Frame> stack{{this, 0, false}};
    bool skipping = false;
    bool whole = true;
    int i = first;
    while (i < lines.size() && !stack.empty()) {
        Frame& frame = stack.back();
        const QByteArray& line = lines[i];
        int pos = 0;
        const int number = BracketNumber(line, pos);
        if (skipping) {
            // While skipping, only a line numbered like one of the open menus ends the skipped
            // part. The loop below then pops frames until that menu is on top.
            const bool ours = std::any_of(stack.begin(), stack.end(),
                                          [number](const Frame& f) { return f.numbered && f.number == number; });
            if (!ours) {
                ++i;
                continue;
            }
            skipping = false;
        }
        // A menu learns its number from its first item line, not from the item that opened it.
        if (!frame.numbered) {
            frame.number = number;
            frame.numbered = true;
        } else if (number != frame.number) {
            // i stays where it is, so the parent tests the same line. A line that fits no open
            // menu empties the stack and ends the reading.
            stack.pop_back();
            continue;
        }
        BracketNumber(line, pos);  // the item's index: its place in the list decides

        QByteArray quoted[3];
        int q = 0;
        // Back to the start, because BracketNumber puts pos at the end of the line when a bracket
        // is missing.
        pos = 0;
        while (q < 3 && NextQuoted(line, pos, quoted[q]))
            ++q;
        CMenuCtl* menu = frame.menu;
        CMenuItem* item = menu->AddItem(UnescapeScriptText(quoted[0]));
        item->m_url = UnescapeScriptText(quoted[1]);
        item->m_frame = UnescapeScriptText(quoted[2]);

        int sub = 0;
        // The numbers are looked for only after the third quoted text, so commas inside the texts
        // cannot shift them. In "new Item('Home','#','',36,10,2)" the item length becomes 36 and
        // the submenu 2; the 10 is dropped, as WriteItem chooses that value anew. The length is
        // kept per menu, so the last item's value stays.
        if (q == 3) {
            const int c1 = line.indexOf(',', pos);
            const int c2 = c1 < 0 ? -1 : line.indexOf(',', c1 + 1);
            if (c2 >= 0) {
                menu->m_itemLength = QString::fromUtf8(line.mid(c1 + 1, c2 - c1 - 1));
                const int c3 = line.indexOf(',', c2 + 1);
                if (c3 >= 0) {
                    const int close = line.indexOf(')', c3 + 1);
                    sub = LeadingInt(line.mid(c3 + 1, close < 0 ? -1 : close - c3 - 1));
                }
            }
        }
        if (sub == 0) {
            ++i;
            continue;
        }
        // With 65 menus on the stack the current one is at level 64, the deepest allowed, so the
        // item is kept but its submenu is not.
        if (int(stack.size()) > kMaxMenuDepth) {
            skipping = true;
            whole = false;
            ++i;
            continue;
        }
        // The submenu's array line is skipped; its menu line follows.
        if (i + 2 >= lines.size())
            break;
        CMenuCtl* submenu = item->GetSubMenu();
        submenu->ParseMenu(lines[i + 2], false);
        // push_back may move the stack's storage, so frame must not be used after this line.
        stack.push_back({submenu, 0, false});
        i += 3;
    }
    return whole;
}

bool CMenuCtl::ComposeMenuDef(QByteArray& text) const
{
    // The markers where the reader finds them, each at the start of a line; the block
    // in the script's own line ends, so that the next read still finds its lines.
    const qsizetype start = FindMarkerLine(text, kStartMarker);
    // The search starts behind the start marker, so an end marker standing earlier in the script
    // is not taken.
    const qsizetype end = start < 0 ? -1 : FindMarkerLine(text, kEndMarker, start + kStartMarker.size());
    if (start < 0 || end < 0 || Depth() > kMaxMenuDepth)
        return false;
    // The block begins with a line end because it is joined straight to the start marker; whatever
    // stood between the two markers is replaced.
    QByteArray block = "\r\nvar menu = new Array();\r\n";
    // Number 0 is the top-level menu, so submenus count from 1. The depth check above also bounds
    // the recursion of WriteMenu and WriteItem.
    int counter = 1;
    WriteMenu(block, 0, false, counter, *this);
    QByteArray out = text.left(start);
    out += kStartMarker + WithLineEnds(block, LineEndOfText(text));
    out += text.mid(end);
    text = out;
    return true;
}

bool CMenuCtl::SaveMenuDef(const QString& path) const
{
    QByteArray text;
    if (!ReadFileToString(path, text))
        return false;
    // ComposeMenuDef refuses such a tree too, but without a message, so the check comes first
    // here.
    if (Depth() > kMaxMenuDepth) {
        platform::MessageBox(QStringLiteral("The menu is nested more than %1 levels deep and cannot be saved.")
                                 .arg(kMaxMenuDepth),
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!ComposeMenuDef(text))
        return false;
    return platform::WriteFileAtomically(path, text);
}

void CMenuCtl::WriteMenu(QByteArray& out, int number, bool submenu, int& counter, const CMenuCtl& top) const
{
    const QByteArray n = Number(number);
    // Slot 0 of each menu's array holds the Menu itself, so items are numbered from 1. Submenus
    // are written as vertical whatever the top-level menu is.
    out += "menu[" + n + "] = new Array();\r\n";
    out += "menu[" + n + "][0] = new Menu(" + QByteArray(submenu || top.IsVertical() ? "true" : "false") + ",''," +
           m_left.toUtf8() + "," + m_top.toUtf8() + "," + m_width.toUtf8() + "," + m_highlight.toUtf8() + "," +
           m_background.toUtf8() + ",'" + EscapeScriptText(m_borderName) + "','" + EscapeScriptText(m_textName) +
           "');\r\n";
    // An empty top-level menu is written with one temporary default item; the tree itself stays
    // empty. The const_cast only satisfies the constructor, and nothing is changed through it.
    if (m_items.empty() && !submenu) {
        CMenuItem fallback(const_cast<CMenuCtl*>(this));
        fallback.WriteItem(out, number, 1, counter, top);
        return;
    }
    for (std::size_t k = 0; k < m_items.size(); ++k)
        m_items[k]->WriteItem(out, number, static_cast<int>(k) + 1, counter, top);
}

int CMenuCtl::IndexOf(const CMenuItem* item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

CMenuItem* CMenuCtl::AddItem(const QString& text)
{
    return InsertItemAt(ItemCount(), text);
}

CMenuItem* CMenuCtl::InsertItemAt(int index, const QString& text)
{
    // Any index is accepted: below 0 goes to the front, beyond the end is appended. Items are held
    // by pointer, so those in m_selected stay valid when the vector grows.
    index = std::clamp(index, 0, ItemCount());
    auto it = m_items.insert(m_items.begin() + index, std::make_unique<CMenuItem>(this, text));
    return it->get();
}

CMenuItem* CMenuCtl::InsertItemAfter(const CMenuItem* after, const QString& text)
{
    const int at = IndexOf(after);
    return InsertItemAt(at < 0 ? ItemCount() : at + 1, text);
}

bool CMenuCtl::RemoveItem(CMenuItem* item, bool topLevel)
{
    const int at = IndexOf(item);
    if (at < 0 || (topLevel && ItemCount() == 1))
        return false;
    // The item is destroyed here, and m_selected is not adjusted; a caller removing a selected
    // item must select anew.
    m_items.erase(m_items.begin() + at);
    return true;
}

void CMenuCtl::Select(int level, CMenuItem* item)
{
    // level must be 0 to 2. Levels above it are not checked, so select from the top down: the
    // commands on level 2 use m_selected[1] without a test.
    m_selected[level] = item;
    for (int l = level + 1; l < 3; ++l)
        m_selected[l] = nullptr;
}

int CMenuCtl::CurrentLevel() const
{
    for (int level = 2; level >= 0; --level) {
        if (m_selected[level])
            return level;
    }
    return -1;
}

CMenuItem* CMenuCtl::GetCurrentMenuItem() const
{
    const int level = CurrentLevel();
    return level < 0 ? nullptr : m_selected[level];
}

CMenuCtl* CMenuCtl::MenuOfLevel(int level)
{
    if (level <= 0)
        return this;
    // The menu of level 1 is the submenu of the item selected at level 0, and so on; it is created
    // if that item has none yet.
    CMenuItem* parent = m_selected[level - 1];
    return parent ? parent->GetSubMenu() : nullptr;
}

void CMenuCtl::EnsureItem()
{
    if (m_items.empty())
        Select(0, AddItem());
}

void CMenuCtl::ResetSubmenuGeometry(CMenuCtl& sub) const
{
    // Beside the parent when that is vertical, below it when it is horizontal.
    sub.m_left = m_vertical ? QStringLiteral("122") : QStringLiteral("0");
    sub.m_top = m_vertical ? QStringLiteral("0") : QStringLiteral("20");
    sub.m_width = QStringLiteral("120");
    sub.m_itemLength = QStringLiteral("22");
}

CMenuItem* CMenuCtl::AddItemRight()
{
    if (m_selected[2])
        return nullptr;
    // An item at level 1 gets its first subitem here; further ones come from AddItemBelow. The
    // names are set because a new CMenuCtl starts with those of level 1.
    if (m_selected[1]) {
        CMenuCtl* sub = m_selected[1]->GetSubMenu();
        if (sub->ItemCount() > 0)
            return nullptr;
        sub->m_left = QStringLiteral("122");
        sub->m_top = QStringLiteral("0");
        sub->m_width = QStringLiteral("120");
        sub->m_itemLength = QStringLiteral("22");
        sub->m_borderName = QStringLiteral("Level2Border");
        sub->m_textName = QStringLiteral("Level2Text");
        sub->m_highlight = QStringLiteral("L2Over");
        sub->m_background = QStringLiteral("L2Bg");
        CMenuItem* item = sub->AddItem();
        Select(2, item);
        return item;
    }
    // With nothing selected the item is appended to the top-level menu.
    CMenuItem* item = InsertItemAfter(m_selected[0]);
    Select(0, item);
    return item;
}

CMenuItem* CMenuCtl::AddItemBelow()
{
    if (m_selected[2]) {
        CMenuCtl* sub = m_selected[1]->GetSubMenu();
        CMenuItem* item = sub->InsertItemAfter(m_selected[2]);
        sub->m_borderName = QStringLiteral("Level2Border");
        sub->m_textName = QStringLiteral("Level2Text");
        sub->m_highlight = QStringLiteral("L2Over");
        sub->m_background = QStringLiteral("L2Bg");
        Select(2, item);
        return item;
    }
    if (m_selected[1]) {
        CMenuItem* item = m_selected[0]->GetSubMenu()->InsertItemAfter(m_selected[1]);
        Select(1, item);
        return item;
    }
    if (!m_selected[0])
        return nullptr;
    CMenuCtl* sub = m_selected[0]->GetSubMenu();
    CMenuItem* item = nullptr;
    // From a top-level item the new one goes to the front of its submenu; geometry is reset only
    // when the submenu was empty, so existing settings survive.
    if (sub->ItemCount() > 0) {
        item = sub->InsertItemAt(0);
    } else {
        ResetSubmenuGeometry(*sub);
        item = sub->AddItem();
    }
    Select(1, item);
    return item;
}

bool CMenuCtl::DeleteSelected()
{
    const int level = CurrentLevel();
    if (level < 0)
        return false;
    CMenuCtl* menu = MenuOfLevel(level);
    CMenuItem* item = m_selected[level];
    // The position has to be taken before RemoveItem destroys the item.
    const int at = menu->IndexOf(item);
    if (!menu->RemoveItem(item, level == 0))
        return false;
    // An emptied submenu hands the selection back to its parent item. Otherwise the item that
    // moved into the gap is selected, or the new last one: deleting index 2 of 3 selects index 1.
    if (menu->ItemCount() == 0)
        Select(level, nullptr);
    else
        Select(level, menu->Item(std::min(at, menu->ItemCount() - 1)));
    return true;
}

bool CMenuCtl::MoveCurrent(int to)
{
    const int level = CurrentLevel();
    if (level < 0)
        return false;
    CMenuCtl* menu = MenuOfLevel(level);
    const int from = menu->IndexOf(m_selected[level]);
    to = std::clamp(to, 0, menu->ItemCount() - 1);
    if (from < 0 || from == to)
        return false;
    // to is the final position, counted after the removal: moving A in A B C D to 2 leaves B C D,
    // then gives B C A D. The item object stays in place, so the selection still points at it.
    auto moved = std::move(menu->m_items[static_cast<std::size_t>(from)]);
    menu->m_items.erase(menu->m_items.begin() + from);
    menu->m_items.insert(menu->m_items.begin() + to, std::move(moved));
    return true;
}

bool CMenuCtl::MoveToBeginning()
{
    return MoveCurrent(0);
}

bool CMenuCtl::MoveToPrevious()
{
    const int level = CurrentLevel();
    if (level < 0)
        return false;
    const int at = MenuOfLevel(level)->IndexOf(m_selected[level]);
    return at > 0 && MoveCurrent(at - 1);
}

bool CMenuCtl::MoveToNext()
{
    const int level = CurrentLevel();
    if (level < 0)
        return false;
    // For the last item MoveCurrent clamps the target back to the same place and returns false.
    return MoveCurrent(MenuOfLevel(level)->IndexOf(m_selected[level]) + 1);
}

bool CMenuCtl::MoveToEnd()
{
    const int level = CurrentLevel();
    if (level < 0)
        return false;
    return MoveCurrent(MenuOfLevel(level)->ItemCount() - 1);
}
