#include "shell/ui/panes.h"
#include "shell/shell_ids.h"

#include <QTabWidget>

CTabPane::CTabPane(const QString& title, int id, QWidget* parent) : QDockWidget(title, parent), m_tabs(new QTabWidget(this))
{
    setObjectName(QString::number(id));
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    setWidget(m_tabs);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
}

CInfoTabBar::CInfoTabBar(QWidget* parent) : CTabPane(QStringLiteral("Info"), IDW_INFO_PANE, parent) {}

CProjTabBar::CProjTabBar(QWidget* parent) : CTabPane(QStringLiteral("Project"), IDW_PROJECT_PANE, parent) {}
