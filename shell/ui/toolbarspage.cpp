/*
 * Shows the frame's toolbars as a list of check boxes and hands the result to the customize
 * manager on Apply. Row order ties the steps together: PreparePage adds the rows in the order of
 * BarIds, and ApplyPage passes the states on by the same index. Reset is only noted until then.
 */
#include "shell/ui/toolbarspage.h"
#include "shell/shell_ids.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/mainframe.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

CToolbarsPage::CToolbarsPage(CMainFrame* frame, CCustomizeManager* manager) : m_frame(frame), m_manager(manager)
{
    setObjectName(QString::number(IDD_CUST_TOOLBARS));
    m_bars = new QListWidget(this);
    m_bars->setObjectName(QString::number(IDC_BARS_LIST));
    auto* reset = new QPushButton(tr("&Reset"), this);
    reset->setObjectName(QString::number(IDC_BARS_RESET));
    // Boxes unchecked after Reset still count, because ApplyPage reads them after the reset.
    connect(reset, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_bars->count(); ++i)
            m_bars->item(i)->setCheckState(Qt::Checked);
        m_reset = true;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("&Toolbars:"), this));
    layout->addWidget(m_bars, 1);
    layout->addWidget(reset, 0, Qt::AlignLeft);
}

void CToolbarsPage::PreparePage()
{
    m_bars->clear();
    for (int id : CCustomizeManager::BarIds()) {
        QToolBar* bar = m_frame->GetToolBar(id);
        // A bar the frame doesn't have still gets a row, showing its id, so that the indexes stay
        // aligned.
        auto* item = new QListWidgetItem(bar ? bar->windowTitle() : QString::number(id), m_bars);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // isVisibleTo ignores whether the frame itself is shown; with isVisible a hidden frame
        // would make all bars look switched off.
        item->setCheckState(bar && bar->isVisibleTo(m_frame) ? Qt::Checked : Qt::Unchecked);
    }
    m_reset = false;
}

bool CToolbarsPage::ApplyPage()
{
    // The reset comes first, so that the visibility set below has the last word.
    if (m_reset)
        m_manager->ResetToolbars();
    // Cleared so that a second Apply doesn't reset the bars again.
    m_reset = false;
    // Entries without a row stay false.
    std::array<bool, CCustomizeManager::kBars> shown{};
    for (int i = 0; i < CCustomizeManager::kBars && i < m_bars->count(); ++i)
        shown[size_t(i)] = m_bars->item(i)->checkState() == Qt::Checked;
    m_manager->SetBarsShown(shown);
    return true;
}
