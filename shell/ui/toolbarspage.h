#pragma once
// The Toolbars page of the Customize dialog: one check box per toolbar of the
// frame (shown or hidden) and Reset, which shows every bar in its first place.
// Nothing changes before Apply or OK.
#include "platform/ui/customizepage.h"

class QListWidget;
class CCustomizeManager;
class CMainFrame;

class CToolbarsPage : public CCustomizePage {
    Q_OBJECT
public:
    CToolbarsPage(CMainFrame* frame, CCustomizeManager* manager);

    void PreparePage() override;
    bool ApplyPage() override;

private:
    CMainFrame* m_frame;
    CCustomizeManager* m_manager;
    QListWidget* m_bars;
    bool m_reset = false;
};
