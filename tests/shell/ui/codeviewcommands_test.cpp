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
    {32771, 32771, kMenu | kKey, "2.103"}, {33107, 33107, kMenu | kUpdateOnly, "2.103"},
    {33574, 33574, kMenu | kUpdateOnly, "2.103"}, {33569, 33569, kMenu | kKey, "2.103"},
    {33573, 33573, kBar | kUpdate, "2.103"}, {104, 104, kMenu | kUpdate, "2.103"},
    {33570, 33570, kMenu | kKey | kBar, "2.103"},
    {33571, 33571, kMenu | kKey, "2.103"}, {32787, 32787, kMenu | kKey, "2.103"},
    {32788, 32789, kMenu | kKey | kUpdate, "2.103"}, {105, 106, kMenu | kBar, "2.103"},
    {33507, 33507, kMenu, "2.103"}, {213, 213, kOther | kUpdateOnly, "2.103"},
    // Find the word at the caret.
    {32804, 32805, kKey, "2.105"},
    // Printing.
    {33579, 33579, kMenu, "2.106"},
    // HTML and JavaScript inserts.
    {33267, 33269, kMenu | kKey, "2.111"}, {32908, 32909, kMenu, "2.111"}, {32911, 32911, kMenu, "2.111"},
    {33254, 33256, kMenu, "2.111"}, {33235, 33235, kMenu, "2.111"}, {33238, 33238, kMenu, "2.111"},
    {33257, 33258, kMenu, "2.111"}, {33247, 33248, kMenu | kKey, "2.111"}, {33246, 33246, kMenu, "2.111"},
    {32864, 32868, kMenu, "2.111"}, {33129, 33129, kMenu, "2.111"}, {33252, 33252, kMenu | kKey, "2.111"},
    {33229, 33230, kMenu, "2.111"}, {33231, 33231, kMenu | kKey, "2.111"}, {2979, 2979, kMenu, "2.111"},
    {33241, 33245, kMenu, "2.111"}, {33521, 33521, kMenu, "2.111"}, {33500, 33501, kMenu, "2.111"},
    {33504, 33505, kMenu, "2.111"}, {33520, 33520, kMenu | kKey, "2.111"}, {33580, 33580, kMenu | kKey, "2.111"},
    {32920, 32920, kMenu, "2.111"}, {32903, 32903, kMenu, "2.111"}, {32876, 32879, kMenu, "2.111"},
    {32901, 32901, kMenu, "2.111"}, {32880, 32880, kMenu | kKey, "2.111"}, {32882, 32882, kMenu, "2.111"},
    {32884, 32884, kMenu, "2.111"}, {32886, 32886, kMenu, "2.111"}, {32888, 32888, kMenu, "2.111"},
    {32890, 32891, kMenu, "2.111"}, {32893, 32893, kMenu, "2.111"}, {32895, 32895, kMenu, "2.111"},
    {32897, 32897, kMenu, "2.111"}, {32899, 32899, kMenu, "2.111"}, {33011, 33083, kMenu, "2.111"},
    {33561, 33561, kMenu, "2.111"}, {33120, 33122, kMenu, "2.111"},
    {32917, 32917, kOther, "2.111"}, {33227, 33227, kOther, "2.111"}, {32926, 32926, kOther, "2.111"},
    {1225, 1227, kOther, "2.111"},
    // Text commands.
    {33103, 33103, kMenu | kKey, "2.112"}, {33560, 33560, kMenu | kKey, "2.112"}, {33562, 33562, kMenu, "2.112"},
    {33585, 33586, kMenu, "2.112"}, {33577, 33577, kMenu | kKey | kUpdate, "2.112"},
    {33576, 33576, kMenu | kKey, "2.112"}, {33130, 33130, kMenu | kKey | kUpdate, "2.112"},
    {33567, 33567, kMenu, "2.112"}, {33104, 33104, kKey, "2.112"}, {33125, 33125, kKey, "2.112"},
    {108, 109, kBar | kUpdate, "2.112"},
    // PHP inserts.
    {33653, 33653, kMenu, "2.113"}, {33655, 33656, kMenu, "2.113"}, {33660, 33662, kMenu, "2.113"},
    {33650, 33650, kMenu, "2.113"}, {33648, 33648, kMenu, "2.113"}, {33672, 33796, kMenu, "2.113"},
    // Export.
    {33563, 33563, kMenu, "2.114"}, {33578, 33578, kMenu | kKey, "2.114"},
    // Switching editors, browser view, site transfer.
    {33110, 33110, kMenu | kKey | kBar | kUpdate, "2.115"}, {33518, 33518, kMenu | kKey | kBar, "2.115"},
    {33639, 33640, kMenu, "2.115"}, {33512, 33512, kMenu | kKey, "2.115"}, {33634, 33635, kMenu | kKey, "2.115"},
    {1224, 1224, kOther, "2.115"},
    // Code templates, document templates, spell check.
    {32873, 32873, kMenu | kKey, "2.116"}, {33123, 33123, kMenu | kKey, "2.116"}, {33124, 33124, kKey, "2.116"},
    {33085, 33085, kMenu, "2.117"},
    {33595, 33595, kMenu | kKey | kUpdate, "2.120"},
    // Language tools.
    {33232, 33232, kMenu | kKey, "0.5"}, {33556, 33556, kMenu | kKey, "0.5"}, {33652, 33652, kMenu, "0.5"},
    {33651, 33651, kKey, "0.5"}, {33612, 33613, kMenu, "0.5"}, {33620, 33620, kMenu | kUpdate, "0.5"},
    {33626, 33626, kMenu | kUpdate, "0.5"}, {33610, 33610, kMenu | kKey | kUpdate, "0.5"},
    {33627, 33627, kMenu, "0.5"}, {32984, 32984, kMenu, "0.5"}, {32985, 33010, kOther, "0.5"},
    {33581, 33582, kMenu | kKey, "0.5"}, {33584, 33584, kMenu, "0.5"}, {33583, 33583, kMenu | kUpdate, "0.5"},
    {33587, 33589, kMenu, "0.5"}, {33590, 33590, kMenu | kUpdate, "0.5"},
    {33591, 33591, kMenu | kKey | kUpdate, "0.5"}, {33592, 33592, kMenu | kKey, "0.5"},
    {33600, 33601, kMenu, "0.5"}, {33603, 33603, kMenu, "0.5"}, {33602, 33602, kMenu | kUpdate, "0.5"},
    {33604, 33604, kMenu | kUpdate, "0.5"},
};

// Parts whose handlers are not in the program yet: their ids are listed above
// and must not be claimed by some other part meanwhile.
const QSet<QString> kNotBuilt = {};

// The part whose handler a command reaches in the view: the view's own map
// (markers and the rest of the view's set-up, the insert commands, the text
// commands) first, then the extensions in their order.
QString PartReached(CScintillaMDIView& view, int id)
{
    if (CInsertCommands::CommandIds().contains(id))
        return id >= 33648 && id <= 33796 ? "2.113" : "2.111";
    if (CTextEditCommands::CommandIds().contains(id))
        return "2.112";
    static const QList<QPair<const char*, const char*>> owners = {
        {"CFindReplaceExtension", "2.105"}, {"CCodePrintExtension", "2.106"}, {"CCodeExportExtension", "2.114"},
        {"CTemplateCommands", "2.116"},     {"CSpellCommands", "2.120"},       {"CScriptCommands", "0.5"},
        {"CCleanupCommands", "0.5"},        {"CMacroCommands", "0.5"},         {"CToolCommands", "0.5"},
        {"CDebugCommands", "0.5"},         {"CFileCommands", "2.115"},
    };
    for (ICodeViewExtension* ext : CodeViewExtensions()) {
        if (!ext->OnCmdMsg(view, id, CCmdTarget::Kind::Probe, nullptr))
            continue;
        const QByteArray type = typeid(*ext).name();
        // The template commands serve code templates and Save as Template.
        if (type.contains("CTemplateCommands") && id == ID_FILE_SAVE_AS_TEMPLATE)
            return QStringLiteral("2.117");
        for (const auto& [name, part] : owners)
            if (type.contains(name))
                return part;
        return QString::fromLatin1(type);
    }
    // The Resource Manager's request for the document's folder is the view's own.
    if (id == ID_RESOURCE_SHOW_DOC_FOLDER)
        return view.HasCommandHandler(id) ? QStringLiteral("2.115") : QString();
    return view.HasCommandHandler(id) ? QStringLiteral("2.103") : QString();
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
            for (CDocTemplate* t : app->GetDocTemplates())
                for (CDocument* d : t->GetDocuments())
                    d->SetModifiedFlag(false);
            app->ExitInstance();
            app.reset();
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
            if ((row.sources & (kUpdate | kUpdateOnly)) && !kNotBuilt.contains(row.part)) {
                CCmdUI ui(id);
                EXPECT_TRUE(view->OnCmdMsg(id, CCmdTarget::Kind::Update, &ui));
            }
            if (row.sources & kUpdateOnly) {
                EXPECT_FALSE(view->HasCommandHandler(id));
                continue;
            }
            const QString reached = PartReached(*view, id);
            if (kNotBuilt.contains(row.part)) {
                EXPECT_TRUE(reached.isEmpty()) << "now reaches " << reached.toStdString();
            } else {
                EXPECT_EQ(reached.toStdString(), row.part);
            }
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
        if (!(row.sources & kMenu) || (part != "2.111" && part != "2.113"))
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
    // Manager's image request does nothing in a code window.
    ctrl.SetText("one\ntwo\n");
    ctrl.send(B::SCI_SETSEL, 2, 2);
    ASSERT_TRUE(F()->SendCommand(ID_EDIT_SELECT_ALL_TEXT));
    EXPECT_EQ(view->GetSelectedText(), "one\ntwo\n");
    ctrl.send(B::SCI_SETSEL, 2, 2);
    ASSERT_TRUE(F()->SendCommand(ID_RESOURCE_INSERT_IMAGE));
    EXPECT_EQ(ctrl.GetText(), "one\ntwo\n");
}
