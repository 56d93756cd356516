#include "shell/ui/tabbeddocuments.h"

#include "shell/ui/mainframe.h"

#include <QMdiArea>
#include <QTabWidget>

void CTabbedDocuments::Install(CMainFrame* frame)
{
    QMdiArea* area = frame->GetMdiArea();
    area->setViewMode(QMdiArea::TabbedView);
    area->setDocumentMode(true);
    area->setTabsClosable(true);
    area->setTabsMovable(true);
    area->setTabPosition(QTabWidget::North);
}
