/*
 * Parses a property spec with one cursor that moves forward through the text: each helper starts
 * at the cursor and leaves it past what it consumed. The items keep their raw texts; colors and
 * list options are interpreted when a caller asks for them.
 */
#include "foundation/settings/propertyitem.h"

#include "foundation/text/colortext.h"

namespace {

// The text after the next sep from at; false when there is none.
bool SkipPast(const QString& text, qsizetype& at, QChar sep)
{
    const qsizetype found = text.indexOf(sep, at);
    if (found < 0)
        return false;
    at = found + 1;
    return true;
}

// Skips anything up to the opening quote and takes the text up to the next one. There is no
// escape, so a field cannot hold a quote, while brackets and spaces inside it are plain text.
bool QuotedField(const QString& text, qsizetype& at, QString& field)
{
    if (!SkipPast(text, at, QLatin1Char('"')))
        return false;
    const qsizetype end = text.indexOf(QLatin1Char('"'), at);
    if (end < 0)
        return false;
    field = text.mid(at, end - at);
    at = end + 1;
    return true;
}

} // namespace

QString CPropertyItem::GetValue() const
{
    // A PROP_COLOR_RGB item is not converted and keeps its stored text.
    if (type == PROP_COLOR)
        return ColorToHtml(RgbTextToColor(value));
    return value;
}

QStringList CPropertyItem::ListEntries() const
{
    QStringList entries{QString()};
    qsizetype from = 0;
    bool sawBar = false;
    for (qsizetype bar = options.indexOf(QLatin1Char('|')); bar >= 0; bar = options.indexOf(QLatin1Char('|'), from)) {
        entries << options.mid(from, bar - from);
        from = bar + 1;
        sawBar = true;
    }
    // "a|b" gives "", "a", "b", and "a|" gives "", "a", "". Options without a bar add nothing,
    // leaving just the empty entry.
    if (sawBar)
        entries << options.mid(from);
    return entries;
}

int PropertyTypeFromKeyword(const QString& keyword)
{
    if (keyword == QLatin1String("Edit"))
        return PROP_EDIT;
    if (keyword == QLatin1String("File"))
        return PROP_FILE;
    if (keyword == QLatin1String("List"))
        return PROP_LIST;
    if (keyword == QLatin1String("ColorRGB"))
        return PROP_COLOR_RGB;
    if (keyword == QLatin1String("Color"))
        return PROP_COLOR;
    return PROP_EDIT;
}

QList<CPropertyItem> ParsePropertySpec(const QString& spec)
{
    QList<CPropertyItem> items;
    qsizetype at = 0;
    for (;;) {
        QString name, keyword, options, value;
        // The chain runs left to right, so the fields are read in spec order, and the first
        // failure ends the loop with the items completed so far.
        if (!SkipPast(spec, at, QLatin1Char('[')) || !QuotedField(spec, at, name) || !QuotedField(spec, at, keyword) ||
            !QuotedField(spec, at, options) || !QuotedField(spec, at, value) || !SkipPast(spec, at, QLatin1Char(']')))
            break;
        items << CPropertyItem(name, value, PropertyTypeFromKeyword(keyword), options);
    }
    return items;
}
