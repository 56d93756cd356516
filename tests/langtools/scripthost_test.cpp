// The script host with the real engine: results, errors at their lines, the
// prefix, script blocks of a page, the retry, and the watchdog.
#include "scriptfakes.h"

#include "editor/textcommands.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptHost, ExecuteShowsTheLastValue)
{
    CHostFixture f;
    EXPECT_EQ(f.Execute("var a = 6*7;\na"), "Script returned: 42");
    EXPECT_EQ(f.Execute("var s = 'x' + 1; s"), "Script returned: x1");
    EXPECT_EQ(f.Execute("var nothing;"), "Script returned: undefined");
    EXPECT_EQ(f.site.outputClears, 3);
    EXPECT_EQ(f.site.outputTabShown, 3);
}

TEST(ScriptHost, CheckCompilesWithoutRunningAndKeepsTheOutput)
{
    CHostFixture f;
    f.site.output << "earlier line";
    EXPECT_EQ(f.Check("write('ran'); var a = 1;"), "No errors found");
    EXPECT_EQ(f.site.output, QStringList{"earlier line"});
    EXPECT_EQ(f.site.outputClears, 0);
    EXPECT_EQ(f.editor.callTipPos, -1);
}

TEST(ScriptHost, SyntaxErrorSelectsItsLineWithMessageAndSeeText)
{
    for (bool execute : {true, false}) {
        CHostFixture f;
        f.editor.text = "var a = 1;\nvar b = 2;\n\n// note\nvar c = 3;\nvar d = = 4;\nvar e = 5;\n";
        f.host.RunScript(execute, nullptr, nullptr, true);
        const int start = f.editor.PositionFromLine(5);
        EXPECT_EQ(f.editor.anchor, start) << execute;
        EXPECT_EQ(f.editor.caret, f.editor.LineEndPosition(5));
        EXPECT_EQ(f.editor.callTipPos, start);
        EXPECT_TRUE(f.editor.callTip.startsWith("SyntaxError: ")) << f.editor.callTip.toStdString();
        EXPECT_TRUE(f.editor.callTip.endsWith("\nSee: = 4;")) << f.editor.callTip.toStdString();
        EXPECT_EQ(f.site.LastStatus(), f.editor.callTip);
    }
}

TEST(ScriptHost, RuntimeErrorOfASelectionPutsTheCaretAtItsEditorLine)
{
    CHostFixture f;
    QByteArray text;
    for (int i = 0; i < 15; ++i)
        text += i == 11 ? "nosuchfunction();\n" : "var x" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    f.editor.text = text;
    f.editor.SelectLines(10, 12);
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(f.host.m_selectionLineOffset, 10);
    EXPECT_EQ(f.editor.anchor, f.editor.caret);
    EXPECT_EQ(f.editor.CaretLine(), 11);
    EXPECT_EQ(f.editor.callTipPos, f.editor.PositionFromLine(11));
    EXPECT_EQ(f.editor.callTip, "ReferenceError: nosuchfunction is not defined\nSee: nosuchfunction();");
}

TEST(ScriptHost, ShiftRunsOnlyTheScriptBlocksOfAPageWithItsLineNumbers)
{
    CHostFixture f;
    f.site.shift = true;
    f.editor.text =
        "<html>\r\n"
        "<p>var notScript = ;</p>\r\n"
        "<script type=\"text/javascript\">\r\n"
        "var a = 40;\r\n"
        "</script>\r\n"
        "<SCRIPT src=\"lib.js\"></SCRIPT>\r\n"
        "<p>also not script (</p>\r\n"
        "<Script>\r\n"
        "a + 2\r\n"
        "</script>\r\n";
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(f.site.LastStatus(), "Script returned: 42");

    f.editor.text.replace("a + 2", "a + ;");
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(8));
    EXPECT_EQ(f.editor.caret, f.editor.LineEndPosition(8));
}

TEST(ScriptHost, PrefixHelpersWorkAndLinesStayTheScriptsOwn)
{
    for (const QByteArray& prefix : {QByteArray("// helpers\r\nfunction twice(x) {\r\n  return 2 * x; }\r\n"),
                                    QByteArray("// helpers\nfunction twice(x) {\n  return 2 * x; }")}) {
        CHostFixture f;
        f.site.prefix = prefix;
        EXPECT_EQ(f.Execute("twice(21)"), "Script returned: 42");

        f.Execute("var ok = twice(1); missing();\nvar fine = 1;");
        EXPECT_EQ(f.editor.anchor, 0);
        EXPECT_EQ(f.editor.caret, f.editor.LineEndPosition(0));
        EXPECT_TRUE(f.site.openedForError.isEmpty());

        // A check compiles the script alone.
        EXPECT_EQ(f.Check("var x = ;"), f.editor.callTip);
        EXPECT_EQ(f.editor.anchor, 0);
    }
}

TEST(ScriptHost, ErrorInsideThePrefixIsShownInThePrefixFile)
{
    CHostFixture f;
    f.site.prefix = "function fails() {\n  throw new Error('from the prefix');\n}\n";
    CFakeEditor prefixView(f.site.prefix, f.site.prefixPath);
    f.site.openable[f.site.prefixPath] = &prefixView;
    f.Execute("\n\nfails();");
    EXPECT_EQ(f.site.openedForError, QStringList{f.site.prefixPath});
    EXPECT_EQ(prefixView.anchor, prefixView.PositionFromLine(1));
    EXPECT_TRUE(prefixView.callTip.startsWith("Error: from the prefix"));
}

TEST(ScriptHost, TwoRunsInARowShareNothing)
{
    CHostFixture f;
    EXPECT_EQ(f.Execute("var kept = 5; Object.prototype.extra = 1; kept"), "Script returned: 5");
    EXPECT_EQ(f.Execute("typeof kept + ' ' + typeof ({}).extra"), "Script returned: undefined undefined");
}

TEST(ScriptHost, AnEndlessLoopIsStoppedAndTheNextRunWorks)
{
    CHostFixture f;
    f.site.timeLimit = 1;
    EXPECT_EQ(f.Execute("for (;;) {}"), "Script stopped: it ran longer than 1 seconds");
    EXPECT_EQ(f.editor.callTipPos, -1) << f.editor.callTip.toStdString();
    EXPECT_EQ(f.Execute("try { while (true) {} } catch (e) {} 'caught'"), "Script stopped: it ran longer than 1 seconds");
    EXPECT_EQ(f.Execute("1 + 1"), "Script returned: 2");
}

TEST(ScriptHost, TimeWaitingForTheUserDoesNotCount)
{
    CHostFixture f;
    f.site.timeLimit = 1;
    f.site.askOk = true;
    // The fake answers at once; what matters is that a pause inside a native
    // neither stops the run nor leaves the watchdog paused afterwards.
    EXPECT_EQ(f.Execute("prompt('a', 'b'); 3"), "Script returned: 3");
    EXPECT_EQ(f.Execute("prompt('a'); for (;;) {}"), "Script stopped: it ran longer than 1 seconds");
}

TEST(ScriptHost, ErrorOfAScriptFileIsShownInThatFile)
{
    CHostFixture f;
    CFakeEditor toolView("// filter\nQuarnexGetToolOutputLine(;\n", "/tools/filter.js");
    f.site.openable[toolView.path] = &toolView;
    const QByteArray text = toolView.text;
    const QString path = toolView.path;
    f.host.RunScript(true, &text, &path, false);
    EXPECT_EQ(f.site.openedForError, QStringList{path});
    EXPECT_EQ(toolView.anchor, toolView.PositionFromLine(1));
    EXPECT_EQ(toolView.caret, toolView.LineEndPosition(1));
    EXPECT_EQ(f.editor.callTipPos, -1);
    EXPECT_EQ(f.site.outputClears, 0);

    // A file that cannot be opened shows nothing.
    f.site.openable.clear();
    f.host.RunScript(true, &text, &path, false);
    EXPECT_EQ(f.editor.callTipPos, -1);
}

TEST(ScriptHost, ErrorIsShownInTheViewThatStartedTheRun)
{
    CHostFixture f;
    CFakeEditor other("other text");
    f.editor.text = "QuarnexOpen('x'); var broken = ;";
    f.site.active = &other;  // the user switched views meanwhile
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(other.callTipPos, -1);
    EXPECT_EQ(f.editor.callTipPos, 0);
}

TEST(ScriptHost, ScriptTooLargeRetriesOnceWithTopLevelVarsBlanked)
{
    CHostFixture f;
    // The engine's own "script too large" cannot be provoked here; an error with
    // that message takes the same path.
    const QByteArray script = "var runs = 1;\nwrite(typeof runs);\nthrow new InternalError('script too large');\n";
    f.editor.text = script;
    f.host.RunScript(false, nullptr, nullptr, true);
    EXPECT_EQ(f.site.LastStatus(), "No errors found");  // a check never throws it

    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_TRUE(f.host.m_retry);
    EXPECT_EQ(f.host.m_scriptText, BlankTopLevelVarKeywords(script));
    // The first run's output was cleared by the retry, which ran once and showed its error.
    EXPECT_EQ(f.site.output, QStringList{"number"});
    EXPECT_EQ(f.site.outputClears, 2);
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(2));
    EXPECT_EQ(f.site.LastStatus(), "InternalError: script too large\nSee: new InternalError('script too large');");
}

TEST(ScriptHost, NonUtf8TextRunsAsLatin1)
{
    CHostFixture f;
    EXPECT_EQ(f.Execute("var s = '\xe9t\xe9'; s.length"), "Script returned: 3");
    EXPECT_EQ(f.Execute("var s = '\xc3\xa9t\xc3\xa9'; s.length"), "Script returned: 3");
}
}
