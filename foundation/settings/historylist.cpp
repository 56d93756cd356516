/*
 * Stores both histories in a CIniFile under the keys "0", "1" and so on, and reads them back in
 * reverse so that the newest goes in last. The queue counts its stored entries in "Items"; the
 * ring marks its end by a missing key.
 */
#include "foundation/settings/historylist.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"

#include <algorithm>
#include <cstdint>

CStringQueue theMruHistory;

namespace {
const QString kItems = QStringLiteral("Items");
const QString kHistory = QString::fromLatin1(kSecHistory);

// Capacities are kept as 16-bit numbers in the stored form.
short To16(int n) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(n)); }
}

// Wraps to 16 bits: 40000 becomes -25536, and with a capacity below 1 Add stops looking for
// duplicates and Save writes no entries.
void CStringQueue::SetCapacity(int n) { m_capacity = To16(n); }

void CStringQueue::Add(const QString& text, bool unique)
{
    if (unique && m_capacity > 0) {
        // With 12 entries and a capacity of 10, stop is 2, so text equal to one of the two oldest
        // is added again.
        const int stop = std::max(0, int(size()) - m_capacity);
        for (int i = int(size()) - 1; i >= stop; --i)
            if (at(i) == text)
                return;
    }
    append(text);
}

void CStringQueue::Load(CIniFile& store, const QString& section)
{
    clear();
    if (!section.isEmpty())
        m_section = section;
    short count = 0;
    store.GetInt(m_section, kItems, count);
    for (int i = count - 1; i >= 0; --i) {
        QString value;
        store.GetIndexedString(m_section, i, value);
        append(value);
    }
}

void CStringQueue::Save(CIniFile& store, const QString& section, bool flush)
{
    if (!section.isEmpty())
        m_section = section;
    const int n = std::max(0, std::min(int(size()), m_capacity));
    for (int i = 0; i < n; ++i)
        store.SetIndexedString(m_section, i, at(size() - 1 - i));
    // Keys left by a longer save lie beyond this count, so Load does not read them.
    store.SetInt(m_section, kItems, n);
    if (flush)
        store.Save();
}

void CStringQueue::FillRecentFileList(const std::function<void(const QString&)>& addToRecentFileList) const
{
    for (int i = int(size()) - 1; i >= 0; --i)
        addToRecentFileList(at(i));
}

void CStringStack::Push(const QString& text)
{
    if (size() < m_capacity) {
        append(text);
        ++m_top;
        return;
    }
    if (isEmpty())
        return; // a ring of no entries keeps nothing
    ++m_top;
    // With six entries and m_top at 5, the next text goes to position 0, the oldest.
    if (m_top >= size())
        m_top = 0;
    (*this)[m_top] = text;
}

QString CStringStack::GetRecent(int i) const
{
    if (i < 0 || i >= size())
        return QString();
    // With six entries and m_top at 1, i = 3 gives -2, which wraps to position 4.
    int pos = m_top - i;
    if (pos < 0)
        pos += int(size());
    return at(pos);
}

int CStringStack::Find(const QString& text) const { return int(indexOf(text)); }

void CStringStack::SetCapacity(int n) { m_capacity = To16(n); }

void CStringStack::Load(CIniFile& store)
{
    clear();
    m_top = -1;
    QStringList read;
    QString value;
    for (int i = 0; store.GetIndexedString(kHistory, i, value); ++i)
        read << value;
    for (int i = int(read.size()) - 1; i >= 0; --i)
        Push(read.at(i));
}

void CStringStack::Save(CIniFile& store) const
{
    const int n = int(size());
    for (int i = 0; i < n; ++i)
        store.SetIndexedString(kHistory, i, GetRecent(i));
    // The empty value removes this key, so Load stops here even after a longer save.
    store.SetIndexedString(kHistory, n, QString());
}

void CStringStack::Load() { Load(theSettings); }
void CStringStack::Save() const { Save(theSettings); }
