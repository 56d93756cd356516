/*
 * Picks tags, quoted attribute values and text runs out of an HTML page by plain character
 * scanning, without building a document tree. ExtractLinks and ExtractMailAddresses walk the
 * strings cut by Tags and ask GetQuotedAttribute for each value, while SplitTextBetweenTags scans
 * the page itself. Results are appended to the caller's list, which is not cleared first, so
 * entries from before the call also count towards a true result.
 */
#include "foundation/linkscan.h"

namespace {
const QString kMailto = QStringLiteral("mailto:");

bool HasNoIndex(const QString& tag)
{
    return tag.contains(QLatin1String("NOINDEX")) || tag.contains(QLatin1String("noindex"));
}

QStringList Tags(const QString& page)
{
    // A '>' outside a tag adds an empty entry, which matches nothing later.
    QStringList tags;
    QString current;
    bool collecting = false;
    for (QChar c : page) {
        if (c == QLatin1Char('<')) {
            collecting = true;
            // A second '<' before a '>' starts the tag afresh: "<a <b>" gives only "<b>". A tag
            // still open at the end of the page is dropped.
            current = c;
        } else if (c == QLatin1Char('>')) {
            if (collecting)
                current += c;
            tags << (collecting ? current : QString());
            current.clear();
            collecting = false;
        } else if (collecting) {
            current += c;
        }
    }
    return tags;
}
}

bool GetQuotedAttribute(const QString& tag, const QString& name, QString& out)
{
    out.clear();
    if (name.isEmpty())
        return false;
    const int at = int(tag.indexOf(name, 0, Qt::CaseInsensitive));
    if (at < 0)
        return false;
    const int open = int(tag.indexOf(QLatin1Char('"'), at));
    if (open < 0)
        return true;
    const int close = int(tag.indexOf(QLatin1Char('"'), open + 1));
    // Without a closing quote the value runs to the end of the tag, its '>' included.
    out = close < 0 ? tag.mid(open + 1) : tag.mid(open + 1, close - open - 1);
    return true;
}

bool ExtractLinks(const QString& page, const QString& name, QStringList& list)
{
    for (const QString& tag : Tags(page)) {
        // Links from earlier tags stay in the list although the result is false.
        if (HasNoIndex(tag))
            return false;
        QString value;
        if (GetQuotedAttribute(tag, name, value)) {
            // The option branch below is reached only by tags in which name does not occur, so a
            // mailto: value is not tried again there.
            if (!value.contains(kMailto))
                list << value;
        } else if (GetQuotedAttribute(tag, QStringLiteral("option"), value) && value.contains(QLatin1String("http"))) {
            list << value;
        }
    }
    return !list.isEmpty();
}

bool ExtractMailAddresses(const QString& page, const QString& name, QStringList& list)
{
    for (const QString& tag : Tags(page)) {
        if (HasNoIndex(tag))
            return false;
        QString value;
        if (GetQuotedAttribute(tag, name, value)) {
            const int at = int(value.indexOf(kMailto));
            if (at >= 0)
                list << value.mid(at + kMailto.size());
        }
    }
    return !list.isEmpty();
}

bool SplitTags(const QString& page, QStringList& list)
{
    list += Tags(page);
    return !list.isEmpty();
}

bool SplitTextBetweenTags(const QString& page, QStringList& list)
{
    QString text;
    bool collecting = false;
    for (QChar c : page) {
        if (c == QLatin1Char('>')) {
            // The first '>' adds an empty entry, as nothing is collected before it: "<p>Hi</p>"
            // gives "" and "Hi". Text after the last '>' is not added.
            list << text;
            text.clear();
            collecting = true;
        } else if (c == QLatin1Char('<')) {
            collecting = false;
        } else if (collecting) {
            text += c;
        }
    }
    return !list.isEmpty();
}
