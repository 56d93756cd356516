// The loadable module's side of IWebModule: the page designer and the page viewer.
#include "shell/ui/webmodule.h"

#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "designer/ui/internalviewer.h"

#include <QWebEngineProfile>

namespace {
// Viewers cross this interface as plain QWidget pointers and are cast back here. A null pointer or
// a widget of another class is ignored.
class CWebModule : public IWebModule {
public:
    CDocument* NewDesignerDocument() override { return new CCEditDoc; }
    CView* NewDesignerView() override { return new CCEditView; }
    QWidget* NewPageViewer(QWidget* parent) override { return new CInternalViewer(parent); }
    void ViewCurrentPage(QWidget* viewer) override
    {
        if (auto* page = qobject_cast<CInternalViewer*>(viewer))
            page->ViewCurrentPage();
    }
    void CallScriptFunction(QWidget* viewer, const QString& text) override
    {
        if (auto* page = qobject_cast<CInternalViewer*>(viewer))
            page->CallScriptFunction(text);
    }
    // Returns true while another step remains. The first call starts the engine and returns true;
    // the next ones make sure that a spare page exists and return false.
    bool WarmUpStep(QObject* owner) override
    {
        if (!m_engineStarted) {
            // The engine itself: its context and the profile every designer page uses.
            m_engineStarted = true;
            QWebEngineProfile::defaultProfile();
            return true;
        }
        if (!CDesignPage::HasSpare())
            CDesignPage::PrepareSpare(owner);
        return false;
    }

private:
    bool m_engineStarted = false;
};
}

// C linkage keeps the exported name plain for a lookup by name. The module is created on the first
// call and shared by all callers, who must not delete it.
extern "C" IWebModule* QuarnWebModule()
{
    static CWebModule module;
    return &module;
}
