// The Tools menu inside the page designer: the designer's menu bar lists the
// user's tools, a tool clicked there runs on the page shown in the designer (with
// the designer's unsaved changes in the file), and Add/Edit rebuilds the Tools
// menus of both kinds of window.
#include "shell/ui/commandowners.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "programtest.h"

#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/files/programfiles.h"
#include "langtools/exetool.h"
#include "langtools/langtools_ids.h"
#include "platform/ui/resourceloader.h"
#include "support/enginewait.h"
#include "support/fakeprompt.h"
#include "support/menuclick.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using namespace designer;
using namespace langtools;

class DesignerTools : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QDir(GetToolsFolder()).removeRecursively();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        QDir(GetToolsFolder()).removeRecursively();
    }
    void Start() { StartProgram(); }
    // A tool that writes its arguments, one a line, and then the file it was given.
    CExeTool LoggingTool(const QString& menuText, const QString& log)
    {
        const QByteArray out = '"' + log.toUtf8() + '"';
        const QString script = Write(QString(menuText).replace(' ', '_') + ".sh",
                                     "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + out + ".part\ncat \"$1\" >> " + out +
                                         ".part\nmv " + out + ".part " + out + "\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeUser);
        CExeTool tool;
        tool.m_menuText = menuText.toUtf8();
        tool.m_command = script.toUtf8();
        tool.m_arguments = "$(FilePath) $(FileName) $(FileExt)";
        return tool;
    }
    void WriteTools(const QList<CExeTool>& tools)
    {
        QDir().mkpath(GetToolsFolder());
        ASSERT_TRUE(testenv::WriteFile(GetExternalToolsFile(), CExeToolMgr::WriteTools(tools)));
    }
    // The texts of the Tools menu of the menu bar shown now, after its update handlers ran.
    QStringList ToolsItems()
    {
        QMenu* menu = platform::FindTopMenu(Frame()->menuBar(), "Tools");
        if (!menu)
            return {"no Tools menu"};
        emit menu->aboutToShow();
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QString("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        return items;
    }
    bool Click(int id) { return testenv::ClickMenuItem(Frame()->menuBar(), id); }

    CFakePrompt prompt;
};

TEST_F(DesignerTools, AToolClickedInTheDesignerRunsOnItsSavedPage)
{
    const QString log = dir.filePath("run.log");
    WriteTools({LoggingTool("Show Page", log), LoggingTool("Other", dir.filePath("other.log"))});
    Start();
    CCEditView* view = OpenPage("shop.htm", "<html><body>\n<p id=\"p\">Hello</p>\n</body></html>\n");
    ASSERT_TRUE(view);
    ASSERT_EQ(Frame()->GetShownMenuId(), 28254);
    // Tools sits after Options among the designer's menus.
    QStringList titles;
    for (QAction* a : Frame()->menuBar()->actions())
        titles << QString(a->text()).remove('&');
    EXPECT_EQ(titles.indexOf("Tools"), 8) << titles.join(' ').toStdString();
    EXPECT_EQ(ToolsItems(), QStringList({"&Add/Edit...", "-", "Show Page", "Other"}));

    // An edit not yet saved goes into the file before the tool reads it.
    view->GetSite()->RunSync("(function(){const e=document.getElementById('p');const r=document.createRange();"
                             "r.selectNodeContents(e);r.collapse(false);const s=getSelection();s.removeAllRanges();"
                             "s.addRange(r);return true;})()",
                             10000);
    ASSERT_TRUE(testenv::WaitFor([view] { return view->Snapshot().IsEditable(); }));
    ASSERT_TRUE(view->PasteHTML(" there"));
    ASSERT_TRUE(Click(ID_TOOL_FIRST));
    ASSERT_TRUE(testenv::WaitFor([&log] { return QFileInfo::exists(log); }, 20000))
        << prompt.dialogsShown.join(',').toStdString() << (prompt.messages.isEmpty() ? "" : prompt.messages.last().text.toStdString());
    const QString page = dir.filePath("shop.htm");
    EXPECT_EQ(testenv::ReadFile(log), page.toUtf8() + "\nshop\nhtm\n<html><body>\n<p id=\"p\">Hello there</p>\n</body></html>\n");
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other.log")));
}

TEST_F(DesignerTools, AddEditInTheDesignerRebuildsTheToolsMenusOfBothKinds)
{
    WriteTools({LoggingTool("First", dir.filePath("1.log")), LoggingTool("Second", dir.filePath("2.log"))});
    Start();
    auto* code = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(Write("a.js", "var a = 1;\n")));
    ASSERT_TRUE(code);
    QCoreApplication::processEvents();
    EXPECT_EQ(ToolsItems(), QStringList({"&Add/Edit...", "-", "First", "Second"}));
    CCEditView* view = OpenPage("p.htm", "<html><body><p>x</p></body></html>");
    ASSERT_TRUE(view);
    EXPECT_EQ(ToolsItems(), QStringList({"&Add/Edit...", "-", "First", "Second"}));

    // The user removes the first tool in "Add & Edit Tools" and closes it.
    prompt.dialogHandlers[QString::number(kIdAddToolsDlg)] = [this](QDialog&) {
        WriteTools({LoggingTool("Second", dir.filePath("2.log"))});
        return 2;
    };
    ASSERT_TRUE(Click(ID_TOOLS_ADD_EDIT));
    EXPECT_EQ(prompt.dialogsShown.count(QString::number(kIdAddToolsDlg)), 1);
    EXPECT_EQ(ToolsItems(), QStringList({"&Add/Edit...", "-", "Second"}));
    // The code window's menu shows the same list: no item is left to run a tool
    // under another tool's name.
    code->GetView()->GetParentFrame()->ActivateFrame();
    QCoreApplication::processEvents();
    ASSERT_NE(Frame()->GetShownMenuId(), 28254);
    EXPECT_EQ(ToolsItems(), QStringList({"&Add/Edit...", "-", "Second"}));
    // A second designer window finds its menu built.
    CCEditView* second = OpenPage("q.htm", "<html><body><p>y</p></body></html>");
    ASSERT_TRUE(second);
    EXPECT_EQ(ToolsItems(), QStringList({"&Add/Edit...", "-", "Second"}));
    ASSERT_TRUE(Click(ID_TOOL_FIRST));
    ASSERT_TRUE(testenv::WaitFor([this] { return QFileInfo::exists(dir.filePath("2.log")); }, 20000));
    EXPECT_TRUE(testenv::ReadFile(dir.filePath("2.log")).startsWith(dir.filePath("q.htm").toUtf8() + "\nq\nhtm\n"));
}

} // namespace
