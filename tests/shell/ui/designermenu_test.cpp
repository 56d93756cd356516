// The menu bar follows the active window: a page designer window shows the
// designer's menus, a code window the code editor's; the designer's items do
// their job on the page when clicked in the real menu bar.
#include "shell/shell_ids.h"
#include "foundation/settings/appsettings.h"
#include "shell/ui/commandowners.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/afxres.h"
#include "platform/ui/resourceloader.h"
#include "support/enginewait.h"
#include "support/fakeprompt.h"
#include "support/menuclick.h"
#include "programtest.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace designer;

namespace {

const QByteArray kTablePage = "<html><body>\n<p id=\"p\">Hello there</p>\n"
                              "<table border=\"1\"><tr><td id=\"c\">one</td><td>two</td></tr></table>\n"
                              "<div id=\"d\">box</div>\n</body></html>\n";

class DesignerMenu : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
    }
    QStringList Titles()
    {
        QStringList titles;
        for (QAction* a : Frame()->menuBar()->actions())
            titles << QString(a->text()).remove('&');
        return titles;
    }
    CScintillaMDIDoc* OpenCode(const QString& name)
    {
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(Write(name, "var a = 1;\n")));
        QCoreApplication::processEvents();
        return doc;
    }
    QVariant Run(CCEditView* view, const QString& script) { return view->GetSite()->RunSync(script, 10000); }
    void CaretIn(CCEditView* view, const QString& id)
    {
        Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                                 "r.selectNodeContents(e);r.collapse(false);const s=getSelection();"
                                 "s.removeAllRanges();s.addRange(r);return true;})()")
                      .arg(id));
        testenv::WaitFor([view] { return view->Snapshot().IsEditable(); });
    }
    bool Click(int id) { return testenv::ClickMenuItem(Frame()->menuBar(), id); }

    CFakePrompt prompt;
};

TEST_F(DesignerMenu, TheMenuBarFollowsTheActiveWindowsKind)
{
    const QStringList designerOnly{"Table", "Position"};
    auto showsDesigner = [&] {
        const QStringList titles = Titles();
        return titles.contains("Table") && titles.contains("Position") && !titles.contains("Build") &&
               !titles.contains("Cleanup");
    };
    auto showsCode = [&] {
        const QStringList titles = Titles();
        return titles.contains("Build") && titles.contains("Cleanup") && !titles.contains("Table") &&
               !titles.contains("Position");
    };
    EXPECT_TRUE(showsCode()) << Titles().join(' ').toStdString();

    // Names of this run's own: the recent-file list outlives the cases that filled it.
    const QString tag = QFileInfo(dir.path()).fileName();
    const QString codeName = tag + "-a.js", pageName = tag + "-p.htm";
    CScintillaMDIDoc* code = OpenCode(codeName);
    ASSERT_TRUE(code);
    EXPECT_TRUE(showsCode());
    CCEditView* design = OpenPage(pageName, kTablePage);
    ASSERT_TRUE(design);
    ASSERT_EQ(Frame()->GetActiveView(), design);
    EXPECT_TRUE(showsDesigner()) << Titles().join(' ').toStdString();
    EXPECT_EQ(Titles().first(), "File");
    EXPECT_EQ(Titles().mid(Titles().size() - 2), QStringList({"Window", "Help"}));
    // The designer's File menu lists the recent files as the code editor's does.
    QAction* recent = platform::FindMenuAction(Frame()->menuBar(), afx::ID_FILE_MRU_FILE1);
    ASSERT_TRUE(recent);
    QStringList fileItems;
    for (QAction* a : qobject_cast<QMenu*>(recent->parent())->actions())
        fileItems << a->text();
    EXPECT_TRUE(fileItems.filter(pageName).size() == 1 && fileItems.filter(codeName).size() == 1)
        << fileItems.join('|').toStdString();

    // Back and forth by activating the windows.
    for (int round = 0; round < 2; ++round) {
        code->GetView()->GetParentFrame()->ActivateFrame();
        QCoreApplication::processEvents();
        ASSERT_EQ(Frame()->GetActiveView(), static_cast<CView*>(code->GetView()));
        EXPECT_TRUE(showsCode()) << round;
        design->GetParentFrame()->ActivateFrame();
        QCoreApplication::processEvents();
        ASSERT_EQ(Frame()->GetActiveView(), design);
        EXPECT_TRUE(showsDesigner()) << round;
    }
    // A key the user gives while the code window is active shows in the designer's menu too.
    code->GetView()->GetParentFrame()->ActivateFrame();
    QCoreApplication::processEvents();
    CShortcutTable keys = Frame()->GetCustomizeManager()->GetShortcuts();
    keys.Remove(ID_FILE_SAVE, QKeySequence("Ctrl+S"));
    keys.Assign(ID_FILE_SAVE, QKeySequence("Ctrl+Shift+F9"));
    Frame()->GetCustomizeManager()->SetShortcuts(keys);
    design->GetParentFrame()->ActivateFrame();
    QCoreApplication::processEvents();
    ASSERT_TRUE(showsDesigner());
    const QString saveText = platform::FindMenuAction(Frame()->menuBar(), ID_FILE_SAVE)->text();
    EXPECT_TRUE(saveText.endsWith("\tCtrl+Shift+F9")) << saveText.toStdString();
    // The Window menu of the designer's bar lists both windows.
    QAction* newWindow = platform::FindMenuAction(Frame()->menuBar(), 57648);
    ASSERT_TRUE(newWindow);
    auto* windowMenu = qobject_cast<QMenu*>(newWindow->parent());
    emit windowMenu->aboutToShow();
    int listed = 0;
    for (QAction* a : windowMenu->actions())
        listed += a->text().contains(codeName) || a->text().contains(pageName);
    EXPECT_EQ(listed, 2);
    // The keys stay the frame's: Ctrl+S still saves through the active window.
    EXPECT_TRUE(Frame()->FindCommandAction(ID_FILE_SAVE));

    // Without documents the frame's own menus come back.
    app->CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsCode()) << Titles().join(' ').toStdString();
}

TEST_F(DesignerMenu, ItemsChosenFromTheDesignersMenuBarChangeThePage)
{
    CCEditView* view = OpenPage("t.htm", kTablePage);
    ASSERT_TRUE(view);
    const QString path = view->GetPathName();
    auto savedText = [&] {
        EXPECT_TRUE(Click(ID_FILE_SAVE));
        return QString::fromUtf8(testenv::ReadFile(path));
    };

    // Table > Insert Row, with the caret in a cell.
    CaretIn(view, "c");
    testenv::WaitFor([view] { return (view->Snapshot().Flags(cmp::INSERT_ROW) & CMDF_ENABLED) != 0; });
    EXPECT_TRUE(Click(ID_TABLE_INSERT_ROW));
    EXPECT_EQ(savedText().count("<tr"), 2);

    // Position > Absolute on the box, then checked.
    CaretIn(view, "d");
    testenv::WaitFor([view] { return (view->Snapshot().Flags(cmp::MAKE_ABSOLUTE) & CMDF_ENABLED) != 0; });
    EXPECT_TRUE(Click(ID_POS_ABSOLUTE));
    testenv::WaitFor([view] { return (view->Snapshot().Flags(cmp::MAKE_ABSOLUTE) & CMDF_LATCHED) != 0; });
    QAction* absolute = platform::FindMenuAction(Frame()->menuBar(), ID_POS_ABSOLUTE);
    emit qobject_cast<QMenu*>(absolute->parent())->aboutToShow();
    EXPECT_TRUE(absolute->isChecked());
    EXPECT_TRUE(savedText().contains("position: absolute"));

    // Format > Bold over a selection.
    Run(view, "(function(){const r=document.createRange();r.selectNodeContents(document.getElementById('p'));"
              "const s=getSelection();s.removeAllRanges();s.addRange(r);return true;})()");
    testenv::WaitFor([view] { return view->Snapshot().IsEditable(); });
    EXPECT_TRUE(Click(ID_BOLD));
    const QString bold = savedText();
    EXPECT_TRUE(bold.contains("<b>Hello there</b>") || bold.contains("<strong>Hello there</strong>")) << bold.toStdString();

    // Format > Background opens its dialog; the chosen colour lands on the body.
    prompt.dialogHandlers["ColorDialog"] = [](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0x12, 0x34, 0x56));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(Click(ID_FORMAT_BACKGROUND));
    EXPECT_TRUE(savedText().contains("bgcolor=\"#123456\""));

    // File > Save As writes the page under the new name and the designer keeps it.
    const QString copy = dir.filePath("copy.htm");
    prompt.fileAnswers.enqueue(copy);
    EXPECT_TRUE(Click(ID_FILE_SAVE_AS_PAGE));
    EXPECT_EQ(view->GetPathName(), copy);
    const QString copied = QString::fromUtf8(testenv::ReadFile(copy));
    EXPECT_TRUE(copied.contains("bgcolor=\"#123456\"") && copied.contains("position: absolute")) << copied.toStdString();

    // Options > Designer Settings opens the designer's sheet.
    prompt.dialogsShown.clear();
    EXPECT_TRUE(Click(ID_DESIGNER_OPTIONS));
    EXPECT_FALSE(prompt.dialogsShown.isEmpty());
}

}
