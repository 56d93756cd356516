// The program's script site (offscreen): each code view carries its own host, the
// process runner's per-line filter runs on the active code view, and other views
// have no host.
#include "foundation/app/output.h"
#include "foundation/app/sessionstate.h"
#include "langtools/scripthost.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "langtools/ui/scintillascripteditor.h"
#include "platform/ui/view.h"
#include "support/fakeframeroles.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <Qsci/qsciscintillabase.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class COutput : public IOutputSink {
public:
    QStringList lines;
    void AddLine(const QString& text) override { lines << text; }
    void Clear() override { lines.clear(); }
};

// A stand-in code view: a view holding an editing control.
class CCodeLikeView : public CView {
public:
    // The control is a child of the view and is deleted with it, so the view has to outlive any
    // use of the raw pointer.
    CCodeLikeView()
    {
        auto* layout = new QVBoxLayout(this);
        control = new QsciScintillaBase(this);
        layout->addWidget(control);
    }
    QsciScintillaBase* control;
};

class CodeViewScriptSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCodeViewScriptSite::SetEditorFactory([](CView* view) -> std::unique_ptr<IScriptEditor> {
            auto* code = dynamic_cast<CCodeLikeView*>(view);
            if (!code)
                return nullptr;
            return std::make_unique<CScintillaScriptEditor>(code->control);
        });
        InstallOutputSink(&output);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so the global pointer to it must be dropped before
        // the fixture is destroyed. An empty factory likewise ends the use of the lambda.
        InstallOutputSink(nullptr);
        CCodeViewScriptSite::SetEditorFactory({});
    }
    CFakeActiveWindow activeWindow;
    CFakeStatusBar status;
    COutput output;
};

TEST_F(CodeViewScriptSite, EachCodeViewHasItsOwnHostAndOtherViewsNone)
{
    CCodeLikeView first, second;
    CView plain;
    CScriptHost* host = CCodeViewScriptSite::HostOf(&first);
    ASSERT_NE(host, nullptr);
    // Asking again gives the same object: the host is created once for a view and then kept.
    EXPECT_EQ(CCodeViewScriptSite::HostOf(&first), host);
    EXPECT_NE(CCodeViewScriptSite::HostOf(&second), host);
    EXPECT_EQ(CCodeViewScriptSite::HostOf(&plain), nullptr);

    // Covers both ways out of a script: write() adds a line to the output, and the last
    // expression, 6 * 7, is returned as 42.
    first.control->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "write('from the view'); 6 * 7");
    activeWindow.view = &first;
    RunScriptInView(&first, true, nullptr, nullptr, true);
    EXPECT_EQ(status.texts.last(), "Script returned: 42");
    EXPECT_EQ(output.lines, QStringList{"from the view"});

    status.texts.clear();
    // A view without a host is passed over quietly; not even a status text is shown.
    RunScriptInView(&plain, true, nullptr, nullptr, true);
    EXPECT_TRUE(status.texts.isEmpty());
}

TEST_F(CodeViewScriptSite, ToolFilterScriptRewritesTheOutputLineOnTheActiveCodeView)
{
    QTemporaryDir dir;
    const QString script = dir.path() + "/filter.js";
    // The script reads the current tool line, rewrites it and stores it back. The pattern takes
    // "main.js" and "12" from "main.js:12:" and turns them into "main.js(12):"; the rest of the
    // line stays as it was.
    testenv::WriteFile(script, "var line = QuarnexGetToolOutputLine();\n"
                               "QuarnexSetToolOutputLine(line.replace(/^(\\S+):(\\d+):/, '$1($2):'));\n");
    output.lines << "earlier output";
    *GetToolOutputLine() = "main.js:12: warning: unused";

    EXPECT_FALSE(RunToolFilterScript(script));  // no active code view
    CCodeLikeView view;
    activeWindow.view = &view;
    EXPECT_TRUE(RunToolFilterScript(script));
    EXPECT_EQ(*GetToolOutputLine(), "main.js(12): warning: unused");
    EXPECT_EQ(output.lines, QStringList{"earlier output"});  // a filter never clears the Output list
    // A script file that doesn't exist gives false even though a code view is active, so the
    // caller can tell it from a filter that ran.
    EXPECT_FALSE(RunToolFilterScript(dir.path() + "/missing.js"));
}

TEST_F(CodeViewScriptSite, PromptAsksWithTheProgramsStringDialog)
{
    CFakePrompt prompt;
    QString caption, initial;
    // Both flags start with the opposite of the value expected, so the checks fail if the handler
    // is never called.
    bool okAtStart = false, okWhileEmpty = true;
    prompt.dialogHandlers["153"] = [&](QDialog& dialog) {
        // Controls carry their numeric id as object name: "1028" is the edit field and "1" the OK
        // button.
        auto* edit = dialog.findChild<QLineEdit*>("1028");
        auto* ok = dialog.findChild<QPushButton*>("1");
        caption = dialog.windowTitle();
        initial = edit->text();
        okAtStart = ok->isEnabled();
        edit->clear();
        okWhileEmpty = ok->isEnabled();
        QTest::keyClicks(edit, QStringLiteral("cr"));
        edit->insert(QString::fromUtf8("\xc3\xa8me"));  // typed with a compose key
        ok->click();
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
    CCodeLikeView view;
    activeWindow.view = &view;
    view.control->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL,
                                "var a = prompt('Caf\xc3\xa9', 'x'); a + ' ' + a.length");
    RunScriptInView(&view, true, nullptr, nullptr, true);
    EXPECT_EQ(prompt.dialogsShown, QStringList{"153"});
    EXPECT_EQ(caption, QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(initial, "x");
    EXPECT_TRUE(okAtStart);
    EXPECT_FALSE(okWhileEmpty);
    // The length is 5 because the script counts characters; the same word takes six bytes in
    // UTF-8.
    EXPECT_EQ(status.texts.last(), QString::fromUtf8("Script returned: cr\xc3\xa8me 5"));

    // Cancel gives the initial text back.
    prompt.dialogHandlers.clear();
    // No handler is left to accept the dialog, so the default given as second argument, "kept",
    // becomes the result.
    view.control->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "prompt('Name', 'kept')");
    RunScriptInView(&view, true, nullptr, nullptr, true);
    EXPECT_EQ(status.texts.last(), "Script returned: kept");
}
}
