/*
 * Tells the user about a newly added web menu and lets them stop the notice. ShowWebMenuInfo is
 * the way in: it looks for the setting first and builds the dialog only when it is absent. Ticking
 * the box and pressing OK writes that setting, which makes later calls return at once.
 */
#include "designer/ui/taginfodlg.h"
#include "foundation/settings/sectionnames.h"

#include "designer/webmenu_ids.h"
#include "foundation/settings/appsettings.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CTagInfoDlg::CTagInfoDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(webmenu::IDD_WEBMENU_INFO));
    setWindowTitle(QStringLiteral("Web Menu Info"));
    auto* intro = new QLabel(QStringLiteral("This page now uses the script web menu. The page designer shows it as the "
                                            "icon at the left of the page, only while the tag display is on."),
                             this);
    intro->setWordWrap(true);
    auto* grid = new QGridLayout;
    // One entry for each grid row, icon and explanation together; a further row needs only a
    // further entry. The texts are plain char strings, read as Latin-1 below.
    const struct {
        QStyle::StandardPixmap icon;
        const char* text;
    } rows[] = {{QStyle::SP_FileDialogDetailedView, "Switches the tag display on and off"},
                {QStyle::SP_DesktopIcon, "Allows you to change the menu color scheme"},
                {QStyle::SP_FileDialogListView, "Allows you to edit the menu"}};
    int row = 0;
    for (const auto& r : rows) {
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(r.icon).pixmap(16, 16));
        grid->addWidget(icon, row, 0);
        // The row number advances only here, after the icon has been placed, so that icon and text
        // land on the same row.
        grid->addWidget(new QLabel(QString::fromLatin1(r.text), this), row++, 1);
    }
    auto* orientation = new QLabel(QStringLiteral("A set of pages in a single directory can only share one menu. If you "
                                                  "wish to change its orientation (from top to left, or left to top), "
                                                  "you need to delete the menu and create a new one."),
                                   this);
    orientation->setWordWrap(true);
    m_hide = new QCheckBox(QStringLiteral("Do not show this message again"), this);
    m_hide->setObjectName(QString::number(webmenu::IDC_HIDE_INFO));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    // OK is the only button. Escape goes through reject, which is not overridden, so a tick made
    // before it is not stored.
    connect(buttons, &QDialogButtonBox::accepted, this, &CTagInfoDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addWidget(orientation);
    layout->addWidget(m_hide);
    layout->addWidget(buttons);
}

int CTagInfoDlg::DoModal()
{
    return platform::Prompt().ExecDialog(*this);
}

void CTagInfoDlg::accept()
{
    // Without a tick nothing is written, not even "0": the mere presence of the setting hides the
    // notice, so any stored value would do so.
    if (m_hide->isChecked())
        GetSettings()->SetString(QString::fromLatin1(kSecGeneral), QStringLiteral("HideTagInfo"), QStringLiteral("1"));
    QDialog::accept();
}

void ShowWebMenuInfo(QWidget* parent)
{
    QString value;
    // Only the success of the lookup counts; value is there because GetString needs somewhere to
    // put the text.
    if (GetSettings()->GetString(QString::fromLatin1(kSecGeneral), QStringLiteral("HideTagInfo"), value))
        return;
    CTagInfoDlg dialog(parent);
    dialog.DoModal();
}
