#pragma once
// History lists kept in a settings store as numbered keys: the recent-file queue
// (theMruHistory, section "MRU") and the Resource Manager's ring of folders ("History").
#include <QString>
#include <QStringList>

#include <functional>

class CIniFile;

// Oldest entry first; the newest is the last element. Only saving is bounded.
class CStringQueue : public QStringList {
public:
    CStringQueue() = default;

    void SetSection(const QString& name) { m_section = name; }
    QString GetSection() const { return m_section; }
    void SetCapacity(int n);
    int GetCapacity() const { return m_capacity; }

    // With unique set, text already among the last capacity entries is not added again
    // (and keeps its place).
    void Add(const QString& text, bool unique);
    // Empties the list, then reads "Items" and the numbered keys, newest in "0".
    void Load(CIniFile& store, const QString& section = QString());
    // Writes the newest entries (at most capacity) as "0", "1", ... and "Items";
    // with flush the store is saved to its file.
    void Save(CIniFile& store, const QString& section = QString(), bool flush = false);
    // Hands every entry, newest first, to the application's add-to-recent-files operation.
    void FillRecentFileList(const std::function<void(const QString&)>& addToRecentFileList) const;

private:
    QString m_section;
    int m_capacity = 10000;
};

// A ring of the last few entries; once full, a push overwrites the oldest.
class CStringStack : public QStringList {
public:
    CStringStack() = default;

    void Push(const QString& text);
    // The i-th most recent entry (0 the most recent); empty outside the list.
    QString GetRecent(int i) const;
    // The array position (not the recency) of the first equal entry; -1 when none.
    int Find(const QString& text) const;
    void SetCapacity(int n);
    int GetCapacity() const { return m_capacity; }
    int GetTop() const { return m_top; }

    // Section "History" of the given store (theSettings without one).
    void Load(CIniFile& store);
    void Save(CIniFile& store) const;
    void Load();
    void Save() const;

private:
    short m_capacity = 6;
    short m_top = -1;
};

extern CStringQueue theMruHistory;
