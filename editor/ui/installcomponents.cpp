/*
 * Lists the zip packages in the components folder, shows the read-me of the selected one and, on
 * Install, unpacks it and passes its Install.js to a script runner given by the caller. Selecting
 * a package only reads from it; writing starts in UnpackForInstall, which clears the scratch
 * folder before and, after a failure, once more. The top-level folders of the packages are
 * remembered in the dialog, so that a later install can remove what an earlier one left.
 */
#include "platform/atomicfile.h"
#include "editor/ui/installcomponents.h"

#include "editor/editor_ids.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/zipreader.h"
#include "foundation/files/appfolder.h"
#include "foundation/files/folderutil.h"
#include "foundation/files/pathutil.h"
#include "foundation/settings/appsettings.h"
#include "foundation/settings/sectionnames.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

QString ComponentSite()
{
    QString site;
    theSettings.GetString(QString::fromLatin1(kSecGeneral), QLatin1String(kKeyComponentSite), site);
    // A setting made of blanks alone becomes empty here, and OpenComponentSite takes that as no
    // site set.
    return site.trimmed();
}

void OpenComponentSite()
{
    const QString site = ComponentSite();
    if (site.isEmpty()) {
        // No site is run for this program's components: say so rather than open a
        // page that is not there.
        platform::MessageBox(QStringLiteral("There is no component site to download components from.\n"
                                            "An address set as \"%1\" in the \"%2\" section of the settings is "
                                            "opened here.")
                                 .arg(QLatin1String(kKeyComponentSite), QLatin1String(kSecGeneral)),
                             MB_OK | MB_ICONINFORMATION);
        return;
    }
    platform::OpenWithDesktop(site);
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
    connect(download, &QPushButton::clicked, this, [] { OpenComponentSite(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CInstallComponents::OnInstall);

    CFolderUtil folders;
    QStringList packages;
    folders.ListFiles(packages, QStringLiteral("*.zip"), ComponentFolder());
    for (QString name : packages) {
        // Drops ".zip", so "Menu.zip" is listed as "Menu". UnpackSelected and UnpackForInstall add
        // the ending again, so the item text must stay the bare file name.
        name.chop(4);
        m_list->addItem(name);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Called by hand because the signal is connected only on the next line; connecting before the
    // row is set would show the first package twice. With an empty list, this call leaves Install
    // disabled.
    UnpackSelected();
    connect(m_list, &QListWidget::currentItemChanged, this, &CInstallComponents::UnpackSelected);
}

int CInstallComponents::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CInstallComponents::UnpackSelected()
{
    QListWidgetItem* item = m_list->currentItem();
    const QString name = item ? item->text() : QString();
    m_install->setEnabled(!name.isEmpty());
    // Cleared before anything can fail, so that an early return below never leaves the read-me of
    // the package selected before.
    m_description->clear();
    if (name.isEmpty())
        return;
    // Only the read-me is read here; the package is unpacked on Install.
    CZipReader zip;
    if (!zip.OpenFile(ComponentFolder() + name + QStringLiteral(".zip")) || !zip.CheckExtractable()) {
        platform::MessageBox(QStringLiteral("Cannot install %1: %2").arg(name, zip.ErrorString()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CZipEntry* readme = zip.Find(QStringLiteral("Readme.txt"));
    // A package without a read-me is not an error; the description just stays blank.
    if (!readme)
        return;
    // The size is tested before Read, so an oversized read-me is not loaded into memory at all.
    if (readme->size > kMaxReadmeSize) {
        m_description->setPlainText(QStringLiteral("(The read-me of this package is too large to show.)"));
        return;
    }
    QByteArray text;
    if (!zip.Read(*readme, text)) {
        platform::MessageBox(QStringLiteral("Cannot install %1: %2").arg(name, zip.ErrorString()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_description->setPlainText(QString::fromUtf8(text));
}

// Deletes the loose files, then the top-level folders known from earlier installs and from the
// package at hand. A folder in neither list stays. m_scratch must be set before this is called,
// since the paths are built by putting a name directly behind it.
void CInstallComponents::ClearScratch(const QStringList& packageFolders)
{
    CFolderUtil folders;
    folders.DeleteFiles(m_scratch);
    // Whatever the file attributes: no installer or read-me of another package stays.
    for (const char* file : {"Install.js", "Readme.txt"})
        QFile::remove(m_scratch + QLatin1String(file));
    QStringList tops = m_unpackedFolders + packageFolders;
    tops.removeDuplicates();
    for (const QString& top : tops) {
        const QFileInfo info(m_scratch + top);
        // A link to a folder also passes isDir, so this test has to come first. It removes the
        // link itself and leaves the folder it points to alone.
        if (info.isSymLink())
            QFile::remove(info.filePath());
        else if (info.isDir())
            QDir(info.filePath()).removeRecursively();
    }
}

bool CInstallComponents::UnpackForInstall(const QString& name)
{
    const QString scratch = ComponentScratchFolder();
    CFolderUtil folders;
    if (!folders.FolderExists(scratch))
        folders.CreateFolderPath(scratch);
    if (!folders.FolderExists(scratch)) {
        platform::MessageBox(QStringLiteral("Aborting: error creating ") + scratch, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_scratch = scratch;

    CZipReader zip;
    const bool opened = zip.OpenFile(ComponentFolder() + name + QStringLiteral(".zip"));
    // The package's own top-level folders start empty too.
    QStringList packageFolders;
    // Gathers the first part of each entry's path: "Menu/img/a.gif" gives "Menu", and an entry
    // without a slash gives nothing. Names that fail IsSafeEntryName are left out, because
    // ClearScratch deletes what is gathered here, with all its contents.
    for (const CZipEntry& e : zip.Entries())
        if (CZipReader::IsSafeEntryName(e.name) && e.name.contains(QLatin1Char('/')))
            packageFolders << e.name.section(QLatin1Char('/'), 0, 0);
    packageFolders.removeDuplicates();
    // A "." would stand for the scratch folder itself, and ClearScratch would then remove the
    // whole of it.
    packageFolders.removeAll(QStringLiteral("."));
    ClearScratch(packageFolders);
    // Recorded before the unpacking starts, so the folders are known to later clean-ups however it
    // ends.
    m_unpackedFolders += packageFolders;
    m_unpackedFolders.removeDuplicates();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scratch folder is made for the owner alone, and only for a package that
    // will be written.
    const bool unpacked =
        opened && zip.CheckExtractable() && platform::MakeOwnerOnlyFolder(m_scratch) && zip.ExtractAll(m_scratch);
    // Restored before the result is looked at, so the message box after a failure does not appear
    // under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (unpacked)
        return true;
    // A refused package leaves nothing to install.
    ClearScratch(packageFolders);
    platform::MessageBox(QStringLiteral("Cannot install %1: %2").arg(name, zip.ErrorString()), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Unpacks the current package, then looks for Install.js directly in the scratch folder; a script
// in one of the package's subfolders is not found. UnpackForInstall has already told the user
// about its own failures, so a false result just ends the command.
void CInstallComponents::OnInstall()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !UnpackForInstall(item->text()))
        return;
    const QString script = m_scratch + QStringLiteral("Install.js");
    if (!FileExists(script)) {
        platform::MessageBox(QStringLiteral("Could not find installer script: Install.js"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QByteArray text;
    ReadFileToString(script, text);
    // The runner takes the view by reference, so it is called only when a code view is active. It
    // gets the script's path along with the text.
    if (CScintillaMDIView* view = GetActiveCodeView(); view && m_runner)
        m_runner(*view, text, script);
}
