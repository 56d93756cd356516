// How typed texts become a page function's arguments, and the call script that
// carries them as data.
#include "designer/scriptcall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {
// The JSON text inside the script's JSON.parse("..."), decoded as the page decodes it.
QJsonArray PayloadOf(const QString& script)
{
    // The last occurrence is searched for, because the payload literal is the final thing in the
    // script and only the two closing brackets come after it.
    const QString head = QStringLiteral("JSON.parse(");
    const int start = script.lastIndexOf(head);
    EXPECT_GE(start, 0);
    EXPECT_TRUE(script.endsWith(QStringLiteral("))")));
    // The literal starts right behind the head and stops before the final "))", which is the 2
    // taken off. From a script ending in JSON.parse("[]")) this leaves "[]" with its quotes.
    const QString literal = script.mid(start + head.size(), script.size() - start - head.size() - 2);
    // A JavaScript string literal of this form is also a JSON string.
    QJsonParseError error;
    // A JSON document holds an array or an object at its top level, so the bare string is wrapped
    // in brackets to be read as the one element of an array.
    const QJsonDocument outer = QJsonDocument::fromJson(("[" + literal + "]").toUtf8(), &error);
    EXPECT_TRUE(outer.isArray()) << literal.toStdString() << " " << error.errorString().toStdString();
    // The second parse reads the JSON text which the first one freed from its escapes. Text that
    // is no JSON array ends up as an empty array, so a caller has to check the size before it
    // indexes.
    return QJsonDocument::fromJson(outer.array().at(0).toString().toUtf8()).array();
}
}

// A text becomes a number only when all of it is one: "1E3" gives 1000, while "12px" and "1.2.3"
// stay strings. Quotes take precedence over digits, and a whole number above 2147483647 is kept as
// text. The QString() rows expect an empty JSON string, not a JSON null.
TEST(ScriptCall, ArgumentTextsBecomeTypedValues)
{
    const struct {
        const char* text;
        QJsonValue value;
    } cases[] = {
        {"12", 12},
        {" -3 ", -3},
        {"+7", 7},
        {"1E3", 1000},
        {"1.5", 1.5},
        {"-0.25e1", -2.5},
        {"abc", QStringLiteral("abc")},
        {"12px", QStringLiteral("12px")},
        {"'42'", QStringLiteral("42")},          // quoted digits stay a string
        {"\"a, b\"", QStringLiteral("a, b")},
        {"'it\"s' tail", QStringLiteral("it\"s")}, // up to the next equal quote
        {"'open", QString()},                    // no closing quote
        {"", QString()},                         // empty converts to no number
        {"-", QStringLiteral("-")},
        {"e", QStringLiteral("e")},
        {"99999999999", QStringLiteral("99999999999")}, // beyond 32 bits
        {"1.2.3", QStringLiteral("1.2.3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptArgumentValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The name is what stands before the first opening bracket, without its outer blanks, and the
// parameters run to the next closing bracket. For "f (a) (b)" that gives "f" and "a". A missing
// closing bracket takes the rest of the text, and with no bracket at all everything is the name.
TEST(ScriptCall, CallTextSplitsIntoNameAndParameters)
{
    const struct {
        const char* text;
        const char* name;
        const char* parameters;
    } cases[] = {
        {"add (a, b)", "add", "a, b"},
        {"init ()", "init", ""},
        {"()", "", ""},
        {"  go(x", "go", "x"},
        {"plain", "plain", ""},
        {"f (a) (b)", "f", "a"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case starts from empty outputs and can't pass with
        // the values of the case before it.
        QString name, parameters;
        SplitCallText(QString::fromUtf8(c.text), name, parameters);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(parameters, QString::fromUtf8(c.parameters)) << c.text;
    }
}

// The pieces keep their quotes, because ScriptArgumentValue needs them to tell '42' from 42. A
// blank ahead of a quoted piece is dropped, but one ahead of a bare piece stays, as in " c". An
// empty text gives no arguments, whereas "x,,y" gives an empty one in the middle.
TEST(ScriptCall, ValuesSplitAtCommasOutsideQuotes)
{
    const struct {
        const char* values;
        QStringList arguments;
    } cases[] = {
        {"1, 'a, b', c", {"1", "'a, b'", " c"}},
        {"x,y", {"x", "y"}},
        {"x,,y", {"x", "", "y"}},
        {"\"q\"", {"\"q\""}},
        {"'a' x", {"'a'", " x"}}, // nothing dropped without a comma
        {"'a', 'b'", {"'a'", "'b'"}},
        {"'open, x", {"'open, x"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitParameterValues(QString::fromUtf8(c.values)), c.arguments) << c.values;
}

TEST(ScriptCall, UserTextReachesTheScriptOnlyAsEscapedData)
{
    // Each part would break a script if it went in raw: the quote ends the literal, the backslash
    // changes the character behind it, the line feed and U+2028 can end a line, and the closing
    // tag ends a script element. The last character is there because it is not ASCII.
    const QString hostile = QStringLiteral("\"); alert(1); (\"\\\n\u2028</script>\u00e9");
    const QString name = QStringLiteral("f'); alert(2); ('");
    // The single quotes make the hostile text a quoted argument, which is taken literally up to
    // the next single quote, and the text contains none. The 12 has to arrive as a number and the
    // x as a string.
    const QString script = BuildCallScript(name, {"'" + hostile + "'", "12", "x"});
    // The script is the fixed wrapper around one ASCII string literal.
    for (QChar c : script)
        EXPECT_LT(c.unicode(), 0x7f);
    // In the escaped form a backslash stands between the bracket and the quote, so this sequence
    // can appear only if the quote went in raw.
    EXPECT_FALSE(script.contains(QStringLiteral("alert(1); (\"")));
    EXPECT_EQ(script.count(QStringLiteral("JSON.parse(")), 1);
    const QJsonArray payload = PayloadOf(script);
    // The payload is a pair: the function name first, then the array of arguments. It must hold
    // exactly these two before they are indexed.
    ASSERT_EQ(payload.size(), 2);
    EXPECT_EQ(payload.at(0).toString(), name);
    EXPECT_EQ(payload.at(1).toArray(), (QJsonArray{hostile, 12, "x"}));
    // Another call differs only inside the literal.
    const QString other = BuildCallScript(QStringLiteral("g"), {});
    EXPECT_EQ(script.left(script.lastIndexOf("JSON.parse(")), other.left(other.lastIndexOf("JSON.parse(")));
    EXPECT_EQ(PayloadOf(other).at(1).toArray(), QJsonArray());
}

TEST(ScriptCall, TextBecomesAStringLiteralOfExactlyItsCodeUnits)
{
    // The texts are QString and not char pointers, since a lone surrogate half has no valid UTF-8
    // form to be written in.
    const struct {
        QString text;
        QString literal;
    } cases[] = {
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("caf\u00e9 <p class=\"a\">"), QStringLiteral("\"caf\u00e9 <p class=\\\"a\\\">\"")},
        {QStringLiteral("a\\b\r\n\tc"), QStringLiteral("\"a\\\\b\\r\\n\\tc\"")},
        {QString(QChar(1)) + QChar(0x2028) + QChar(0x2029) + QChar(0x1f),
         QStringLiteral("\"\\u0001\\u2028\\u2029\\u001f\"")},
        // A pair and a lone half: every half as its own escape.
        {QStringLiteral("\U0001F600") + QChar(0xdc00), QStringLiteral("\"\\ud83d\\ude00\\udc00\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptString(c.text), c.literal) << c.text.toStdString();
    // A page of megabytes, escapes throughout.
    QString page;
    // Each line brings two quotes, a backslash and a line feed, so the whole page needs 400000
    // escapes.
    for (int i = 0; i < 100000; ++i)
        page += QStringLiteral("<p a=\"%1\">x\\y\n").arg(i);
    QString expected = page;
    // Backslashes have to be doubled first. Done later, the replacement would also double those
    // just put in front of quotes and line feeds.
    expected.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // Compared inside EXPECT_TRUE, so that a failure does not print two texts of this length.
    EXPECT_TRUE(ScriptString(page) == QLatin1Char('"') + expected + QLatin1Char('"'));
}

TEST(ScriptCall, AnswersBecomeResultsOrErrors)
{
    // Builds the answer in the shape the parser expects from the page, a variant holding a map
    // with either a "value" or an "error" entry.
    auto map = [](std::initializer_list<std::pair<QString, QVariant>> items) {
        QVariantMap m;
        for (const auto& i : items)
            m.insert(i.first, i.second);
        return QVariant(m);
    };
    CScriptCallResult r = ParseCallResult("add", map({{"value", "5"}}));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, "5");
    EXPECT_EQ(FormatCallStatus("add", r.value), "add () returned: 5");
    // An empty value still counts as a successful call. Only the status line treats it differently
    // and says "nothing".
    r = ParseCallResult("init", map({{"value", ""}}));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(FormatCallStatus("init", r.value), "init () returned: nothing");

    r = ParseCallResult("nope", map({{"error", "missing"}}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "The page has no function named \"nope\".");
    r = ParseCallResult("title", map({{"error", "notfunction"}}));
    EXPECT_EQ(r.error, "\"title\" is not a function.");
    // For an exception the page's own text is the message, while the other two codes get a
    // sentence built around the function name.
    r = ParseCallResult("boom", map({{"error", "exception"}, {"text", "Error: bad"}}));
    EXPECT_EQ(r.error, "Error: bad");
    // An answer that is no map at all must fail with some message. Its wording is left open here.
    r = ParseCallResult("f", QVariant());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(ScriptCall, TokensSplitAtBlanksTabsAndLineEnds)
{
    const QString text = QStringLiteral("  function\tf(a,\r\n  b)  {}\n");
    int pos = 0;
    QStringList tokens;
    // An empty token is the sign that the text is used up, and pos carries the place from one call
    // to the next.
    for (QString t = SplitToken(text, pos); !t.isEmpty(); t = SplitToken(text, pos))
        tokens << t;
    EXPECT_EQ(tokens, (QStringList{"function", "f(a,", "b)", "{}"}));
    EXPECT_EQ(pos, text.size());
}

TEST(ScriptCall, DeclaredFunctionsAreFoundInOrderPastBlockComments)
{
    // The text mixes declarations with things that must be passed over: two functions in block
    // comments, a function expression, a declaration without a parameter list, and at the end one
    // whose list never closes. "fourth" shows that the search goes on after the malformed
    // "missing".
    const QString script = QStringLiteral(
        "/* function hidden(x) { } */\n"
        "function first() { return 1; }\n"
        "var e = function (q) {};  // an expression, no name\n"
        "function second(a, b)\n{ }\n"
        "x = 1;/* function alsoHidden()\n*/ function\nthird ( one,\n   two ) {}\n"
        "function missing {}\nfunction fourth(x) {}\n"
        "function broken(");
    struct Found {
        QString name, parameters;
        bool operator==(const Found& o) const { return name == o.name && parameters == o.parameters; }
    };
    QList<Found> found;
    int pos = 0;
    QString name, parameters;
    // Each call resumes at pos, behind the function found before. The unfinished "broken(" yields
    // no result and so ends the loop.
    while (ParseScriptFunctions(script, pos, name, parameters))
        found.append({name, parameters});
    ASSERT_EQ(found.size(), 4);
    EXPECT_TRUE((found[0] == Found{"first", ""}));
    EXPECT_TRUE((found[1] == Found{"second", "a, b"}));
    // Blanks and line breaks within the list shrink to single blanks and those at its ends go, so
    // " one,\n   two " is reported as "one, two".
    EXPECT_TRUE((found[2] == Found{"third", "one, two"}));
    EXPECT_TRUE((found[3] == Found{"fourth", "x"}));
    // pos still points far into the longer script, so it has to be reset before another text is
    // searched.
    pos = 0;
    EXPECT_FALSE(ParseScriptFunctions(QStringLiteral("/* never closed function f() {}"), pos, name, parameters));
}
