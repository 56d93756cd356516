/*
 * Numbers the start tags of a page and cuts its source into the stretches between them. Mark scans
 * the text much as an HTML parser does, adds the marker attribute and notes where each numbered
 * tag begins in the unmarked text, so the attribute's value is an index into m_starts. StretchView
 * uses those positions to return the source from one surviving element to the next. The two free
 * scanning functions keep no state; they stop Mark from taking a '<' inside a quoted value or raw
 * text for an element.
 */
#include "designer/sourcemap.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {
// Elements whose content the parser reads as text up to their own end tag.
bool IsRawText(const QString& name)
{
    static const QStringList names{QStringLiteral("script"),  QStringLiteral("style"),    QStringLiteral("title"),
                                   QStringLiteral("textarea"), QStringLiteral("xmp"),     QStringLiteral("iframe"),
                                   QStringLiteral("noembed"),  QStringLiteral("noframes"), QStringLiteral("plaintext")};
    return names.contains(name);
}

// Narrower than QChar::isSpace, which also accepts the no-break space; HTML treats that as part of
// a name.
bool IsTagSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

}

QString CSourceMap::Mark(const QString& text)
{
    m_text = text;
    m_starts.clear();
    do {
        m_attribute = QStringLiteral("qsrc%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (text.contains(m_attribute, Qt::CaseInsensitive));

    QString out;
    out.reserve(text.size() + text.size() / 4);
    const int n = text.size();
    int last = 0;
    int i = 0;
    while (i < n) {
        i = text.indexOf(QLatin1Char('<'), i);
        if (i < 0 || i + 1 >= n)
            break;
        const QChar next = text.at(i + 1);
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            // "<!-->" and "<!--->" end at once; otherwise at "-->" or "--!>".
            int end = -1;
            if (rest.startsWith(QLatin1String("<!-->")))
                end = i + 5;
            else if (rest.startsWith(QLatin1String("<!--->")))
                end = i + 6;
            else {
                // "--!>" only matters before the first "-->": searching past it
                // would read the rest of the page once per comment.
                const int a = text.indexOf(QLatin1String("-->"), i + 4);
                const int bound = a < 0 ? n : a + 3;
                // In "<!--x--!>y-->" the first "-->" is at 10, so the search covers 4 to 13 and
                // finds "--!>" at offset 1; the comment ends at 4 + 1 + 4 = 9.
                const int b = int(QStringView(text).mid(i + 4, bound - (i + 4)).indexOf(QLatin1String("--!>")));
                end = b >= 0 ? i + 4 + b + 4 : (a < 0 ? n : a + 3);
            }
            i = end;
            continue;
        }
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const int close = text.indexOf(QLatin1Char('>'), i + 2);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (next == QLatin1Char('/')) {
            if (i + 2 < n && text.at(i + 2).isLetter()) {
                i = SourceTagEnd(text, i + 2);
            } else {
                const int close = text.indexOf(QLatin1Char('>'), i + 2);
                i = close < 0 ? n : close + 1;
            }
            continue;
        }
        if (!(next.unicode() < 128 && next.isLetter())) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && !IsTagSpace(text.at(j)) && text.at(j) != QLatin1Char('/') && text.at(j) != QLatin1Char('>'))
            ++j;
        const QString name = text.mid(i + 1, j - i - 1).toLower();
        out += QStringView(text).mid(last, j - last);
        // Right after the name, the insertion cannot land inside a value or behind a closing
        // slash. The number is the list's size before the append below, hence the index of this
        // tag's start.
        out += QLatin1Char(' ') + m_attribute + QStringLiteral("=\"") + QString::number(m_starts.size()) + QLatin1Char('"');
        m_starts.append(i);
        last = j;
        i = SourceTagEnd(text, j);
        if (name == QLatin1String("plaintext"))
            break;
        if (IsRawText(name)) {
            // Up to the matching end tag, whatever it holds.
            i = SourceRawTextEnd(text, i, name);
        }
    }
    out += QStringView(text).mid(last);
    return out;
}

// From just after a tag's name to just after its closing '>' (or the end).
int SourceRawTextEnd(const QString& text, int from, const QString& name)
{
    const QString close = QStringLiteral("</") + name;
    const int n = text.size();
    for (int k = from;;) {
        k = text.indexOf(close, k, Qt::CaseInsensitive);
        if (k < 0)
            return n;
        const int after = k + close.size();
        // The name must end here, so "</scripts>" does not close a script.
        if (after >= n || IsTagSpace(text.at(after)) || text.at(after) == QLatin1Char('/') ||
            text.at(after) == QLatin1Char('>'))
            return k;
        k = after;
    }
}

// Quotes count only where a value begins. In <a title="x>y" b'> the first '>' is passed over,
// while the stray ' does not hide the second. A quote left open takes the rest of the text.
int SourceTagEnd(const QString& text, int i)
{
    const int n = text.size();
    bool valueNext = false;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('>'))
            return i + 1;
        if (c == QLatin1Char('=')) {
            valueNext = true;
            ++i;
            while (i < n && IsTagSpace(text.at(i)))
                ++i;
            continue;
        }
        if (valueNext && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            const int close = text.indexOf(c, i + 1);
            if (close < 0)
                return n;
            i = close + 1;
        } else {
            ++i;
        }
        valueNext = false;
    }
    return n;
}

QString CSourceMap::Stretch(int id, const QVector<int>& present) const { return StretchView(id, present).toString(); }

// present must be ascending, as both searches are binary. With starts 0, 10, 25 and present {0,
// 2}, id 0 yields 0 to 25, so the source of the vanished element 1 stays with the one before it.
QStringView CSourceMap::StretchView(int id, const QVector<int>& present) const
{
    int start = 0;
    if (id >= 0) {
        if (id >= m_starts.size() || !std::binary_search(present.begin(), present.end(), id))
            return QStringView();
        start = m_starts.at(id);
    }
    const auto next = std::upper_bound(present.begin(), present.end(), id);
    int end = m_text.size();
    // Ids outside the list are passed over; if no valid one follows, the stretch runs to the end
    // of the text.
    for (auto it = next; it != present.end(); ++it) {
        if (*it >= 0 && *it < m_starts.size()) {
            end = m_starts.at(*it);
            break;
        }
    }
    return QStringView(m_text).mid(start, end - start);
}
