/*
 * Offers a page to the sibling program and, when the link fails, shows a modal notice with a
 * download link. The address comes from the settings, with a built-in one as the fallback. It is
 * looked up each time a notice is built, so a changed setting shows in the next one.
 */
#include "foundation/ui/fncdlg.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "platform/prompt.h"
#include "foundation/ui/linklabel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString FennicDownloadAddress()
{
    QString address;
    // A missing entry and an empty one both lead to the built-in address.
    if (GetSettings()->GetString(QString::fromLatin1(kSecGeneral), QStringLiteral("FennicDownload"), address) &&
        !address.isEmpty())
        return address;
    return QStringLiteral("https://www.ostrany.com/fennic/");
}

CFNCDlg::CFNCDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_FNC));
    setWindowTitle(QStringLiteral("Velquor Fennic"));
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    // The labels are created without a parent; the dialog becomes their parent once this line
    // joins its layout.
    line->addWidget(new QLabel(QStringLiteral("The link with Velquor Fennic could not be established. Please")));
    m_link = new CLinkLabel(IDC_FNC_DOWNLOAD, QStringLiteral("download"), this);
    m_link->SetLink(true, FennicDownloadAddress())
        .SetUnderline(true)
        .SetTextColor(RGB(0, 0, 255))
        .SetLinkCursor(Qt::PointingHandCursor);
    line->addWidget(m_link);
    line->addWidget(new QLabel(QStringLiteral("and install the latest version.")));
    // The stretch takes up the spare width, so the two labels and the link read as one sentence.
    line->addStretch();
    layout->addLayout(line);
    layout->addWidget(new QLabel(QStringLiteral("With Fennic you can:")));
    layout->addWidget(new QLabel(QStringLiteral("- edit your pages visually\n"
                                                "- switch between Tolvane and Fennic with one key\n"
                                                "- build web menus\n"
                                                "- publish your site\n"
                                                "- check the links of your site")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    // OK closes with the cancel result, as the close box does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CFNCDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

bool HandToFennic(const QString& path, LinkWindow sender)
{
    if (SendToApp(QLatin1String(LINK_APP_FENNIC), sender, LINK_CODE_OPEN, path, true, 0))
        return true;
    // The result is not looked at: however the notice is closed, the page was not handed over, and
    // the caller gets false.
    CFNCDlg dlg;
    dlg.DoModal();
    return false;
}
