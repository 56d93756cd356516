#pragma once
// The MDI child window of both document templates.
#include "platform/ui/mdiframe.h"

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr) : CMDIChildWnd(parent) {}
};
