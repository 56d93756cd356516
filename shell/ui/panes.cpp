/*
 * Builds the two docking panes on a shared base that nests a frame in the dock, a tab container in
 * the frame and the lists in the tabs. Each pane's constructor adds its pages in tab order and
 * then calls FinishPages, which selects the first tab and sets the font on the pages present by
 * then. The Project pane starts with an empty tree that SetSitesPage later swaps for the real
 * page.
 */
#include "shell/ui/panes.h"
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/efileslist.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QFont PaneFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}
}

CTabPane::CTabPane(const QString& title, int id, QWidget* parent)
    : QDockWidget(title, parent), m_frame(new QWidget(this)), m_tabs(new QTabWidget(m_frame))
{
    setObjectName(QString::number(id));
    m_tabs->setObjectName(QString::number(IDC_TAB_CONTAINER));
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    auto* layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tabs);
    setWidget(m_frame);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
}

void CTabPane::FinishPages()
{
    m_tabs->setCurrentIndex(0);
    const QFont font = PaneFont();
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setFont(font);
}

CInfoTabBar::CInfoTabBar(QWidget* parent)
    : CTabPane(QStringLiteral("Info"), IDW_INFO_PANE, parent),
      m_functions(new CBuildList(IDC_FUNCTIONS_LIST, true)),
      m_docDir(new CEFilesList)
{
    // The list was made without a parent; addTab hands it to the tab container, which then deletes
    // it.
    GetTabs()->addTab(m_functions, QStringLiteral("Functions"));
    m_functions->Configure(ID_FUNC_GOTO, IDR_LIST_MENU, 0);
    GetTabs()->addTab(m_docDir, QStringLiteral("Document Dir"));
    FinishPages();
}

CProjTabBar::CProjTabBar(QWidget* parent)
    : CTabPane(QStringLiteral("Project"), IDW_PROJECT_PANE, parent),
      m_output(new CBuildList(IDC_OUTPUT_LIST, false)),
      m_sites(nullptr)
{
    GetTabs()->addTab(m_output, QStringLiteral("Output"));
    m_output->Configure(ID_OUTPUT_GOTO_ERROR, IDR_LIST_MENU, 1);
    auto* tree = new QTreeWidget;
    tree->setObjectName(QString::number(IDC_FILE_TREE));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    m_sites = tree;
    GetTabs()->addTab(m_sites, QStringLiteral("Sites"));
    FinishPages();
}

void CProjTabBar::SetSitesPage(QWidget* page)
{
    // Position and caption are read before the removal, since both are lost with the tab; the new
    // page gets them back.
    const int index = GetTabs()->indexOf(m_sites);
    const QString caption = GetTabs()->tabText(index);
    GetTabs()->removeTab(index);
    // removeTab takes the page out without deleting it.
    delete m_sites;
    m_sites = page;
    page->setObjectName(QString::number(IDC_FILE_TREE));
    // FinishPages has already run, so the new page takes its font from the Output list.
    page->setFont(GetOutputList()->font());
    GetTabs()->insertTab(index, page, caption);
}

void CProjTabBar::SetSitesCaption(const QString& caption)
{
    const int index = GetTabs()->indexOf(m_sites);
    if (index >= 0)
        GetTabs()->setTabText(index, caption);
}

void CProjTabBar::ShowOutput() { GetTabs()->setCurrentWidget(m_output); }
