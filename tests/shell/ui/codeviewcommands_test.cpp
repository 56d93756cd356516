// Every command of the code window's command map, by where it comes from (menu,
// key, toolbar, style bar, Resource Manager, status bar) and by the part of the
// program whose handler must get it, checked in a real code window of the running
// program.
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/editorfeatures.h"
#include "shell/ui/mainframe.h"

#include "editor/editor_ids.h"
#include "editor/ui/filecommands.h"
#include "editor/ui/codeexportcommands.h"
#include "editor/ui/codeprint.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/findreplaceextension.h"
#include "editor/ui/insertcommands.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/simplehtmlgenerators.h"
#include "editor/ui/texteditcommands.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/macrocommands.h"
#include "langtools/ui/scriptcommands.h"
#include "langtools/ui/toolcommands.h"
#include "platform/resourcedata.h"
#include "platform/ui/resourceloader.h"
#include "shelltest.h"
#include "foundation/app/frameroles.h"
#include "support/fakeprompt.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <typeinfo>

namespace {
using B = QsciScintillaBase;

enum Source : unsigned {
    kMenu = 1,      // the code window's menu
    kKey = 2,       // the main accelerator table
    kBar = 4,       // the main toolbar
    kOther = 8,     // style bar, Resource Manager, status bar, tools built at run time
    kUpdateOnly = 16, // the view has only the update handler; the command is the frame's
    kUpdate = 32,   // the view also has an update handler
};

struct Row {
    int first, last;
    unsigned sources;
    const char* part;
};

// In the order of the parts that tell the handlers.
const Row kRows[] = {
    // Markers, case, indent, reload, caret indicator.
    {32771, 32771, kMenu | kKey, "view"}, {33107, 33107, kMenu | kUpdateOnly, "view"},
    {33574, 33574, kMenu | kUpdateOnly, "view"}, {33569, 33569, kMenu | kKey, "view"},
    {33573, 33573, kBar | kUpdate, "view"}, {104, 104, kMenu | kUpdate, "view"},
    {33570, 33570, kMenu | kKey | kBar, "view"},
    {33571, 33571, kMenu | kKey, "view"}, {32787, 32787, kMenu | kKey, "view"},
    {32788, 32789, kMenu | kKey | kUpdate, "view"}, {105, 106, kMenu | kBar, "view"},
    {33507, 33507, kMenu, "view"}, {213, 213, kOther | kUpdateOnly, "view"},
    // Find the word at the caret.
    {32804, 32805, kKey, "find"},
    // Printing.
    {33579, 33579, kMenu, "print"},
    // HTML and JavaScript inserts.
    {33267, 33269, kMenu | kKey, "html inserts"}, {32908, 32909, kMenu, "html inserts"}, {32911, 32911, kMenu, "html inserts"},
    {33254, 33256, kMenu, "html inserts"}, {33235, 33235, kMenu, "html inserts"}, {33238, 33238, kMenu, "html inserts"},
    {33257, 33258, kMenu, "html inserts"}, {33247, 33248, kMenu | kKey, "html inserts"}, {33246, 33246, kMenu, "html inserts"},
    {32864, 32868, kMenu, "html inserts"}, {33129, 33129, kMenu, "html inserts"}, {33252, 33252, kMenu | kKey, "html inserts"},
    {33229, 33230, kMenu, "html inserts"}, {33231, 33231, kMenu | kKey, "html inserts"}, {2979, 2979, kMenu, "html inserts"},
    {33241, 33245, kMenu, "html inserts"}, {33521, 33521, kMenu, "html inserts"}, {33500, 33501, kMenu, "html inserts"},
    {33504, 33505, kMenu, "html inserts"}, {33520, 33520, kMenu | kKey, "html inserts"}, {33580, 33580, kMenu | kKey, "html inserts"},
    {32920, 32920, kMenu, "html inserts"}, {32903, 32903, kMenu, "html inserts"}, {32876, 32879, kMenu, "html inserts"},
    {32901, 32901, kMenu, "html inserts"}, {32880, 32880, kMenu | kKey, "html inserts"}, {32882, 32882, kMenu, "html inserts"},
    {32884, 32884, kMenu, "html inserts"}, {32886, 32886, kMenu, "html inserts"}, {32888, 32888, kMenu, "html inserts"},
    {32890, 32891, kMenu, "html inserts"}, {32893, 32893, kMenu, "html inserts"}, {32895, 32895, kMenu, "html inserts"},
    {32897, 32897, kMenu, "html inserts"}, {32899, 32899, kMenu, "html inserts"}, {33011, 33083, kMenu, "html inserts"},
    {33561, 33561, kMenu, "html inserts"}, {33120, 33122, kMenu, "html inserts"},
    {32917, 32917, kOther, "html inserts"}, {33227, 33227, kOther, "html inserts"}, {32926, 32926, kOther, "html inserts"},
    {1225, 1227, kOther, "html inserts"},
    // Text commands.
    {33103, 33103, kMenu | kKey, "text"}, {33560, 33560, kMenu | kKey, "text"}, {33562, 33562, kMenu, "text"},
    {33585, 33586, kMenu, "text"}, {33577, 33577, kMenu | kKey | kUpdate, "text"},
    {33576, 33576, kMenu | kKey, "text"}, {33130, 33130, kMenu | kKey | kUpdate, "text"},
    {33567, 33567, kMenu, "text"}, {33104, 33104, kKey, "text"}, {33125, 33125, kKey, "text"},
    {108, 109, kBar | kUpdate, "text"},
    // PHP inserts.
    {33653, 33653, kMenu, "php inserts"}, {33655, 33656, kMenu, "php inserts"}, {33660, 33662, kMenu, "php inserts"},
    {33650, 33650, kMenu, "php inserts"}, {33648, 33648, kMenu, "php inserts"}, {33672, 33796, kMenu, "php inserts"},
    // Export.
    {33563, 33563, kMenu, "export"}, {33578, 33578, kMenu | kKey, "export"},
    // Switching editors, browser view, site transfer.
    {33110, 33110, kMenu | kKey | kBar | kUpdate, "switching"}, {33518, 33518, kMenu | kKey | kBar, "switching"},
    {33639, 33640, kMenu, "switching"}, {33512, 33512, kMenu | kKey, "switching"}, {33634, 33635, kMenu | kKey, "switching"},
    {1224, 1224, kOther, "switching"},
    // Code templates, document templates, spell check.
    {32873, 32873, kMenu | kKey, "code templates"}, {33123, 33123, kMenu | kKey, "code templates"}, {33124, 33124, kKey, "code templates"},
    {33085, 33085, kMenu, "page templates"},
    {33595, 33595, kMenu | kKey | kUpdate, "spelling"},
    // Language tools.
    {33232, 33232, kMenu | kKey, "language tools"}, {33556, 33556, kMenu | kKey, "language tools"}, {33652, 33652, kMenu, "language tools"},
    {33651, 33651, kKey, "language tools"}, {33612, 33613, kMenu, "language tools"}, {33620, 33620, kMenu | kUpdate, "language tools"},
    {33626, 33626, kMenu | kUpdate, "language tools"}, {33610, 33610, kMenu | kKey | kUpdate, "language tools"},
    {33627, 33627, kMenu, "language tools"}, {32984, 32984, kMenu, "language tools"}, {32985, 33010, kOther, "language tools"},
    {33581, 33582, kMenu | kKey, "language tools"}, {33584, 33584, kMenu, "language tools"}, {33583, 33583, kMenu | kUpdate, "language tools"},
    {33587, 33589, kMenu, "language tools"}, {33590, 33590, kMenu | kUpdate, "language tools"},
    {33591, 33591, kMenu | kKey | kUpdate, "language tools"}, {33592, 33592, kMenu | kKey, "language tools"},
    {33600, 33601, kMenu, "language tools"}, {33603, 33603, kMenu, "language tools"}, {33602, 33602, kMenu | kUpdate, "language tools"},
    {33604, 33604, kMenu | kUpdate, "language tools"},
};

// The part whose handler a command reaches in the view: the view's own map
// (markers and the rest of the view's set-up, the insert commands, the text
// commands) first, then the extensions in their order.
QString PartReached(CScintillaMDIView& view, int id)
{
    if (CInsertCommands::CommandIds().contains(id))
        return id >= 33648 && id <= 33796 ? "php inserts" : "html inserts";
    if (CTextEditCommands::CommandIds().contains(id))
        return "text";
    static const QList<QPair<const char*, const char*>> owners = {
        {"CFindReplaceExtension", "find"}, {"CCodePrintExtension", "print"}, {"CCodeExportExtension", "export"},
        {"CTemplateCommands", "code templates"},     {"CSpellCommands", "spelling"},       {"CScriptCommands", "language tools"},
        {"CCleanupCommands", "language tools"},        {"CMacroCommands", "language tools"},         {"CToolCommands", "language tools"},
        {"CDebugCommands", "language tools"},         {"CFileCommands", "switching"},
    };
    for (ICodeViewExtension* ext : CodeViewExtensions()) {
        if (!ext->OnCmdMsg(view, id, CCmdTarget::Kind::Probe, nullptr))
            continue;
        const QByteArray type = typeid(*ext).name();
        // The template commands serve code templates and Save as Template.
        if (type.contains("CTemplateCommands") && id == ID_FILE_SAVE_AS_TEMPLATE)
            return QStringLiteral("page templates");
        for (const auto& [name, part] : owners)
            if (type.contains(name))
                return part;
        return QString::fromLatin1(type);
    }
    // The Resource Manager's request for the document's folder is the view's own.
    if (id == ID_RESOURCE_SHOW_DOC_FOLDER)
        return view.HasCommandHandler(id) ? QStringLiteral("switching") : QString();
    return view.HasCommandHandler(id) ? QStringLiteral("view") : QString();
}

class CodeViewCommands : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(files.isValid());
        MainFrameHooks() = CMainFrameHooks();
        // As the program starts.
        InstallFindReplace();
        InstallCodeExport();
        InstallCodePrinting();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        InstallScriptCommands();
        InstallCleanupCommands();
        InstallToolCommands();
        InstallMacroCommands();
        InstallDebugCommands();
        InstallEditorFeatures();
        InstallFileCommands();
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        Pump(30);
    }
    void TearDown() override
    {
        if (app) {
            EndProgram(app);
            // Windows closed late would take the activation from the next test's frame.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        // Its frame hooks go with the frame's; the next test installs both anew.
        UninstallDebugCommands();
        MainFrameHooks() = CMainFrameHooks();
        CEditMDIApp::CodeEditorClasses() = {};
    }
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    CScintillaMDIView* OpenScript(const QByteArray& text)
    {
        const QString path = files.filePath(QStringLiteral("c%1.js").arg(++opened));
        testenv::WriteFile(path, text);
        CDocument* doc = app->OpenDocumentFile(path);
        Pump(5);
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetFirstView()) : nullptr;
    }
    CMainFrame* F() { return app->GetMainFrame(); }

    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
    int opened = 0;
};

QSet<int> MenuIds(int id)
{
    QList<platform::MenuItemData> menu;
    EXPECT_TRUE(platform::LoadMenuResource(id, menu));
    const QList<int> ids = platform::MenuCommandIds(menu);
    return QSet<int>(ids.begin(), ids.end());
}
} // namespace

TEST_F(CodeViewCommands, EveryIdComesFromItsSourceAndReachesItsPartsHandler)
{
    const QSet<int> menu = MenuIds(IDR_CODE_EDITOR_MENU);
    QSet<int> keys, bar;
    QList<platform::AccelData> accel;
    ASSERT_TRUE(platform::LoadAccelResource(128, accel));
    for (const auto& k : accel)
        keys << k.id;
    QList<platform::ToolbarButtonData> buttons;
    ASSERT_TRUE(platform::LoadToolbarResource(128, buttons));
    for (const auto& b : buttons)
        bar << b.id;

    CScintillaMDIView* view = OpenScript("var a = 1;\n");
    ASSERT_TRUE(view);
    ASSERT_EQ(F()->GetActiveView(), view);
    int ids = 0;
    for (const Row& row : kRows) {
        for (int id = row.first; id <= row.last; ++id) {
            SCOPED_TRACE(testing::Message() << "command " << id << " of " << row.part);
            ++ids;
            EXPECT_EQ(menu.contains(id), bool(row.sources & kMenu));
            EXPECT_EQ(keys.contains(id), bool(row.sources & kKey));
            EXPECT_EQ(bar.contains(id), bool(row.sources & kBar));
            if (row.sources & kMenu) {
                EXPECT_TRUE(platform::FindMenuAction(F()->menuBar(), id));
            }
            if ((row.sources & (kUpdate | kUpdateOnly))) {
                CCmdUI ui(id);
                EXPECT_TRUE(view->OnCmdMsg(id, CCmdTarget::Kind::Update, &ui));
            }
            if (row.sources & kUpdateOnly) {
                EXPECT_FALSE(view->HasCommandHandler(id));
                continue;
            }
            EXPECT_EQ(PartReached(*view, id).toStdString(), row.part);
        }
    }
    // 269 command entries (1225 has two, the first of which wins; two are the
    // ranges of 73 and 26 ids), three ids with only an update handler, three
    // combo boxes.
    EXPECT_EQ(ids, 269 - 1 - 2 + 73 + 26 + 3 + 3);
}

TEST_F(CodeViewCommands, InsertCommandsFromTheMenusChangeTheTextOrAsk)
{
    CScintillaMDIView* view = OpenScript("x\n");
    ASSERT_TRUE(view);
    CScintillaCtrl& ctrl = view->GetCtrl();
    // A selection every insert works on, the PHP class helpers included.
    const QByteArray selected = "class A {\nvar $b;\n";
    for (const Row& row : kRows) {
        const QString part = QString::fromLatin1(row.part);
        if (!(row.sources & kMenu) || (part != "html inserts" && part != "php inserts"))
            continue;
        for (int id = row.first; id <= row.last; ++id) {
            SCOPED_TRACE(testing::Message() << "command " << id);
            ctrl.SetText(selected);
            ctrl.send(B::SCI_SETSEL, 0, selected.size());
            const int asked = prompt.dialogsShown.size() + prompt.messages.size() + prompt.fileDialogTitles.size();
            QAction* item = platform::FindMenuAction(F()->menuBar(), id);
            ASSERT_TRUE(item);
            F()->UpdateActions({item});
            // The page designer's element dialogs enable their commands once they
            // are installed; until then nothing may run them.
            if (!item->isEnabled()) {
                EXPECT_FALSE(ActiveHtmlGenerators().Provides(id));
                continue;
            }
            item->trigger();
            Pump(1);
            EXPECT_TRUE(ctrl.GetText() != selected ||
                        prompt.dialogsShown.size() + prompt.messages.size() + prompt.fileDialogTitles.size() > asked);
        }
    }

    // The view's Select All takes the whole text at any time; the Resource
    // Manager's image request does nothing in a code window while no file is
    // chosen there (an earlier test may have left one chosen).
    if (IResourceManager* manager = FrameRoles().resourceManager)
        manager->SetSelectedResource(QString());
    ctrl.SetText("one\ntwo\n");
    ctrl.send(B::SCI_SETSEL, 2, 2);
    ASSERT_TRUE(F()->SendCommand(ID_EDIT_SELECT_ALL_TEXT));
    EXPECT_EQ(view->GetSelectedText(), "one\ntwo\n");
    ctrl.send(B::SCI_SETSEL, 2, 2);
    ASSERT_TRUE(F()->SendCommand(ID_RESOURCE_INSERT_IMAGE));
    EXPECT_EQ(ctrl.GetText(), "one\ntwo\n");
}
