// The program's start-up without the web engine, and the web module loaded from
// the laid-out program folder when the page designer or the page viewer is first
// wanted. This program links none of the module's code: what it runs comes from
// the built module, as in the program.
#include "shell/shell_ids.h"
#include "shell/ui/commandowners.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/webmodule.h"
#include "shell/ui/webwarmup.h"
#include "../ui/shelltest.h"

#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"
#include "support/enginewait.h"
#include "support/fakeprompt.h"

#include <QFile>
#include <QOpenGLContext>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool Mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

std::string Said(const CFakePrompt& prompt)
{
    QStringList texts;
    for (const auto& m : prompt.messages)
        texts << m.text;
    return texts.join('\n').toStdString();
}

// The web view inside a window, found by class name: this program does not link the engine.
QObject* WebView(QObject* owner)
{
    if (owner)
        for (QObject* o : owner->findChildren<QObject*>())
            if (o->inherits("QWebEngineView"))
                return o;
    return nullptr;
}

QString Title(QObject* view) { return view ? view->property("title").toString() : QString(); }

constexpr int kIdleMs = 100;

// The page made ahead for the first designer window: a web page the frame keeps.
QObject* SparePage(QObject* frame)
{
    for (QObject* o : frame->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
        if (o->inherits("QWebEnginePage"))
            return o;
    return nullptr;
}

// Runs the event loop for ms, with the window idle all along.
void Idle(int ms)
{
    testenv::WaitFor([] { return false; }, ms);
}

class WebModuleHost : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        testenv::PrepareEngine();
        SetWebModuleFolder(QStringLiteral(QUARN_APP_DIR));
        // A short pause stands for the user's idle moment.
        SetWebWarmUpIdle(kIdleMs);
        InstallCommandOwners();
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
    }
    void TearDown() override
    {
        SetWebWarmUpIdle(1000);
        EndProgram(app);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CEditMDIApp::CodeEditorClasses() = {};
        CEditMDIApp::DesignerClasses() = {};
        UninstallDebugCommands();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};

// One case: the module stays loaded for the rest of the process, so what start-up
// leaves out is seen only before anything wants the module.
TEST_F(WebModuleHost, StartsWithoutTheEngineAndLoadsItForTheDesignerAndTheViewer)
{
    // A code window is all start-up makes: no web engine, no GL driver. Scripts and
    // styles alone never warm the engine up, however long the user leaves them idle.
    ASSERT_NE(app->OpenDocumentFile(Write("start.js", "var a = 1;\n")), nullptr);
    ASSERT_NE(app->OpenDocumentFile(Write("look.css", "p { color: red; }\n")), nullptr);
    ASSERT_NE(app->OpenDocumentFile(Write("start.js", "var a = 1;\n")), nullptr);
    Idle(10 * kIdleMs);
    EXPECT_FALSE(IsWebModuleLoaded());
    EXPECT_FALSE(Mapped("libQt6WebEngineCore"));
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    CMainFrame* frame = app->GetMainFrame();
    EXPECT_EQ(SparePage(frame), nullptr);

    // A page in the active code window, left idle: the module loads in the background
    // without a word to the user, and a page is made ahead for the designer.
    ASSERT_NE(app->OpenDocumentFile(Write("warm.html", "<html><body><p>warm</p></body></html>\n")), nullptr);
    EXPECT_TRUE(testenv::WaitFor([&] { return SparePage(frame) != nullptr; }));
    EXPECT_TRUE(IsWebModuleLoaded());
    EXPECT_TRUE(Mapped("libQt6WebEngineCore"));
    EXPECT_TRUE(prompt.messages.isEmpty()) << Said(prompt);
    QPointer<QObject> spare = SparePage(frame);

    // The first designer window brings the module: the page is shown in its view.
    const QString page = Write("page.htm", "<html><head><title>Designed</title></head><body><p>hello</p></body></html>\n");
    CDocTemplate* designer = app->GetDocTemplates().value(1);
    ASSERT_NE(designer, nullptr);
    CDocument* doc = designer->OpenDocumentFile(page);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(prompt.messages.isEmpty()) << Said(prompt);
    CView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "CCEditView");
    EXPECT_TRUE(IsWebModuleLoaded());
    EXPECT_TRUE(Mapped("libQt6WebEngineCore"));
    // The engine draws through the global share context, made before it loaded.
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    QObject* designView = WebView(view);
    ASSERT_NE(designView, nullptr);
    EXPECT_TRUE(testenv::WaitFor([&] { return Title(designView) == "Designed"; }));
    // It took the page made ahead.
    ASSERT_FALSE(spare.isNull());
    EXPECT_EQ(spare->parent(), designView);

    // The page viewer is made by its first showing and shows the active page.
    EXPECT_EQ(frame->GetOwnedWindow(IDD_PAGE_VIEWER), nullptr);
    frame->SendCommand(ID_VIEW_PAGE_VIEWER);
    QWidget* viewer = frame->GetOwnedWindow(IDD_PAGE_VIEWER);
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isHidden());
    EXPECT_STREQ(viewer->metaObject()->className(), "CInternalViewer");
    EXPECT_TRUE(testenv::WaitFor([&] { return Title(WebView(viewer)) == "Designed"; }));
    frame->SendCommand(ID_VIEW_PAGE_VIEWER);
    EXPECT_TRUE(viewer->isHidden());
    EXPECT_TRUE(prompt.messages.isEmpty()) << Said(prompt);
}

}
