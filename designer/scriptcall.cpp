/*
 * Builds the script that calls a function of a page, reads the page's answer, and finds function
 * declarations in script source. A call text goes through SplitCallText and SplitParameterValues
 * to BuildCallScript, which turns each argument into a JSON value and puts everything into one
 * fixed wrapper. ParseCallResult reads the record that this wrapper returns, so the key names and
 * error words must agree on both sides. The functions hold no state; the scanning position of
 * ParseScriptFunctions belongs to its caller.
 */
#include "designer/scriptcall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {
// The one script of every call. It finds the function on the page's global
// object, calls it with the decoded arguments and reports back a small record;
// results become text on the page's side, as the page would print them.
constexpr char kCallWrapper[] =
    "(function (call) {"
    " var name = call[0], args = call[1];"
    " if (!(name in window)) return { error: 'missing' };"
    " var f = window[name];"
    " if (typeof f !== 'function') return { error: 'notfunction' };"
    " try {"
    "  var r = f.apply(window, args);"
    "  return { value: (r === undefined || r === null) ? '' : String(r) };"
    " } catch (e) {"
    "  var text;"
    "  try { text = String(e); } catch (e2) { text = 'exception'; }"
    "  return { error: 'exception', text: text };"
    " }"
    "})(JSON.parse(%1))";

bool IsQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }
}

// Tests the characters, not the form: an empty text and "+-" pass as well. The caller must still
// check that the conversion succeeds.
bool IsNumericText(const QString& text, bool allowDot)
{
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E') || c == QLatin1Char('e'))
            continue;
        if (allowDot && c == QLatin1Char('.'))
            continue;
        return false;
    }
    return true;
}

QJsonValue ScriptArgumentValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Quotes are the way to pass digits as text: '12' gives the string 12, not the number. The
    // value ends at the next quote of the same kind, and without one it is empty.
    if (!trimmed.isEmpty() && IsQuote(trimmed.front())) {
        const int close = trimmed.indexOf(trimmed.front(), 1);
        return close < 0 ? QString() : trimmed.mid(1, close - 1);
    }
    bool ok = false;
    if (IsNumericText(trimmed, false)) {
        // A 32-bit integer; a text that does not convert stays a string.
        const double value = std::nearbyint(trimmed.toDouble(&ok));
        // The range is tested on the double because converting one that does not fit into an int
        // is undefined. "3000000000" therefore stays a string, while "15e-1" is 1.5 and rounds to
        // 2.
        if (ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return int(value);
        return trimmed;
    }
    if (IsNumericText(trimmed, true)) {
        const double value = trimmed.toDouble(&ok);
        // JSON has no infinity, so such a value is passed on as its text.
        if (ok && std::isfinite(value))
            return value;
        return trimmed;
    }
    return trimmed;
}

void SplitCallText(const QString& text, QString& name, QString& parameters)
{
    // "add(1, 2)" gives the name "add" and the parameters "1, 2". Without a parenthesis the whole
    // text is the name, and without a closing one all that follows the opening one counts as
    // parameters.
    const int open = text.indexOf(QLatin1Char('('));
    if (open < 0) {
        name = text.trimmed();
        parameters.clear();
        return;
    }
    name = text.left(open).trimmed();
    const QString rest = text.mid(open + 1);
    const int close = rest.indexOf(QLatin1Char(')'));
    parameters = (close < 0 ? rest : rest.left(close)).trimmed();
}

QStringList SplitParameterValues(const QString& values)
{
    QStringList arguments;
    QString rest = values;
    // Each pass takes at least one character off rest. "1, 'a,b', 2" gives "1", "'a,b'" and " 2";
    // ScriptArgumentValue trims the blank later.
    while (!rest.isEmpty()) {
        // Blanks after a comma do not hide a quoted value.
        int open = 0;
        while (open < rest.size() && rest.at(open).isSpace())
            ++open;
        if (open < rest.size() && IsQuote(rest.at(open))) {
            const int close = rest.indexOf(rest.at(open), open + 1);
            // An unclosed quote makes the rest, commas included, the last argument.
            if (close < 0) {
                arguments << rest.mid(open);
                break;
            }
            // The quotes stay on, since ScriptArgumentValue recognises a string by them.
            arguments << rest.mid(open, close + 1 - open);
            const int comma = rest.indexOf(QLatin1Char(','), close + 1);
            rest = comma < 0 ? rest.mid(close + 1) : rest.mid(comma + 1);
            continue;
        }
        const int comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            arguments << rest;
            break;
        }
        arguments << rest.left(comma);
        rest = rest.mid(comma + 1);
    }
    return arguments;
}

QString JsStringLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '"' || u == '\\')
            out += QLatin1Char('\\') + QString(c);
        else if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    out += QLatin1Char('"');
    return out;
}

QString ScriptString(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    // Controls, line separators and surrogate halves as escapes: the string then
    // holds exactly the text's code units.
    auto escaped = [](char16_t u) { return u < 0x20 || u == 0x2028 || u == 0x2029 || QChar::isSurrogate(u); };
    // Written in place into a string of the right size: a page is megabytes long.
    qsizetype size = text.size() + 2;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\' || u == u'\n' || u == u'\r' || u == u'\t')
            size += 1;
        else if (escaped(u))
            size += 5;
    }
    // The buffer starts uninitialised and is filled through a raw pointer, so a size that is too
    // small would mean writes past its end and one too large would leave garbage. A new escape has
    // to be added to both loops.
    QString out(size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    *o++ = u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': *o++ = u'\\'; *o++ = u'"'; break;
        case u'\\': *o++ = u'\\'; *o++ = u'\\'; break;
        case u'\n': *o++ = u'\\'; *o++ = u'n'; break;
        case u'\r': *o++ = u'\\'; *o++ = u'r'; break;
        case u'\t': *o++ = u'\\'; *o++ = u't'; break;
        default:
            if (escaped(u)) {
                *o++ = u'\\';
                *o++ = u'u';
                *o++ = char16_t(hex[(u >> 12) & 15]);
                *o++ = char16_t(hex[(u >> 8) & 15]);
                *o++ = char16_t(hex[(u >> 4) & 15]);
                *o++ = char16_t(hex[u & 15]);
            } else {
                *o++ = u;
            }
        }
    }
    *o++ = u'"';
    Q_ASSERT(o == reinterpret_cast<const char16_t*>(out.constData()) + size);
    return out;
}

QString BuildCallScript(const QString& name, const QStringList& arguments)
{
    QJsonArray values;
    for (const QString& a : arguments)
        values.append(ScriptArgumentValue(a));
    // The name and the arguments travel as JSON inside a string literal, so the page parses them
    // as data and not as script source. "add" with 1 and 'a' gives ["add",[1,"a"]].
    const QByteArray payload = QJsonDocument(QJsonArray{name, values}).toJson(QJsonDocument::Compact);
    // There is just one arg call, so a "%1" within the payload is not taken for a placeholder.
    return QString::fromLatin1(kCallWrapper).arg(JsStringLiteral(QString::fromUtf8(payload)));
}

CScriptCallResult ParseCallResult(const QString& name, const QVariant& answer)
{
    CScriptCallResult result;
    // An answer that is no map gives an empty record and ends in the last message below.
    const QVariantMap record = answer.toMap();
    // The presence of the key decides, not its content: a function that returns nothing reports an
    // empty value and still counts as a success.
    if (record.contains(QStringLiteral("value"))) {
        result.ok = true;
        result.value = record.value(QStringLiteral("value")).toString();
        return result;
    }
    const QString error = record.value(QStringLiteral("error")).toString();
    if (error == QLatin1String("missing"))
        result.error = QStringLiteral("The page has no function named \"%1\".").arg(name);
    else if (error == QLatin1String("notfunction"))
        result.error = QStringLiteral("\"%1\" is not a function.").arg(name);
    else if (error == QLatin1String("exception"))
        result.error = record.value(QStringLiteral("text")).toString();
    else
        result.error = QStringLiteral("The page did not answer (it may still be loading).");
    return result;
}

QString FormatCallStatus(const QString& name, const QString& value)
{
    return name + QStringLiteral(" () returned: ") + (value.isEmpty() ? QStringLiteral("nothing") : value);
}

// Returns the next run of characters without blanks and leaves pos right behind it. An empty
// result means that the text is used up.
QString SplitToken(const QString& text, int& pos)
{
    const auto isGap = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (pos < text.size() && isGap(text[pos]))
        ++pos;
    const int start = pos;
    while (pos < text.size() && !isGap(text[pos]))
        ++pos;
    return text.mid(start, pos - start);
}

// Finds the next declaration from pos on and moves pos past its parameter list, so repeated calls
// list them all until false comes back. On false, name and parameters are left as they were.
bool ParseScriptFunctions(const QString& text, int& pos, QString& name, QString& parameters)
{
    for (;;) {
        const int tokenStart = pos;
        QString token = SplitToken(text, pos);
        if (token.isEmpty())
            return false;
        const int comment = token.indexOf(QLatin1String("/*"));
        if (comment >= 0) {
            // Everything up to the end of the comment goes, wherever in a token it ends.
            const int end = text.indexOf(QLatin1String("*/"), text.indexOf(QLatin1String("/*"), tokenStart) + 2);
            pos = end < 0 ? int(text.size()) : end + 2;
            if (comment == 0)
                continue;
            // What stands before the comment in the same token is still examined, with pos already
            // behind the comment.
            token.truncate(comment);
        }
        if (token != QLatin1String("function") && !token.startsWith(QLatin1String("function(")))
            continue;
        // The declaration runs from after the keyword to its closing parenthesis,
        // over as many tokens as it takes.
        const int keywordEnd = int(text.indexOf(QLatin1String("function"), tokenStart)) + 8;
        const int open = int(text.indexOf(QLatin1Char('('), keywordEnd));
        const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char(')'), open));
        if (close < 0)
            return false;
        const QString declared = text.mid(keywordEnd, open - keywordEnd).trimmed();
        // "function (" is an expression; a name of more than one word is no
        // declaration: scanning goes on after the keyword.
        bool oneWord = !declared.isEmpty();
        for (QChar c : declared)
            oneWord = oneWord && !c.isSpace();
        if (!oneWord) {
            // Going back to just after the keyword lets inner declarations be found: in "function
            // (x) { function g(a) {} }" the scan goes on and reports g.
            pos = keywordEnd;
            continue;
        }
        pos = close + 1;
        name = declared;
        // simplified turns line breaks and runs of blanks into single blanks, so a list spread
        // over several lines comes out as one.
        parameters = text.mid(open + 1, close - open - 1).simplified();
        return true;
    }
}
