// Which language tool Syntax Check and Execute pick, the PHP command line, and the
// error log's new lines.
#include "foundation/files/appfolder.h"
#include "langtools/buildrun.h"

#include <gtest/gtest.h>

namespace {

// Fixes three decisions behind Syntax Check and Execute by comparing return values. Tables of key
// states and paths go through PickSyntaxCheck and PickExecute, and the argument list for a console
// PHP run is compared item by item. The error log has two steps, each tested alone: PhpLogAddition
// cuts the log to what a run added, and ParsePhpErrorLog turns such text into errors.
TEST(BuildDispatch, SyntaxCheckByKeysThenByExtension)
{
    using T = SyntaxCheckTool;
    // Shift wins over both Ctrl and the extension, so Shift+Ctrl on a.xml still gives JavaScript,
    // while Ctrl alone gives PhpLint even there. With no key held the extension decides in either
    // case of letters; .php6 and an empty path fall through to JavaScript.
    const struct {
        bool shift, ctrl;
        const char* path;
        T tool;
    } cases[] = {
        {false, false, "/w/a.xml", T::Xml},
        {false, false, "/w/A.XML", T::Xml},
        {false, false, "/w/a.php4", T::PhpLint},
        {false, false, "/w/a.php", T::PhpLint},
        {false, false, "/w/a.php3", T::PhpLint},
        {false, false, "/w/a.Php5", T::PhpLint},
        {false, false, "/w/a.php6", T::JavaScript},
        {false, false, "/w/a.js", T::JavaScript},
        {false, false, "/w/a.html", T::JavaScript},
        {false, false, "", T::JavaScript},
        {true, false, "/w/a.php", T::JavaScript},
        {true, true, "/w/a.xml", T::JavaScript},
        {false, true, "/w/a.js", T::PhpLint},
        {false, true, "/w/a.xml", T::PhpLint},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickSyntaxCheck(c.shift, c.ctrl, c.path), c.tool) << c.path << c.shift << c.ctrl;
    // Execute: a PHP document runs in the interpreter, everything else in the engine
    // unless Ctrl is held apart from the command's key.
    const struct {
        bool ctrl;
        const char* path;
        ExecuteTool tool;
    } runs[] = {
        {false, "/w/a.js", ExecuteTool::JavaScript},   {false, "", ExecuteTool::JavaScript},
        {false, "/w/a.html", ExecuteTool::JavaScript}, {false, "/w/a.PHP", ExecuteTool::PhpVisible},
        {false, "/w/a.php4", ExecuteTool::PhpVisible}, {true, "/w/a.js", ExecuteTool::PhpVisible},
        {true, "/w/a.html", ExecuteTool::PhpVisible},
    };
    for (const auto& r : runs)
        EXPECT_EQ(PickExecute(r.ctrl, r.path), r.tool) << r.path << r.ctrl;
}

TEST(BuildDispatch, ConsoleRunGoesThroughTheRunnerWithTheLogOptions)
{
    const QStringList lint = PhpConsoleArguments("/app/Tamble", "/usr/bin/php", true, "/w/my file.php", "/app/php_errors.txt");
    // Comparing the whole list fixes the order too: runner, interpreter, the -d pairs, then -l and
    // the script. The path with a space stays one element and gets no quotes.
    EXPECT_EQ(lint, (QStringList{"/app/Tamble", "/usr/bin/php", "-d", "log_errors=1", "-d", "error_log=/app/php_errors.txt",
                                 "-d", "display_errors=0", "-d", "html_errors=0", "-l", "/w/my file.php"}));
    const QStringList run = PhpConsoleArguments("/app/Tamble", "/usr/bin/php", false, "/w/a.php", "/l");
    EXPECT_FALSE(run.contains("-l"));
    // The script must come last, because PHP hands whatever follows it to the script as arguments.
    EXPECT_EQ(run.last(), "/w/a.php");
    EXPECT_EQ(PhpErrorLogPath(), GetAppFolder() + "php_errors.txt");
}

TEST(PhpErrorLog, LinesWithFileAndLineBecomeErrors)
{
    // Three of these entries count. "12x" gives 12 and "x" gives 0, but nothing at all after "line
    // " gives no error. The "a.php:3" form, the "thrown in" line and the last line, which has no
    // line end, are passed over.
    const QByteArray log = "[17-Dec-2026 10:59:05 UTC] PHP Parse error:  syntax error, unexpected token \";\" in /w/a.php on line 3\n"
                           "\n"
                           "[17-Dec-2026 10:59:07 UTC] PHP Warning:  Undefined variable $u in /w/dir in/b.php on line 12x\r\n"
                           "[17-Dec-2026 10:59:07 UTC] PHP Fatal error:  Uncaught Error: Call to undefined function foo() in /w/a.php:3\n"
                           "Stack trace:\n"
                           "  thrown in /w/a.php on line 3\n"
                           "[t] PHP Notice:  x in /w/c.php on line x\n"
                           "[t] PHP Notice:  trimmed in /w/e.php on line \n"
                           "[t] PHP Warning:  cut off in /w/d.php on line 9";
    const QList<PhpLogError> errors = ParsePhpErrorLog(log);
    ASSERT_EQ(errors.size(), 3);
    // The time stamp in brackets is dropped; the rest of the line stays as written.
    EXPECT_EQ(errors[0].text, "PHP Parse error:  syntax error, unexpected token \";\" in /w/a.php on line 3");
    EXPECT_EQ(errors[0].file, "/w/a.php");
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[1].file, "/w/dir in/b.php");
    EXPECT_EQ(errors[1].line, 12);
    EXPECT_EQ(errors[2].file, "/w/c.php");
    EXPECT_EQ(errors[2].line, 0);
}

// The number is the log's length before the run. "old\n" is 4 bytes, so the tail starts at 4; a
// length of 100 against a text of 2 bytes cannot be an offset, and the whole text is returned.
TEST(PhpErrorLog, OnlyWhatTheRunAddedIsRead)
{
    EXPECT_EQ(PhpLogAddition("old\nnew\n", 4), "new\n");
    // A log that was empty (or missing) before the run: all of it is new.
    EXPECT_EQ(PhpLogAddition("new\n", 0), "new\n");
    // Emptied and written again meanwhile.
    EXPECT_EQ(PhpLogAddition("x\n", 100), "x\n");
}
}
