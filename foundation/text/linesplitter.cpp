/*
 * Completes the waiting partial text at each incoming line feed and queues finished lines, first
 * in first out, for TakeLine.
 */
#include "foundation/text/linesplitter.h"

bool CLineSplitter::Append(const QByteArray& bytes)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0)
            break;
        m_partial.append(bytes.constData() + pos, lf + 1 - pos);
        // The extra one is the '\n', so m_limit bytes plus their line feed still pass.
        if (m_partial.size() > m_limit + 1) {
            Clear();
            return false;
        }
        m_lines.append(m_partial);
        m_partial.clear();
        pos = lf + 1;
    }
    m_partial.append(bytes.constData() + pos, bytes.size() - pos);
    if (m_partial.size() > m_limit) {
        Clear();
        return false;
    }
    return true;
}

QByteArray CLineSplitter::TakeLine()
{
    return m_lines.isEmpty() ? QByteArray() : m_lines.takeFirst();
}

void CLineSplitter::Clear()
{
    m_lines.clear();
    m_partial.clear();
}
