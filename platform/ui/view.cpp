#include "platform/ui/view.h"

#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"

CView::CView(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(w))
            return frame;
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0); }

void CView::OnUpdate(CView*, long) { update(); }

void CView::OnActivateView(bool, CView*, CView*) {}

bool CView::OnCmdMsg(int id, Kind kind, CCmdUI* ui)
{
    if (DispatchOwn(id, kind, ui))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, kind, ui);
}
