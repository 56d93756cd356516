/*
 * Pairs the lines of two texts: equal lines at the start and the end first, then the changed
 * middle by a longest common subsequence. The constructor fills two mirrored tables, with -1 for a
 * line without a partner, and the lookups read them. While the texts are equal the lookups return
 * their argument unchecked, so a default-constructed map with empty tables acts as the identity.
 */
#include "langtools/linemap.h"

#include <vector>

namespace {
// Beyond this many cells the changed middle is not matched line by line: its lines count as changed.
constexpr qint64 kMaxCells = 4'000'000;
}

QStringList CLineMap::SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        // Without this skip "a\r\nb" would give an empty line between a and b.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Added even when empty: "a\n" gives "a" and "", an empty text one empty line.
    lines << text.mid(start);
    return lines;
}

CLineMap::CLineMap(const QStringList& loaded, const QStringList& current)
{
    const int n = int(loaded.size()), m = int(current.size());
    m_toCurrent = QList<int>(n, -1);
    m_toLoaded = QList<int>(m, -1);
    int head = 0;
    while (head < n && head < m && loaded.at(head) == current.at(head)) {
        m_toCurrent[head] = head;
        m_toLoaded[head] = head;
        ++head;
    }
    int tail = 0;
    // The bounds exclude the head's lines, so none is paired twice: x, x against x leaves tail at
    // 0.
    while (tail < n - head && tail < m - head && loaded.at(n - 1 - tail) == current.at(m - 1 - tail)) {
        m_toCurrent[n - 1 - tail] = m - 1 - tail;
        m_toLoaded[m - 1 - tail] = n - 1 - tail;
        ++tail;
    }
    m_edited = !(head == n && head == m);
    const int a = n - head - tail, b = m - head - tail;
    // Multiplied in 64 bits, as the product can overflow int.
    if (a == 0 || b == 0 || qint64(a + 1) * (b + 1) > kMaxCells)
        return;
    // The longest common sequence of the middle lines.
    std::vector<int> table(size_t(a + 1) * size_t(b + 1), 0);
    const auto at = [&](int i, int j) -> int& { return table[size_t(i) * size_t(b + 1) + size_t(j)]; };
    // Filled backwards, since a cell needs its lower and right neighbours; the extra row and
    // column stay 0.
    for (int i = a - 1; i >= 0; --i)
        for (int j = b - 1; j >= 0; --j)
            at(i, j) = loaded.at(head + i) == current.at(head + j) ? at(i + 1, j + 1) + 1
                                                                     : std::max(at(i + 1, j), at(i, j + 1));
    for (int i = 0, j = 0; i < a && j < b;) {
        if (loaded.at(head + i) == current.at(head + j)) {
            m_toCurrent[head + i] = head + j;
            m_toLoaded[head + j] = head + i;
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            // A tie skips the loaded line: A, B against B, A pairs B.
            ++i;
        } else {
            ++j;
        }
    }
}

int CLineMap::ToCurrent(int loadedLine) const
{
    if (!m_edited || loadedLine < 0)
        return loadedLine;
    return loadedLine < m_toCurrent.size() ? m_toCurrent.at(loadedLine) : -1;
}

int CLineMap::ToCurrentNearest(int loadedLine) const
{
    if (!m_edited || loadedLine < 0)
        return loadedLine;
    const int last = int(m_toCurrent.size()) - 1;
    if (loadedLine <= last && m_toCurrent.at(loadedLine) >= 0)
        return m_toCurrent.at(loadedLine);
    // After the nearest kept line before it (the start of the text when none).
    int line = std::min(loadedLine - 1, last);
    for (; line >= 0 && m_toCurrent.at(line) < 0; --line) {
    }
    const int after = line >= 0 ? m_toCurrent.at(line) + 1 : 0;
    return std::min(after, std::max(0, int(m_toLoaded.size()) - 1));
}

int CLineMap::ToLoaded(int currentLine) const
{
    if (!m_edited || currentLine < 0)
        return currentLine;
    return currentLine < m_toLoaded.size() ? m_toLoaded.at(currentLine) : -1;
}
