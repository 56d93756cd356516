// The loadable module's side of IWebModule: the page designer and the page viewer.
#include "shell/ui/webmodule.h"

#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/internalviewer.h"

namespace {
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
};
}

extern "C" IWebModule* QuarnWebModule()
{
    static CWebModule module;
    return &module;
}
