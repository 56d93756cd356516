#pragma once
// The Info and Project panes: docking bars holding tabbed lists. The lists
// themselves (Functions, Document Dir, Output, file tree, sites) are added by
// their own windows into the pane's tab control.
#include <QDockWidget>

class QTabWidget;

class CTabPane : public QDockWidget {
    Q_OBJECT
public:
    CTabPane(const QString& title, int id, QWidget* parent);
    QTabWidget* GetTabs() const { return m_tabs; }

private:
    QTabWidget* m_tabs;
};

// Info pane (id 101): Functions and Document Dir.
class CInfoTabBar : public CTabPane {
    Q_OBJECT
public:
    explicit CInfoTabBar(QWidget* parent);
};

// Project pane (id 103): Output, files and sites.
class CProjTabBar : public CTabPane {
    Q_OBJECT
public:
    explicit CProjTabBar(QWidget* parent);
};
