// The script host with the real engine: results, errors at their lines, the
// prefix, script blocks of a page, the retry, and the watchdog.
#include "scriptfakes.h"

#include "editor/textcommands.h"
#include "langtools/scripttext.h"
#include "support/testenv.h"

#include <js/friend/ErrorMessages.h>
#include <js/GlobalObject.h>
#include <js/Realm.h>
#include <js/RealmOptions.h>
#include <jsapi.h>

#include <gtest/gtest.h>

namespace {

TEST(ScriptHost, ExecuteShowsTheLastValue)
{
    CHostFixture f;
    // The result is the value of the last statement that has one; a lone declaration has none and
    // gives undefined.
    EXPECT_EQ(f.Execute("var a = 6*7;\na"), "Script returned: 42");
    EXPECT_EQ(f.Execute("var s = 'x' + 1; s"), "Script returned: x1");
    EXPECT_EQ(f.Execute("var nothing;"), "Script returned: undefined");
    // Three runs, each of which clears the output and shows its tab exactly once.
    EXPECT_EQ(f.site.outputClears, 3);
    EXPECT_EQ(f.site.outputTabShown, 3);
}

TEST(ScriptHost, CheckCompilesWithoutRunningAndKeepsTheOutput)
{
    CHostFixture f;
    f.site.output << "earlier line";
    // Had the script run, write would have added a line to the output, which must still hold just
    // the earlier one.
    EXPECT_EQ(f.Check("write('ran'); var a = 1;"), "No errors found");
    EXPECT_EQ(f.site.output, QStringList{"earlier line"});
    EXPECT_EQ(f.site.outputClears, 0);
    EXPECT_EQ(f.editor.callTipPos, -1);
}

TEST(ScriptHost, SyntaxErrorSelectsItsLineWithMessageAndSeeText)
{
    for (bool execute : {true, false}) {
        CHostFixture f;
        // The broken statement is the sixth line, index 5. The empty line and the comment above it
        // have to be counted for the error to land there.
        f.editor.text = "var a = 1;\nvar b = 2;\n\n// note\nvar c = 3;\nvar d = = 4;\nvar e = 5;\n";
        f.host.RunScript(execute, nullptr, nullptr, true);
        const int start = f.editor.PositionFromLine(5);
        // The line is selected from its start to its end without the break, and the call tip sits
        // at the start.
        EXPECT_EQ(f.editor.anchor, start) << execute;
        EXPECT_EQ(f.editor.caret, f.editor.LineEndPosition(5));
        EXPECT_EQ(f.editor.callTipPos, start);
        EXPECT_TRUE(f.editor.callTip.startsWith("SyntaxError: ")) << f.editor.callTip.toStdString();
        // The quoted source begins at the token the parser stumbled on, the second equals sign,
        // not at the start of the line.
        EXPECT_TRUE(f.editor.callTip.endsWith("\nSee: = 4;")) << f.editor.callTip.toStdString();
        EXPECT_EQ(f.site.LastStatus(), f.editor.callTip);
    }
}

TEST(ScriptHost, RuntimeErrorOfASelectionPutsTheCaretAtItsEditorLine)
{
    CHostFixture f;
    QByteArray text;
    // Fifteen one-line statements, of which only index 11 fails at run time.
    for (int i = 0; i < 15; ++i)
        text += i == 11 ? "nosuchfunction();\n" : "var x" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    f.editor.text = text;
    f.editor.SelectLines(10, 12);
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(f.host.m_selectionLineOffset, 10);
    // After running a selection the host only places the caret, while errors in a whole text
    // select their line.
    EXPECT_EQ(f.editor.anchor, f.editor.caret);
    EXPECT_EQ(f.editor.CaretLine(), 11);
    EXPECT_EQ(f.editor.callTipPos, f.editor.PositionFromLine(11));
    EXPECT_EQ(f.editor.callTip, "ReferenceError: nosuchfunction is not defined\nSee: nosuchfunction();");
}

TEST(ScriptHost, ShiftRunsOnlyTheScriptBlocksOfAPageWithItsLineNumbers)
{
    CHostFixture f;
    // With Shift held, the host takes the script out of the page. The paragraphs hold text that
    // would not compile, so a result proves they were left out.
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
    // The variable from the first block is visible in the last one, 40 + 2, so the blocks run as
    // one script. The tags differ in case to show that this doesn't matter.
    EXPECT_EQ(f.site.LastStatus(), "Script returned: 42");

    f.editor.text.replace("a + 2", "a + ;");
    f.host.RunScript(true, nullptr, nullptr, true);
    // Index 8 counts the lines of the whole page, including tags and paragraphs. Lines counted
    // within the blocks alone would give a much smaller number.
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(8));
    EXPECT_EQ(f.editor.caret, f.editor.LineEndPosition(8));
}

TEST(ScriptHost, ShiftCheckOfAScriptOrAnEmptyPageNeverReportsUncheckedTextAsClean)
{
    // A script file (no script block, or one that only writes a tag) is checked
    // whole with Shift held: its error is found at its line.
    const struct {
        const char* path;
        QByteArray text;
        // 0-based line of the syntax error within text.
        int errorLine;
    } scripts[] = {
        {"/w/a.js", "var a = 1;\nvar b = = 2;\n", 1},
        {"", "var a = 1;\nvar b = = 2;\n", 1},
        {"/w/b.JS", "document.write('<script src=x.js></script>');\nvar c = ;\n", 1},
    };
    for (const auto& c : scripts) {
        CHostFixture f;
        f.site.shift = true;
        f.editor.path = c.path;
        f.editor.text = c.text;
        f.host.RunScript(false, nullptr, nullptr, true);
        EXPECT_NE(f.site.LastStatus(), "No errors found") << c.path;
        EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(c.errorLine)) << c.path;
        EXPECT_TRUE(f.editor.callTip.startsWith("SyntaxError: ")) << c.path;
    }
    // A page whose script blocks hold nothing was not checked at all.
    CHostFixture f;
    f.site.shift = true;
    f.editor.path = "/w/p.html";
    // The one block has a src and no text, and the faulty assignment lies outside it. Reporting no
    // errors would suggest that something had been compiled, so a separate status is expected.
    f.editor.text = "<html>\n<script src=\"a.js\"></script>\n<p>x = ;</p>\n</html>\n";
    f.host.RunScript(false, nullptr, nullptr, true);
    EXPECT_EQ(f.site.LastStatus(), "The page's script blocks hold no script");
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
        // The failing call is in the script itself, so the prefix file must not be opened for it.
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
    // Holds the same text as the prefix, so line numbers reported for the prefix fit this view.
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
    // Both a global variable and a change to a built-in prototype must be gone, which takes a
    // fresh global object for each run. Using typeof avoids a ReferenceError on the missing name.
    EXPECT_EQ(f.Execute("typeof kept + ' ' + typeof ({}).extra"), "Script returned: undefined undefined");
}

TEST(ScriptHost, AnEndlessLoopIsStoppedAndTheNextRunWorks)
{
    CHostFixture f;
    // In seconds; kept at the smallest whole value because each endless loop here takes that long.
    f.site.timeLimit = 1;
    EXPECT_EQ(f.Execute("for (;;) {}"), "Script stopped: it ran longer than 1 seconds");
    // A stopped run has no error line, so it gives a status but no call tip.
    EXPECT_EQ(f.editor.callTipPos, -1) << f.editor.callTip.toStdString();
    // The script must not be able to catch the stop: if it could, the run would go on to the last
    // value and return caught.
    EXPECT_EQ(f.Execute("try { while (true) {} } catch (e) {} 'caught'"), "Script stopped: it ran longer than 1 seconds");
    // Proves that the stop request doesn't linger and end the next run as well.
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
    // Runs text handed in with its path rather than the editor's content. With the last argument
    // false the output isn't cleared, as outputClears shows below.
    f.host.RunScript(true, &text, &path, false);
    EXPECT_EQ(f.site.openedForError, QStringList{path});
    EXPECT_EQ(toolView.anchor, toolView.PositionFromLine(1));
    EXPECT_EQ(toolView.caret, toolView.LineEndPosition(1));
    // The view the host was built with is left alone, since the error belongs to another file.
    EXPECT_EQ(f.editor.callTipPos, -1);
    EXPECT_EQ(f.site.outputClears, 0);

    // A file that cannot be opened shows nothing.
    f.site.openable.clear();
    // OpenFileForError now returns null. The error must not fall back to the editor, where its
    // line number would point into unrelated text.
    f.host.RunScript(true, &text, &path, false);
    EXPECT_EQ(f.editor.callTipPos, -1);
}

TEST(ScriptHost, ErrorIsShownInTheViewThatStartedTheRun)
{
    CHostFixture f;
    CFakeEditor other("other text");
    // The text doesn't compile, so its first statement never runs; the view is switched by hand on
    // the next line instead.
    f.editor.text = "QuarnexOpen('x'); var broken = ;";
    f.site.active = &other;  // the user switched views meanwhile
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(other.callTipPos, -1);
    EXPECT_EQ(f.editor.callTipPos, 0);
}

// Errors as the engine itself reports them while it runs nothing.
ScriptError EngineError(unsigned number, const char* arg0, const char* arg1)
{
    CScriptEngine& engine = CScriptEngine::Instance();
    JSContext* cx = engine.Context();
    // Static because the engine keeps a pointer to the class for as long as objects of it live.
    static const JSClass global = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};
    JS::RealmOptions options;
    // Rooted so that the garbage collector can't free the global while the error is made. The
    // realm entered next is needed because the error object is created in the current one.
    JS::RootedObject g(cx, JS_NewGlobalObject(cx, &global, nullptr, JS::FireOnNewGlobalHook, options));
    JSAutoRealm realm(cx, g);
    // Leaves the error pending on the context, with the arguments filled into the message
    // belonging to the number; pass null for those a message doesn't use. TakePendingError then
    // turns it into a ScriptError.
    JS_ReportErrorNumberASCII(cx, js::GetErrorMessage, nullptr, number, arg0, arg1);
    ScriptError error;
    EXPECT_TRUE(engine.TakePendingError(error));
    return error;
}

TEST(ScriptHost, OnlyTheEnginesOwnSizeLimitCountsAsScriptTooLarge)
{
    CHostFixture f;
    EXPECT_EQ(f.Execute("1"), "Script returned: 1");  // the engine is up

    const ScriptError bytecode = EngineError(JSMSG_BYTECODE_TOO_BIG, "2147483648", "2147483647");
    // The limit is the largest signed 32-bit value and the size is one above it. Checking the text
    // first makes sure the lookalikes below are close to the real wording.
    EXPECT_EQ(bytecode.message, "bytecode 2147483648 too large (limit 2147483647)");
    EXPECT_TRUE(IsScriptTooLarge(bytecode));
    EXPECT_TRUE(IsScriptTooLarge(EngineError(JSMSG_NEED_DIET, "script", nullptr)));
    // Also a limit of the engine, but on arguments rather than script size, so it must not count.
    EXPECT_FALSE(IsScriptTooLarge(EngineError(JSMSG_TOO_MANY_FUN_ARGS, nullptr, nullptr)));

    // Errors of runs: a syntax error, and values whose text matches the limit's.
    QList<ScriptError> seen;
    const CScriptEngine::ErrorSink sink = [&](const ScriptError& e) { seen << e; };
    // The thrown errors carry the wording and even the type of the real ones, so message text
    // alone can't be what IsScriptTooLarge decides by.
    for (const char* script : {"var = ;", "throw new InternalError('bytecode 9 too large (limit 1)')",
                               "throw 'script too large'", "throw new InternalError('script too large')"})
        CScriptEngine::Instance().Run(true, script, "MyFile", f.site, sink, 10);
    // One error for each script. Without this check an empty list would let the loop below pass
    // having tested nothing.
    ASSERT_EQ(seen.size(), 4);
    for (const ScriptError& e : seen)
        EXPECT_FALSE(IsScriptTooLarge(e)) << e.display.toStdString();
}

TEST(ScriptHost, AThrownLookalikeOfTheSizeLimitIsShownAndNotRetried)
{
    CHostFixture f;
    // The script writes before it throws, so a second run would leave a trace: another line of
    // output or another clearing.
    const QByteArray script = "var runs = 1;\nwrite(typeof runs);\nthrow new InternalError('bytecode 9 too large');\n";
    f.editor.text = script;
    f.host.RunScript(true, nullptr, nullptr, true);
    EXPECT_FALSE(f.host.m_retry);
    // The script text is also still the original, not one altered for another try.
    EXPECT_EQ(f.host.m_scriptText, script);
    // The error's whole text follows the run's output.
    EXPECT_EQ(f.site.output, (QStringList{"number", "InternalError: bytecode 9 too large",
                                          "See: new InternalError('bytecode 9 too large');"}));
    EXPECT_EQ(f.site.outputClears, 1);
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(2));
    EXPECT_EQ(f.site.LastStatus(), "InternalError: bytecode 9 too large\nSee: new InternalError('bytecode 9 too large');");
}

TEST(ScriptHost, StockD3PassesTheCheckAndItsErrorsKeepTheirLines)
{
    // D3 7.9.0 as published (UTF-8, Greek letters as names): node --check passes it.
    CHostFixture f;
    const QByteArray d3 = testenv::ReadFile(testenv::Fixture(QStringLiteral("scripts/d3-7.9.0.js")));
    // Guards against a fixture that is missing or cut short, since an empty script would pass the
    // check too.
    ASSERT_GT(d3.size(), 500000);
    EXPECT_EQ(f.Check(d3), "No errors found");
    // An error far down the file is reported at its own line.
    const int lines = int(scripttext::SplitLines(d3).size());
    f.editor.text = d3 + "var broken = = 1;\n";
    f.host.RunScript(false, nullptr, nullptr, true);
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(lines));
    EXPECT_TRUE(f.site.LastStatus().startsWith("SyntaxError")) << f.site.LastStatus().toStdString();
}

TEST(ScriptHost, ScriptTextIsReadInItsOwnEncoding)
{
    CHostFixture f;
    // UTF-8 text as UTF-8: one character for "\xc3\xa9", identifiers beyond ASCII.
    EXPECT_EQ(f.Execute("var s = '\xc3\xa9t\xc3\xa9'; s.length"), "Script returned: 3");
    // Two times pi is about 6.28, hence true; JavaScript writes 1e-6 out in decimals.
    EXPECT_EQ(f.Execute("var \xce\xb5 = 1e-6, \xcf\x84 = 2 * Math.PI; (\xcf\x84 > 6) + ' ' + \xce\xb5"),
              "Script returned: true 0.000001");
    // A character outside the basic plane takes four bytes here and two UTF-16 units in the
    // script, so the length is 2 while the code point is whole.
    EXPECT_EQ(f.Execute("var s = '\xf0\x9f\x98\x80'; s.length + ' ' + s.codePointAt(0)"), "Script returned: 2 128512");
    // Text that is not UTF-8 is Windows-1252: 0x80 is the euro sign.
    EXPECT_EQ(f.Execute("var s = '\xe9t\xe9\x80'; s.length + ' ' + s.charCodeAt(3)"), "Script returned: 4 8364");
    // What reaches the screen is the characters.
    EXPECT_EQ(f.Execute("'\xc3\xa9t\xc3\xa9'"), QString::fromUtf8("Script returned: \xc3\xa9t\xc3\xa9"));
    // Byte 0x93 is a curly quote in Windows-1252 but a control character in Latin-1, so this tells
    // the two apart.
    EXPECT_EQ(f.Execute("'\xe9t\xe9\x93'"), QString::fromUtf8("Script returned: \xc3\xa9t\xc3\xa9\xe2\x80\x9c"));
    EXPECT_EQ(f.Execute("'\\u20ac'"), QString::fromUtf8("Script returned: \xe2\x82\xac"));
    // An empty string gets a word of its own, so that the status doesn't end in a blank and
    // differs from undefined.
    EXPECT_EQ(f.Execute("''"), "Script returned: nothing");

    // Errors after non-ASCII text keep their line and show the text readably.
    for (bool execute : {true, false}) {
        f.editor.text = "var cafe = '\xc3\xa9\xc3\xa9'; // d\xc3\xa9j\xc3\xa0\nvar x = '\xc3\xa9' + = 1;\n";
        f.host.RunScript(execute, nullptr, nullptr, true);
        EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(1)) << execute;
        // The second equals sign is at character 14 but byte 15, counted from 0, because of the
        // accented letter before it. Mixing the two would cut the quoted text at the wrong place.
        EXPECT_TRUE(f.editor.callTip.endsWith("\nSee: = 1;")) << f.editor.callTip.toStdString();
    }
    // A run-time error's "See:" text starts at its column, counted in characters.
    f.Execute("var s = '\xc3\xa9\xc3\xa9\xc3\xa9'; nosuch(1);");
    // The call starts at character 15 but byte 18, as the three accented letters take two bytes
    // each. Using 18 as a character index would leave only "uch(1);".
    EXPECT_TRUE(f.site.LastStatus().endsWith("\nSee: nosuch(1);")) << f.site.LastStatus().toStdString();
    f.Execute("var s = 1;\n  throw new Error('d\xc3\xa9j\xc3\xa0 vu');");
    // For a thrown Error the quoted text starts where the object is created, after the throw
    // keyword and the indentation.
    EXPECT_EQ(f.site.LastStatus(), QString::fromUtf8("Error: d\xc3\xa9j\xc3\xa0 vu\nSee: new Error('d\xc3\xa9j\xc3\xa0 vu');"));
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(1));
    f.Execute("throw 'd\xc3\xa9j\xc3\xa0';");
    // A thrown string is no Error object and has no type name to show, so the message gets the
    // engine's uncaught exception wording. Only the beginning is compared.
    EXPECT_TRUE(f.site.LastStatus().startsWith(QString::fromUtf8("uncaught exception: d\xc3\xa9j\xc3\xa0")))
        << f.site.LastStatus().toStdString();
}
}
