/*
 * Two modal dialogs edit the site entries in theSettings: one keeps a sorted list of site names,
 * the other the values of a single site. The selection drives the first: OnSelChangeSites copies
 * the selected name into m_site, and the edit, delete and open commands refresh it first and do
 * nothing when it is empty. Creating a site leads on to the second dialog, which reads its values
 * while it is built and writes them back only in accept, so cancelling changes nothing. Names are
 * shown sorted without regard to case, but a new one is stored behind the existing entries.
 */
#include "shell/ui/webmanager.h"

#include "foundation/settings/appsettings.h"
#include "foundation/ui/getstr.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "shell/sitepasswords.h"
#include "shell/websites.h"
#include "shell/websites_ids.h"
#include "shell/ui/websitesrole.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace websites;

namespace {
QPushButton* Button(QWidget* parent, int id, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Qt turns this on for push buttons inside a dialog, and Enter would then click one of them.
    button->setAutoDefault(false);
    return button;
}
}

CWebManager::CWebManager(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_WEB_MANAGER));
    setWindowTitle(QStringLiteral("Manage websites"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_SITE_LIST));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* newSite = Button(this, IDC_NEW_SITE, QStringLiteral("New..."));
    m_edit = Button(this, IDC_EDIT_SITE, QStringLiteral("Edit..."));
    m_delete = Button(this, IDC_DELETE_SITE, QStringLiteral("Delete"));
    m_open = Button(this, IDC_OPEN_SITE, QStringLiteral("Open site in project pane"));
    auto* close = Button(this, IDCANCEL, QStringLiteral("Close"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {newSite, m_edit, m_delete, m_open})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &CWebManager::OnSelChangeSites);
    connect(newSite, &QPushButton::clicked, this, &CWebManager::OnNewSite);
    connect(m_edit, &QPushButton::clicked, this, &CWebManager::OnEditSite);
    connect(m_delete, &QPushButton::clicked, this, &CWebManager::OnDeleteSite);
    connect(m_open, &QPushButton::clicked, this, &CWebManager::OnOpenSite);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the creation of the buttons, since filling the list ends in OnSelChangeSites,
    // which enables or disables three of them.
    OnInitDialog();
}

int CWebManager::DoModal() { return platform::Prompt().ExecDialog(*this); }

// Walks past every row that sorts before the name or differs from it only in case, so such names
// stay in order of arrival. With alpha and Beta listed, beta passes both and lands in row 2; in an
// empty list the row is 0. The walk relies on the rows being sorted already, so names must enter
// the list only through here.
int CWebManager::InsertSorted(const QString& name)
{
    int row = 0;
    while (row < m_list->count() && m_list->item(row)->text().compare(name, Qt::CaseInsensitive) <= 0)
        ++row;
    m_list->insertItem(row, name);
    return row;
}

void CWebManager::OnInitDialog()
{
    for (const QString& name : GetSiteNames(theSettings))
        InsertSorted(name);
    QString preselect;
    if (theSettings.GetString(QString::fromLatin1(kSecSite), QString::fromLatin1(kKeySel), preselect)) {
        // Matched in full and with its case; a remembered name that is no longer listed selects
        // nothing.
        const QList<QListWidgetItem*> found = m_list->findItems(preselect, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.first());
    }
    // Needed even when nothing was preselected: no selection signal comes then, and the buttons
    // would stay enabled with no site behind them.
    OnSelChangeSites();
}

void CWebManager::OnSelChangeSites()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    m_site = selected.isEmpty() ? QString() : selected.first()->text();
    for (QPushButton* b : {m_edit, m_delete, m_open})
        b->setEnabled(!m_site.isEmpty());
}

void CWebManager::OnNewSite()
{
    CGetStr prompt(QStringLiteral("Enter the site name"), QString(), this);
    if (prompt.DoModal() != IDOK)
        return;
    const QString name = prompt.GetText().trimmed();
    const QStringList names = GetSiteNames(theSettings);
    // Compared with its case, so Shop does not count as the existing shop here; further objections
    // to a name come from SiteNameProblem below.
    if (names.contains(name)) {
        platform::MessageBox(QStringLiteral("The site already exists. Click OK to edit it."), MB_OK);
        const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.first());
        // Brings m_site up to date before the edit, whether or not the selection moved.
        OnSelChangeSites();
        OnEditSite();
        return;
    }
    const QString problem = SiteNameProblem(theSettings, name);
    if (!problem.isEmpty()) {
        platform::MessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_list->setCurrentRow(InsertSorted(name));
    OnSelChangeSites();
    // After the last stored entry, whatever the list's order.
    theSettings.SetString(QString::fromLatin1(kSecSites), QString::number(names.size()), name);
    // Defaults are written before the edit dialog opens because it loads its fields from
    // theSettings. Cancelling that dialog keeps the new site, with these defaults.
    WriteSiteDefaults(theSettings, name);
    theSettings.Save();
    OnEditSite();
}

void CWebManager::OnEditSite()
{
    OnSelChangeSites();
    if (m_site.isEmpty())
        return;
    CWebsiteSettingsDlg dialog(m_site, this);
    dialog.DoModal();
}

void CWebManager::OnDeleteSite()
{
    OnSelChangeSites();
    // A copy, because m_site follows the selection and is emptied while the row goes; the name is
    // still needed for the section and the password.
    const QString site = m_site;
    if (site.isEmpty() || platform::MessageBox(QStringLiteral("Delete ") + site + QLatin1Char('?'), MB_OKCANCEL) != IDOK)
        return;
    // Taken before the stored names change: SetSiteNames gets the shortened list together with the
    // old count, for example two names and 3 after one of three sites is deleted.
    const int previousCount = int(GetSiteNames(theSettings).size());
    // takeItem hands the item to the caller, so it has to be deleted here.
    delete m_list->takeItem(m_list->currentRow());
    // Qt moves on to a neighbouring row when the current one is taken. These two calls leave
    // nothing selected, so the next command needs a fresh choice by the user.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown << m_list->item(i)->text();
    // The names are stored in the order shown, so a deletion also brings entries that were
    // appended later into sorted order.
    SetSiteNames(theSettings, shown, previousCount);
    theSettings.RemoveSection(site);
    RemoveSitePassword(site);
    theSettings.Save();
    OnSelChangeSites();
}

void CWebManager::OnOpenSite()
{
    OnSelChangeSites();
    if (m_site.isEmpty())
        return;
    // Must come before ShowOpenSite, which takes no name and reads the open site back from
    // theSettings.
    theSettings.SetString(QString::fromLatin1(kSecSites), QString::fromLatin1(kKeyOpen), m_site);
    theSettings.Save();
    ShowOpenSite();
}

// ---- Website Settings -------------------------------------------------------------

CWebsiteSettingsDlg::CWebsiteSettingsDlg(const QString& site, QWidget* parent) : QDialog(parent), m_site(site)
{
    setObjectName(QString::number(IDD_WEBSITE_SETTINGS));
    setWindowTitle(QStringLiteral("Website Settings"));
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(site, this);
    name->setObjectName(QString::number(IDC_SITE_NAME));
    name->setEnabled(false); // a site keeps its name: it names its section
    form->addRow(QStringLiteral("Site name"), name);
    // One row per text field. A null key marks the password, which is read and written by
    // functions of its own; the other rows go into m_fields, so a row added with a key is both
    // loaded and saved. Only the key's pointer is kept, so the text must outlive the dialog.
    const struct {
        int id;
        const char* label;
        const char* key;
    } fields[] = {
        {IDC_SITE_ROOT_FOLDER, "Local root folder", kKeyRootFolder},
        {IDC_SITE_URL, "HTTP address", kKeyUrl},
        {IDC_SITE_FTP_HOST, "FTP host", kKeyHost},
        {IDC_SITE_HOST_FOLDER, "Host folder", kKeyHostFolder},
        {IDC_SITE_USER, "Username", kKeyUser},
        {IDC_SITE_PASSWORD, "Password", nullptr},
        {IDC_SITE_RETRIES, "Number of retries", kKeyRetries},
        {IDC_SITE_RETRY_DELAY, "Retry delay", kKeyRetryDelay},
        {IDC_SITE_PORT, "Port number", kKeyPort},
    };
    for (const auto& f : fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(f.id));
        form->addRow(QString::fromLatin1(f.label), edit);
        if (f.key)
            m_fields.append({edit, f.key});
        else
            m_password = edit;
    }
    // The pointer was set by the row with the null key; without that row it would still be null
    // here.
    m_password->setEchoMode(QLineEdit::Password);
    // Where the password goes: the desktop's secret store or the user's own file.
    auto* note = new QLabel(PasswordStoreNote(), this);
    note->setObjectName(QString::number(IDC_SITE_PASSWORD_NOTE));
    note->setWordWrap(true);
    form->addRow(QString(), note);
    m_passive = new QCheckBox(QStringLiteral("Passive transfer"), this);
    m_passive->setObjectName(QString::number(IDC_SITE_PASSIVE));
    form->addRow(QString(), m_passive);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::MakeOkCancelButtons(this));
    OnInitDialog();
}

int CWebsiteSettingsDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CWebsiteSettingsDlg::OnInitDialog()
{
    for (const auto& field : m_fields)
        field.first->setText(GetSiteValue(theSettings, m_site, field.second));
    m_password->setText(GetSitePassword(theSettings, m_site));
    // A site with no stored value counts as 1, so the box starts ticked; a stored 0 clears it.
    m_passive->setChecked(theSettings.GetIntOr(m_site, QString::fromLatin1(kKeyPassive), 1) != 0);
}

void CWebsiteSettingsDlg::accept()
{
    // A failure is reported but stops nothing: the other values are still saved and the dialog
    // closes.
    if (!SetSitePassword(theSettings, m_site, m_password->text()))
        platform::MessageBox(ActivePasswordStore() == PasswordStore::SecretService
                                 ? QStringLiteral("The password could not be stored in the desktop's secret store.")
                                 : QStringLiteral("The password could not be stored in %1.").arg(SitePasswordFile()),
                             MB_OK | MB_ICONEXCLAMATION);
    for (const auto& field : m_fields)
        theSettings.SetString(m_site, QString::fromLatin1(field.second), field.first->text());
    theSettings.SetString(m_site, QString::fromLatin1(kKeyPassive),
                          m_passive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    theSettings.Save();
    QDialog::accept();
}
