/*
 * Swaps server blocks for numbered placeholders before a page is loaded and puts them back
 * afterwards. FilterIn walks the text once with a small state machine (markup, comment, tag, raw
 * text), because where a block stands decides the form of its placeholder. It stores the block and
 * its place under one index, and that index is the number in the placeholder. Restoring relies on
 * the marker, the two lists and the line-end flag left by the last FilterIn, so an object serves
 * one page at a time.
 */
#include "designer/sourcefilter.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// Expects a lower-case name, as the lookup is case-sensitive. Inside these elements a comment
// would be plain content, so FilterIn puts bare tokens there.
bool IsRawTextElement(const QString& name)
{
    static const QStringList names{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title"),
                                   QStringLiteral("textarea"), QStringLiteral("xmp")};
    return names.contains(name);
}

// Where a block starting at i ends (just after its closing mark, or the end of the text).
int BlockEnd(const QString& text, int i)
{
    // Call this only where StartsBlock holds. The search begins at i + 2 so that the '%' of the
    // opening mark cannot close the block: "<%>" is still open.
    const QString close = text.at(i + 1) == QLatin1Char('%') ? QStringLiteral("%>") : QStringLiteral("?>");
    const int at = text.indexOf(close, i + 2);
    return at < 0 ? text.size() : at + 2;
}

bool StartsBlock(const QString& text, int i)
{
    return i + 1 < text.size() && text.at(i) == QLatin1Char('<') &&
           (text.at(i + 1) == QLatin1Char('%') || text.at(i + 1) == QLatin1Char('?'));
}
}

// The 'q' bounds the number: block 1 followed by the page's own digit 5 gives "1q5", which cannot
// be read as block 15.
QString CSourceFilter::Token(int index) const { return m_marker + QString::number(index) + QLatin1Char('q'); }

QString CSourceFilter::FilterIn(const QString& text, int flags)
{
    m_blocks.clear();
    m_places.clear();
    // Drawn again until the page does not hold it in any letter case, so that the page's own text
    // is not taken for a placeholder on restoring.
    do {
        m_marker = QStringLiteral("qsrv%1n").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (text.contains(m_marker, Qt::CaseInsensitive));
    const int firstBreak = text.indexOf(QLatin1Char('\n'));
    // The first line break decides for the whole page. The test for > 0 covers both a page without
    // breaks and one that starts with LF.
    m_crlf = (flags & kFilterKeepFormatting) && firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r');

    enum class State { Data, Comment, Tag, RawText };
    State state = State::Data;
    QString tagName;    // of the tag being read, lower case
    bool endTag = false;
    QChar quote;        // inside a quoted attribute value
    bool unquotedValue = false;
    bool afterEquals = false;
    QString rawEnd;     // "</script" and the like while in raw text

    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    // Appends the block before asking for its token, so the index is size - 1. It also moves i
    // past the block, so callers must continue at once instead of falling through to the copy at
    // the loop's end.
    auto placeBlock = [&](Place place) {
        const int end = BlockEnd(text, i);
        m_blocks.append(text.mid(i, end - i));
        m_places.append(place);
        const QString token = Token(m_blocks.size() - 1);
        out += place == Place::Markup ? QStringLiteral("<!--") + token + QStringLiteral("-->") : token;
        i = end;
    };
    while (i < n) {
        const QChar c = text.at(i);
        switch (state) {
        case State::Data:
            if (StartsBlock(text, i)) {
                placeBlock(Place::Markup);
                continue;
            }
            if (QStringView(text).mid(i, 4) == QLatin1String("<!--")) {
                state = State::Comment;
                out += QStringLiteral("<!--");
                i += 4;
                continue;
            }
            if (c == QLatin1Char('<') && i + 1 < n &&
                (text.at(i + 1).isLetter() || (text.at(i + 1) == QLatin1Char('/') && i + 2 < n && text.at(i + 2).isLetter()))) {
                endTag = text.at(i + 1) == QLatin1Char('/');
                int j = i + (endTag ? 2 : 1);
                const int nameStart = j;
                while (j < n && !text.at(j).isSpace() && text.at(j) != QLatin1Char('>') && text.at(j) != QLatin1Char('/') &&
                       text.at(j) != QLatin1Char('<'))
                    ++j;
                tagName = text.mid(nameStart, j - nameStart).toLower();
                out += text.mid(i, j - i);
                i = j;
                state = State::Tag;
                quote = QChar();
                unquotedValue = afterEquals = false;
                continue;
            }
            break;
        case State::Comment:
            if (StartsBlock(text, i)) {
                placeBlock(Place::Bare);
                continue;
            }
            if (QStringView(text).mid(i, 3) == QLatin1String("-->")) {
                out += QStringLiteral("-->");
                i += 3;
                state = State::Data;
                continue;
            }
            break;
        case State::Tag:
            // Blocks are looked for first, since a quote inside one or the '>' of its "%>" would
            // otherwise end the value or the tag.
            if (StartsBlock(text, i)) {
                // A block that names an attribute given a value keeps the value the page wrote.
                const int end = BlockEnd(text, i);
                // Where the page itself wrote an empty value, as in <%n%>="", Bare makes
                // RestoreBlocks leave that ="" standing; AttributeName would have it removed.
                const bool valued = end < n && text.at(end) == QLatin1Char('=');
                const bool inValue = !quote.isNull() || unquotedValue || afterEquals;
                placeBlock(inValue || valued ? Place::Bare : Place::AttributeName);
                // A block right after '=' begins an unquoted value, which then runs on to the next
                // blank or '>'.
                if (afterEquals) {
                    afterEquals = false;
                    unquotedValue = true;
                }
                continue;
            }
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (afterEquals) {
                if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                    afterEquals = false;
                } else if (c == QLatin1Char('>')) {
                    afterEquals = false;
                    continue; // ends the tag below
                } else if (!c.isSpace()) {
                    afterEquals = false;
                    unquotedValue = true;
                }
            } else if (unquotedValue) {
                if (c.isSpace())
                    unquotedValue = false;
                else if (c == QLatin1Char('>')) {
                    // The '>' is not consumed: with the flag cleared, the next pass reads it again
                    // and reaches the branch that closes the tag.
                    unquotedValue = false;
                    continue;
                }
            } else if (c == QLatin1Char('=')) {
                afterEquals = true;
            } else if (c == QLatin1Char('>')) {
                out += c;
                ++i;
                // Without the endTag test "</title>" would turn the markup after it into raw text.
                if (!endTag && IsRawTextElement(tagName)) {
                    state = State::RawText;
                    rawEnd = QStringLiteral("</") + tagName;
                } else {
                    state = State::Data;
                }
                continue;
            }
            break;
        case State::RawText:
            if (StartsBlock(text, i)) {
                placeBlock(Place::Bare);
                continue;
            }
            if (c == QLatin1Char('<') && QStringView(text).mid(i, rawEnd.size()).compare(rawEnd, Qt::CaseInsensitive) == 0) {
                // Nothing is consumed here, so the Data state reads the end tag as an ordinary
                // tag.
                state = State::Data;
                continue;
            }
            break;
        }
        out += c;
        ++i;
    }
    return out;
}

QString CSourceFilter::LineEnds(const QString& serialized) const
{
    QString text = serialized;
    if (m_crlf) {
        // Existing CR LF pairs are reduced first; otherwise the next step would make CR CR LF of
        // them.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    return text;
}

// Line ends come first: the blocks still have their own, and a lone LF inside one would become CR
// LF if they were already back.
QString CSourceFilter::FilterOut(const QString& serialized) const { return RestoreBlocks(LineEnds(serialized)); }

QString CSourceFilter::RestoreBlocks(const QString& text) const
{
    if (m_blocks.isEmpty())
        return text;
    // One pass over every placeholder form: a comment, a token that the component
    // made an attribute name (it adds an empty value), a bare token.
    const QRegularExpression re(QStringLiteral("(<!--)?%1(\\d+)q(-->|=\"\")?").arg(QRegularExpression::escape(m_marker)));
    QString out;
    out.reserve(text.size());
    int last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const int index = m.captured(2).toInt(&ok);
        // A number that names no block, or overflows, leaves last where it is, so the text is
        // copied through unchanged.
        if (!ok || index < 0 || index >= m_blocks.size())
            continue;
        const bool open = m.capturedLength(1) > 0;
        const QString tail = m.captured(3);
        QString replacement = m_blocks.at(index);
        int start = m.capturedStart(0);
        int end = m.capturedEnd(0);
        // Only a block that stood in markup was wrapped in a comment of ours. The
        // comment around a block the page itself commented out is the author's:
        // dropping it would switch the disabled server code back on.
        const bool ownComment = open && tail == QLatin1String("-->") && m_places.at(index) == Place::Markup;
        // The match may take in marks that belong to the page. For the page's own "<!--<%x%>-->"
        // the start moves up to the marker and the end back to just after the 'q', so both comment
        // marks are copied as ordinary text.
        if (open && !ownComment)
            start = m.capturedStart(2) - m_marker.size();
        if (tail == QLatin1String("-->") && !ownComment)
            end = m.capturedEnd(2) + 1;
        if (tail == QLatin1String("=\"\"") && m_places.at(index) != Place::AttributeName)
            end = m.capturedEnd(2) + 1;
        out += text.mid(last, start - last);
        out += replacement;
        last = end;
    }
    out += text.mid(last);
    return out;
}
