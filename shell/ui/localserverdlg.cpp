/*
 * Edits one setting, the server's root folder: the constructor reads it into the edit field and
 * accept() writes it back, so Cancel leaves the setting as it was.
 */
#include "shell/ui/localserverdlg.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/sectionnames.h"
#include "foundation/ui/getdirbutton.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "shell/websites_ids.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLocalServerDlg::CLocalServerDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_LOCAL_SERVER));
    setWindowTitle(QStringLiteral("Local Server"));
    QString root;
    theSettings.GetString(QString::fromLatin1(kSecServer), LoadStr(IDS_KEY_ROOT), root);

    m_root = new QLineEdit(root, this);
    m_root->setObjectName(QString::number(IDC_SERVER_ROOT));
    m_browse = new CGetDirButton(this);
    m_browse->setObjectName(QString::number(IDC_SERVER_BROWSE));
    m_browse->setText(QStringLiteral("..."));
    // Push buttons in a dialog are auto-default, and Enter in the edit field could then open the
    // folder choice instead of pressing OK.
    m_browse->setAutoDefault(false);
    m_browse->SetTarget(m_root, root, QStringLiteral("Specify root folder"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Root folder"), this));
    row->addWidget(m_root, 1);
    row->addWidget(m_browse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

// Runs through the platform's prompt object, not through exec() directly.
int CLocalServerDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

// Stores and saves before the base class closes the dialog, so code that runs after DoModal
// already finds the new folder in the settings.
void CLocalServerDlg::accept()
{
    theSettings.SetString(QString::fromLatin1(kSecServer), LoadStr(IDS_KEY_ROOT), m_root->text());
    theSettings.Save();
    QDialog::accept();
}
