/*
 * Edits an HTML page in the caller's byte array, while searching in a lower-cased copy of it.
 * ASCII lower-casing keeps every byte at its place, so an offset found in the copy is used
 * directly in the page. Each edit made here ends with Refresh, without which later offsets would
 * be stale; a change made through Text() does not reach the copy until the next such edit.
 */
#include "foundation/text/texterwb.h"

#include "foundation/text/textbuffer.h"
#include "foundation/text/textmacros.h"
#include "platform/atomicfile.h"

#include <algorithm>

CTexterWB::CTexterWB(QByteArray& text) : m_text(&text)
{
    Refresh();
}

void CTexterWB::Refresh()
{
    m_lower = AsciiLower(*m_text);
}

bool CTexterWB::FindRange(const QByteArray& pattern, QPair<int, int>& range, int start, bool forward) const
{
    int end = -1;
    const int first = FindSkippingWhiteSpace(m_lower, AsciiLower(pattern), start, forward, &end);
    if (first < 0)
        return false;
    range = qMakePair(first, end);
    return true;
}

int CTexterWB::FindText(const QByteArray& pattern, int start, bool forward) const
{
    QPair<int, int> range;
    return FindRange(pattern, range, start, forward) ? range.first : -1;
}

void CTexterWB::ReplaceRange(const QByteArray& text)
{
    if (RangeStart == -1 || RangeEnd == -1) {
        m_text->append(text);
    } else {
        const int size = static_cast<int>(m_text->size());
        const int start = std::clamp(RangeStart, 0, size);
        // RangeEnd is inclusive, so the kept tail starts one past it: in "abcdef" the range 2..3
        // keeps "ab" and "ef". The lower bound stops a reversed range from repeating text.
        const int after = std::clamp(RangeEnd + 1, start, size);
        *m_text = m_text->left(start) + text + m_text->mid(after);
    }
    Refresh();
}

bool CTexterWB::InsertBefore(const QByteArray& pattern, const QByteArray& text)
{
    QPair<int, int> range;
    if (!FindRange(pattern, range, 0, true))
        return false;
    m_text->insert(range.first, text);
    Refresh();
    return true;
}

bool CTexterWB::InsertAfterTag(const QByteArray& pattern, const QByteArray& text)
{
    QPair<int, int> range;
    if (!FindRange(pattern, range, 0, true))
        return false;
    QPair<int, int> close;
    // The search starts on the last matched byte, so a pattern that itself ends in ">" finds its
    // own.
    if (!FindRange(">", close, range.second, true))
        return false;
    m_text->insert(close.first + 1, text);
    Refresh();
    return true;
}

bool CTexterWB::FindEnclosing(const QByteArray& opening, int position, const QByteArray& closing,
                              QPair<int, int>& pair) const
{
    pair.first = FindText(opening, position, false);
    if (pair.first < 0)
        return false;
    // Both searches start at the same position; when this one fails, pair.first has already been
    // set.
    pair.second = FindText(closing, position, true);
    return pair.second >= 0;
}

bool CTexterWB::ReplaceMacro(const QString& name, const QByteArray* value, bool firstOnly)
{
    const QByteArray key = QStringLiteral("$(%1)").arg(name).toUtf8();
    const bool replaced = ReplaceOccurrences(*m_text, key, value ? *value : GetTexterMacro(name).toUtf8(), firstOnly);
    Refresh();
    return replaced;
}

bool CTexterWB::ReplaceMacroInt(int value, const QString& name, bool firstOnly)
{
    const QByteArray text = QByteArray::number(value);
    return ReplaceMacro(name, &text, firstOnly);
}

bool CTexterWB::SaveToFile(const QString& path) const
{
    return platform::WriteFileAtomically(path, *m_text);
}
