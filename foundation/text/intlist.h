#pragma once
// An array of unsigned 32-bit values with a cursor, set operations, a sort and
// two text forms. Operations that give a value use kNone (all bits set) for none.
#include <QList>
#include <QString>
#include <functional>

class CIniFile;

class CIntList : public QList<unsigned int> {
public:
    static constexpr unsigned int kNone = 0xFFFFFFFFu;

    unsigned int First();
    unsigned int Last();
    unsigned int Next();
    unsigned int Prev();
    unsigned int GetCurrent() const;
    int GetPosition() const { return m_cursor; }
    void SetPosition(int position) { m_cursor = position; }

    // Index of the first equal element, -1 when none.
    int Find(unsigned int value) const;
    bool Equals(const CIntList& other) const;
    bool StartsWith(const CIntList& other) const;
    bool ContainsAll(const CIntList& other) const;
    bool RemoveValue(unsigned int value);
    // Stops with false at the first value not found; earlier removals stay.
    bool RemoveValues(const CIntList& other);
    void AppendAll(const CIntList& other);
    void CopyTo(CIntList& other) const;
    void Transform(const std::function<unsigned int(unsigned int)>& function);
    // Ascending in unsigned order (Shell sort, not stable).
    void Sort();

    // Decimal values joined by the separator; false (and empty) for an empty list.
    bool ToText(QString& output) const;
    // Empties the list and reads the values; false for an empty text.
    bool FromText(const QString& text);
    static void SetTextSeparator(char separator);

    // The settings form "cursor:v1,v2,": a last value without ',' is not read.
    void Save(CIniFile& store, const QString& section, const QString& key) const;
    void Load(const CIniFile& store, const QString& section, const QString& key);

private:
    int m_cursor = -1;
};
