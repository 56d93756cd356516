#include "editor/ui/installcomponents.h"

#include "editor/editor_ids.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/zipreader.h"
#include "foundation/appservices.h"
#include "foundation/folderutil.h"
#include "foundation/pathutil.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const char kComponentsPage[] = "https://quarn.example.org/components";
}

QString ComponentFolder() { return GetAppFolder() + QStringLiteral("Components/"); }

QString ComponentScratchFolder() { return GetAppFolder() + QStringLiteral("Temp/"); }

CInstallComponents::CInstallComponents(ScriptRunner runner, QWidget* parent) : QDialog(parent), m_runner(std::move(runner))
{
    setObjectName(QString::number(IDD_INSTALL_COMPONENTS));
    setWindowTitle(QStringLiteral("Install Additional Components"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Component"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_COMPONENT_LIST));
    m_list->setSortingEnabled(true);
    grid->addWidget(m_list, 1, 0);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QString::number(IDC_COMPONENT_DESCRIPTION));
    m_description->setReadOnly(true);
    m_description->setMinimumWidth(320);
    grid->addWidget(m_description, 1, 1);
    auto* row = new QHBoxLayout;
    m_install = new QPushButton(QStringLiteral("Install"), this);
    m_install->setObjectName(QString::number(IDOK));
    m_install->setDefault(true);
    m_install->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QString::number(IDCANCEL));
    auto* download = new QPushButton(QStringLiteral("Download more components..."), this);
    download->setObjectName(QString::number(IDC_COMPONENT_DOWNLOAD));
    row->addWidget(download);
    row->addStretch();
    row->addWidget(m_install);
    row->addWidget(close);
    grid->addLayout(row, 2, 0, 1, 2);

    connect(m_install, &QPushButton::clicked, this, &CInstallComponents::OnInstall);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(download, &QPushButton::clicked, this, [] { platform::OpenWithDesktop(QLatin1String(kComponentsPage)); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CInstallComponents::OnInstall);

    CFolderUtil folders;
    QStringList packages;
    folders.ListFiles(packages, QStringLiteral("*.zip"), ComponentFolder());
    for (QString name : packages) {
        name.chop(4);
        m_list->addItem(name);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    UnpackSelected();
    connect(m_list, &QListWidget::currentItemChanged, this, &CInstallComponents::UnpackSelected);
}

int CInstallComponents::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CInstallComponents::UnpackSelected()
{
    QListWidgetItem* item = m_list->currentItem();
    const QString name = item ? item->text() : QString();
    m_install->setEnabled(!name.isEmpty());
    if (name.isEmpty())
        return;
    if (m_scratch.isEmpty()) {
        const QString scratch = ComponentScratchFolder();
        CFolderUtil folders;
        if (!folders.FolderExists(scratch))
            folders.CreateFolderPath(scratch);
        if (!folders.FolderExists(scratch)) {
            platform::MessageBox(QStringLiteral("Aborting: error creating ") + scratch, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_scratch = scratch;
        folders.DeleteFiles(m_scratch);
    }
    CZipReader zip;
    if (!zip.OpenFile(ComponentFolder() + name + QStringLiteral(".zip")) || !zip.ExtractAll(m_scratch))
        platform::MessageBox(QStringLiteral("Cannot install %1: %2").arg(name, zip.ErrorString()), MB_OK | MB_ICONEXCLAMATION);
    QString description;
    if (FileExists(m_scratch + QStringLiteral("Readme.txt")))
        ReadFileToString(m_scratch + QStringLiteral("Readme.txt"), description);
    m_description->setPlainText(description);
}

void CInstallComponents::OnInstall()
{
    if (m_scratch.isEmpty())
        return;
    const QString script = m_scratch + QStringLiteral("Install.js");
    if (!FileExists(script)) {
        platform::MessageBox(QStringLiteral("Could not find installer script: Install.js"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QByteArray text;
    ReadFileToString(script, text);
    if (CScintillaMDIView* view = GetActiveCodeView(); view && m_runner)
        m_runner(*view, text, script);
}
