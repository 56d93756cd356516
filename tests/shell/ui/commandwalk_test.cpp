// A walk over every command the main window shows (menu bar, toolbars, keys, the
// Output list's pop-up menu) in each kind of active window: each is in the command
// registry, has an update rule, and is disabled or reaches a handler there.
#include "shell/shell_ids.h"
#include "foundation/settings/appsettings.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/commandowners.h"

#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/resourceloader.h"
#include "platform/resourcedata.h"
#include "support/enginewait.h"
#include "support/fakeprompt.h"
#include "programtest.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Walks the commands the running main window offers and checks each against the command registry,
// the update rules and the handlers. ShownCommands gathers the ids from the live menus, toolbars
// and shortcuts, and Walk asks the frame about each id and returns the faults as text. The tests
// compare that text with an empty string, so a failure names the broken commands. The frame
// answers for the window that is active at that moment, so a test must open its window and let it
// become active before it calls Walk.
class CommandWalk : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
    }

    // Every command id the window shows now, with where it is shown.
    QMap<int, QString> ShownCommands(bool outputList)
    {
        // Keyed by id, so a command shown in several places is checked once, under the first place
        // noted: menus come before toolbars, toolbars before keys, and the Output list is last.
        QMap<int, QString> shown;
        auto note = [&](int id, const QString& where) {
            if (CCustomizeManager::IsCustomizableCommand(id) && !shown.contains(id))
                shown.insert(id, where);
        };
        // A std::function and not auto, because the lambda calls itself for submenus and an auto
        // variable cannot be used in its own initializer.
        std::function<void(const QMenu*, const QString&)> walkMenu = [&](const QMenu* menu, const QString& path) {
            for (QAction* a : menu->actions()) {
                // Drops the & marks and the key hint after the tab, so "&Go to Line...\tCtrl+G"
                // adds "Go to Line..." to the path.
                const QString here = path + " > " + QString(a->text()).remove('&').section('\t', 0, 0);
                if (a->menu())
                    walkMenu(a->menu(), here);
                else
                    note(CMDIFrameWnd::CommandIdOf(a), here);
            }
        };
        for (QAction* top : Frame()->menuBar()->actions())
            if (top->menu())
                walkMenu(top->menu(), QString(top->text()).remove('&'));
        for (QToolBar* bar : Frame()->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                note(CMDIFrameWnd::CommandIdOf(a), "toolbar " + bar->windowTitle() + " > " + a->toolTip());
        for (QAction* a : Frame()->actions())
            if (!a->shortcuts().isEmpty())
                note(CMDIFrameWnd::CommandIdOf(a), "key " + a->shortcut().toString());
        if (outputList) {
            QList<platform::MenuItemData> popups;
            EXPECT_TRUE(platform::LoadMenuResource(IDR_LIST_MENU, popups));
            // This pop-up is read from the menu resource, not from a live menu. value(1) is the
            // second top entry and falls back to a default item when there is none.
            for (const platform::MenuItemData& item : popups.value(1).children)
                note(item.id, "Output list > " + item.text);
        }
        return shown;
    }

    // The faults of one window: ids not registered for the window's context, without
    // an update rule, or enabled with nothing to run.
    std::string Walk(CommandContext context, bool outputList = false)
    {
        QStringList faults;
        const CCommandRegistry& registry = CCommandRegistry::Instance();
        const QMap<int, QString> shown = ShownCommands(outputList);
        // Guards against an empty walk: with no commands collected there would be no faults
        // either, and the test would pass without checking anything.
        EXPECT_GT(shown.size(), 100);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            const int id = it.key();
            const QString what = QString::number(id) + " " + it.value();
            if (!registry.IsRegistered(id)) {
                faults << "not registered: " + what;
                continue;
            }
            CCmdUI ui(id);
            const bool rule = Frame()->UpdateCommandUI(ui);
            // A command counts as disabled only when its rule set the enabled state and set it to
            // false; a rule that leaves that state alone leaves the command enabled.
            const bool enabled = !(ui.m_bEnableSet && !ui.m_bEnabled);
            const bool handled = Frame()->HasCommandHandler(id);
            // Without a rule the enabled state says nothing, so the absent rule is reported alone.
            // A disabled command without a handler is no fault.
            if (!rule)
                faults << "no update rule: " + what;
            else if (enabled && !handled)
                faults << "enabled, nothing runs: " + what;
        }
        if (outputList)
            for (int id : {ID_OUTPUT_COPY_LINE, ID_OUTPUT_COPY_ALL, ID_OUTPUT_CLEAR, ID_OUTPUT_GOTO_ERROR})
                if (!registry.Find(id).Serves(context))
                    faults << QString("not in the Output list's context: %1").arg(id);
        return faults.join('\n').toStdString();
    }

    // A member is built before SetUp runs, so the fake prompt is there before the program starts.
    CFakePrompt prompt;
};

TEST_F(CommandWalk, EveryShownCommandOfEveryWindowIsRegisteredAndRunsOrIsDisabled)
{
    // A code view with a selection.
    auto* code = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(Write("a.js", "var a = 1;\nalert(a);\n")));
    ASSERT_TRUE(code);
    QCoreApplication::processEvents();
    auto* view = qobject_cast<CScintillaMDIView*>(code->GetView());
    ASSERT_TRUE(view);
    // Positions 0 to 3 select "var", so commands that need a selection can be enabled and must
    // then have a handler.
    view->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SETSEL, 0, 3);
    EXPECT_EQ(Walk(CommandContext::CodeView), "");

    // The Output list with a line chosen.
    Frame()->GetOutputList()->AddLine("a.js;1;1");
    Frame()->GetOutputList()->SelectLine(0);
    Frame()->GetOutputList()->setFocus();
    EXPECT_EQ(Walk(CommandContext::OutputList, true), "");

    // A designer view of a page.
    CDocTemplate* designer = app->GetDocTemplates().value(1);
    ASSERT_TRUE(designer);
    CDocument* page = designer->OpenDocumentFile(Write("p.htm", "<html><body><p>Hello</p></body></html>"));
    ASSERT_TRUE(page);
    auto* design = qobject_cast<CCEditView*>(page->GetFirstView());
    ASSERT_TRUE(design);
    // The page's content arrives some time after the opening, so the walk waits for a snapshot
    // that is not empty; without a site there is nothing to wait for.
    if (design->GetSite())
        testenv::WaitFor([design] { return !design->Snapshot().IsEmpty(); });
    QCoreApplication::processEvents();
    ASSERT_EQ(Frame()->GetActiveView(), design);
    // The walk covers the designer's own menu bar, every item of it.
    ASSERT_EQ(Frame()->GetShownMenuId(), IDR_DESIGNER);
    const QMap<int, QString> designerShown = ShownCommands(false);
    // Ids 33272 to 33279 belong under Table and 33280 to 33290 under Position. An id that is not
    // shown gives an empty string, which fails the check too.
    for (int id = 33272; id <= 33290; ++id)
        EXPECT_TRUE(designerShown.value(id).startsWith(id < 33280 ? "Table > " : "Position > ")) << id;
    for (int id : {33510, 33511, 33515, 33514, 32947, 32978, 32971, 32943, 33228, 32785, 33525, 33526, 32963})
        EXPECT_TRUE(designerShown.contains(id)) << id;
    EXPECT_EQ(Walk(CommandContext::DesignerView), "");

    // No document: the views' commands are disabled, the frame's run.
    app->CloseAllDocuments();
    // processEvents alone may leave deferred deletions waiting, so they are sent explicitly before
    // the frame is asked for its active view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(Frame()->GetActiveView(), nullptr);
    EXPECT_EQ(Walk(CommandContext::AnyWindow), "");
    CCmdUI copy(57634); // Edit > Copy
    Frame()->UpdateCommandUI(copy);
    // Walk would accept an enabled Copy as long as it has a handler, so its disabled state is
    // checked on its own.
    EXPECT_FALSE(copy.m_bEnabled);
}

// Asks the registry entries directly which context they serve, without the update rules and
// handlers that Walk looks at.
TEST_F(CommandWalk, TheRegistryKnowsEachCommandsContext)
{
    auto* code = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(Write("b.js", "x\n")));
    ASSERT_TRUE(code);
    const CCommandRegistry& registry = CCommandRegistry::Instance();
    const struct {
        int id;
        CommandContext context;
    } cases[] = {
        {ID_OUTPUT_GOTO_ERROR, CommandContext::OutputList}, {ID_OUTPUT_CLEAR, CommandContext::OutputList},
        {ID_OPT_CUSTOMIZE, CommandContext::AnyWindow},      {33614 /* Connect Debugger */, CommandContext::AnyWindow},
        {33626 /* Start Debug */, CommandContext::CodeView}, {33232 /* Syntax Check */, CommandContext::CodeView},
        {33651 /* its PHP twin */, CommandContext::CodeView}, {57636 /* Find */, CommandContext::CodeView},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(registry.Find(c.id).Serves(c.context)) << c.id << " " << CommandContextName(c.context);
}

}
