/*
 * Implements the dialogs that ask for a path, project, list entry, page or design. The simpler
 * ones only collect input, which the caller reads afterwards, while CNewFileDlg and CNewProjectDlg
 * check the folder, write the files and open or preview the result themselves. CNewFileDlg stays
 * open after creating a page, as its OnCreate takes the place of accept; CNewProjectDlg does its
 * work in accept and then closes.
 */
#include "shell/ui/creationdlgs.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/settings/historylist.h"
#include "foundation/ui/folderdialog.h"
#include "foundation/ui/timedmsgdlg.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/winapp.h"
#include "shell/newpage.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The dialogs' numbers become their object names as decimal text, IDD_NEW as "131", so a lookup by
// name depends on these values.
enum : int {
    IDD_NEW = 131,
    IDD_BUILD = 133,
    IDD_NEW_PROJECT = 138,
    IDD_NEW_FILE = 159,
    IDD_NEW_DESIGN = 190,
    IDC_BUILD_LIST = 102,
    IDC_NEW_URL = 1001,
    IDC_FILE_NAME = 1003,
    IDC_PROJECT_NAME = 1018,
    IDC_PROJECT_FOLDER = 1019,
    IDC_PROJECT_BROWSE = 1020,
    IDC_BROWSE = 1025,
    IDC_PREVIEW = 1027,
    IDC_ALWAYS = 1030,
    IDC_PAGE_TITLE = 1071,
    IDC_SITE_BROWSE = 1072,
    IDC_BACKGROUND = 1074,
    IDC_SITE_FOLDER = 1076,
    IDC_RECENT = 1088,
    IDC_OPEN = 1089,
    IDC_RECENT_COUNT = 1090,
    IDC_MENU_LEFT = 1091,
    IDC_MENU_TOP = 1092,
    IDC_MENU_NONE = 1093,
    IDC_DESIGNS = 1136,
    IDC_DESIGN_PICTURE = 1137,
    IDC_DESIGN_TEXT = 1138,
    IDC_DESIGN_BROWSE = 1140,
};

// An empty text keeps the button's standard caption.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& okText = QString(), const QString& cancelText = QString())
{
    QDialogButtonBox* box = platform::MakeOkCancelButtons(dialog);
    if (!okText.isEmpty())
        box->button(QDialogButtonBox::Ok)->setText(okText);
    if (!cancelText.isEmpty())
        box->button(QDialogButtonBox::Cancel)->setText(cancelText);
    return box;
}

// The name is appended directly, so this relies on GetAppFolder ending with a separator.
QString ProjectsFolder() { return GetAppFolder() + QStringLiteral("Projects"); }

// An edit box with a "..." button that picks a folder into it.
QWidget* FolderRow(QWidget* parent, QLineEdit* edit, int buttonId, const QString& title)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the box a child of the row, whichever parent it was created with.
    layout->addWidget(edit);
    auto* browse = platform::Named(new QPushButton(QStringLiteral("..."), row), buttonId);
    browse->setFixedWidth(28);
    layout->addWidget(browse);
    // The edit box is the connection's context, so the handler goes away with it and never uses a
    // dangling pointer.
    QObject::connect(browse, &QPushButton::clicked, edit, [edit, title] {
        // Serves as both input and output: the dialog gets the current text and puts the picked
        // folder into the variable. The box changes only on OK.
        QString folder = edit->text();
        if (CFolderDialog(&folder, title).DoModal() == IDOK)
            edit->setText(folder);
    });
    return row;
}
}

CNewDlg::CNewDlg(QWidget* parent) : QDialog(parent), m_url(platform::Named(new QLineEdit(this), IDC_NEW_URL))
{
    setObjectName(QString::number(IDD_NEW));
    setWindowTitle(QStringLiteral("Path"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Enter &URL to load, or leave blank to initialize:"), this);
    label->setBuddy(m_url);
    layout->addWidget(label);
    layout->addWidget(m_url);
    layout->addWidget(OkCancel(this));
}

// Returned as typed; an empty string is the blank entry that the label offers.
QString CNewDlg::GetUrl() const { return m_url->text(); }

CNewProject::CNewProject(QWidget* parent)
    : QDialog(parent), m_name(platform::Named(new QLineEdit(this), IDC_PROJECT_NAME)),
      m_folder(platform::Named(new QLineEdit(ProjectsFolder(), this), IDC_PROJECT_FOLDER))
{
    setObjectName(QString::number(IDD_NEW_PROJECT));
    setWindowTitle(QStringLiteral("New Project"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Project name:"), m_name);
    form->addRow(QStringLiteral("Project folder:"),
                 FolderRow(this, m_folder, IDC_PROJECT_BROWSE, QStringLiteral("Select project folder")));
    QDialogButtonBox* buttons = OkCancel(this);
    form->addRow(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // textChanged does not fire for the name that is empty from the start, so the button is
    // disabled here once.
    ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
}

// Both values can still be read after the dialog has closed, since the edit boxes live as long as
// the dialog object.
QString CNewProject::GetName() const { return m_name->text(); }
QString CNewProject::GetFolder() const { return m_folder->text(); }

CBuildDlg::CBuildDlg(const QStringList& items, QWidget* parent)
    : QDialog(parent), m_list(platform::Named(new QListWidget(this), IDC_BUILD_LIST))
{
    setObjectName(QString::number(IDD_BUILD));
    m_list->addItems(items);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(OkCancel(this));
    // The choice is copied only when the dialog is accepted, so Cancel leaves m_selection
    // untouched. Accepting without a current line gives an empty string.
    connect(this, &QDialog::accepted, this, [this] {
        QListWidgetItem* item = m_list->currentItem();
        m_selection = item ? item->text() : QString();
    });
}

CNewFileDlg::CNewFileDlg(QWidget* parent)
    : QDialog(parent), m_folder(platform::Named(new QLineEdit(this), IDC_SITE_FOLDER)),
      m_fileName(platform::Named(new QLineEdit(QStringLiteral("Untitled.htm"), this), IDC_FILE_NAME)),
      m_title(platform::Named(new QLineEdit(this), IDC_PAGE_TITLE)),
      m_preview(platform::Named(new QCheckBox(QStringLiteral("Preview after creating"), this), IDC_PREVIEW)),
      m_always(platform::Named(new QCheckBox(QStringLiteral("Always use these settings"), this), IDC_ALWAYS)),
      m_colourButton(platform::Named(new QPushButton(this), IDC_BACKGROUND)),
      m_top(platform::Named(new QRadioButton(QStringLiteral("Top "), this), IDC_MENU_TOP)),
      m_left(platform::Named(new QRadioButton(QStringLiteral("Left "), this), IDC_MENU_LEFT)),
      m_noMenu(platform::Named(new QRadioButton(QStringLiteral("No menu"), this), IDC_MENU_NONE)),
      m_recent(platform::Named(new QListWidget(this), IDC_RECENT)),
      m_recentCount(platform::Named(new QSpinBox(this), IDC_RECENT_COUNT))
{
    setObjectName(QString::number(IDD_NEW_FILE));
    setWindowTitle(QStringLiteral("File"));
    m_preview->setChecked(true);
    m_always->setChecked(true);
    // The three menu buttons share the dialog as parent, so Qt keeps only one of them on. OnCreate
    // relies on this when it tests Top, then Left, and takes neither to mean no menu.
    m_noMenu->setChecked(true);
    m_recentCount->setRange(1, 100);
    // Set before valueChanged is connected, so the list is first filled by the call at the end of
    // the constructor.
    m_recentCount->setValue(10);
    // A site folder that is empty or no folder starts as the projects folder.
    m_folder->setText(ProjectsFolder());

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Site folder:"),
                 FolderRow(this, m_folder, IDC_SITE_BROWSE, QStringLiteral("Select site folder")));
    form->addRow(QStringLiteral("File name:"), m_fileName);
    form->addRow(QStringLiteral("Page title:"), m_title);
    form->addRow(m_preview);
    form->addRow(m_always);
    // Shows the colour as the button's text and as its background. The click handler keeps a copy
    // of this lambda, which stays usable after the constructor because it captures only the
    // dialog's pointer.
    const auto paint = [this] {
        m_colourButton->setText(m_colour.name().toUpper());
        m_colourButton->setStyleSheet(QStringLiteral("background-color: %1").arg(m_colour.name()));
    };
    paint();
    connect(m_colourButton, &QPushButton::clicked, this, [this, paint] {
        const QColor chosen = QColorDialog::getColor(m_colour, this, QStringLiteral("Background colour"));
        // A cancelled colour dialog returns an invalid colour, and the old one is kept.
        if (chosen.isValid()) {
            m_colour = chosen;
            paint();
        }
    });
    form->addRow(QStringLiteral("Background:"), m_colourButton);
    auto* menus = new QHBoxLayout;
    menus->addWidget(m_top);
    menus->addWidget(m_left);
    menus->addWidget(m_noMenu);
    form->addRow(QStringLiteral("Menu:"), menus);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("List the last"), this));
    count->addWidget(m_recentCount);
    count->addWidget(new QLabel(QStringLiteral("files"), this));
    form->addRow(count);
    form->addRow(m_recent);
    auto* browse = platform::Named(new QPushButton(QStringLiteral("&Browse..."), this), IDC_BROWSE);
    auto* open = platform::Named(new QPushButton(QStringLiteral("Open!"), this), IDC_OPEN);
    auto* row = new QHBoxLayout;
    row->addWidget(browse);
    row->addWidget(open);
    form->addRow(row);
    QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("Create!"), QStringLiteral("Close"));
    // Accepting would close the dialog, even after a failed check. Create! therefore runs OnCreate
    // instead, which never accepts, so the user can correct the input or make another page.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewFileDlg::OnCreate);
    form->addRow(buttons);

    // The new number is not passed on; FillRecentFiles reads the box itself.
    connect(m_recentCount, &QSpinBox::valueChanged, this, &CNewFileDlg::FillRecentFiles);
    connect(open, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = m_recent->currentItem(); item && AfxGetApp())
            AfxGetApp()->OpenDocumentFile(item->text());
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = platform::Prompt().GetOpenFileName(QStringLiteral("Open"), m_folder->text(),
                                                                QStringLiteral("Web pages (*.htm *.html);;All files (*)"));
        if (!file.isEmpty() && AfxGetApp())
            AfxGetApp()->OpenDocumentFile(file);
    });
    FillRecentFiles();
}

void CNewFileDlg::FillRecentFiles()
{
    CStringQueue recent;
    recent.Load(theSettings, QStringLiteral("MRU"));
    m_recent->clear();
    // Walks the queue from its end: with 12 entries and a count of 10, entries 11 down to 2 are
    // listed. A shorter queue just ends the loop early.
    for (int i = recent.size() - 1; i >= 0 && m_recent->count() < m_recentCount->value(); --i)
        m_recent->addItem(recent.at(i));
}

// The folder check and the question about replacing come before the first write, so turning back
// there leaves the disk unchanged. Every way out leaves the dialog open.
void CNewFileDlg::OnCreate()
{
    using namespace newpage;
    const QString folder = m_folder->text();
    if (!QFileInfo(folder).isDir()) {
        platform::MessageBox(QStringLiteral("Destination folder does not exist. Please check your paths."),
                             MB_OK | MB_ICONWARNING, QStringLiteral("Folder not found"));
        return;
    }
    const QString path = PagePath(folder, m_fileName->text());
    // The question is asked only when the file exists, and an answer other than Yes stops the
    // creation.
    if (QFileInfo::exists(path)
        && platform::MessageBox(QStringLiteral("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(path)),
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const MenuPosition menu = m_top->isChecked() ? MenuPosition::Top
                              : m_left->isChecked() ? MenuPosition::Left
                                                    : MenuPosition::None;
    // Packs the colour with red in the lowest byte: red 255, green 128 and blue 0 give 255 + 128 *
    // 256 = 33023, or 0x0080FF.
    const unsigned rgb = unsigned(m_colour.red()) | unsigned(m_colour.green()) << 8 | unsigned(m_colour.blue()) << 16;
    // A failed write ends here, before the menu files are copied, m_created is set or the recent
    // files change.
    if (!platform::WriteFileAtomically(path, PageText(m_title->text(), rgb, menu))) {
        platform::MessageBox(QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(path)),
                             MB_OK | MB_ICONERROR);
        return;
    }
    // Both files are put beside the page for every menu choice, None included. Files already there
    // are kept, so a site's own changes to them survive the next new page.
    for (const char* name : {"webmenu.js", "webmenu.css"}) {
        const QString target = QFileInfo(path).absolutePath() + QLatin1Char('/') + QLatin1String(name);
        if (!QFileInfo::exists(target))
            QFile::copy(GetAppFolder() + QStringLiteral("Bin/") + QLatin1String(name), target);
    }
    // Set only once the page is written; a further page made in the same dialog replaces it.
    m_created = path;
    if (CWinApp* app = AfxGetApp())
        app->AddToRecentFileList(path);
    // Comes last, so that the menu files are already beside the page when it is opened.
    if (m_preview->isChecked())
        platform::OpenWithDesktop(path);
}

CNewProjectDlg::CNewProjectDlg(QWidget* parent)
    : QDialog(parent), m_designs(platform::Named(new QListWidget(this), IDC_DESIGNS)),
      m_picture(platform::Named(new QPushButton(this), IDC_DESIGN_PICTURE)),
      m_description(platform::Named(new QLabel(this), IDC_DESIGN_TEXT)),
      m_folder(platform::Named(new QLineEdit(ProjectsFolder(), this), IDC_SITE_FOLDER))
{
    setObjectName(QString::number(IDD_NEW_DESIGN));
    setWindowTitle(QStringLiteral("New Design"));
    m_picture->setIconSize(QSize(160, 120));
    m_description->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_designs);
    top->addWidget(m_picture);
    layout->addLayout(top);
    layout->addWidget(m_description);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Website folder:"),
                 FolderRow(this, m_folder, IDC_DESIGN_BROWSE, QStringLiteral("Select your Website folder")));
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));

    m_designs->addItems(newpage::DesignNames(GetAppFolder() + QStringLiteral("Bin/Templates")));
    const auto standard = m_designs->findItems(QStringLiteral("Standard"), Qt::MatchExactly);
    // Connected before the current design is set below, so that setting it also fills in the
    // picture and description.
    connect(m_designs, &QListWidget::currentItemChanged, this, &CNewProjectDlg::OnSelectDesign);
    connect(m_picture, &QPushButton::clicked, this, &CNewProjectDlg::OnPreview);
    // Without a design named Standard the first one is taken. In an empty list item(0) is null,
    // nothing becomes current and DesignFolder returns an empty string.
    m_designs->setCurrentItem(standard.isEmpty() ? m_designs->item(0) : standard.first());
}

QString CNewProjectDlg::DesignFolder() const
{
    QListWidgetItem* item = m_designs->currentItem();
    return item ? GetAppFolder() + QStringLiteral("Bin/Templates/") + item->text() : QString();
}

void CNewProjectDlg::OnSelectDesign()
{
    const QString design = DesignFolder();
    m_picture->setIcon(design.isEmpty() ? QIcon() : QIcon(design + QStringLiteral(".bmp")));
    QFile text(design + QStringLiteral(".txt"));
    // The test for an empty design comes first, so a file named just ".txt" is never opened. A
    // missing description empties the label, which would otherwise keep the previous design's
    // text. The file is read in the system's local encoding.
    m_description->setText(!design.isEmpty() && text.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(text.readAll())
                                                                               : QString());
}

void CNewProjectDlg::OnPreview()
{
    // An empty result means there is no page to show, and the click does nothing.
    const QString page = newpage::DesignStartPage(DesignFolder());
    if (!page.isEmpty())
        platform::OpenWithDesktop(page);
}

// Overrides the dialog's own accept, so OK runs the whole creation. Returning early, without a
// design or with a folder that does not exist, keeps the dialog open and copies nothing.
void CNewProjectDlg::accept()
{
    const QString design = DesignFolder();
    if (design.isEmpty())
        return;
    if (!QFileInfo(m_folder->text()).isDir()) {
        platform::MessageBox(QStringLiteral("Destination folder does not exist. Please check your paths."),
                             MB_OK | MB_ICONWARNING, QStringLiteral("Folder not found"));
        return;
    }
    ShowTimedMessage(QStringLiteral("Creating files..."), 1500, this);
    QStringList pages;
    // An incomplete copy only brings a warning: the pages that CopyDesign put in the list are
    // still opened and the dialog still closes.
    if (!newpage::CopyDesign(design, m_folder->text(), &pages))
        platform::MessageBox(QStringLiteral("Some files of the design could not be copied."), MB_OK | MB_ICONWARNING);
    if (CWinApp* app = AfxGetApp())
        for (const QString& page : pages)
            app->OpenDocumentFile(page);
    // The base class must be named, since a plain accept() would call this method again without
    // end.
    QDialog::accept();
}
