#pragma once
// A view: one window showing a document inside a child frame. Commands reach the
// view first and then its document.
#include "platform/ui/cmdtarget.h"

#include <QWidget>

class CDocument;
class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The child frame holding the view, or nullptr.
    CMDIChildWnd* GetParentFrame() const;

    // Called once after the document was opened or created.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, long hint);
    virtual void OnActivateView(bool activate, CView* activateView, CView* deactiveView);

    bool OnCmdMsg(int id, Kind kind, CCmdUI* ui) override;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
