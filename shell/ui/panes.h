#pragma once
// The Info and Project panes: docking bars holding a tab container (id 0xE900)
// with 11-pixel Arial lists. Info: "Functions" and "Document Dir". Project:
// "Output" and "Sites" (the file tree).
#include <QDockWidget>

class QTabWidget;
class CBuildList;
class CEFilesList;

class CTabPane : public QDockWidget {
    Q_OBJECT
public:
    CTabPane(const QString& title, int id, QWidget* parent);
    QTabWidget* GetTabs() const { return m_tabs; }

protected:
    // Gives every page the pane's font and keeps the 2-pixel margin round the tabs.
    void FinishPages();

private:
    QWidget* m_frame;
    QTabWidget* m_tabs;
};

// Info pane (id 101): Functions and Document Dir.
class CInfoTabBar : public CTabPane {
    Q_OBJECT
public:
    explicit CInfoTabBar(QWidget* parent);
    CBuildList* GetFunctionsList() const { return m_functions; }
    CEFilesList* GetDocDirList() const { return m_docDir; }

private:
    CBuildList* m_functions;
    CEFilesList* m_docDir;
};

// Project pane (id 103): Output and Sites.
class CProjTabBar : public CTabPane {
    Q_OBJECT
public:
    explicit CProjTabBar(QWidget* parent);
    CBuildList* GetOutputList() const { return m_output; }
    // The "Sites" page; the file tree replaces the empty stand-in when it exists.
    QWidget* GetSitesPage() const { return m_sites; }
    void SetSitesPage(QWidget* page);
    void SetSitesCaption(const QString& caption);
    // Brings the "Output" tab to the front.
    void ShowOutput();

private:
    CBuildList* m_output;
    QWidget* m_sites;
};
