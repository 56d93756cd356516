/*
 * Switches the frame's QMdiArea between tabs and free windows and remembers the choice in the
 * user's profile. The area's view mode is itself the current state, so no second flag has to be
 * kept in step with it. Install goes from the profile to the area; the Customize page goes the
 * other way, through SetTabbed, which changes the area and then stores the value.
 */
#include "shell/ui/tabbeddocuments.h"

#include "shell/shell_ids.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/mainframe.h"

#include "platform/profilestore.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kTabbedValue = QStringLiteral("Tabbed");

QString TabbedProfileKey() { return CCustomizeManager::ProfileKey(QLatin1String(kProfileTabbedMdi)); }
}

void CTabbedDocuments::Install(CMainFrame* frame)
{
    std::uint32_t value = 1;
    // Apply is called directly here: the area is set up whatever its present mode, and nothing is
    // written back to the profile.
    platform::UserProfile().ReadDword(TabbedProfileKey(), kTabbedValue, value);
    Apply(frame, value != 0);
}

bool CTabbedDocuments::IsTabbed(CMainFrame* frame)
{
    return frame->GetMdiArea()->viewMode() == QMdiArea::TabbedView;
}

void CTabbedDocuments::SetTabbed(CMainFrame* frame, bool tabbed)
{
    // Applying free windows again would cascade and resize them, so confirming the Customize
    // dialog without a change must not reach Apply.
    if (tabbed != IsTabbed(frame))
        Apply(frame, tabbed);
    // Stored even when the mode was already right, so a default the user confirms becomes an
    // explicit choice.
    platform::UserProfile().WriteDword(TabbedProfileKey(), kTabbedValue, tabbed ? 1 : 0);
}

void CTabbedDocuments::Apply(CMainFrame* frame, bool tabbed)
{
    QMdiArea* area = frame->GetMdiArea();
    if (tabbed) {
        area->setViewMode(QMdiArea::TabbedView);
        area->setDocumentMode(true);
        area->setTabsClosable(true);
        area->setTabsMovable(true);
        area->setTabPosition(QTabWidget::North);
        return;
    }
    // Remembered before the switch, since showing and cascading the windows can change which one
    // is active.
    QMdiSubWindow* active = area->activeSubWindow();
    area->setViewMode(QMdiArea::SubWindowView);
    // Free windows start laid out one behind the other, the active one in front, each
    // two thirds of the area: a window that only ever lived as a tab has no size of
    // its own, and the cascade keeps the sizes it finds.
    const QSize size = area->viewport()->size() * 2 / 3;
    // A window maximised in the tabbed view has to return to the normal state before it can take a
    // place and size of its own.
    for (QMdiSubWindow* w : area->subWindowList())
        w->showNormal();
    area->cascadeSubWindows();
    // Sizes are set after the cascade has fixed the positions. With a viewport of 900 by 600 each
    // window becomes 600 by 400.
    for (QMdiSubWindow* w : area->subWindowList())
        w->resize(size);
    if (active)
        area->setActiveSubWindow(active);
}

CTabbedDocumentsPage::CTabbedDocumentsPage(CMainFrame* frame) : m_frame(frame)
{
    setObjectName(QString::number(IDD_CUST_TABBED));
    m_tabbed = new QCheckBox(tr("Show the document windows as &tabs"), this);
    m_tabbed->setObjectName(QString::number(IDC_TABBED_ON));
    auto* note = new QLabel(tr("Without tabs the documents are free windows: the Window menu cascades and "
                               "tiles them, and each can be minimised and maximised."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabbed);
    layout->addWidget(note);
    layout->addStretch();
}

// Reads the area rather than the profile, so the box shows the mode in use.
void CTabbedDocumentsPage::PreparePage() { m_tabbed->setChecked(CTabbedDocuments::IsTabbed(m_frame)); }

bool CTabbedDocumentsPage::ApplyPage()
{
    CTabbedDocuments::SetTabbed(m_frame, m_tabbed->isChecked());
    return true;
}
