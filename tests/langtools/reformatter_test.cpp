// The code reformatter: option set to classic arguments, classic arguments to the
// linked Artistic Style, and real formatting runs.
#include "outputcapture.h"

#include "foundation/settings/appsettings.h"
#include "langtools/reformatter.h"
#include "langtools/scriptengine.h"
#include "scriptfakes.h"
#include "support/testenv.h"

#include <QFile>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts and ends each test with empty settings, since the settings belong to the whole process
// and saved options would otherwise leak into the next test. The capture installs itself as output
// sink for as long as the fixture lives.
class Reformatter : public ::testing::Test {
protected:
    void SetUp() override { GetSettings()->RemoveAll(); }
    void TearDown() override { GetSettings()->RemoveAll(); }
    COutputCapture output;
};

TEST_F(Reformatter, ArgumentsFollowTheOptionSet)
{
    // Style 0 is ansi with mode c, 1 is java with mode java, and 2 and -1 both give linux without
    // a mode.
    struct {
        short style;
        // The width is text as typed and is held to 1 to 40: an empty text and 0 give 1, 55 gives
        // 40, and 39 stays.
        const char* width;
        bool convert;
        // Boxes to tick by name, on top of a fresh option set in which none of the listed ones is
        // ticked.
        QList<const char*> boxes;
        // Compared as a list, so order counts: the arguments come in a fixed order and not in the
        // order of ticking. IndentCases is ticked before IndentClass, yet -C precedes -K.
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
        // Set in every case, also to false, so the result does not rest on the default of this
        // box.
        options.SetBox("ConvertTabsToSpaces", c.convert);
        for (const char* box : c.boxes)
            options.SetBox(box, 1);
        EXPECT_EQ(options.BuildArguments(), c.expected);
    }
}

TEST_F(Reformatter, ClassicArgumentsTranslateToTheLinkedVersion)
{
    // The linked library takes long option names without the leading dashes. Some are renamed, as
    // ansi to allman, and widths are fitted to its range: 1 blank becomes 2 and a tab of 40
    // becomes 20. An empty string marks an option with no counterpart.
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
        // With no counterpart there is nothing to hand to the library, so the run below is left
        // out.
        if (current.isEmpty())
            continue;
        // The linked library takes every translated option without complaint.
        QStringList problems;
        // Each option is applied alone, so a complaint points to that one option.
        EXPECT_FALSE(FormatCode("function f(a){return a;}\n", {QString::fromLatin1(c.classic)}, &problems).isEmpty());
        EXPECT_TRUE(problems.isEmpty()) << c.classic << ": " << problems.join('|').toStdString();
    }
}

TEST_F(Reformatter, FormatsWithTheWorkedExampleAndReportsOptionsItCannotApply)
{
    const QByteArray code = "function f(a){\nswitch(a){\ncase 1:\nx();\nbreak;\n}\nif(a){y();}\n}\n";
    QStringList problems;
    // With -K the label case 1: stays level with the braces of its switch at four blanks, and only
    // its statements move in to eight.
    const QByteArray allman =
        FormatCode(code, {"--mode=c", "--style=ansi", "--convert-tabs", "--indent=spaces=4", "-K"}, &problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(allman,
              QByteArray("function f(a)\n{\n    switch(a)\n    {\n    case 1:\n        x();\n        break;\n    }\n"
                         "    if(a)\n    {\n        y();\n    }\n}\n"));
    // -B has no counterpart, but the java style is still applied and the code still formatted. The
    // list was empty after the first run, so its one entry comes from this call.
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
    // A fresh object, so what it holds can only have come from the settings. Comparing the
    // arguments compares every option that affects formatting in this set.
    CReformatOptions back;
    back.Read(theSettings);
    EXPECT_EQ(back.BuildArguments(), options.BuildArguments());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.js"));
    ASSERT_TRUE(testenv::WriteFile(path, "if(a){b=c+1;}\n"));
    QByteArray result;
    EXPECT_EQ(RunCodeReformatter(path.toUtf8(), true, false, result), 0);
    // The saved options show in the text: java style keeps the brace on the line of the if, the
    // width 2 gives two blanks, and SpaceOpers turns b=c+1 into b = c + 1.
    EXPECT_EQ(result, QByteArray("if(a) {\n  b = c + 1;\n}\n"));
    // A cancelled dialog gives no result.
    SetReformatDialogHook([](CReformatOptions&) { return false; });
    // result still holds the text of the run before, so finding it empty proves that a cancelled
    // run clears it.
    RunCodeReformatter("x", false, true, result);
    EXPECT_TRUE(result.isEmpty());
    // The hook stays in place until it is replaced, and a later test that opens the dialog would
    // be cancelled by it.
    SetReformatDialogHook(nullptr);
}

// Every option the dialog offers, in a few combinations.
QList<QStringList> OptionSets()
{
    // The sets mix the ansi, java and linux styles with tabs and blanks. Three of them pad
    // operators with -p, the option most likely to break into a regular expression or a template.
    return {
        {"--mode=c", "--style=ansi", "--convert-tabs", "--indent=spaces=4", "-K", "-p", "--pad=paren"},
        {"--mode=java", "--style=java", "--indent=tab=4", "-C", "-N", "-o", "-O", "-p", "--break-elseifs"},
        {"--style=linux", "--convert-tabs", "--indent=spaces=2", "--brackets=break-closing-headers", "--break-blocks",
         "-p"},
        {"--style=linux", "--indent=tab=8", "--break-blocks=all", "-K", "--pad=paren"},
    };
}

TEST_F(Reformatter, TemplatesRegularExpressionsAndStringsStayAsWritten)
{
    // Each line holds something that reads like operators or like code: a template inside a
    // template, a slash within a character class, a regular expression right after the bracket of
    // an if. In return s/2/obj.n the slashes are divisions and must not be taken for a regular
    // expression.
    const QByteArray code = "function f(obj,s){\n"
                            "var t=`value ${obj.a}`;\n"
                            "var m=`a ${ s.replace(/x+y/g,'-') } and ${`nested ${obj.b}`}`;\n"
                            "var r=/ab+c\\/d/g,q=s.split(/[/]+/);\n"
                            "if(/^\\s*$/.test(s))return s/2/obj.n;\n"
                            "var u='it''s'+\"a\\\"b\"+'x/y/z';\n"
                            "var add=(a,b)=>a+b,p=obj?.a??1,e=2**3;\n"
                            "if(s)/q+r/.test(obj);\n"
                            "return `multi\n   line ${t}\n      kept`;\n"
                            "}\n";
    for (const QStringList& args : OptionSets()) {
        QStringList problems;
        QString refusal;
        const QByteArray result = FormatCodeKeepingTokens(code, args, &problems, &refusal);
        // An empty result means the formatting was refused, with the reason in refusal; the checks
        // below would then have nothing to look at.
        ASSERT_FALSE(result.isEmpty()) << args.join(' ').toStdString() << ": " << refusal.toStdString();
        for (const char* kept : {"`value ${obj.a}`", "`a ${ s.replace(/x+y/g,'-') } and ${`nested ${obj.b}`}`",
                                 "/ab+c\\/d/g", "/[/]+/", "/q+r/", "/^\\s*$/", "'x/y/z'", "\"a\\\"b\"",
                                 "`multi\n   line ${t}\n      kept`"})
            EXPECT_TRUE(result.contains(kept)) << args.join(' ').toStdString() << ": " << kept << " in\n" << result.constData();
        // Checks the whole text, where the list above covers only chosen pieces; 0 means that no
        // token changed.
        EXPECT_EQ(FirstChangedTokenLine(code, result), 0) << result.constData();
    }
}

TEST_F(Reformatter, ChangedTokensNameTheFirstLineThatWouldChange)
{
    // Lines count from 1 in the text before, and 0 means equal tokens. Comments, blanks and blank
    // lines do not count, but blanks inside a string do. b++ + c and b + ++c have the same
    // characters and still differ, because the tokens are cut differently. A token added at the
    // end is reported on the line after the last one, as in a; followed by b; giving 2.
    const struct {
        QByteArray before;
        QByteArray after;
        int line;
    } cases[] = {
        {"a = 1;\n// note\nb = `x ${y}`;\n", "a=1;\n\n\n/* other */ b=`x ${y}`;", 0},
        {"a = 1;\nb = `x ${y}`;\n", "a = 1;\nb = `x $ {y}`;\n", 2},
        {"x = 1;\nr = /ab+c\\/d/g;\n", "x = 1;\nr = / ab + c\\ / d / g;\n", 2},
        {"f = (a) => a;\n", "f = (a) = > a;\n", 1},
        {"a = b++ + c;\n", "a = b + ++c;\n", 1},
        {"s = 'a b';\n", "s = 'a  b';\n", 1},
        {"a;\nb;\nc;\n", "a;\nb;\n", 3},
        // Line breaks where JavaScript ends a statement count.
        {"if (a)\n  return {b: 1};\n", "if (a)\n{\n  return\n  {b: 1};\n}\n", 2},
        {"x = a\n++b;\n", "x = a ++b;\n", 2},
        {"f = a => a;\n", "f = a\n  => a;\n", 1},
        {"return {b: 1};\n", "return    {\n b: 1\n};\n", 0},
        {"a;\n", "a;\nb;\n", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstChangedTokenLine(c.before, c.after), c.line) << c.before.constData();
}

TEST_F(Reformatter, RealLibrariesKeepTheirTokensAndPassTheSyntaxCheck)
{
    // The libraries as the system's packages install them.
    const char* const libraries[] = {"/usr/share/javascript/jquery/jquery.js", "/usr/share/javascript/lodash/lodash.js",
                                     "/usr/share/javascript/moment/moment.js", "/usr/share/javascript/d3/d3.js"};
    // One host serves all sixteen runs, four libraries with four option sets each.
    CHostFixture host;
    for (const char* path : libraries) {
        const QByteArray source = testenv::ReadFile(QString::fromLatin1(path));
        // A library that is not installed fails the test instead of being skipped, so a missing
        // package cannot pass unnoticed.
        ASSERT_FALSE(source.isEmpty()) << path << " is missing (tools/deps.sh installs it)";
        for (const QStringList& args : OptionSets()) {
            QString refusal;
            QStringList problems;
            const QByteArray result = FormatCodeKeepingTokens(source, args, &problems, &refusal);
            ASSERT_FALSE(result.isEmpty()) << path << " " << args.join(' ').toStdString() << ": " << refusal.toStdString();
            // Returning the source untouched would pass every token check, so the text must really
            // have changed.
            EXPECT_NE(result, source) << path;
            // The engine reads a script one character per byte, so d3's UTF-8 names
            // (pi, epsilon) would stop the check at their first byte: each such byte
            // is checked as a letter (and d3's one no-break space as blanks).
            QByteArray checked = result;
            // Must come before the loop, which would turn both bytes of the no-break space into
            // letters and join it to its neighbours. Two bytes become two blanks, so columns stay
            // the same.
            checked.replace("\xc2\xa0", "  ");
            for (char& c : checked)
                if (uchar(c) >= 0x80)
                    c = 'U';
            QList<ScriptError> errors;
            // The library is really executed, not only parsed, so an error while it sets itself up
            // would also show.
            const ScriptRunResult run = CScriptEngine::Instance().Run(
                false, checked, "lib.js", host.site, [&errors](const ScriptError& e) { errors << e; }, 30);
            EXPECT_EQ(run.outcome, ScriptOutcome::Success) << path << " " << args.join(' ').toStdString() << ": "
                                                         << (errors.isEmpty() ? "" : errors.first().display.toStdString())
                                                         << " line " << (errors.isEmpty() ? 0 : errors.first().line);
        }
    }
}
}
