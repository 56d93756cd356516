#pragma once
// The keys of the frame's commands: a list of key combinations per command id, a
// key belonging to one command at most. Stored in the profile per command whose
// keys differ from the accelerator table, as the keys' portable texts separated by
// tabs (an empty text: the command has no key).
#include "platform/resourcedata.h"

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QSet>

namespace platform {
class CProfileStore;
}

class CShortcutTable {
public:
    using Keys = QList<QKeySequence>;

    static CShortcutTable FromAccelerators(const QList<platform::AccelData>& table);

    Keys GetKeys(int id) const { return m_keys.value(id); }
    // The commands that have an entry (an empty one too), in id order.
    QList<int> Commands() const { return m_keys.keys(); }
    // The command the key belongs to, or 0.
    int CommandOf(const QKeySequence& key) const;
    // Gives the key to the command, taking it from the command that had it; returns
    // that command (0 when the key was free or the command's own already).
    int Assign(int id, const QKeySequence& key);
    bool Remove(int id, const QKeySequence& key);
    bool operator==(const CShortcutTable& other) const { return m_keys == other.m_keys; }
    bool operator!=(const CShortcutTable& other) const { return !(*this == other); }
    // The commands whose keys differ between the two tables.
    QList<int> ChangedCommands(const CShortcutTable& other) const;

    // One key combination a command can have: a single combination that parses
    // and is not needed for typing (a printable key with no Ctrl, Alt or Meta, or
    // an editing key such as Return or Left alone).
    static bool IsUsableKey(const QKeySequence& key);
    static bool ParseKeys(const QString& text, Keys& out);
    static QString KeysText(const Keys& keys);

    // Writes the entries that differ from the defaults, removing the others.
    void Save(platform::CProfileStore& profile, const QString& key, const CShortcutTable& defaults) const;
    // The defaults with the stored entries of known commands laid over them, each
    // taking its keys from whoever had them; damaged entries are skipped.
    static CShortcutTable Load(const platform::CProfileStore& profile, const QString& key,
                               const CShortcutTable& defaults, const QSet<int>& knownCommands);

private:
    QMap<int, Keys> m_keys;
};
