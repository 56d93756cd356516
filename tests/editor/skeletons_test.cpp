// Statement skeletons, the function skeleton and the fixed inserts with their caret places.
#include "editor/editor_ids.h"
#include "editor/skeletons.h"

#include <gtest/gtest.h>

namespace {

// The indent after a tab and the two characters "ab".
const QByteArray kInd = "\t  ";

// A table drives MakeSkeleton with a three-byte indent. The first line of a statement carries no
// indent of its own; in the indented skeletons it is repeated after each line break that another
// line follows.
TEST(Skeletons, EveryStatementUsesTheIndentAndPutsTheCaretInsideTheParentheses)
{
    // beforeCaret is the text left of the caret, so the expected offset is its length: 3 for
    // "if(", but 25 for do-while, whose parentheses come after the whole body.
    struct Case { int id; QByteArray text; QByteArray beforeCaret; };
    const Case cases[] = {
        {ID_OPERATOR_IF, "if()\r\n\t  {\r\n\t  \r\n\t  }", "if("},
        {ID_OPERATOR_IF_ELSE, "if()\r\n\t  {\r\n\t  \r\n\t  }\r\n\t  else\r\n\t  {\r\n\t  \r\n\t  }", "if("},
        {ID_OPERATOR_FOR, "for()\r\n\t  {\r\n\t  \r\n\t  }\r\n", "for("},
        {ID_OPERATOR_WHILE, "while()\r\n\t  {\r\n\t  \r\n\t  }", "while("},
        {ID_OPERATOR_DO_WHILE, "do\r\n\t  {\r\n\t  \r\n\t  }while()", "do\r\n\t  {\r\n\t  \r\n\t  }while("},
        {ID_OPERATOR_SWITCH,
         "switch()\r\n\t  {\r\n\t  case :\r\n\t  \tbreak;\r\n\t  case :\r\n\t  \tbreak;\r\n\t  case :\r\n\t  \tbreak;\r\n\t  }",
         "switch("},
        {ID_PHP_IF_ELSEIF_ELSE,
         "if()\r\n\t  {\r\n\t  \r\n\t  }\r\n\t  elseif()\r\n\t  {\r\n\t  \r\n\t  }\r\n\t  else\r\n\t  {\r\n\t  \r\n\t  }",
         "if("},
        {ID_PHP_FOREACH, "foreach()\r\n\t  {\r\n\t  \r\n\t  }\r\n", "foreach("},
        // No indentation in these two; the caret goes to the empty line inside.
        {ID_OPERATOR_SCRIPT, "\r\n<script language=\"JavaScript1.2\">\r\n\r\n</script>",
         "\r\n<script language=\"JavaScript1.2\">\r\n"},
        {ID_PHP_BLOCK, "\r\n<?php\r\n\r\n\r\n?>\r\n", "\r\n<?php\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CInsertion ins;
        // ASSERT ends the test here, because the checks below would otherwise read an insertion
        // that was not filled for this id.
        ASSERT_TRUE(MakeSkeleton(c.id, kInd, &ins));
        EXPECT_EQ(ins.text, c.text);
        // Equal ends mean a bare caret with nothing selected; only then does cutting at selStart
        // describe the whole result.
        ASSERT_EQ(ins.selStart, ins.selEnd);
        EXPECT_EQ(ins.text.left(ins.selStart), c.beforeCaret);
    }
    // Ties the table to the command list: an id added to SkeletonCommandIds without a case here
    // makes the counts differ.
    EXPECT_EQ(SkeletonCommandIds().size(), int(std::size(cases)));
    CInsertion ins;
    // An id that is no skeleton is answered with false instead of an empty insertion.
    EXPECT_FALSE(MakeSkeleton(ID_FORMAT_BOLD, kInd, &ins));
}

TEST(Skeletons, FunctionSkeletonAndItsFunctionsEntry)
{
    QByteArray entry;
    // A bare name gets "()" both in the text and in the entry.
    CInsertion ins = MakeFunctionSkeleton("init", kInd, &entry);
    EXPECT_EQ(ins.text, "function init()\r\n\t  {\r\n\t  \r\n\t  }\r\n");
    EXPECT_EQ(entry, "init()");
    // The caret ends the indentation of the empty body line.
    EXPECT_EQ(ins.text.left(ins.selStart), "function init()\r\n\t  {\r\n\t  ");

    // A name that brings its own parameter list is taken as it stands, without a second pair of
    // parentheses. With an empty indent the body line is empty too, so the caret lands at 22: 17
    // characters of header, CR LF, the brace, CR LF.
    ins = MakeFunctionSkeleton("go(a, b)", "", &entry);
    EXPECT_EQ(ins.text, "function go(a, b)\r\n{\r\n\r\n}\r\n");
    EXPECT_EQ(entry, "go(a, b)");
    EXPECT_EQ(ins.text.left(ins.selStart), "function go(a, b)\r\n{\r\n");
}

TEST(Skeletons, FixedInsertsAndTheirCarets)
{
    // A caret of -1 stands for an insert that names no caret place; other values are offsets into
    // the text, such as 9 for "Math.abs(".
    struct Case { int id; QByteArray text; int caret; };
    const Case cases[] = {
        {ID_OPERATOR_EQUAL, "==", -1}, {ID_OPERATOR_LESS, "<", -1}, {ID_OPERATOR_GREATER, ">", -1},
        {ID_OPERATOR_LESS_EQUAL, "<=", -1}, {ID_OPERATOR_GREATER_EQUAL, ">=", -1},
        {ID_OPERATOR_NOT_EQUAL, "!=", -1}, {ID_OPERATOR_NOT_LESS, "!<", -1},
        {ID_OPERATOR_NOT_GREATER, "!>", -1}, {ID_OPERATOR_AND, "&&", -1}, {ID_OPERATOR_OR, "||", -1},
        {ID_PHP_IDENTICAL, "===", -1}, {ID_PHP_NOT_IDENTICAL, "!==", -1}, {ID_PHP_CONCAT_ASSIGN, ".=", -1},
        {ID_INSERT_NEW_LINE, "<br>", -1}, {ID_INSERT_HORIZONTAL_RULE, "<hr>", -1},
        {ID_INSERT_NBSP, "&nbsp;", -1},
        {ID_SNIPPET_MATH_ABS, "Math.abs();", 9},
        {ID_TRACE_PROPERTIES, "PROPERTIES(, );", 11},
        {ID_TRACE_LABEL, "TRACE(, );", 6},
        {ID_TRACE0, "TRACE0();", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CInsertion ins;
        ASSERT_TRUE(FindFixedInsert(c.id, &ins));
        EXPECT_EQ(ins.text, c.text);
        EXPECT_EQ(ins.selStart, c.caret);
        EXPECT_EQ(ins.selEnd, c.caret);
        // Only real offsets can be cut at, so the inserts with -1 skip this check.
        if (c.caret >= 0) {
            EXPECT_TRUE(ins.text.left(c.caret).endsWith('(')); // right behind the first "("
        }
    }
    EXPECT_EQ(FixedInsertCommandIds().size(), int(std::size(cases)));
}

} // namespace
