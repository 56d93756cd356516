/*
 * Keeps the reported places as a ring with a cursor. Two parallel lists hold the entry text and
 * the Output index, so whatever adds or clears must change both. The cursor is -1 until a stepping
 * or finding method moves it, and GetCurrentOutputIndex reads the index at the place where it
 * stopped.
 */
#include "shell/errhandler.h"

void CErrHandler::Clear()
{
    m_entries.clear();
    m_outputIndexes.clear();
    m_current = -1;
}

void CErrHandler::AddError(const QString& file, int outputIndex, int line, int column)
{
    m_entries << QStringLiteral("%1;%2;%3").arg(file).arg(line).arg(column);
    m_outputIndexes << outputIndex;
}

QString CErrHandler::First()
{
    if (m_entries.isEmpty())
        return QString();
    m_current = 0;
    return m_entries.at(m_current);
}

QString CErrHandler::Last()
{
    if (m_entries.isEmpty())
        return QString();
    m_current = int(m_entries.size()) - 1;
    return m_entries.at(m_current);
}

QString CErrHandler::Next()
{
    if (m_entries.isEmpty())
        return QString();
    // After Clear, -1 becomes 0 and the first entry is given; with three entries, 2 becomes 3 and
    // wraps to 0.
    if (++m_current >= m_entries.size())
        m_current = 0;
    return m_entries.at(m_current);
}

QString CErrHandler::Previous()
{
    if (m_entries.isEmpty())
        return QString();
    // Both 0 and the initial -1 fall below 0 here and lead to the last entry.
    if (--m_current < 0)
        m_current = int(m_entries.size()) - 1;
    return m_entries.at(m_current);
}

int CErrHandler::GetCurrentOutputIndex() const
{
    return m_current >= 0 && m_current < m_outputIndexes.size() ? m_outputIndexes.at(m_current) : -1;
}

QString CErrHandler::FindByOutputIndex(int outputIndex)
{
    const int i = m_outputIndexes.indexOf(outputIndex);
    if (i < 0)
        return QString();
    m_current = i;
    return m_entries.at(i);
}

// "a.js;12;5" gives "a.js" and "12"; the column is not returned.
void CErrHandler::SplitEntry(const QString& entry, QString& file, QString& line)
{
    file.clear();
    line.clear();
    const int first = entry.indexOf(QLatin1Char(';'));
    if (first < 0)
        return;
    file = entry.left(first);
    const int second = entry.indexOf(QLatin1Char(';'), first + 1);
    if (second >= 0)
        line = entry.mid(first + 1, second - first - 1);
}
