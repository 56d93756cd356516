#pragma once
// A program with the page designer's template and an MDI main window for offscreen
// tests of the designer with the real web engine.
#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "editor/htmlgenerators.h"

#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"
#include "support/fakeprompt.h"
#include "support/enginewait.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace designertest {

using testenv::PrepareEngine;
using testenv::WaitFor;

// Puts the given element generators in place for a test's length.
class CGeneratorsInstalled {
public:
    explicit CGeneratorsInstalled(IHtmlGenerators* g) : m_previous(GetHtmlGenerators()) { InstallHtmlGenerators(g); }
    ~CGeneratorsInstalled() { InstallHtmlGenerators(m_previous); }

private:
    IHtmlGenerators* m_previous;
};

class CDesignerApp {
public:
    CDesignerApp()
    {
        PrepareEngine();
        app = std::make_unique<CWinApp>();
        mainWnd = new CMDIFrameWnd;
        app->m_pMainWnd = mainWnd;
        app->AddDocTemplate(CMultiDocTemplate::Create<CCEditDoc, CMDIChildWnd, CCEditView>(
            28254, QStringLiteral("\nZolt\nZolt\nHTML files (*.htm)\n.htm\nZolt.Document\nVelquor Fennic Document")));
        mainWnd->resize(900, 700);
        mainWnd->show();
    }
    ~CDesignerApp()
    {
        app->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mainWnd;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CDesignerApp(const CDesignerApp&) = delete;
    CDesignerApp& operator=(const CDesignerApp&) = delete;

    CCEditDoc* Open(const QString& path) { return qobject_cast<CCEditDoc*>(app->OpenDocumentFile(path)); }
    static CCEditView* ViewOf(CDocument* doc) { return doc ? qobject_cast<CCEditView*>(doc->GetFirstView()) : nullptr; }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    // Opens the page and waits for its first command snapshot.
    CCEditView* OpenPage(const QString& name, const QByteArray& bytes)
    {
        CCEditView* view = ViewOf(Open(Write(name, bytes)));
        if (view && view->GetSite())
            WaitFor([view] { return !view->Snapshot().IsEmpty(); });
        return view;
    }
    bool Execute(int id) { return mainWnd->ExecuteCommand(id); }
    CCmdUI Update(int id)
    {
        CCmdUI ui(id);
        mainWnd->UpdateCommandUI(ui);
        return ui;
    }

    QTemporaryDir dir;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* mainWnd = nullptr;
};

// Runs script in the designer's world.
inline QVariant Run(CCEditView* view, const QString& script) { return view->GetSite()->RunSync(script, 10000); }

// The page's markup as the designer would save it.
inline QString Markup(CCEditView* view) { return Run(view, QStringLiteral("window.__quarnDesigner.serialize()")).toString(); }

// Waits until a snapshot shows the predicate.
inline bool WaitSnapshot(CCEditView* view, const std::function<bool(const designer::CCommandSnapshot&)>& test)
{
    return WaitFor([&] { return test(view->Snapshot()); }, 10000);
}
}
