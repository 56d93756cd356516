// The code reformatter: option set to classic arguments, classic arguments to the
// linked Artistic Style, and real formatting runs.
#include "outputcapture.h"

#include "foundation/appservices.h"
#include "langtools/reformatter.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Reformatter : public ::testing::Test {
protected:
    void SetUp() override { GetSettings()->RemoveAll(); }
    void TearDown() override { GetSettings()->RemoveAll(); }
    COutputCapture output;
};

TEST_F(Reformatter, ArgumentsFollowTheOptionSet)
{
    struct {
        short style;
        const char* width;
        bool convert;
        QList<const char*> boxes;
        QStringList expected;
    } cases[] = {
        // ANSI, 4, tabs converted, case statements indented.
        {0, "4", true, {"IndentCases"}, {"--mode=c", "--style=ansi", "--convert-tabs", "--indent=spaces=4", "-K"}},
        {1, "", false, {}, {"--mode=java", "--style=java", "--indent=tab=1"}},
        {2, "0", true, {}, {"--style=linux", "--convert-tabs", "--indent=spaces=1"}},
        {-1, "55", false, {}, {"--style=linux", "--indent=tab=40"}},
        {2, "39", false, {}, {"--style=linux", "--indent=tab=39"}},
        {2, "8", false,
         {"StartBlockForConditionals", "AddLineToBlock", "AlignConditionals", "SplitElseIf", "SpaceParens", "SpaceOpers",
          "SingleLineBlocks", "KeepSingleLineStatements", "IndentBody", "IndentBrackets", "IndentNamespace",
          "IndentCases", "IndentClass"},
         {"--style=linux", "--indent=tab=8", "-C", "-K", "-N", "-B", "-G", "-o", "-O", "-p", "--pad=paren",
          "--break-elseifs", "--brackets=break-closing-headers", "--break-blocks", "--break-blocks=all"}},
    };
    for (const auto& c : cases) {
        CReformatOptions options;
        options.bracketsStyle = c.style;
        options.spacesPerTab = QString::fromLatin1(c.width);
        options.SetBox("ConvertTabsToSpaces", c.convert);
        for (const char* box : c.boxes)
            options.SetBox(box, 1);
        EXPECT_EQ(options.BuildArguments(), c.expected);
    }
}

TEST_F(Reformatter, ClassicArgumentsTranslateToTheLinkedVersion)
{
    struct {
        const char* classic;
        const char* current;
    } cases[] = {
        {"--mode=c", "mode=c"}, {"--mode=java", "mode=java"}, {"--style=ansi", "style=allman"},
        {"--style=java", "style=java"}, {"--style=linux", "style=linux"}, {"--convert-tabs", "convert-tabs"},
        {"--indent=spaces=4", "indent=spaces=4"}, {"--indent=spaces=1", "indent=spaces=2"},
        {"--indent=tab=40", "indent=tab=20"}, {"-C", "indent-classes"}, {"-K", "indent-cases"},
        {"-N", "indent-namespaces"}, {"-B", ""}, {"-G", ""}, {"-o", "keep-one-line-statements"},
        {"-O", "keep-one-line-blocks"}, {"-p", "pad-oper"}, {"--pad=paren", "pad-paren"},
        {"--break-elseifs", "break-elseifs"}, {"--brackets=break-closing-headers", "break-closing-braces"},
        {"--break-blocks", "break-blocks"}, {"--break-blocks=all", "break-blocks=all"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateReformatArgument(QString::fromLatin1(c.classic)), QByteArray(c.current)) << c.classic;
        const QByteArray current(c.current);
        if (current.isEmpty())
            continue;
        // The linked library takes every translated option without complaint.
        QStringList problems;
        EXPECT_FALSE(FormatCode("function f(a){return a;}\n", {QString::fromLatin1(c.classic)}, &problems).isEmpty());
        EXPECT_TRUE(problems.isEmpty()) << c.classic << ": " << problems.join('|').toStdString();
    }
}

TEST_F(Reformatter, FormatsWithTheWorkedExampleAndReportsOptionsItCannotApply)
{
    const QByteArray code = "function f(a){\nswitch(a){\ncase 1:\nx();\nbreak;\n}\nif(a){y();}\n}\n";
    QStringList problems;
    const QByteArray allman =
        FormatCode(code, {"--mode=c", "--style=ansi", "--convert-tabs", "--indent=spaces=4", "-K"}, &problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(allman,
              QByteArray("function f(a)\n{\n    switch(a)\n    {\n    case 1:\n        x();\n        break;\n    }\n"
                         "    if(a)\n    {\n        y();\n    }\n}\n"));
    const QByteArray bracketed = FormatCode(code, {"--style=java", "-B"}, &problems);
    EXPECT_TRUE(bracketed.startsWith("function f(a) {")) << bracketed.constData();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(QLatin1String("-B")));
}

TEST_F(Reformatter, SavedOptionsFormatAFileAndRoundTrip)
{
    CReformatOptions options;
    options.bracketsStyle = 1;
    options.spacesPerTab = QStringLiteral("2");
    options.SetBox("ConvertTabsToSpaces", 1);
    options.SetBox("SpaceOpers", 1);
    options.Write(theSettings, false);
    CReformatOptions back;
    back.Read(theSettings);
    EXPECT_EQ(back.BuildArguments(), options.BuildArguments());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.js"));
    ASSERT_TRUE(testenv::WriteFile(path, "if(a){b=c+1;}\n"));
    QByteArray result;
    EXPECT_EQ(RunCodeReformatter(path.toUtf8(), true, false, result), 0);
    EXPECT_EQ(result, QByteArray("if(a) {\n  b = c + 1;\n}\n"));
    // A cancelled dialog gives no result.
    SetReformatDialogHook([](CReformatOptions&) { return false; });
    RunCodeReformatter("x", false, true, result);
    EXPECT_TRUE(result.isEmpty());
    SetReformatDialogHook(nullptr);
}
}
