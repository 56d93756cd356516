/*
 * Builds the text that editor commands insert, together with the caret's place in it. Two tables
 * are searched by command id: one of skeletons whose placeholders become the current indentation,
 * one of fixed texts. The id lists are read from the same tables, so they follow any row added
 * there. MakeFunctionSkeleton composes its text itself because the name varies.
 */
#include "editor/skeletons.h"

#include "editor/editor_ids.h"

namespace {

// A caret offset counts in the finished text, so it has to lie before the first "%s", where
// indentation cannot shift it. In "if()" 3 is the place behind "(".
struct Skeleton {
    int id;
    const char* format; // every "%s" is the indentation
    int caret;          // from the insert position; -1: one before the end
};

// Where a format is indented, its first line has no "%s" because it starts at the insert position.
const Skeleton kSkeletons[] = {
    {ID_OPERATOR_IF, "if()\r\n%s{\r\n%s\r\n%s}", 3},
    {ID_OPERATOR_IF_ELSE, "if()\r\n%s{\r\n%s\r\n%s}\r\n%selse\r\n%s{\r\n%s\r\n%s}", 3},
    {ID_OPERATOR_FOR, "for()\r\n%s{\r\n%s\r\n%s}\r\n", 4},
    {ID_OPERATOR_WHILE, "while()\r\n%s{\r\n%s\r\n%s}", 6},
    {ID_OPERATOR_DO_WHILE, "do\r\n%s{\r\n%s\r\n%s}while()", -1},
    {ID_OPERATOR_SWITCH,
     "switch()\r\n%s{\r\n%scase :\r\n%s\tbreak;\r\n%scase :\r\n%s\tbreak;\r\n%scase :\r\n%s\tbreak;\r\n%s}", 7},
    {ID_OPERATOR_SCRIPT, "\r\n<script language=\"JavaScript1.2\">\r\n\r\n</script>", 37},
    {ID_PHP_BLOCK, "\r\n<?php\r\n\r\n\r\n?>\r\n", 9},
    {ID_PHP_IF_ELSEIF_ELSE,
     "if()\r\n%s{\r\n%s\r\n%s}\r\n%selseif()\r\n%s{\r\n%s\r\n%s}\r\n%selse\r\n%s{\r\n%s\r\n%s}", 3},
    {ID_PHP_FOREACH, "foreach()\r\n%s{\r\n%s\r\n%s}\r\n", 8},
};

struct Fixed {
    int id;
    const char* text;
    int caret; // -1: behind the text
};

const Fixed kFixed[] = {
    {ID_OPERATOR_EQUAL, "==", -1},
    {ID_OPERATOR_LESS, "<", -1},
    {ID_OPERATOR_GREATER, ">", -1},
    {ID_OPERATOR_LESS_EQUAL, "<=", -1},
    {ID_OPERATOR_GREATER_EQUAL, ">=", -1},
    {ID_OPERATOR_NOT_EQUAL, "!=", -1},
    {ID_OPERATOR_NOT_LESS, "!<", -1},
    {ID_OPERATOR_NOT_GREATER, "!>", -1},
    {ID_OPERATOR_AND, "&&", -1},
    {ID_OPERATOR_OR, "||", -1},
    {ID_PHP_IDENTICAL, "===", -1},
    {ID_PHP_NOT_IDENTICAL, "!==", -1},
    {ID_PHP_CONCAT_ASSIGN, ".=", -1},
    {ID_INSERT_NEW_LINE, "<br>", -1},
    {ID_INSERT_HORIZONTAL_RULE, "<hr>", -1},
    {ID_INSERT_NBSP, "&nbsp;", -1},
    // These put the caret behind the first "(".
    {ID_SNIPPET_MATH_ABS, "Math.abs();", 9},
    {ID_TRACE_PROPERTIES, "PROPERTIES(, );", 11},
    {ID_TRACE_LABEL, "TRACE(, );", 6},
    {ID_TRACE0, "TRACE0();", 7},
};

QByteArray FillIndent(const char* format, const QByteArray& indent)
{
    QByteArray text(format);
    return text.replace("%s", indent);
}

} // namespace

bool MakeSkeleton(int commandId, const QByteArray& indent, CInsertion* out)
{
    for (const Skeleton& s : kSkeletons) {
        if (s.id != commandId)
            continue;
        // With no indentation the do...while text is 17 bytes long, so -1 becomes offset 16,
        // between the parentheses.
        const QByteArray text = FillIndent(s.format, indent);
        *out = InsertWithCaret(text, s.caret >= 0 ? s.caret : int(text.size()) - 1);
        return true;
    }
    return false;
}

bool FindFixedInsert(int commandId, CInsertion* out)
{
    for (const Fixed& f : kFixed) {
        if (f.id != commandId)
            continue;
        *out = f.caret >= 0 ? InsertWithCaret(f.text, f.caret) : InsertPlain(f.text);
        return true;
    }
    return false;
}

CInsertion MakeFunctionSkeleton(const QByteArray& enteredName, const QByteArray& indent, QByteArray* entry)
{
    QByteArray name = enteredName;
    // A name typed with its parameters, such as "f(a, b)", is kept as it is.
    if (!name.contains('('))
        name += "()";
    // entry may be null when the caller has no use for the list name.
    if (entry)
        *entry = name;
    const QByteArray text = "function " + name + "\r\n" + indent + "{\r\n" + indent + "\r\n" + indent + "}\r\n";
    // 14 is "function " (9), CR LF (2) and "{" with CR LF (3). For "f()" and a one-byte indent the
    // caret lands at 3 + 2 + 14 = 19, the end of the indented empty body line.
    return InsertWithCaret(text, int(name.size()) + 2 * int(indent.size()) + 14);
}

QList<int> SkeletonCommandIds()
{
    QList<int> ids;
    for (const Skeleton& s : kSkeletons)
        ids.append(s.id);
    return ids;
}

QList<int> FixedInsertCommandIds()
{
    QList<int> ids;
    for (const Fixed& f : kFixed)
        ids.append(f.id);
    return ids;
}
