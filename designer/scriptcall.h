#pragma once
// Calling a function of a page's scripts by name: how the typed texts become the
// call's arguments, the script that makes the call, and what its answer means.
// The script is one fixed text; the name and the arguments travel in it only as
// escaped JSON data, so nothing the user types can become script source.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every character is a digit, '+', '-', 'E' or 'e' (with allowDot also '.').
bool IsNumericText(const QString& text, bool allowDot);

// One argument text as the value passed: a quoted text is the string between its
// quotes, integer and decimal texts are numbers, anything else a string.
QJsonValue ScriptArgumentValue(const QString& text);

// "name (a, b)" -> name "name", parameters "a, b"; without "(" the whole text is
// the name.
void SplitCallText(const QString& text, QString& name, QString& parameters);

// The values typed in the call dialog, split at commas; a value in quotes keeps
// its quotes and the commas inside it. Values are not trimmed here.
QStringList SplitParameterValues(const QString& values);

// The whole script handed to the page for one call.
QString BuildCallScript(const QString& name, const QStringList& arguments);

// The next token of text from pos: the characters up to the next blank, tab or line
// end; blanks, tabs and line ends before it are skipped. Empty at the end.
QString SplitToken(const QString& text, int& pos);

// The next function declared in script text from pos ("function name(a, b)"):
// its name and its parameter list as written between the parentheses. Block
// comments are skipped, and so are functions without a name. False when there is
// none; pos then is at the end.
bool ParseScriptFunctions(const QString& text, int& pos, QString& name, QString& parameters);

// The page's answer to that script.
struct CScriptCallResult {
    bool ok = false;
    QString value; // the result as text; empty when the function returned nothing
    QString error; // why the call failed
};
CScriptCallResult ParseCallResult(const QString& name, const QVariant& answer);

// The viewer's status line after a call: name + " () returned: " + the value or "nothing".
QString FormatCallStatus(const QString& name, const QString& value);

// A JavaScript string literal holding text; only ASCII characters appear in it.
QString JsStringLiteral(const QString& text);
// The same with only quotes, backslashes, controls, line separators and surrogate
// halves escaped, in one pass (pages run to megabytes).
QString ScriptString(const QString& text);
