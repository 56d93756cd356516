#pragma once
// The MDI child window of both document templates.
#include "platform/ui/mdiframe.h"

#include <QIcon>

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    // A free (untabbed) window shows a page as its icon, not the toolkit's logo.
    explicit CChildFrame(QWidget* parent = nullptr) : CMDIChildWnd(parent)
    {
        setWindowIcon(QIcon(QStringLiteral(":/images/toolbar/new.png")));
    }
};
