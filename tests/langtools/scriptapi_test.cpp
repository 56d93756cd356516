// The script API as scripts meet it, with the real engine: arities and minimum
// argument counts, files, output, the user, folders, the editor, tools and load().
#include "scriptfakes.h"

#include "langtools/scriptapi.h"
#include "support/fakeprompt.h"
#include "support/smalldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs scripts in a folder of their own. The current folder is set to it before each test, so the
// bare file names in the scripts land there.
class ScriptApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        scriptapi::SetCurrentFolder(dir.path());
    }
    // Files a script leaves open outlive its run, so they are closed here, before the folder is
    // removed and before the next test counts open files.
    void TearDown() override { scriptapi::CloseAllFiles(); }

    // Runs the script and gives its value ("" for an empty one, which the status bar
    // calls "nothing"), or the status text when it gave none.
    QString Run(const QByteArray& script)
    {
        // The status text is the only channel for the script's value: Script returned: 3 gives 3.
        const QString status = f.Execute(script);
        const QString prefix = QStringLiteral("Script returned: ");
        if (status == prefix + QStringLiteral("nothing"))
            return QString();
        // A run without a value comes back in angle brackets, so an error text can't be mistaken
        // for the expected value, and an empty status reads as <>.
        return status.startsWith(prefix) ? status.mid(prefix.size()) : QStringLiteral("<") + status + QLatin1Char('>');
    }
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Declared first and so destroyed last, after the host and the prompt that may still use files
    // in it.
    QTemporaryDir dir;
    CFakePrompt prompt;
    CHostFixture f;
};

TEST_F(ScriptApi, NativesHaveTheirAritiesAndMinimumArgumentCounts)
{
    int count = 0;
    const ScriptNativeInfo* natives = ScriptNatives(count);
    // The expected lengths below follow the order of this table, so a native that is added or
    // moved needs the number and the list changed together.
    ASSERT_EQ(count, 33);
    QByteArray lengths = "[";
    for (int i = 0; i < count; ++i)
        lengths += QByteArray(i ? "," : "") + natives[i].name + ".length";
    // The script built above is an array of every function's length property, joined to one string
    // so that one comparison covers all of them.
    EXPECT_EQ(Run(lengths + "].join()"), "0,2,2,2,2,1,2,2,1,3,0,0,2,0,0,0,1,1,0,1,0,1,0,1,0,7,2,1,0,1,1,1,1");

    // One argument fewer than the minimum ends the run without a message.
    for (int i = 0; i < count; ++i) {
        // A native without a minimum cannot be called with too few arguments.
        if (natives[i].min == 0)
            continue;
        QByteArray call = QByteArray(natives[i].name) + "(";
        // Adds one argument fewer than the minimum: a minimum of 7 gives six, and a minimum of 1
        // gives an empty pair of brackets.
        for (unsigned a = 0; a + 1 < natives[i].min; ++a)
            call += a ? ",'x'" : "'x'";
        // Cleared first, so that an empty status afterwards belongs to this run; had the last line
        // been reached, it would show its text.
        f.site.status.clear();
        f.Execute("var before = 1;\n" + call + ");\n'not reached'");
        EXPECT_TRUE(f.site.status.isEmpty()) << natives[i].name;
        // -1 means that no error tip was shown in the editor either.
        EXPECT_EQ(f.editor.callTipPos, -1) << natives[i].name;
    }
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ScriptApi, FilesCreateWriteMeasureSeekAndRead)
{
    // A script's value is that of its last expression, so n is repeated after the file is closed.
    EXPECT_EQ(Run("var h = fopen('a.txt', 3); var n = fwrite(h, 'abc'); fclose(h); n"), "3");
    EXPECT_EQ(testenv::ReadFile(Path("a.txt")), "abc");
    // The mode may also be a string. fseek answers the new position: 0 from the end (2) gives 3,
    // and 1 without an origin counts from the start and gives 1, so fread returns bc.
    EXPECT_EQ(Run("var h = fopen('a.txt', '0'); var r = [flength(h), fseek(h, 0, 2), fseek(h, 1), fread(h)];"
                  " fclose(h); r.join()"),
              "3,3,1,bc");
    // Mode 3 empties an existing file.
    EXPECT_EQ(Run("var h = fopen('a.txt', 3); fclose(h); h > 0"), "true");
    EXPECT_EQ(testenv::ReadFile(Path("a.txt")), "");
    // Create without emptying (0x1000 | 0x2000 | read-write) keeps the contents.
    testenv::WriteFile(Path("keep.txt"), "12345");
    // The file opens at its start, so the seek to the end is what makes X follow 12345 instead of
    // replacing the 1.
    EXPECT_EQ(Run("var h = fopen('keep.txt', 0x3002); fseek(h, 0, 2); fwrite(h, 'X'); fclose(h); 1"), "1");
    EXPECT_EQ(testenv::ReadFile(Path("keep.txt")), "12345X");
    // Writing without a text writes nothing.
    EXPECT_EQ(Run("var h = fopen('keep.txt', 2); var n = fwrite(h); fclose(h); n"), "0");
    EXPECT_EQ(testenv::ReadFile(Path("keep.txt")), "12345X");
    // Each script above closed its own handle, so none may be left.
    EXPECT_EQ(scriptapi::OpenFileCount(), 0);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ScriptApi, FilesPassThroughByteForByte)
{
    QByteArray every;
    // Starts at 1 because a zero byte ends the text that fread gives, which would cut the copy
    // short.
    for (int b = 1; b < 256; ++b)
        every += char(b);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"utf8.txt", "caf\xc3\xa9 cr\xc3\xa8me \xe2\x82\xac \xf0\x9f\x98\x80 na\xc3\xafve"},
        {"latin1.txt", "caf\xe9 cr\xe8me na\xefve \xff"},
        {"every.bin", every},
    };
    for (const auto& file : files) {
        testenv::WriteFile(Path(file.name), file.bytes);
        // Seven bytes at a time: characters of several bytes are cut in two, and
        // bytes that are no UTF-8 pass as they are.
        EXPECT_EQ(Run(QByteArray("var i = fopen('") + file.name + "', 0), o = fopen('copy', 3), s;"
                      " while ((s = fread(i, 7)) != '') fwrite(o, s); fclose(i); fclose(o); 'done'"),
                  "done")
            << file.name;
        // The target is opened with mode 3 for each file, which empties it, so nothing of a longer
        // file before can remain.
        EXPECT_EQ(testenv::ReadFile(Path("copy")), file.bytes) << file.name;
    }
    // A UTF-8 script's literals are its characters, written as UTF-8; the count is
    // of characters.
    EXPECT_EQ(Run("var o = fopen('lit', 3); var n = [fwrite(o, '\xc3\xa9'), fwrite(o, '\\xe9'), fwrite(o, '\\u20ac')];"
                  " fclose(o); n.join()"),
              "1,1,1");
    // The first two writes are the same letter, once as its two bytes in the script and once as an
    // escape. Each write counts 1, yet the file gets two, two and three bytes.
    EXPECT_EQ(testenv::ReadFile(Path("lit")), "\xc3\xa9\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(Run("var i = fopen('lit', 0); var s = fread(i); fclose(i); s.length + ' ' + s.charCodeAt(2)"), "3 8364");
    // A Windows-1252 script (not valid UTF-8) reads and writes Windows-1252.
    EXPECT_EQ(Run("// caf\xe9\nvar o = fopen('lit', 3); fwrite(o, '\\u20ac\xe9\x80'); fclose(o);"
                  " var i = fopen('lit', 0); var s = fread(i); fclose(i); s.length + ' ' + s.charCodeAt(2)"),
              "3 8364");
    // The byte e9 without its UTF-8 followers makes the whole script Windows-1252. The euro sign
    // is then the single byte 80, whether written as an escape or as the byte itself.
    EXPECT_EQ(testenv::ReadFile(Path("lit")), "\x80\xe9\x80");
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ScriptApi, FreadCounts)
{
    testenv::WriteFile(Path("twenty.txt"), "0123456789abcdefghij");
    // The length is given because the constructor would otherwise stop at the zero byte: four
    // letters, the zero and four more make 9.
    testenv::WriteFile(Path("zero.bin"), QByteArray("abcd\0efgh", 9));
    // A count of 0 or below reads nothing, and so do a position past the end and an unknown
    // handle, all without a message. The file with the zero byte gives only abcd. The handles
    // opened here are never closed by the scripts; TearDown does that.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"fread(fopen('twenty.txt', 0))", "0123456789abcdefghij"},  // default count 100
        {"fread(fopen('twenty.txt', 0), 5)", "01234"},
        {"fread(fopen('twenty.txt', 0), 0)", ""},
        {"fread(fopen('twenty.txt', 0), -5)", ""},
        {"fread(fopen('twenty.txt', 0), 2000000000)", "0123456789abcdefghij"},  // clamped to what is left
        {"(h = fopen('twenty.txt', 0), fseek(h, 18), fread(h))", "ij"},
        {"(h = fopen('twenty.txt', 0), fseek(h, 50), fread(h))", ""},
        {"fread(fopen('zero.bin', 0))", "abcd"},
        {"fread(12345)", ""},
    };
    // The square brackets let an empty text be told from a run that gave no value, which Run also
    // returns as an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(Run(QByteArray("'[' + ") + c.call + " + ']'"), QStringLiteral("[%1]").arg(c.result)) << c.call;
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ScriptApi, FileErrorsShowAMessageAndGiveTheErrorResult)
{
    EXPECT_EQ(Run("fopen('no/such/folder/x.txt', 3)"), "-1");
    ASSERT_EQ(prompt.messages.size(), 1);
    // The message names the full path, though the script gave a relative one.
    EXPECT_TRUE(prompt.messages[0].text.contains(Path("no/such/folder/x.txt")));
    EXPECT_EQ(Run("fopen('missing.txt', 0)"), "-1");
    // A folder exists but cannot be opened as a file, so it fails like the missing file before it.
    EXPECT_EQ(Run("fopen('.', 0)"), "-1");
    EXPECT_EQ(prompt.messages.size(), 3);

    // A file opened for reading cannot be written; the script goes on.
    testenv::WriteFile(Path("r.txt"), "data");
    // The failed write shows its message and gives 0, and the word after proves that the script
    // was not ended by it.
    EXPECT_EQ(Run("var h = fopen('r.txt', 0); var n = fwrite(h, 'x'); fclose(h); n + ' after'"), "0 after");
    EXPECT_EQ(prompt.messages.size(), 4);
    // 7 is none of the origins fseek knows; it answers 0 and shows a message.
    EXPECT_EQ(Run("var h = fopen('r.txt', 0); var r = fseek(h, 1, 7); fclose(h); r"), "0");
    EXPECT_EQ(prompt.messages.size(), 5);
    // Unknown handles give the error results without a message.
    EXPECT_EQ(Run("[fwrite(99, 'x'), flength(99), fseek(99, 1), fclose(99)].join()"), "0,0,0,");
    EXPECT_EQ(prompt.messages.size(), 5);
    EXPECT_EQ(testenv::ReadFile(Path("r.txt")), "data");
}

TEST_F(ScriptApi, OpenFilesOutliveTheRun)
{
    // The handle leaves the first script as text and is written into the second, because script
    // variables are not what carries it over.
    const QByteArray handle = Run("var h = fopen('left.txt', 3); fwrite(h, 'one'); h").toUtf8();
    EXPECT_GT(handle.toInt(), 0);
    EXPECT_EQ(scriptapi::OpenFileCount(), 1);
    EXPECT_EQ(Run("fwrite(" + handle + ", 'two'); fclose(" + handle + "); 'closed'"), "closed");
    // The second write continues where the first one ended, so the position is kept between runs
    // along with the file.
    EXPECT_EQ(testenv::ReadFile(Path("left.txt")), "onetwo");
    EXPECT_EQ(scriptapi::OpenFileCount(), 0);
}

TEST_F(ScriptApi, WriteSplitsLinesAndExpandsTabs)
{
    // A tab becomes the full tab width wherever it stands: a, tab, b gives four blanks, not the
    // three up to the next stop. A line end at the end adds no empty line, but an empty line in
    // the middle stays, and an empty or absent text still writes one.
    const struct {
        const char* script;
        QStringList lines;
    } cases[] = {
        {"write('a\\tb')", {"a    b"}},
        {"write('one\\ntwo')", {"one", "two"}},
        {"write('one\\r\\ntwo\\r\\n')", {"one", "two"}},
        {"write('one\\rtwo')", {"one", "two"}},
        {"write('x\\n\\ny')", {"x", "", "y"}},
        {"write('')", {""}},
        {"write()", {""}},
        {"write(42)", {"42"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), "") << c.script;
        // The whole list is compared, so it may hold only the lines of the run just made.
        EXPECT_EQ(f.site.output, c.lines) << c.script;
    }
    f.editor.tabWidth = 2;
    Run("write('\\t.')");
    EXPECT_EQ(f.site.output, QStringList{"  ."});
    // Without a code view the tab width is 4.
    f.site.active = nullptr;
    Run("write('\\t.')");
    EXPECT_EQ(f.site.output, QStringList{"    ."});
}

TEST_F(ScriptApi, AlertConfirmAndPromptAskTheUser)
{
    // The answers are used up in order by the alert and the two confirms; the script's prompt()
    // asks through the site instead.
    prompt.answers << IDOK << IDOK << IDCANCEL;
    EXPECT_EQ(Run("alert('hello', 'ignored')"), "undefined");
    EXPECT_EQ(Run("confirm('sure?')"), "1");
    EXPECT_EQ(Run("confirm('sure?')"), "0");
    ASSERT_EQ(prompt.messages.size(), 3);
    EXPECT_EQ(prompt.messages[0].text, "hello");
    // Masked because the type may carry icon bits besides the buttons.
    EXPECT_EQ(prompt.messages[0].type & MB_TYPEMASK, unsigned(MB_OK));
    EXPECT_EQ(prompt.messages[1].type & MB_TYPEMASK, unsigned(MB_OKCANCEL));
    // Without arguments nothing is shown.
    EXPECT_EQ(Run("[alert(), confirm()].join()"), ",");
    EXPECT_EQ(prompt.messages.size(), 3);

    // Cancelling gives the initial text back and not null, so a script cannot tell it from an
    // unchanged answer.
    EXPECT_EQ(Run("prompt('Name', 'initial')"), "initial");  // cancelled
    f.site.askOk = true;
    f.site.askAnswer = "typed";
    EXPECT_EQ(Run("prompt('Name', 'initial')"), "typed");
    EXPECT_EQ(Run("prompt()"), "typed");
    // Each entry is the question and the initial text with a bar between; prompt() without
    // arguments still asks, with both empty.
    EXPECT_EQ(f.site.asked, (QStringList{"Name|initial", "Name|initial", "|"}));

    // The screen shows decoded text; what the user types comes back as its characters.
    prompt.messages.clear();
    f.site.asked.clear();
    f.site.askAnswer = QString::fromUtf8("cr\xc3\xa8me");
    EXPECT_EQ(Run("var a = prompt('Caf\xc3\xa9', 'd\xc3\xa9j\xc3\xa0'); a.length + ' ' + (a == 'cr\xc3\xa8me')"),
              "5 true");
    EXPECT_EQ(f.site.asked, QStringList{QString::fromUtf8("Caf\xc3\xa9|d\xc3\xa9j\xc3\xa0")});
    f.site.askOk = false;
    EXPECT_EQ(Run("prompt('x', 'd\xc3\xa9j\xc3\xa0') == 'd\xc3\xa9j\xc3\xa0'"), "true");
    // The last literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one.
    Run("alert('Caf\xc3\xa9'); write('cr\xc3\xa8me\tbr\xc3\xbbl\xc3\xa9" "e')");
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(f.site.output, QStringList{QString::fromUtf8("cr\xc3\xa8me    br\xc3\xbbl\xc3\xa9" "e")});
}

TEST_F(ScriptApi, FoldersAndFileSearch)
{
    // The folders in between are created as well; none of the three existed before.
    EXPECT_EQ(Run("createFolder('sub/deeper/deepest')"), "1");
    EXPECT_TRUE(QFileInfo(Path("sub/deeper/deepest")).isDir());
    EXPECT_EQ(Run("getCurrentFolder()"), dir.path() + "/");
    // A folder that does not exist gives 0 and leaves the current one in place, so the answer is
    // still sub, with a slash at its end.
    EXPECT_EQ(Run("[setCurrentFolder('sub'), setCurrentFolder('nowhere'), getCurrentFolder()].join()"),
              "1,0," + dir.path() + "/sub/");
    // The current folder lasts beyond the run that changed it, so it is set back for the searches
    // below.
    scriptapi::SetCurrentFolder(dir.path());
    EXPECT_EQ(Run("getWindowsFolder() + ' ' + getSystemFolder()"), "/etc/ /usr/bin/");

    testenv::WriteFile(Path("b.js"), "");
    testenv::WriteFile(Path("a.js"), "");
    testenv::WriteFile(Path("c.txt"), "");
    // Names come sorted, a.js first although b.js was written first, and an empty string marks the
    // end.
    EXPECT_EQ(Run("var r = [findFirstFile('*.js')]; r.push(findNextFile(), findNextFile()); r.join()"), "a.js,b.js,");
    // The pattern *.* also takes names without a dot, so the folder sub is listed along with the
    // files.
    EXPECT_EQ(Run("var r = [findFirstFile('" + dir.path().toUtf8() + "/*.*')];"
                  " var n; while ((n = findNextFile()) != '') r.push(n); r.join()"),
              "a.js,b.js,c.txt,sub");
    // A search without a match also replaces the one before, so findNextFile has nothing left to
    // give.
    EXPECT_EQ(Run("findFirstFile('*.none') + '|' + findNextFile()"), "|");

    // removeFolder removes files, never folders.
    EXPECT_EQ(Run("removeFolder('c.txt')"), "1");
    EXPECT_FALSE(QFile::exists(Path("c.txt")));
    // A file that is already gone counts as removed, without a message.
    EXPECT_EQ(Run("removeFolder('c.txt')"), "1");
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(Run("removeFolder('sub/deeper/deepest')"), "0");
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(QFileInfo(Path("sub/deeper/deepest")).isDir());
}

TEST_F(ScriptApi, ActiveDocumentAndProgramFolder)
{
    f.site.activeDocumentPath = "/web/site/a.js";
    // This folder has no slash at its end, unlike the one from getCurrentFolder; only the root,
    // checked next, keeps its slash.
    EXPECT_EQ(Run("getScriptFolder() + '|' + getScriptPath()"), "/web/site|/web/site/a.js");
    f.site.activeDocumentPath = "/a.js";
    EXPECT_EQ(Run("getScriptFolder() + '|' + getScriptPath()"), "/|/a.js");
    f.site.activeDocumentPath.clear();
    // Without an active document both are empty strings, so the joined text is the bar alone.
    EXPECT_EQ(Run("getScriptFolder() + '|' + getScriptPath()"), "|");
    EXPECT_EQ(Run("QuarnexGetEditorFolder()"), testenv::AppFolder());
}

TEST_F(ScriptApi, EditorNativesWorkOnTheActiveCodeView)
{
    CFakeEditor view("first line\nsecond");
    f.site.active = &view;
    // Anchor 0 and caret 5 select the word first, which the selection calls below read and
    // replace.
    view.anchor = 0;
    view.caret = 5;
    EXPECT_EQ(Run("QuarnexGetSelectedText() + '|' + QuarnexGetText()"), "first|first line\nsecond");
    EXPECT_EQ(Run("QuarnexSetSelectedText('last')"), "1");
    EXPECT_EQ(view.text, "last line\nsecond");
    EXPECT_EQ(Run("QuarnexSetText('new \xc3\xa9')"), "1");
    EXPECT_EQ(view.text, "new \xc3\xa9");
    // The editor's characters, a byte that is no UTF-8 one character, and back unchanged.
    view.text = "caf\xc3\xa9\xff";
    // The text has six bytes but five characters, since the two bytes of the accented letter count
    // once and the stray ff counts as one. Writing it back with the 5 added must leave all six
    // bytes alone.
    EXPECT_EQ(Run("var t = QuarnexGetText(); QuarnexSetText(t + t.length); t.length"), "5");
    // The literal is split because the 5 would otherwise be read as part of the hex escape.
    EXPECT_EQ(view.text, "caf\xc3\xa9\xff" "5");
    view.text = "new \xc3\xa9";

    // Without a code view nothing is touched.
    f.site.active = nullptr;
    EXPECT_EQ(Run("[QuarnexGetText(), QuarnexGetSelectedText(), QuarnexSetText('x'), QuarnexSetSelectedText('y')].join('|')"),
              "||0|0");
    EXPECT_EQ(view.text, "new \xc3\xa9");
}

TEST_F(ScriptApi, ToolOutputLineAndTools)
{
    f.site.toolLine = "main.c:3: error: oops";
    // Reads the line, changes it and writes it back in one expression, so both directions are
    // checked at once.
    EXPECT_EQ(Run("QuarnexSetToolOutputLine(QuarnexGetToolOutputLine().toUpperCase())"), "1");
    EXPECT_EQ(f.site.toolLine, "MAIN.C:3: ERROR: OOPS");

    // Six arguments end the run silently; seven add the tool.
    f.site.status.clear();
    f.Execute("QuarnexAddTool('Lint', 'jshint', '$(FilePath)', '', '', 1); 'not reached'");
    // With six arguments the call is one short of its minimum, so the run ends before any tool is
    // stored and sets no status.
    EXPECT_TRUE(f.site.status.isEmpty());
    EXPECT_TRUE(f.site.toolsList.tools.isEmpty());
    EXPECT_EQ(Run("QuarnexAddTool('Lint', 'jshint', '$(FilePath)', '$(FileDir)', 'x', 1, 65537)"), "1");
    ASSERT_EQ(f.site.toolsList.tools.size(), 1);
    const ScriptToolSpec& tool = f.site.toolsList.tools[0];
    EXPECT_EQ(tool.menuText, "Lint");
    EXPECT_EQ(tool.command, "jshint");
    EXPECT_EQ(tool.arguments, "$(FilePath)");
    EXPECT_EQ(tool.initialFolder, "$(FileDir)");
    EXPECT_EQ(tool.fifth, "x");
    EXPECT_EQ(tool.useOutputWindow, 1);
    // 65537 is 0x10001, and its low 16 bits are 1.
    EXPECT_EQ(tool.useErrorScript, 1);  // stored as a 16-bit value
    EXPECT_EQ(f.site.toolsList.rebuilds, 1);
    f.site.active = nullptr;
    Run("QuarnexAddTool('Two', 'b', '', '', '', 0, 0)");
    // With no active code view the list is not rebuilt, so the count stays where the first tool
    // left it.
    EXPECT_EQ(f.site.toolsList.rebuilds, 1);
    f.site.hasToolsList = false;
    // Without a tools list to add to, the call answers 0 and the script goes on.
    EXPECT_EQ(Run("QuarnexAddTool('Three', 'c', '', '', '', 0, 0)"), "0");
}

TEST_F(ScriptApi, CopyOpenAndBrowse)
{
    // Five letters, a zero and ff make 7 bytes; the length must be given or the zero would end the
    // array.
    testenv::WriteFile(Path("src.txt"), QByteArray("bytes\0\xff", 7));
    // Longer than the source, so a copy that wrote over it without cutting it off would leave a
    // tail.
    testenv::WriteFile(Path("dst.txt"), "old and longer");
    EXPECT_EQ(Run("[QuarnexCopyFile('src.txt', 'dst.txt'), QuarnexCopyFile('none.txt', 'x.txt')].join()"), "1,0");
    EXPECT_EQ(testenv::ReadFile(Path("dst.txt")), QByteArray("bytes\0\xff", 7));
    // A copy whose source is missing must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(Path("x.txt")));

    EXPECT_EQ(Run("[QuarnexOpen('src.txt'), QuarnexOpen('none.txt'), QuarnexOpen('')].join()"), "1,0,0");
    // The relative name is made a full path before it is opened, and neither the missing file nor
    // the empty name gets as far as the site.
    EXPECT_EQ(f.site.openedDocuments, QStringList{Path("src.txt")});

    // Two answers for three dialogs: the last one finds none and counts as cancelled, which gives
    // an empty string.
    prompt.fileAnswers << "/chosen/file.js" << "/chosen/out";
    EXPECT_EQ(Run("QuarnexBrowseForFile('Pick a script')"), "/chosen/file.js");
    // The chosen name has no extension, so the given txt is added to it.
    EXPECT_EQ(Run("QuarnexBrowseForFile('Save it', 'save', 'txt', 'name.txt', 'Text (*.txt)|*.txt||', '/tmp')"),
              "/chosen/out.txt");
    EXPECT_EQ(Run("QuarnexBrowseForFile()"), "");
    EXPECT_EQ(prompt.fileDialogTitles, (QStringList{"Pick a script", "Save it", ""}));
    // The given folder and file name are joined into one start path for the dialog.
    EXPECT_EQ(prompt.lastFolders.value(1), "/tmp/name.txt");
    // A filter comes as pairs of text and patterns parted by bars and leaves in Qt's form, with ;;
    // between entries. Patterns already named in the text are replaced, so Pages (*.htm) gets both
    // *.htm and *.html, and *.* becomes * so that names without a dot match.
    EXPECT_EQ(scriptapi::ConvertFilter("All Files (*.*)|*.*||"), "All Files (*)");
    EXPECT_EQ(scriptapi::ConvertFilter("Scripts|*.js;*.jsx|Pages (*.htm)|*.htm;*.html||"),
              "Scripts (*.js *.jsx);;Pages (*.htm *.html)");
}

TEST_F(ScriptApi, ShellExecuteOpensDocumentsAndStartsProgramsWithoutAShell)
{
    testenv::WriteFile(Path("page.html"), "<p>");
    // If the command line went through a shell, the semicolon would end the command and touch
    // would create the file injected.
    const QString marker = Path("ran; touch injected");
    // A program whose name holds a double quote is still one program.
    const QString program = Path("pro\" -c \"g.sh");
    testenv::WriteFile(program, "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    // The program is started directly, so the file needs the right to execute.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Run("shellExecute('open', 'page.html'); shellExecute('open', 'https://example.org/x');"
        "shellExecute('open', 'pro\" -c \"g.sh', '\"a b\" \"" + marker.toUtf8() + "\"', '', 1)");
    // The file name is resolved against the current folder, while the web address is passed on as
    // written.
    EXPECT_EQ(f.site.desktopOpened, (QStringList{Path("page.html"), "https://example.org/x"}));
    // The shell creates the file before echo fills it.
    for (int i = 0; i < 250 && testenv::ReadFile(marker).isEmpty(); ++i)
        QThread::msleep(20);
    // The program runs on its own after shellExecute returns, hence the wait of up to 250 times 20
    // ms. The quoted a b arrives as one argument and the marker path, blanks and semicolon
    // included, as the other.
    EXPECT_EQ(testenv::ReadFile(marker), "a b\n");
    EXPECT_FALSE(QFile::exists(Path("injected")));
}

TEST_F(ScriptApi, LoadRunsFilesAndSkipsOnesThatDoNotCompile)
{
    testenv::WriteFile(Path("bad.js"), "var ok = 1;\nvar = broken;\n");
    testenv::WriteFile(Path("good.js"), "var fromGood = 'good';\nfunction helper() { return 7; }\n");
    testenv::WriteFile(Path("throws.js"), "\n\nthrow new Error('inside');\n");
    // Holds the same text as the file on disk, so the position of an error's line can be worked
    // out from the view.
    CFakeEditor badView(testenv::ReadFile(Path("bad.js")), Path("bad.js"));
    CFakeEditor throwsView(testenv::ReadFile(Path("throws.js")), Path("throws.js"));
    f.site.openable[Path("bad.js")] = &badView;
    f.site.openable[Path("throws.js")] = &throwsView;

    // The left side of + is evaluated first, so fromGood and helper exist when they are read. ok
    // stays undefined although its line is correct, because a file that does not compile runs none
    // of its lines.
    EXPECT_EQ(Run("load('bad.js', 'good.js') + fromGood + helper() + typeof ok"), "good7undefined");
    EXPECT_EQ(f.site.openedForError, QStringList{Path("bad.js")});
    // Lines count from 0 here, so 1 is the second line, the one with the syntax error.
    EXPECT_EQ(badView.anchor, badView.PositionFromLine(1));
    EXPECT_TRUE(badView.callTip.startsWith("SyntaxError"));

    // An error while a loaded file runs ends load() and the run, shown in that file.
    Run("load('throws.js', 'good.js'); 'not reached'");
    EXPECT_EQ(f.site.openedForError.last(), Path("throws.js"));
    EXPECT_EQ(throwsView.anchor, throwsView.PositionFromLine(2));
    // The tip holds the message and, after See:, the piece of source that raised the error.
    EXPECT_EQ(throwsView.callTip, "Error: inside\nSee: new Error('inside');");

    // A missing file is reported at the line that loads it; the rest still runs.
    f.editor.callTipPos = -1;
    EXPECT_EQ(Run("var a = 1;\nload('missing.js', 'good.js');\nfromGood"), "good");
    // The tip goes to the calling script's own editor, at its second line, as there is no loaded
    // file to show.
    EXPECT_EQ(f.editor.anchor, f.editor.PositionFromLine(1));
    EXPECT_TRUE(f.editor.callTip.startsWith("can't open missing.js"));
}
}

TEST_F(ScriptApi, CopyOntoAFullDiskKeepsTheOldTarget)
{
    CSmallDisk disk;
    // Mounting may need rights that the machine running the tests does not give, so the test is
    // skipped there.
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Below and above what a buffered file holds back.
    for (const int size : {100, 20000}) {
        // Adds the size to every failure message below, which would otherwise look the same in
        // both rounds.
        SCOPED_TRACE(size);
        testenv::WriteFile(Path("src.txt"), QByteArray(size, 's'));
        const QString target = disk.Path("dst.txt");
        // Written while there is still room, so the target has contents that a failed copy could
        // lose.
        ASSERT_TRUE(testenv::WriteFile(target, "old"));
        disk.Fill();
        EXPECT_EQ(Run(QStringLiteral("QuarnexCopyFile('src.txt', '%1')").arg(target).toUtf8()), "0");
        // The old contents survive only if the target is left alone until the new bytes are
        // completely on the disk.
        EXPECT_EQ(testenv::ReadFile(target), "old");
        // A failed copy must also remove whatever it wrote on the way, so the target is the only
        // file left.
        EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList{"dst.txt"});
        disk.Empty();
        // The same call succeeds once there is room, which shows that the failure came from the
        // full disk and not from the paths.
        EXPECT_EQ(Run(QStringLiteral("QuarnexCopyFile('src.txt', '%1')").arg(target).toUtf8()), "1");
        EXPECT_EQ(testenv::ReadFile(target), QByteArray(size, 's'));
    }
}
