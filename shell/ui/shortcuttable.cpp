/*
 * Keeps the map from command ids to key combinations, m_keys, so that a combination stands under
 * one command at most. FromAccelerators and Load both add keys through Assign, which takes a key
 * from its old owner before giving it to the new one. ParseKeys and KeysText turn a command's list
 * into one tab-separated text and back. Save stores the differences from a table of defaults, and
 * Load lays them over the same kind of table, so both need the defaults at hand.
 */
#include "shell/ui/shortcuttable.h"

#include "platform/profilestore.h"

namespace {
const QChar kSeparator = QLatin1Char('\t');

// One combination with its modifiers, the form two equal keys share.
QKeySequence Normalized(const QKeySequence& key)
{
    // A sequence can hold several combinations; the first one counts here, so lookup, assignment
    // and removal agree on what they compare.
    return key.isEmpty() ? key : QKeySequence(key[0]);
}
}

CShortcutTable CShortcutTable::FromAccelerators(const QList<platform::AccelData>& table)
{
    CShortcutTable t;
    // Rows are taken in order, so when two rows name the same key the later one ends up with it.
    // Keys that IsUsableKey refuses are left out.
    for (const platform::AccelData& a : table) {
        const QKeySequence key(a.keys, QKeySequence::PortableText);
        if (IsUsableKey(key))
            t.Assign(a.id, key);
    }
    return t;
}

int CShortcutTable::CommandOf(const QKeySequence& key) const
{
    const QKeySequence k = Normalized(key);
    // No key stands under two commands, so the first match is the answer. The result 0 means
    // "free", which is why 0 can't serve as a command id.
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (it.value().contains(k))
            return it.key();
    return 0;
}

int CShortcutTable::Assign(int id, const QKeySequence& key)
{
    const QKeySequence k = Normalized(key);
    const int owner = CommandOf(k);
    if (owner == id)
        return 0;
    // The former owner keeps its entry even if the list becomes empty. Save can then store an
    // empty text for it, and its default key doesn't return at the next Load.
    if (owner)
        m_keys[owner].removeAll(k);
    m_keys[id].append(k);
    return owner;
}

bool CShortcutTable::Remove(int id, const QKeySequence& key)
{
    auto it = m_keys.find(id);
    return it != m_keys.end() && it->removeAll(Normalized(key)) > 0;
}

QList<int> CShortcutTable::ChangedCommands(const CShortcutTable& other) const
{
    // The ids of both tables are needed: a command present in one alone may also have changed.
    // GetKeys gives an empty list for an absent id, so an absent entry and an empty one count as
    // equal. The order of the keys counts as a difference.
    QSet<int> ids;
    for (int id : Commands())
        ids.insert(id);
    for (int id : other.Commands())
        ids.insert(id);
    QList<int> changed;
    for (int id : ids)
        if (GetKeys(id) != other.GetKeys(id))
            changed << id;
    // A QSet has no fixed order; sorting makes the result the same from run to run.
    std::sort(changed.begin(), changed.end());
    return changed;
}

bool CShortcutTable::IsUsableKey(const QKeySequence& key)
{
    if (key.count() != 1)
        return false;
    const QKeyCombination combo = key[0];
    const int code = int(combo.key());
    if (code == 0 || combo.key() == Qt::Key_unknown)
        return false;
    // The codes from Key_Shift to Key_ScrollLock are consecutive in Qt.
    if (code >= Qt::Key_Shift && code <= Qt::Key_ScrollLock)
        return false; // a modifier or lock key alone
    const Qt::KeyboardModifiers modifiers = combo.keyboardModifiers();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    // Qt gives printable keys their character code, below Key_Escape. Shift+A stops here, since
    // Shift isn't among the modifiers accepted above, while F5 alone goes on and is accepted.
    if (code < Qt::Key_Escape)
        return false; // a printable key types its character
    // The keys that edit and move through the text are the editor's when pressed alone.
    static const QSet<int> editing = {Qt::Key_Escape, Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Backspace,
                                      Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Delete,  Qt::Key_Home,
                                      Qt::Key_End,    Qt::Key_Left,   Qt::Key_Up,      Qt::Key_Right,
                                      Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown};
    // Left alone is refused, Shift+Left is accepted.
    return modifiers != Qt::NoModifier || !editing.contains(code);
}

bool CShortcutTable::ParseKeys(const QString& text, Keys& out)
{
    out.clear();
    // Splitting an empty text would yield one empty part, which isn't a usable key; yet an empty
    // text is valid and means no keys.
    if (text.isEmpty())
        return true;
    for (const QString& part : text.split(kSeparator)) {
        const QKeySequence key(part, QKeySequence::PortableText);
        // A text that does not come back as itself names a key this program does not know.
        if (!IsUsableKey(key) || key.toString(QKeySequence::PortableText) != part)
            return false;
        // On failure the keys read before the bad part stay in the output, so a caller must not
        // use it after false.
        if (!out.contains(key))
            out << key;
    }
    return true;
}

QString CShortcutTable::KeysText(const Keys& keys)
{
    QStringList parts;
    for (const QKeySequence& k : keys)
        parts << k.toString(QKeySequence::PortableText);
    return parts.join(kSeparator);
}

void CShortcutTable::Save(platform::CProfileStore& profile, const QString& key, const CShortcutTable& defaults) const
{
    // Clearing the whole key first drops entries of commands that are back at their defaults.
    profile.DeleteKey(key);
    for (int id : ChangedCommands(defaults))
        profile.WriteString(key, QString::number(id), KeysText(GetKeys(id)));
}

CShortcutTable CShortcutTable::Load(const platform::CProfileStore& profile, const QString& key,
                                    const CShortcutTable& defaults, const QSet<int>& knownCommands)
{
    CShortcutTable table = defaults;
    for (const QString& name : profile.ValueNames(key)) {
        bool isNumber = false;
        const int id = name.toInt(&isNumber);
        // Value names are command ids in decimal; a name that isn't a number, or is an id the
        // caller doesn't know, is passed over.
        if (!isNumber || !knownCommands.contains(id))
            continue;
        platform::ProfileValue value;
        if (!profile.Read(key, name, value) || value.type != platform::REG_SZ)
            continue;
        QString text;
        Keys keys;
        if (!profile.ReadString(key, name, text) || !ParseKeys(text, keys))
            continue;
        // The stored list replaces the default one instead of adding to it. It is cleared after
        // the text has parsed, so a damaged entry leaves the default keys alone.
        table.m_keys[id].clear();
        for (const QKeySequence& k : keys)
            table.Assign(id, k);
    }
    return table;
}
