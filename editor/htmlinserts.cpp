/*
 * Builds the markup that insert and format commands put into a page, as plain byte strings that
 * depend only on the arguments. Commands that wrap a selection take two steps: a tag text without
 * angle brackets is looked up or composed, then WrapInTag adds the brackets and works out the new
 * selection. Links, anchors, images and object templates instead pass their value through
 * EscapeAttributeValue, which asks CharacterReferenceLength at each ampersand whether a reference
 * already stands there. Nothing is kept between calls, and ids or indexes that are not handled
 * give an empty result or false.
 */
#include "editor/htmlinserts.h"

#include "editor/editor_ids.h"

#include <QLocale>

#include <cctype>

// Works on bytes, so UTF-8 continuation bytes (10xxxxxx) are skipped and only the first byte of a
// character adds a blank. A tab, "a" and "é" are four bytes and give a tab and two spaces.
QByteArray IndentFromLinePrefix(const QByteArray& linePrefix)
{
    QByteArray indent;
    indent.reserve(linePrefix.size());
    for (char c : linePrefix) {
        // A UTF-8 character takes one column however many bytes it has.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;
        indent.append(c == '\t' ? '\t' : ' ');
    }
    return indent;
}

CInsertion WrapInTag(const QByteArray& openTag, const QByteArray& closeName, const QByteArray& selected)
{
    const QByteArray close = closeName.isEmpty() ? openTag : closeName;
    CInsertion ins;
    ins.text = "<" + openTag + ">" + selected + "</" + close + ">";
    // The 2 counts the brackets around the opening tag. With tag "b" and selection "word" the
    // selection runs from 3 to 7; with nothing selected both ends are 3, which is a plain caret.
    ins.selStart = int(openTag.size()) + 2;
    ins.selEnd = ins.selStart + int(selected.size());
    return ins;
}

CInsertion MakeList(char letter, const QByteArray& indent)
{
    const QByteArray l(1, letter);
    const QByteArray text = "<" + l + "l>\r\n" + indent + "  <li></li>\r\n" + indent + "</" + l + "l>";
    // The caret is counted back from the end: 5 for the item's end tag, 2 for the line break, the
    // indent, and 5 for the list's end tag. This holds only while the text above keeps that shape,
    // so change both together.
    return InsertWithCaret(text, int(text.size()) - (12 + int(indent.size())));
}

// The closing name is separate because an end tag can't repeat attributes: the aligned div opens
// with its align attribute but closes as "div". When the id isn't found, both outputs keep their
// old values, so test the result first.
bool FindWrapTags(int commandId, QByteArray* openTag, QByteArray* closeName)
{
    struct Wrap { int id; const char* open; const char* close; };
    static const Wrap wraps[] = {
        {ID_FORMAT_BOLD, "b", "b"},
        {ID_FORMAT_ITALIC, "i", "i"},
        {ID_FORMAT_UNDERLINE, "u", "u"},
        {ID_FORMAT_H1, "h1", "h1"},
        {ID_FORMAT_H2, "h2", "h2"},
        {ID_FORMAT_H3, "h3", "h3"},
        {ID_FORMAT_ALIGN_LEFT, "div align=\"left\"", "div"},
        {ID_FORMAT_CENTER, "center", "center"},
        {ID_FORMAT_ALIGN_RIGHT, "div align=\"right\"", "div"},
        {ID_INSERT_NEW_PARAGRAPH, "p", "p"},
    };
    for (const Wrap& w : wraps) {
        if (w.id == commandId) {
            *openTag = w.open;
            *closeName = w.close;
            return true;
        }
    }
    return false;
}

QByteArray FontFaceTag(const QByteArray& fontName)
{
    return "font face=\"" + fontName + "\"";
}

QByteArray FontSizeTag(int htmlSize)
{
    return "font size=\"" + QByteArray::number(htmlSize) + "\"";
}

QByteArray BlockFormatTag(int index)
{
    static const char* const tags[] = {"h1", "h2", "h3", "h4", "h5", "h6", "pre", "address"};
    // Index 4 reads tags[3], "h4". The upper bound must follow the length of the table. Check for
    // the empty result before wrapping, since WrapInTag would still write a pair of brackets
    // around nothing.
    if (index < 1 || index > 8)
        return QByteArray();
    return tags[index - 1];
}

QByteArray FontColorTag(COLORREF color)
{
    return "font color=" + ColorHexText(color);
}

QByteArray ColorHexText(COLORREF color)
{
    // Each channel is padded to two digits, because number() drops leading zeros: red 255, green 0
    // and blue 10 become "#FF000A" rather than "#FF0A".
    return QByteArray("#")
        + QByteArray::number(GetRValue(color), 16).rightJustified(2, '0').toUpper()
        + QByteArray::number(GetGValue(color), 16).rightJustified(2, '0').toUpper()
        + QByteArray::number(GetBValue(color), 16).rightJustified(2, '0').toUpper();
}

QByteArray ColorRgbText(COLORREF color)
{
    return "RGB(" + QByteArray::number(GetRValue(color)) + ", " + QByteArray::number(GetGValue(color)) + ", "
        + QByteArray::number(GetBValue(color)) + ")";
}

QByteArray DateTimeText(int commandId, const QDateTime& when)
{
    // The C locale gives the English day and month names whatever the user's language.
    const QLocale c = QLocale::c();
    const QString date = c.toString(when, QStringLiteral("dddd, MMMM dd, yyyy"));
    // A 24-hour clock with leading zeros, as in "09:05:00". The combined command puts this before
    // the date.
    const QString time = c.toString(when, QStringLiteral("HH:mm:ss"));
    switch (commandId) {
    case ID_INSERT_DATE: return date.toLatin1();
    case ID_INSERT_TIME: return time.toLatin1();
    case ID_INSERT_DATE_TIME: return (time + ' ' + date).toLatin1();
    default: return QByteArray();
    }
}

namespace {
// The named references of HTML 4 (and XML's "apos").
const char* const kEntityNames[] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not",
    "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1",
    "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring",
    "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
    "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute",
    "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute",
    "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde",
    "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml", "fnof", "Alpha",
    "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda", "Mu", "Nu", "Xi",
    "Omicron", "Pi", "Rho", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega", "alpha", "beta", "gamma",
    "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rho",
    "sigmaf", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega", "thetasym", "upsih", "piv", "bull", "hellip",
    "prime", "Prime", "oline", "frasl", "weierp", "image", "real", "trade", "alefsym", "larr", "uarr", "rarr", "darr",
    "harr", "crarr", "lArr", "uArr", "rArr", "dArr", "hArr", "forall", "part", "exist", "empty", "nabla", "isin",
    "notin", "ni", "prod", "sum", "minus", "lowast", "radic", "prop", "infin", "ang", "and", "or", "cap", "cup", "int",
    "there4", "sim", "cong", "asymp", "ne", "equiv", "le", "ge", "sub", "sup", "nsub", "sube", "supe", "oplus",
    "otimes", "perp", "sdot", "lceil", "rceil", "lfloor", "rfloor", "lang", "rang", "loz", "spades", "clubs",
    "hearts", "diams", "quot", "amp", "lt", "gt", "apos", "OElig", "oelig", "Scaron", "scaron", "Yuml", "circ",
    "tilde", "ensp", "emsp", "thinsp", "zwnj", "zwj", "lrm", "rlm", "ndash", "mdash", "lsquo", "rsquo", "sbquo",
    "ldquo", "rdquo", "bdquo", "dagger", "Dagger", "permil", "lsaquo", "rsaquo", "euro"};

// The comparison is case-sensitive, as it must be: "Eacute" and "eacute" name different
// characters. A name not in the table makes its ampersand count as plain text.
bool IsEntityName(const QByteArray& name)
{
    for (const char* known : kEntityNames)
        if (name == known)
            return true;
    return false;
}
}

int CharacterReferenceLength(const QByteArray& text, int at)
{
    if (at < 0 || at >= text.size() || text[at] != '&')
        return 0;
    const int end = text.indexOf(';', at + 1);
    // The limit leaves at most 11 characters between '&' and ';', enough for the longest name in
    // the table. It keeps a lone ampersand from pairing with a semicolon far along in the text.
    if (end < 0 || end - at > 12)
        return 0;
    const QByteArray body = text.mid(at + 1, end - at - 1);
    if (body.startsWith('#')) {
        // For "#x41" the digits are "41" in base 16, for "#233" they are "233" in base 10. A bare
        // "#" or "#x" leaves no digits and is refused next.
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const QByteArray digits = body.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return 0;
        // Checked character by character before the conversion, so that a sign or a space can't
        // slip through as part of a number.
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                return 0;
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        // Refuses zero, values beyond the last Unicode code point, and surrogates, which are not
        // characters. "&#4294967296;" just fits the length limit but overflows 32 bits, so ok is
        // false and it is refused too.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return end - at + 1;
    }
    return IsEntityName(body) ? end - at + 1 : 0;
}

QByteArray EscapeAttributeValue(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '&':
            // A reference the user typed (an escaped address, "&eacute;") is already
            // what the page needs: escaping it again would change the value.
            if (const int length = CharacterReferenceLength(value, i)) {
                out += value.mid(i, length);
                // One less than the length, because the loop's own ++i takes the last step. For
                // "&eacute;" the length is 8, so i moves on 7 and then 1, to just behind the
                // semicolon.
                i += length - 1;
            } else {
                out += "&amp;";
            }
            break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

QByteArray LinkHtml(const QByteArray& address, const QByteArray& selected)
{
    // Only the address is escaped. The selected text goes in unchanged, so tags inside it stay
    // tags.
    return "<a href=\"" + EscapeAttributeValue(address) + "\">" + selected + "</a>";
}

QByteArray AnchorHtml(const QByteArray& name)
{
    return "<a name=\"" + EscapeAttributeValue(name) + "\"></a>";
}

QByteArray FillObjectTemplate(const QByteArray& templateText, const QByteArray& src)
{
    // "$(Src)" stands inside attribute values: a quote in a file name must not end them.
    QByteArray text = templateText;
    // replace() alters the array it is called on, hence the local copy of the constant template.
    return text.replace("$(Src)", EscapeAttributeValue(src));
}

QByteArray ImageHtml(const QByteArray& src)
{
    if (src.isEmpty())
        return QByteArray();
    // The '>' is replaced after the general escaping, which leaves that character alone. In the
    // other order, the ampersand of the new entity would depend on being recognised as a
    // reference.
    return "<img src=\"" + EscapeAttributeValue(src).replace('>', "&gt;") + "\">";
}
