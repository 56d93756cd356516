/*
 * Scans HTML by hand, without building a document tree. ExtractLinks cuts one tag at a time out of
 * the page, TagName finds where its attributes begin, and TagAttribute walks them from there and
 * has the raw value decoded by DecodeCharacterReferences. ExtractMailAddresses goes another way:
 * Tags first collects the tags of the whole page, then GetQuotedAttribute looks for the value by
 * plain text search. The list functions append to the caller's list and report whether it is
 * non-empty, so entries that were there before the call count too.
 */
#include "foundation/text/linkscan.h"

#include <algorithm>

namespace {
const QString kMailto = QStringLiteral("mailto:");

// Just these two spellings count; mixed case such as "NoIndex" does not. The whole tag is
// searched, attribute values included.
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
            // A '<' inside an open tag starts the collection anew, so "<a <b>" gives just "<b>". A
            // tag still open at the end of the page is dropped.
            collecting = true;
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
    // Without a closing quote the value is the rest of the tag text, a final '>' included.
    out = close < 0 ? tag.mid(open + 1) : tag.mid(open + 1, close - open - 1);
    return true;
}

namespace {
bool IsTagSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// The named references a link value holds in practice; others stay as written.
const struct {
    const char* name;
    char16_t code;
} kNamedReferences[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00a0'}};

// The name of a tag ("a" for "<A HREF=...>"), in lower case, and where its attributes begin.
QString TagName(const QString& tag, int& end)
{
    // Index 0 is the '<'. In "</a>" or "<!DOCTYPE html>" the first character after it already
    // stops the loop, so the name is empty and ExtractLinks passes the tag over.
    int i = 1;
    while (i < tag.size() && (tag[i].isLetterOrNumber() || tag[i] == QLatin1Char('-') || tag[i] == QLatin1Char(':')))
        ++i;
    end = i;
    return tag.mid(1, i - 1).toLower();
}

// The value of the attribute called name (letter case ignored) as HTML writes it:
// double-quoted, single-quoted or bare. False when the tag has no such attribute.
bool TagAttribute(const QString& tag, int from, const QString& name, QString& value)
{
    const int n = int(tag.size());
    int i = from;
    for (;;) {
        while (i < n && (IsTagSpace(tag[i]) || tag[i] == QLatin1Char('/')))
            ++i;
        if (i >= n || tag[i] == QLatin1Char('>'))
            return false;
        const int nameStart = i++; // a first "=" belongs to the name
        while (i < n && !IsTagSpace(tag[i]) && tag[i] != QLatin1Char('/') && tag[i] != QLatin1Char('>')
               && tag[i] != QLatin1Char('='))
            ++i;
        const QStringView attr = QStringView(tag).mid(nameStart, i - nameStart);
        // Blanks may stand before the '='. When none follows, as after "selected" in <option
        // selected value="x">, the attribute has no value and the next round starts at "value".
        while (i < n && IsTagSpace(tag[i]))
            ++i;
        QString raw;
        bool hasValue = false;
        if (i < n && tag[i] == QLatin1Char('=')) {
            hasValue = true;
            ++i;
            while (i < n && IsTagSpace(tag[i]))
                ++i;
            if (i < n && (tag[i] == QLatin1Char('"') || tag[i] == QLatin1Char('\''))) {
                const QChar quote = tag[i++];
                int close = int(tag.indexOf(quote, i));
                if (close < 0) // the tag was cut at a ">" inside the value
                    close = tag.endsWith(QLatin1Char('>')) ? n - 1 : n;
                raw = tag.mid(i, close - i);
                // With an unclosed quote close can be n, which makes i n + 1; the bounds tests
                // accept that.
                i = close + 1;
            } else {
                // A '/' belongs to a bare value, unlike between attributes: href=/a/b/ gives
                // "/a/b/".
                const int valueStart = i;
                while (i < n && !IsTagSpace(tag[i]) && tag[i] != QLatin1Char('>'))
                    ++i;
                raw = tag.mid(valueStart, i - valueStart);
            }
        }
        // The first attribute of that name wins. One written without '=' counts as present, with
        // an empty value.
        if (attr.compare(name, Qt::CaseInsensitive) == 0) {
            value = hasValue ? DecodeCharacterReferences(raw) : QString();
            return true;
        }
    }
}
}

// One pass from left to right that never reads its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<".
QString DecodeCharacterReferences(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
            continue;
        }
        if (i + 1 < n && text[i + 1] == QLatin1Char('#')) {
            int j = i + 2;
            const bool hex = j < n && (text[j] == QLatin1Char('x') || text[j] == QLatin1Char('X'));
            if (hex)
                ++j;
            const int digits = j;
            char32_t code = 0;
            for (; j < n; ++j) {
                const char16_t c = text[j].unicode();
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0)
                    break;
                // The cap lies one above the highest code point. It keeps a long run of digits
                // from overflowing, while the rest of the digits are still consumed and the result
                // becomes U+FFFD below. For "&#x41;" the steps are 4, then 4 * 16 + 1 = 65, which
                // is 'A'.
                code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
            }
            // Only the '&' is copied here; the loop then copies the "#" and what follows as
            // ordinary text.
            if (j == digits) { // "&#" without digits stays
                out += text[i];
                continue;
            }
            if (j < n && text[j] == QLatin1Char(';'))
                ++j;
            // Zero, surrogates and values past U+10FFFF are no characters that can stand alone in
            // the text, so the replacement character goes in.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            out += QString::fromUcs4(&code, 1);
            i = j - 1;
            continue;
        }
        bool named = false;
        for (const auto& r : kNamedReferences) {
            // The ';' is required and the case must match: "&amp" without it stays as written.
            const QLatin1String name(r.name);
            if (QStringView(text).mid(i + 1).startsWith(name) && i + 1 + name.size() < n
                && text[i + 1 + name.size()] == QLatin1Char(';')) {
                out += QChar(r.code);
                // Moves to the ';', and the loop's own step goes past it: for "&lt;" that is 2 +
                // 1.
                i += int(name.size()) + 1;
                named = true;
                break;
            }
        }
        if (!named)
            out += text[i];
    }
    return out;
}

bool ExtractLinks(const QString& page, const QString& name, QStringList& list, QString* base)
{
    const int n = int(page.size());
    int i = 0;
    while (i < n) {
        const int open = int(page.indexOf(QLatin1Char('<'), i));
        if (open < 0)
            break;
        // A comment holds no link, but a "noindex" marker may stand in one.
        if (QStringView(page).mid(open).startsWith(QLatin1String("<!--"))) {
            // An unclosed comment swallows the rest of the page.
            int close = int(page.indexOf(QLatin1String("-->"), open + 4));
            close = close < 0 ? n : close + 3;
            if (HasNoIndex(page.mid(open, close - open)))
                return false;
            i = close;
            continue;
        }
        // A tag runs to the next ">"; a "<" before it starts the tag anew.
        int close = open + 1;
        int start = open;
        while (close < n && page[close] != QLatin1Char('>')) {
            if (page[close] == QLatin1Char('<'))
                start = close;
            ++close;
        }
        // When the page ends inside a tag close equals n, and the minimum keeps the range within
        // the page; the cut tag is still examined.
        const QString tag = page.mid(start, std::min(close, n - 1) - start + 1);
        i = close + 1;
        if (HasNoIndex(tag))
            return false;
        int attrs = 0;
        const QString tagName = TagName(tag, attrs);
        if (tagName.isEmpty())
            continue;
        QString value;
        if (tagName == QLatin1String("base")) {
            // The base address of the page's relative links, not a link itself.
            if (base && base->isEmpty() && TagAttribute(tag, attrs, QStringLiteral("href"), value))
                *base = value;
        } else if (TagAttribute(tag, attrs, name, value)) {
            if (!value.isEmpty() && !value.contains(kMailto, Qt::CaseInsensitive))
                list << value;
        } else if (tagName == QLatin1String("option") && TagAttribute(tag, attrs, QStringLiteral("value"), value)
                   && value.contains(QLatin1String("http"))) {
            list << value; // the entries of a jump menu
        }
        // Script and style text is not markup: skip to the end of the element.
        if (tagName == QLatin1String("script") || tagName == QLatin1String("style")) {
            // Without this skip a '<' in a script, as in "a<b", would open a tag. i is left on the
            // closing tag, whose empty name makes the next round pass it over.
            const int end = int(page.indexOf(QLatin1String("</") + tagName, i, Qt::CaseInsensitive));
            i = end < 0 ? n : end;
        }
    }
    return !list.isEmpty();
}

bool ExtractMailAddresses(const QString& page, const QString& name, QStringList& list)
{
    for (const QString& tag : Tags(page)) {
        // Addresses added from earlier tags stay in the list when this returns false.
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

// Text before the first '>' and after the last one is not added, while an empty stretch is:
// "<b>Hi</b>" gives an empty entry and then "Hi".
bool SplitTextBetweenTags(const QString& page, QStringList& list)
{
    QString text;
    bool collecting = false;
    for (QChar c : page) {
        if (c == QLatin1Char('>')) {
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
