/*
 * A list of unsigned numbers with a cursor, and its text forms. First, Last, Next and Prev move
 * the cursor and return the number there, or kNone without moving when there is none. ToText and
 * FromText use a separator shared by the whole process, while Save and Load have a fixed form that
 * also keeps the cursor.
 */
#include "foundation/text/intlist.h"

#include "foundation/files/folderutil.h"
#include "foundation/settings/inifile.h"
#include "foundation/text/stringutil.h"

namespace {

// Shared by all lists, so a text must be read under the separator it was written with.
char theSeparator = ',';

// Decimal like the C library's reader: sign, digits, stopping at anything else;
// the 32-bit pattern is kept (negative values wrap).
unsigned int ReadValue(const QString& text)
{
    return static_cast<unsigned int>(DecimalToInt(text));
}

} // namespace

unsigned int CIntList::First()
{
    if (isEmpty())
        return kNone;
    m_cursor = 0;
    return at(0);
}

unsigned int CIntList::Last()
{
    if (isEmpty())
        return kNone;
    m_cursor = static_cast<int>(size()) - 1;
    return at(m_cursor);
}

unsigned int CIntList::Next()
{
    // The lower bound matters because Load takes the cursor from the store unchecked. At the last
    // element the cursor stays, so GetCurrent still gives that element after Next has returned
    // kNone.
    if (m_cursor + 1 < 0 || m_cursor + 1 >= size())
        return kNone;
    return at(++m_cursor);
}

unsigned int CIntList::Prev()
{
    if (m_cursor - 1 < 0 || m_cursor - 1 >= size())
        return kNone;
    return at(--m_cursor);
}

unsigned int CIntList::GetCurrent() const
{
    return m_cursor >= 0 && m_cursor < size() ? at(m_cursor) : kNone;
}

int CIntList::Find(unsigned int value) const
{
    return static_cast<int>(indexOf(value));
}

// Compares numbers and their order; the cursors may differ.
bool CIntList::Equals(const CIntList& other) const
{
    return static_cast<const QList<unsigned int>&>(*this) == static_cast<const QList<unsigned int>&>(other);
}

bool CIntList::StartsWith(const CIntList& other) const
{
    if (size() < other.size())
        return false;
    for (qsizetype i = 0; i < other.size(); ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}

// Duplicates are not counted: a list holding one 5 contains all of {5, 5}, although RemoveValues
// would fail on the second.
bool CIntList::ContainsAll(const CIntList& other) const
{
    for (unsigned int v : other)
        if (!contains(v))
            return false;
    return true;
}

// Takes out the first match only and leaves the cursor's index as it is, so after a removal before
// it the cursor stands on the following element.
bool CIntList::RemoveValue(unsigned int value)
{
    const qsizetype at = indexOf(value);
    if (at < 0)
        return false;
    removeAt(at);
    return true;
}

// Stops at the first value not found, and what was removed until then stays removed: {1, 2, 3}
// without {1, 9, 2} leaves {2, 3} and gives false.
bool CIntList::RemoveValues(const CIntList& other)
{
    for (unsigned int v : other)
        if (!RemoveValue(v))
            return false;
    return true;
}

void CIntList::AppendAll(const CIntList& other)
{
    append(static_cast<const QList<unsigned int>&>(other));
}

void CIntList::CopyTo(CIntList& other) const
{
    static_cast<QList<unsigned int>&>(other) = *this;
    other.m_cursor = m_cursor;
}

void CIntList::Transform(const std::function<unsigned int(unsigned int)>& function)
{
    for (unsigned int& v : *this)
        v = function(v);
}

// A Shell sort, ascending by unsigned value, so wrapped negative numbers come last. The final pass
// with gap 1 is a plain insertion sort and completes the order: {5, 2, 9, 1} is {5, 1, 9, 2} after
// gap 2 and {1, 2, 5, 9} after gap 1.
void CIntList::Sort()
{
    const qsizetype count = size();
    for (qsizetype gap = count / 2; gap > 0; gap /= 2) {
        for (qsizetype i = gap; i < count; ++i) {
            const unsigned int v = at(i);
            qsizetype j = i;
            for (; j >= gap && at(j - gap) > v; j -= gap)
                (*this)[j] = at(j - gap);
            (*this)[j] = v;
        }
    }
}

bool CIntList::ToText(QString& output) const
{
    output.clear();
    if (isEmpty())
        return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (i)
            output += QLatin1Char(theSeparator);
        output += QString::number(at(i));
    }
    return true;
}

bool CIntList::FromText(const QString& text)
{
    clear();
    if (text.isEmpty())
        return false;
    QByteArray rest = text.toUtf8();
    QByteArray head;
    while (SplitAt(head, rest, theSeparator))
        append(ReadValue(QString::fromUtf8(head.left(51))));
    // The part after the last separator is a value too, as ToText writes none at the end. Load
    // differs: it takes only values followed by a comma.
    append(ReadValue(QString::fromUtf8(rest.left(51))));
    return true;
}

void CIntList::SetTextSeparator(char separator)
{
    theSeparator = separator;
}

void CIntList::Save(CIniFile& store, const QString& section, const QString& key) const
{
    // The numbers 4 and 7 with the cursor on the second are stored as "1:4,7,". The closing comma
    // is needed, because Load would drop a last value without it.
    QString value = QString::number(m_cursor) + QLatin1Char(':');
    for (unsigned int v : *this)
        value += QString::number(v) + QLatin1Char(',');
    store.SetString(section, key, value);
}

void CIntList::Load(const CIniFile& store, const QString& section, const QString& key)
{
    clear();
    QString value;
    store.GetString(section, key, value);
    QString rest = value;
    QString head;
    // The cursor must be split off first, so that the loop below sees only the numbers.
    m_cursor = SplitFirst(head, rest, QLatin1Char(':')) ? DecimalToInt(head) : 0;
    while (SplitFirst(head, rest, QLatin1Char(',')))
        append(ReadValue(head));
}
