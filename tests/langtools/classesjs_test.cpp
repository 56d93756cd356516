// The shipped script prefix Bin/classes.js: it compiles, does nothing when loaded,
// and its helpers work over the natives.
#include "scriptfakes.h"

#include "langtools/scriptapi.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the shipped classes.js as the prefix of test scripts and reads the results from the status
// text and the fakes. SetUp points the script file functions at a temporary folder and loads the
// prefix, so Run needs both to have succeeded. TearDown closes script files while that folder
// still exists.
class ClassesJs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        scriptapi::SetCurrentFolder(dir.path());
        f.site.prefix = testenv::ReadFile(QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/classes.js"));
        ASSERT_FALSE(f.site.prefix.isEmpty());
    }
    void TearDown() override { scriptapi::CloseAllFiles(); }
    QString Run(const QByteArray& script) { return f.Execute(script); }

    QTemporaryDir dir;
    CFakePrompt prompt;
    CHostFixture f;
};

TEST_F(ClassesJs, ChecksCleanlyAndDoesNothingWhenLoaded)
{
    EXPECT_EQ(f.Check(f.site.prefix), "No errors found");
    // The four type names are joined without separators: File is a function, the other three are
    // objects.
    EXPECT_EQ(Run("typeof File + typeof Folder + typeof Editor + typeof Tools"),
              "Script returned: functionobjectobjectobject");
    EXPECT_TRUE(f.site.output.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(f.site.asked.isEmpty());
    EXPECT_EQ(scriptapi::OpenFileCount(), 0);
    EXPECT_EQ(f.editor.callTipPos, -1);
}

TEST_F(ClassesJs, HelpersWorkOverTheNatives)
{
    // writeText stores its text as given and writeLine adds CR LF, hence the two kinds of line
    // end.
    EXPECT_EQ(Run("File.writeText('a.txt', 'one\\n');"
                  "var f = new File('a.txt', 'a'); f.writeLine('two'); f.close();"
                  "File.readText('a.txt')"),
              "Script returned: one\ntwo\r\n");
    // The array is evaluated from left to right, so the listing still sees a.txt and only the last
    // exists call comes after its removal.
    EXPECT_EQ(Run("[File.exists('a.txt'), File.copy('a.txt', 'b.txt'), Folder.create('sub'), Folder.list('*').join('+'),"
                  " File.remove('a.txt'), File.exists('a.txt')].join()"),
              "Script returned: true,true,true,a.txt+b.txt+sub,true,false");

    CFakeEditor view("abc\ndef");
    // With the caret at 1 the selection is "a", so only that letter is replaced.
    view.caret = 1;
    f.site.active = &view;
    f.site.toolLine = "x";
    EXPECT_EQ(Run("Editor.replaceSelection(Editor.getSelection().toUpperCase());"
                  "Tools.setOutputLine(Tools.getOutputLine() + '!'); Tools.writeLine('hi'); Editor.getLines().length"),
              "Script returned: 2");
    EXPECT_EQ(view.text, "Abc\ndef");
    EXPECT_EQ(f.site.toolLine, "x!");
    EXPECT_EQ(f.site.output, QStringList{"hi"});
}
}
