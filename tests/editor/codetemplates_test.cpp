// Code templates: the word a Ctrl+Space expands, the indentation inserted text
// takes, the caret mark, and the titles listed from the store.
#include "editor/codetemplates.h"
#include "foundation/files/pathutil.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(CodeTemplates, WordBeforeTheCaretAndTheIndentOfItsLine)
{
    const struct {
        QByteArray line;
        int col;
        int wordStart;
        QByteArray indent; // for text going in at the word's start
    } cases[] = {
        {"fo", 2, 0, ""},
        {"\tx = fo", 7, 5, "\t    "},
        {"  a.b_2", 7, 4, "    "},
        {"call(", 5, 5, "     "},        // after punctuation: empty word
        {"if x ", 5, 5, "     "},        // after a blank: empty word
        {"\t\tfor", 3, 2, "\t\t"},        // caret inside the word: only what is before it
        {"caf\xC3\xA9", 5, 5, "     "},   // non-ASCII letters do not belong to a word
    };
    for (const auto& c : cases) {
        const int start = TemplateWordStart(c.line, c.col);
        EXPECT_EQ(start, c.wordStart) << c.line.constData();
        EXPECT_EQ(TemplateIndent(c.line, start), c.indent) << c.line.constData();
    }
}

TEST(CodeTemplates, PreparedTextCarriesTheIndentAndTheCaret)
{
    const struct {
        QByteArray filled, indent, eol, text;
        int caret;
    } cases[] = {
        // Every form of line break becomes the document's, followed by the indent.
        {"a\r\nb", "\t  ", "\r\n", "a\r\n\t  b\r\n", -1},
        {"a\nb\rc", "  ", "\n", "a\n  b\n  c\n", -1},
        {"a\r\nb", "", "\n", "a\nb\n", -1},
        // The first mark gives the caret; every mark goes.
        {"for (\xA9;;)\r\n{\xA9}", "  ", "\r\n", "for (;;)\r\n  {}\r\n", 5},
        {"\xA9x", "", "\n", "x\n", 0},
        // A template saved as UTF-8 has a two-byte mark.
        {"x = \xC2\xA9;", "", "\n", "x = ;\n", 4},
        {"", "\t", "\r\n", "\r\n", -1},
    };
    for (const auto& c : cases) {
        const CPreparedTemplate p = PrepareTemplateText(c.filled, c.indent, c.eol);
        EXPECT_EQ(p.text, c.text) << c.filled.constData();
        EXPECT_EQ(p.caret, c.caret) << c.filled.constData();
    }
}

TEST(CodeTemplates, TitlesAreFileNamesCutAtTheLastDotAndMatchByPrefix)
{
    const QString folder = CodeTemplateFolder();
    ASSERT_TRUE(folder.startsWith(testenv::AppFolder()));
    QDir(folder).removeRecursively();
    EXPECT_TRUE(ListCodeTemplates().isEmpty()); // no store at all
    for (const char* name : {"for.txt", "foreach.txt", "a.b.txt", "While.txt", "notes.md"})
        ASSERT_TRUE(testenv::WriteFile(folder + name, "x"));
    QStringList all = ListCodeTemplates();
    all.sort();
    EXPECT_EQ(all, QStringList({"While", "a.b", "for", "foreach"}));
    EXPECT_EQ(ListCodeTemplates("fo"), QStringList({"for", "foreach"}));
    EXPECT_EQ(ListCodeTemplates("FOREACH"), QStringList({"foreach"}));
    EXPECT_EQ(ListCodeTemplates("w"), QStringList({"While"}));
    EXPECT_TRUE(ListCodeTemplates("x").isEmpty());
    EXPECT_TRUE(FileExists(CodeTemplatePath("a.b")));
    QDir(folder).removeRecursively();
}
