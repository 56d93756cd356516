// Every menu of the main window, and every context menu of the resources, lets Alt+key
// (or the key in an open menu) reach exactly one item.
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/resourcedata.h"
#include "support/fakeprompt.h"
#include "support/menumnemonics.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class MenuMnemonics : public ShellTest {};
}

TEST_F(MenuMnemonics, EveryMenuOfTheMainWindowHasUniqueKeys)
{
    QTemporaryDir dir;
    CFakePrompt prompt;
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    auto app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({}));
    // Documents open, so that the menus that list them (recent files, windows) have items.
    for (const char* name : {"a.js", "b.html"}) {
        const QString path = QDir(dir.path()).filePath(name);
        testenv::WriteFile(path, "x\n");
        ASSERT_TRUE(app->OpenDocumentFile(path));
    }
    QMenuBar* bar = app->GetMainFrame()->menuBar();
    ASSERT_TRUE(bar);
    ASSERT_GT(bar->actions().size(), 5);
    const QStringList found = menutest::DuplicateMnemonics(bar, "main window");
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    EndProgram(app);
    CEditMDIApp::CodeEditorClasses() = {};

    // The context menus of the resources.
    for (int id : {114, 129, 143, 150, 155, 28254}) {
        QList<platform::MenuItemData> items;
        ASSERT_TRUE(platform::LoadMenuResource(id, items)) << id;
        const QStringList dup = menutest::DuplicateMnemonics(items, QStringLiteral("menu %1").arg(id));
        EXPECT_TRUE(dup.isEmpty()) << dup.join('\n').toStdString();
    }
}
