#pragma once
// The base of the tests that start the whole program as it starts for the user: its
// command owners, the designer's element generators and the main frame; everything
// a case changed in the process goes back when it ends.
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "editor/htmlgenerators.h"
#include "shell/ui/commandowners.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/mainframe.h"
#include "support/enginewait.h"
#include "shelltest.h"

#include <QApplication>
#include <QTemporaryDir>

class ProgramTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        testenv::PrepareEngine();
        MainFrameHooks() = CMainFrameHooks();
        m_generators = GetHtmlGenerators();
        InstallCommandOwners();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        EndProgram(app);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CEditMDIApp::CodeEditorClasses() = {};
        CEditMDIApp::DesignerClasses() = {};
        // The next case installs the debugger with its own endpoint.
        UninstallDebugCommands();
        InstallHtmlGenerators(m_generators);
        MainFrameHooks() = CMainFrameHooks();
        theSettings.RemoveAll();
    }
    void StartProgram()
    {
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        QApplication::setActiveWindow(Frame());
        QCoreApplication::processEvents();
    }
    CMainFrame* Frame() { return app->GetMainFrame(); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    // The page written under name, opened in a designer window once its page is shown.
    CCEditView* OpenPage(const QString& name, const QByteArray& bytes)
    {
        CDocTemplate* designer = app->GetDocTemplates().value(1);
        CDocument* page = designer ? designer->OpenDocumentFile(Write(name, bytes)) : nullptr;
        auto* view = page ? qobject_cast<CCEditView*>(page->GetFirstView()) : nullptr;
        if (!view || !view->GetSite())
            return nullptr;
        testenv::WaitFor([view] { return !view->Snapshot().IsEmpty(); });
        QCoreApplication::processEvents();
        return view;
    }

    IHtmlGenerators* m_generators = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<CEditMDIApp> app;
};
