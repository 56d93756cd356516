/*
 * Turns selected PHP text into generated code. The two scanning functions split the selection into
 * lines and pick out variable, class and parent names by plain text search, without parsing PHP.
 * The two Make functions build CR LF text from those names. Nothing is kept between calls, so the
 * caller carries the names from one step to the next.
 */
#include "editor/phpgenerators.h"

#include "editor/textcommands.h"

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArray TrimLeft(const QByteArray& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsCSpace(s[i]))
        ++i;
    return s.mid(i);
}

QByteArray TrimBoth(const QByteArray& s)
{
    qsizetype e = s.size();
    while (e > 0 && IsCSpace(s[e - 1]))
        --e;
    return TrimLeft(s.left(e));
}

// The text before the first blank, or all of it.
QByteArray FirstWord(const QByteArray& s)
{
    const qsizetype blank = s.indexOf(' ');
    return blank < 0 ? s : s.left(blank);
}

// The text after the first blank; false when there is none.
bool AfterFirstBlank(const QByteArray& s, QByteArray* rest)
{
    const qsizetype blank = s.indexOf(' ');
    if (blank < 0)
        return false;
    *rest = s.mid(blank + 1);
    return true;
}

// An empty split falls back to the selection itself, so the callers' loops run at least once.
QList<QByteArray> SelectionLines(const QByteArray& selected)
{
    QList<QByteArray> lines = SplitTextLines(selected);
    if (lines.isEmpty())
        lines.append(selected);
    return lines;
}

QByteArray UpperFirst(const QByteArray& s)
{
    QByteArray out = s;
    // ASCII only: bytes from 0x80 up belong to multi-byte characters and stay.
    if (!out.isEmpty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = char(out[0] - 'a' + 'A');
    return out;
}

} // namespace

// A line needs "var" at its start, a blank after that and a "$" before the first ";"; other lines
// are skipped. "var $count;" yields "count", and "var $a = 5;" yields "a = 5".
QList<QByteArray> CollectPhpVars(const QByteArray& selected)
{
    QList<QByteArray> vars;
    for (const QByteArray& raw : SelectionLines(selected)) {
        const QByteArray line = TrimLeft(raw);
        QByteArray rest;
        if (!line.startsWith("var") || !AfterFirstBlank(line, &rest))
            continue;
        rest = TrimLeft(rest);
        const qsizetype semi = rest.indexOf(';');
        if (semi < 0)
            continue;
        // Cutting at the semicolon first keeps a "$" later on the line from being taken for the
        // name.
        const QByteArray decl = rest.left(semi);
        const qsizetype dollar = decl.indexOf('$');
        if (dollar < 0)
            continue;
        const QByteArray name = decl.mid(dollar + 1);
        if (!name.isEmpty())
            vars.append(name);
    }
    return vars;
}

// In "class Foo extends Bar {" the text after the first blank is "Foo extends Bar {": its first
// word is the class, and the word behind "extends " is the parent. Both outputs are cleared first,
// so parentName stays empty when nothing is inherited.
bool FindPhpClassHeader(const QByteArray& selected, QByteArray* className, QByteArray* parentName)
{
    className->clear();
    parentName->clear();
    for (const QByteArray& raw : SelectionLines(selected)) {
        const QByteArray line = TrimLeft(raw);
        if (!line.startsWith("class"))
            continue;
        QByteArray rest;
        if (AfterFirstBlank(line, &rest))
            rest = TrimBoth(rest);
        // "class" alone leaves no name.
        if (rest.contains("extends")) {
            *className = FirstWord(rest);
            QByteArray behind;
            if (AfterFirstBlank(rest, &behind)) {
                behind = TrimLeft(behind);
                QByteArray parent;
                if (AfterFirstBlank(behind, &parent))
                    *parentName = FirstWord(TrimBoth(parent));
            }
        } else {
            *className = FirstWord(rest);
        }
        // The first line that starts with "class" decides, even if it gave no name.
        break;
    }
    return !className->isEmpty();
}

QByteArray MakePhpConstructor(const QByteArray& className, const QByteArray& parentName,
                              const QList<QByteArray>& vars)
{
    QByteArray text = "\r\nfunction " + className + "(";
    for (qsizetype i = 0; i < vars.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += "$" + vars[i];
    }
    text += ")\r\n{";
    // The parent's constructor runs before the assignments, so values set here win over those it
    // sets.
    if (!parentName.isEmpty())
        text += "\r\n\tparent::" + parentName + "();\r\n";
    for (const QByteArray& v : vars)
        text += "\r\n\t$this->" + v + "=$" + v + ";";
    text += "\r\n}\r\n";
    return text;
}

QByteArray MakePhpGetSetFunctions(const QList<QByteArray>& vars)
{
    QByteArray text = "\r\n";
    for (const QByteArray& v : vars) {
        // Only the method names get the capital: "count" gives SetCount($count) and GetCount(),
        // both working on $this->count.
        const QByteArray V = UpperFirst(v);
        text += "\r\nfunction Set" + V + "($" + v + ")\r\n{\r\n\t$this->" + v + " = $" + v
            + ";\r\n}\r\n\r\nfunction Get" + V + "()\r\n{\r\n\treturn($this->" + v + ");\r\n}\r\n";
    }
    return text;
}
