// The host over the application's services: Output list, status bar, tool output
// line, prefix file and the time-limit setting.
#include "scriptfakes.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/output.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/foundation_ids.h"
#include "langtools/appscriptsite.h"
#include "langtools/langtools_ids.h"
#include "langtools/scriptprefix.h"
#include "support/fakeframeroles.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

class COutputList : public IOutputSink {
public:
    QStringList lines;
    void AddLine(const QString& text) override { lines << text; }
    void Clear() override { lines.clear(); }
};

class AppScriptSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallOutputSink(&output);
    }
    void TearDown() override
    {
        InstallOutputSink(nullptr);
        GetSettings()->RemoveAll();
    }
    CFakeStatusBar status;
    CFakeToolOutput toolOutput;
    COutputList output;
    CAppScriptSite site;
    CFakeEditor editor;
    CScriptHost host{editor, site};
};

TEST_F(AppScriptSite, RunsReachTheOutputListAndTheStatusBar)
{
    output.lines << "old";
    editor.text = "write('line one\\nline two'); QuarnexSetToolOutputLine('filtered'); 6 * 7";
    host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(output.lines, (QStringList{"line one", "line two"}));
    EXPECT_EQ(toolOutput.outputTabShown, 1);
    EXPECT_EQ(status.texts.last(), "Script returned: 42");
    EXPECT_EQ(*GetToolOutputLine(), "filtered");
}

TEST_F(AppScriptSite, PrefixComesFromTheProgramFolder)
{
    const QString path = testenv::AppFolder() + langtools::kScriptPrefixFile;
    EXPECT_EQ(site.ScriptPrefixPath(), path);
    testenv::WriteFile(path, "function fromPrefix() { return 'prefixed'; }\n");
    LoadScriptPrefix(path);  // as the main frame does while it is created
    editor.text = "fromPrefix()";
    host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(status.texts.last(), "Script returned: prefixed");

    // Read once: later changes to the file wait for the next start.
    testenv::WriteFile(path, "");
    host.RunScript(true, nullptr, nullptr, true);
    EXPECT_EQ(status.texts.last(), "Script returned: prefixed");

    // Read as a C string: a zero byte ends the prefix.
    testenv::WriteFile(path, QByteArray("var a = 1;\r\n\0garbage(", 21));
    LoadScriptPrefix(path);
    EXPECT_EQ(site.ScriptPrefix(), QByteArray("var a = 1;\r\n"));

    LoadScriptPrefix(testenv::AppFolder() + "missing.js");
    EXPECT_TRUE(site.ScriptPrefix().isEmpty());
    // The prefix is the program's for its whole run: leave it as a start finds it.
    LoadScriptPrefix(path);
}

TEST_F(AppScriptSite, TimeLimitComesFromTheSettings)
{
    const QString section = LoadStr(IDS_SECTION_GENERAL);
    EXPECT_EQ(site.ScriptTimeLimit(), 10);
    GetSettings()->SetInt(section, langtools::kScriptTimeLimitKey, 3);
    EXPECT_EQ(site.ScriptTimeLimit(), 3);
    GetSettings()->SetInt(section, langtools::kScriptTimeLimitKey, 0);
    EXPECT_EQ(site.ScriptTimeLimit(), 10);
    GetSettings()->SetString(section, langtools::kScriptTimeLimitKey, "soon");
    EXPECT_EQ(site.ScriptTimeLimit(), 10);
}
}
