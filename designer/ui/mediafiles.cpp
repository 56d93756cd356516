/*
 * Lets the user pick a media file, turns it into a link for the page, and builds the markup for a
 * media link. The type-specific Select functions differ in extension, title and filter and share
 * SelectFor, which works out the folders and calls SelectMediaFile. That function shows a file
 * dialog, records the full path in GetLastMediaFile and has the path resolved to a link. Resolving
 * may call back into CMediaChoiceDlg to ask where the file should go. GetMediaHTML is a separate
 * step that starts from a finished link.
 */
#include "designer/ui/mediafiles.h"

#include "designer/elementdlg_ids.h"
#include "designer/htmlfactory.h"
#include "designer/ui/previewdlg2.h"
#include "foundation/ui/folderdialog.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace elementdlg;

CMediaChoiceDlg::CMediaChoiceDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_MEDIA_CHOICE));
    setWindowTitle(QStringLiteral("Resource Wizard"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("The selected file is not in your resource folder.\nWhat would you like to do?"), this));

    // The button ids 0 to 3 are the values of CResourceChoice::choice, both when the dialog opens
    // and when it stores the answer. Renumbering them would change what an answer means to the
    // code that resolves the path.
    m_choices = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    auto addChoice = [&](int choice, int id, const char* text) {
        auto* radio = platform::Named(new QRadioButton(QString::fromLatin1(text), this), id);
        m_choices->addButton(radio, choice);
        return radio;
    };
    auto browse = [&](int id) {
        auto* button = platform::Named(new QPushButton(QStringLiteral("..."), this), id);
        // Keeps Enter in a folder box from opening the folder dialog.
        button->setAutoDefault(false);
        return button;
    };
    grid->addWidget(addChoice(0, IDC_COPY_DOCUMENT, "Copy the file to the DOCUMENT folder below"), 0, 0, 1, 2);
    m_documentFolder = platform::Named(new QLineEdit(this), IDC_DOCUMENT_FOLDER);
    auto* browseDocument = browse(IDC_BROWSE_DOCUMENT);
    grid->addWidget(m_documentFolder, 1, 0);
    grid->addWidget(browseDocument, 1, 1);
    grid->addWidget(addChoice(1, IDC_COPY_SELECTED, "Copy the file to the SELECTED folder below"), 2, 0, 1, 2);
    m_selectedFolder = platform::Named(new QLineEdit(this), IDC_SELECTED_FOLDER);
    auto* browseSelected = browse(IDC_BROWSE_SELECTED);
    grid->addWidget(m_selectedFolder, 3, 0);
    grid->addWidget(browseSelected, 3, 1);
    grid->addWidget(addChoice(2, IDC_ABSOLUTE, "Use the absolute path to the file"), 4, 0, 1, 2);
    m_relative = addChoice(3, IDC_RELATIVE, "Construct a relative path to the file");
    grid->addWidget(m_relative, 5, 0, 1, 2);
    layout->addLayout(grid);
    layout->addWidget(platform::MakeOkCancelButtons(this));

    connect(browseDocument, &QPushButton::clicked, this, &CMediaChoiceDlg::BrowseDocumentFolder);
    connect(browseSelected, &QPushButton::clicked, this, &CMediaChoiceDlg::BrowseSelectedFolder);
    // idClicked comes only from a user's click, not from setChecked. Choose can therefore set a
    // button from code without moving the focus.
    connect(m_choices, &QButtonGroup::idClicked, this, [this](int choice) {
        if (choice == 0)
            m_documentFolder->setFocus();
        else if (choice == 1)
            m_selectedFolder->setFocus();
    });
}

// The answer goes both ways: it presets the fields and receives them after OK. On Cancel it is
// left exactly as passed in.
int CMediaChoiceDlg::DoModal(CResourceChoice& answer)
{
    m_documentFolder->setText(answer.documentFolder);
    m_selectedFolder->setText(answer.selectedFolder);
    Choose(answer.choice);
    // The relative choice is offered only when the two folders passed in allow such a path.
    m_relative->setEnabled(CanMakeRelativePath(answer.documentFolder, answer.selectedFolder));
    const int result = platform::Prompt().ExecDialog(*this);
    if (result == IDOK)
        StoreFields(answer);
    return result;
}

void CMediaChoiceDlg::Choose(int choice)
{
    // An id outside 0 to 3 has no button, and the current selection then stays. Checking one
    // button unchecks the others, as the group is exclusive.
    if (QAbstractButton* button = m_choices->button(choice))
        button->setChecked(true);
}

void CMediaChoiceDlg::StoreFields(CResourceChoice& answer) const
{
    // Both folders are stored whichever choice is made, so the reader of the answer must go by
    // choice to know which one counts. checkedId is -1 when no button is checked.
    answer.choice = m_choices->checkedId();
    answer.documentFolder = m_documentFolder->text();
    answer.selectedFolder = m_selectedFolder->text();
}

void CMediaChoiceDlg::BrowseDocumentFolder()
{
    // The folder dialog starts from the typed folder and writes its result back through the
    // pointer. Cancel changes neither the box nor the choice.
    QString folder = m_documentFolder->text();
    if (CFolderDialog(&folder, QStringLiteral("Select Resources Folder")).DoModal() != IDOK)
        return;
    m_documentFolder->setText(folder);
    // Picking a folder also selects the choice that uses it, here copying to the document folder.
    Choose(0);
}

void CMediaChoiceDlg::BrowseSelectedFolder()
{
    QString folder = m_selectedFolder->text();
    if (CFolderDialog(&folder, QStringLiteral("Select Destination Folder")).DoModal() != IDOK)
        return;
    m_selectedFolder->setText(folder);
    // The same for choice 1, the selected folder.
    Choose(1);
}

CMediaOptionsDlg::CMediaOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_MEDIA_OPTIONS));
    setWindowTitle(QStringLiteral("Media Options"));
    auto* grid = new QGridLayout;
    // The grid has four columns. A text field puts its label in column 0 and spans columns 1 to 3;
    // a check box spans two, starting at 0 or 2. In row 2, Embed covers columns 0 and 1 and
    // Auto-start 2 and 3.
    auto edit = [&](int id, const char* label, int row) {
        auto* line = platform::Named(new QLineEdit(this), id);
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(line, row, 1, 1, 3);
        return line;
    };
    auto box = [&](int id, const char* text, int row, int column) {
        auto* check = platform::Named(new QCheckBox(QString::fromLatin1(text), this), id);
        grid->addWidget(check, row, column, 1, 2);
        return check;
    };
    m_name = edit(IDC_MEDIA_NAME, "Name", 0);
    m_source = edit(IDC_MEDIA_SOURCE, "Source", 1);
    m_embed = box(IDC_EMBED, "Embed", 2, 0);
    m_autoStart = box(IDC_AUTO_START, "Auto-start", 2, 2);
    m_autoRewind = box(IDC_AUTO_REWIND, "Auto-rewind", 3, 0);
    m_clickToPlay = box(IDC_CLICK_TO_PLAY, "Click to play", 3, 2);
    m_mute = box(IDC_MUTE, "Mute", 4, 0);
    m_showControls = box(IDC_SHOW_CONTROLS, "Show controls", 4, 2);
    m_showDisplay = box(IDC_SHOW_DISPLAY, "Show display", 5, 0);
    m_showTracker = box(IDC_SHOW_TRACKER, "Show tracker", 5, 2);
    m_playCount = edit(IDC_PLAY_COUNT, "Play count", 6);
    m_width = edit(IDC_MEDIA_WIDTH, "Width", 7);
    m_height = edit(IDC_MEDIA_HEIGHT, "Height", 8);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(platform::MakeOkCancelButtons(this));
    // toggled also fires for setChecked, but only when the state changes.
    connect(m_embed, &QCheckBox::toggled, this, &CMediaOptionsDlg::EmbedChanged);
}

void CMediaOptionsDlg::EmbedChanged()
{
    // The embed form uses only the source, auto start, display and size.
    const bool objectOnly = !m_embed->isChecked();
    // The casts give the list one element type, as it mixes check boxes with a line edit.
    // Disabling a field keeps its value, so switching Embed on and off again loses nothing.
    for (QWidget* w : {static_cast<QWidget*>(m_autoRewind), static_cast<QWidget*>(m_clickToPlay),
                       static_cast<QWidget*>(m_showControls), static_cast<QWidget*>(m_mute),
                       static_cast<QWidget*>(m_showTracker), static_cast<QWidget*>(m_playCount)})
        w->setEnabled(objectOnly);
}

int CMediaOptionsDlg::DoModal(CMediaOptions& options)
{
    m_name->setText(options.name);
    m_source->setText(options.source);
    m_mute->setChecked(options.mute);
    m_playCount->setText(options.playCount);
    m_showControls->setChecked(options.showControls);
    m_showDisplay->setChecked(options.showDisplay);
    m_showTracker->setChecked(options.showTracker);
    m_embed->setChecked(options.embed);
    m_clickToPlay->setChecked(options.clickToPlay);
    m_autoStart->setChecked(options.autoStart);
    m_autoRewind->setChecked(options.autoRewind);
    m_width->setText(options.width);
    m_height->setText(options.height);
    // Needed although the toggled signal is connected: a new check box is unchecked, so setting
    // embed to false fires no signal.
    EmbedChanged();
    const int result = platform::Prompt().ExecDialog(*this);
    // Options are written only after OK, so Cancel leaves the caller's values as they were.
    // Disabled fields are read back too, with the values they held. A new option needs a line in
    // both the load block and the store block.
    if (result != IDOK)
        return result;
    options.name = m_name->text();
    options.source = m_source->text();
    options.mute = m_mute->isChecked();
    options.playCount = m_playCount->text();
    options.showControls = m_showControls->isChecked();
    options.showDisplay = m_showDisplay->isChecked();
    options.showTracker = m_showTracker->isChecked();
    options.embed = m_embed->isChecked();
    options.clickToPlay = m_clickToPlay->isChecked();
    options.autoStart = m_autoStart->isChecked();
    options.autoRewind = m_autoRewind->isChecked();
    options.width = m_width->text();
    options.height = m_height->text();
    return result;
}

// Adds the user interface to the overload that takes a wizard callback. The choice dialog is
// created inside the callback, so it appears only if the resolving code asks for a decision; the
// callback returns false when the user cancels.
QString ResolveResourcePath(const QString& pageFolder, const QString& file, const QString& fileName, QWidget* parent)
{
    const ResourceWizard wizard = [parent](CResourceChoice& answer) {
        CMediaChoiceDlg dialog(parent);
        return dialog.DoModal(answer) == IDOK;
    };
    QString failedCopy;
    const QString link = ResolveResourcePath(pageFolder, file, fileName, wizard, &failedCopy);
    // A failed copy is reported here, but the link is still returned as the resolving code left
    // it; the caller learns of the failure only through the message.
    if (!failedCopy.isEmpty())
        platform::MessageBox(QStringLiteral("The file could not be copied to\n%1").arg(failedCopy),
                             MB_OK | MB_ICONEXCLAMATION);
    return link;
}

QString SelectMediaFile(QWidget* parent, const QString& pageFolder, const QString& defaultExtension,
                        const QString& title, const QString& filter, const QString& initialFolder, QString* lastPath)
{
    QString chosen;
    QString fileName;
    // lastPath works in both directions. A path already in it skips the file dialog and goes
    // straight to resolving; an empty one receives the file chosen below. A null pointer means the
    // dialog is shown and the caller gets only the link.
    if (lastPath && !lastPath->isEmpty()) {
        chosen = *lastPath;
        fileName = QFileInfo(chosen).fileName();
    } else {
        // The extension decides which dialog opens: "jpg" brings the one with a preview, and other
        // values lead to the plain open dialog.
        if (defaultExtension == QLatin1String("jpg")) {
            // Pictures are chosen in the file dialog with a preview.
            CPreviewDlg2 dialog(true, defaultExtension, QString(), DialogFilter(filter), parent);
            dialog.setWindowTitle(title);
            dialog.setDirectory(initialFolder);
            if (dialog.DoModal() == IDOK)
                chosen = dialog.GetPathName();
        } else {
            chosen = platform::Prompt().GetOpenFileName(title, initialFolder, DialogFilter(filter));
        }
        // Cancel ends here, before GetLastMediaFile and lastPath are written, so both keep the
        // earlier file.
        if (chosen.isEmpty())
            return {};
        fileName = QFileInfo(chosen).fileName();
    }
    *GetLastMediaFile() = chosen;
    // The full path is recorded before the link is resolved. It therefore stays available to
    // callers such as the image dialog even when the link is relative, and it has already changed
    // if the user then cancels the choice dialog.
    if (lastPath)
        *lastPath = chosen;
    return ResolveResourcePath(pageFolder, chosen, fileName, parent);
}

namespace {

QString SelectFor(QWidget* parent, const QString& pagePath, const QString& initialFolder, const char* extension,
                  const char* title, const char* filter)
{
    // The page's folder serves two purposes: links are resolved against it, and it selects the
    // resource folder setting used as the starting folder when the caller gives none.
    const QString pageFolder = GetFolderOfPath(pagePath);
    const QString folder = initialFolder.isEmpty() ? GetResourceFolderSetting(pageFolder) : initialFolder;
    return SelectMediaFile(parent, pageFolder, QString::fromLatin1(extension), QString::fromLatin1(title),
                           QString::fromLatin1(filter), folder);
}

} // namespace

QString SelectImageFile(QWidget* parent, const QString& pagePath, const QString& initialFolder)
{
    // "jpg" is also what makes SelectMediaFile use the preview dialog, so another extension here
    // would lose the preview. The filter is a list of label and pattern pairs separated by bars
    // and closed by a double bar.
    return SelectFor(parent, pagePath, initialFolder, "jpg", "Select Image File",
                     "Image Files|*.jpg;*.jpeg;*.tga;*.gif|All Files (*.*)|*.*||");
}

QString SelectSoundFile(QWidget* parent, const QString& pagePath, const QString& initialFolder)
{
    // The first pair takes in all the sound types named here; the later pairs narrow the list to
    // one family.
    return SelectFor(parent, pagePath, initialFolder, "wav", "Select Sound File",
                     "Sound Files|*.wav;*.au;*.mid;*.aiff;*.aif;*.mod;*.mpg;*.mpeg;*.mp3;*.mp2|MIDI Files "
                     "(*.mid)|*.mid|MPEG files|*.mp3;*.mp2;*.mpg;*.mpeg|WAVE Files (*.wav)|*.wav|All Files (*.*)|*.*||");
}

QString SelectVideoFile(QWidget* parent, const QString& pagePath, const QString& initialFolder)
{
    return SelectFor(parent, pagePath, initialFolder, "avi", "Select Video File",
                     "Video files|*.qt;*.mov;*.mpeg;*.mpe;*.mpg;*.avi|Indeo files(*.avi)|*.avi|MPEG "
                     "files|*.mpe;*.mpg;*.mpeg|QuickTime (*.qt, *.mov)|*.qt;*.mov|All Files (*.*)|*.*||");
}

QString SelectShockwaveFile(QWidget* parent, const QString& pagePath, const QString& initialFolder)
{
    // Offers only the all-files filter, unlike the Flash picker, which shares the "swf" extension
    // but lists *.swf first.
    return SelectFor(parent, pagePath, initialFolder, "swf", "Select Shockwave File", "All Files (*.*)|*.*||");
}

QString SelectFlashFile(QWidget* parent, const QString& pagePath, const QString& initialFolder)
{
    return SelectFor(parent, pagePath, initialFolder, "swf", "Select Flash File",
                     "Flash files (*.swf)|*.swf|All Files (*.*)|*.*||");
}

QString GetMediaHTML(const QString& link, QWidget* parent)
{
    CMediaOptions options;
    // The link serves as both name and source to begin with, and the user can change either. The
    // remaining fields start from the defaults of CMediaOptions.
    options.name = options.source = link;
    CMediaOptionsDlg dialog(parent);
    // Cancel gives an empty result, which callers must tell apart from markup. After OK the edited
    // options, not the original link, go into the generator.
    if (dialog.DoModal(options) != IDOK)
        return {};
    CHTMLMedia media;
    FillMediaGenerator(options, media);
    return media.GetHTML();
}
