/*
 * A frameless tool window that browses the file system in a tree, previews the selected picture,
 * sound or video, and inserts or opens it. A change of the tree's current row runs UpdatePreview,
 * which resolves the path into m_selected, sets the buttons and picks the picture or the media
 * area; inserting and opening then work on m_selected. Install makes the window hidden, with its
 * controls built before InitDialog attaches layout rules to them by id. RestoreState later places
 * and shows it. The window has a small and a big size, each with its own rectangle, and the
 * current one is read back from the window before any save.
 */
#include "shell/ui/resourcebrowser.h"
#include "shell/ui/toolwindowplace.h"

#include "shell/resourcebrowserrules.h"
#include "shell/shell_ids.h"
#include "shell/ui/mainframe.h"

#include "editor/editor_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/files/resourcetype.h"
#include "foundation/settings/sectionnames.h"
#include "foundation/ui/bmpbtn.h"
#include "foundation/ui/folderdialog.h"
#include "foundation/ui/mediamodule.h"
#include "foundation/ui/popupmenu.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QAbstractFileIconProvider>
#include <QCursor>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The template's size in pixels (145 by 241 dialog units).
constexpr int kWidth = 221;
constexpr int kHeight = 396;
// The small size shows little more than the title strip.
constexpr int kSmallWidth = 121;
constexpr int kSmallHeight = 15 + 2 * 2 + 2;
// Decoding stops at this size: a preview is small and a huge file must not stall the window.
constexpr int kMaxPreviewPixels = 4096;
}

// The folder tree's model. The model asks its icon provider for the icon and the
// type of every entry of a folder as it lists it, each a look-up of the file's kind
// (opening the file where its name does not tell) and of the icon theme, on the
// window's thread: tens of milliseconds at start for folders nobody scrolls through.
// Here the provider answers at once, and the icon (and type) of an entry comes from
// the same provider's work when the tree shows the row, and is kept until the entry
// changes.
class CLazyIconFileModel : public QFileSystemModel {
public:
    // The quick provider is set before the browser gives the model a root path, so no folder is
    // listed with the slow one. The connections drop cached icons when their entries change, go
    // away or the model is reset.
    explicit CLazyIconFileModel(QObject* parent) : QFileSystemModel(parent)
    {
        setIconProvider(&Quick());
        const auto forget = [this](const QModelIndex& first, const QModelIndex& last) {
            for (int row = first.row(); row <= last.row(); ++row)
                m_icons.remove(filePath(first.siblingAtRow(row)));
        };
        connect(this, &QAbstractItemModel::dataChanged, this, forget);
        // The rows must be forgotten before they are removed: the cache is keyed by path, and
        // filePath needs the rows to be still there.
        connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, [forget, this](const QModelIndex& parent, int first, int last) {
            forget(index(first, 0, parent), index(last, 0, parent));
        });
        connect(this, &QAbstractItemModel::modelReset, this, [this] { m_icons.clear(); });
    }

    // Steps in for two requests and leaves the rest to the base model: the icon in column 0 and
    // the type text in column 2. A view asks for an icon when it draws the row, so the slow
    // look-up is put off until then.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && index.column() == 0 && role == Qt::DecorationRole) {
            const QString path = filePath(index);
            auto found = m_icons.constFind(path);
            if (found == m_icons.constEnd()) {
                const QFileInfo info = fileInfo(index);
                QIcon icon = Real().icon(info);
                // No icon for this particular file: the general folder or file icon stands in, and
                // is cached in the same way.
                if (icon.isNull())
                    icon = Real().icon(isDir(index) ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
                found = m_icons.insert(path, icon);
            }
            return *found;
        }
        // The type is worked out anew at each request; the cache holds icons alone.
        if (index.isValid() && index.column() == 2 && role == Qt::DisplayRole)
            return Real().type(fileInfo(index));
        return QFileSystemModel::data(index, role);
    }

private:
    // For the program's life: the model's lister thread may still ask while the model goes.
    class CQuickProvider : public QAbstractFileIconProvider {
    public:
        using QAbstractFileIconProvider::icon;
        QIcon icon(const QFileInfo&) const override { return {}; }
        // Never empty: the model shows an entry once its listed information differs
        // from the bare entry's, whose type is empty.
        QString type(const QFileInfo& info) const override
        {
            return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
        }
    };
    // Made at the first call and shared by all models of this class. The model does not own its
    // icon provider, so the provider has to outlive it.
    static CQuickProvider& Quick()
    {
        static CQuickProvider provider;
        return provider;
    }
    static QAbstractFileIconProvider& Real()
    {
        static QAbstractFileIconProvider provider;
        return provider;
    }
    // Icons by file path, filled by data(), which is const; hence mutable.
    mutable QHash<QString, QIcon> m_icons;
};

// The picture preview: one of the program's pictures or the selected image, scaled
// down to fit. It keeps the file apart from any code text, so that every path
// (with '~' in it, or a long one) shows.
class CResourcePreview : public QWidget {
public:
    explicit CResourcePreview(QWidget* parent) : QWidget(parent) { setObjectName(QString::number(IDC_RES_PICTURE)); }

    // Takes the name of a program picture, which starts with '<', or the path of an image file; an
    // empty look clears the picture. The same look again returns at once, so a file that changed
    // on disk is not read anew until another look has been set in between.
    void SetLook(const QString& look)
    {
        if (look == m_look)
            return;
        m_look = look;
        m_image = QImage();
        if (look.startsWith(QLatin1Char('<'))) {
            m_image = LoadButtonImage(look);
        } else if (!look.isEmpty()) {
            // A damaged image shows nothing and asks nothing.
            QImageReader reader(look);
            // The size comes from the image's header, before any pixels are decoded. An image
            // whose size cannot be told, or with a side over 16384 pixels, stays blank. One with a
            // side over 4096 is scaled while it is read: 8192 by 2048 becomes 4096 by 1024.
            const QSize size = reader.size();
            if (size.isValid() && size.width() <= kMaxPreviewPixels * 4 && size.height() <= kMaxPreviewPixels * 4) {
                if (size.width() > kMaxPreviewPixels || size.height() > kMaxPreviewPixels)
                    reader.setScaledSize(size.scaled(kMaxPreviewPixels, kMaxPreviewPixels, Qt::KeepAspectRatio));
                m_image = reader.read();
            }
        }
        update();
    }
    const QString& GetLook() const { return m_look; }
    const QImage& GetImage() const { return m_image; }

protected:
    // Draws the image centred and shrinks it when it is too large, but never enlarges it. An image
    // of 400 by 200 in an area of 172 by 131 is drawn as 172 by 86, starting 22 pixels from the
    // top.
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        QSize size = m_image.size();
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }

private:
    QString m_look;
    // Null when there is nothing to draw.
    QImage m_image;
};

// The window takes its full size before the controls are made, because their positions are fixed
// pixels for that size.
CResourceBrowser::CResourceBrowser(CMainFrame* frame)
    : CNSFlexDialog(IDD_RESOURCE_MANAGER, frame), m_frame(frame), m_settings(new CResourceBrowserSettingsOwner(this)),
      m_smallRect(CResourceBrowserSettings().m_smallRect)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Resource Browser"));
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    CreateControls();
    MapBrowserCommands();
}

CResourceBrowser::~CResourceBrowser()
{
    // The player's video window lies in the media area: it goes first.
    m_player.reset();
    // Cleared only while it still points here, so a browser registered later keeps its place.
    if (FrameRoles().resourceManager == this)
        FrameRoles().resourceManager = nullptr;
}

QString CResourceBrowser::DefaultClipartFolder() { return GetAppFolder() + QStringLiteral("Clipart"); }

CResourceBrowser* CResourceBrowser::Install(CMainFrame* frame)
{
    auto* browser = new CResourceBrowser(frame);
    browser->InitDialog();
    browser->hide();
    frame->SetOwnedWindow(IDD_RESOURCE_MANAGER, browser);
    FrameRoles().resourceManager = browser;
    // The frame's handlers can outlive the browser. The guarded pointer turns null when the
    // browser is deleted, and the command then does nothing.
    QPointer<CResourceBrowser> guard(browser);
    frame->MapCommand(ID_VIEW_RESOURCE_MANAGER, [guard] {
        if (guard)
            guard->ShowBrowser(guard->isHidden());
    });
    frame->MapUpdate(ID_VIEW_RESOURCE_MANAGER, [guard](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(guard && guard->isVisible() ? 1 : 0);
    });
    return browser;
}

// Lays the controls out in pixels for the full-size window and gives each the object name or id by
// which OnInitDialog finds it for the layout rules. Insert and Open start disabled, as nothing is
// selected yet.
void CResourceBrowser::CreateControls()
{
    auto button = [this](int id, const QString& codes, const QString& tip, const QRect& at) {
        auto* b = new CBmpBtn(id, codes, this);
        b->setGeometry(at);
        b->setToolTip(tip);
        // Reachable with Tab, but a click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    auto* size = button(IDC_RES_SIZE, QStringLiteral("U:<208~L:0~"), QString(), QRect(2, 1, 18, 16));
    connect(size, &QAbstractButton::clicked, this, [this] { ToggleSize(); });
    auto* hide = button(IDC_RES_HIDE, QStringLiteral("U:<28259~L:0~"), QString(), QRect(kWidth - 20, 1, 18, 16));
    connect(hide, &QAbstractButton::clicked, this, [this] { ShowBrowser(false); });

    m_filterBox = new QLineEdit(this);
    m_filterBox->setObjectName(QString::number(IDC_RES_FILTER));
    m_filterBox->setToolTip(QStringLiteral("Extensions ( e.g., avi | gif | jpg )"));
    m_filterBox->setGeometry(4, 20, 112, 22);
    auto* setFilter = new QPushButton(QStringLiteral("Set Filter"), this);
    setFilter->setObjectName(QString::number(IDC_RES_SET_FILTER));
    setFilter->setToolTip(QStringLiteral("Apply the filter"));
    // A push button in a dialog would otherwise become the default one and take Enter, which
    // keyPressEvent handles itself.
    setFilter->setAutoDefault(false);
    setFilter->setGeometry(119, 20, 66, 22);
    connect(setFilter, &QPushButton::clicked, this, [this] { ApplyFilter(); });
    auto* up = button(IDC_RES_UP, QStringLiteral("U:<UP~L:1~"), QStringLiteral("Up One Level"), QRect(188, 20, 29, 22));
    connect(up, &QAbstractButton::clicked, this, [this] { GoUp(); });

    m_model = new CLazyIconFileModel(this);
    // AllDirs exempts folders from the name filters, so with a filter for gif the folders can
    // still be opened.
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // Files that do not match the filter are hidden instead of greyed.
    m_model->setNameFilterDisables(false);
    m_model->setReadOnly(true);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QString::number(IDC_RES_TREE));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Every row is one line beside a small icon: laying out the tree measures one row
    // instead of asking every listed entry for its icon before any of them is seen.
    m_tree->setUniformRowHeights(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setGeometry(4, 46, 213, 198);
    // Connected after setModel, which gives the tree a new selection model. The signal comes for
    // mouse, keyboard and SelectPath alike.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdatePreview(); });

    m_previewFrame = new QGroupBox(this);
    m_previewFrame->setObjectName(QString::number(IDC_RES_PREVIEW_FRAME));
    m_previewFrame->setGeometry(4, 248, 178, 144);
    m_picture = new CResourcePreview(this);
    m_picture->SetLook(QStringLiteral("<NONE"));
    // The media player's place; the player itself is made when first needed.
    m_media = new QWidget(this);
    m_media->setObjectName(QString::number(IDC_RES_MEDIA));
    auto* mediaLayout = new QVBoxLayout(m_media);
    mediaLayout->setContentsMargins(0, 0, 0, 0);
    m_media->hide();
    ShowPreviewWindow(false);

    const int column = 188;
    m_insert = button(IDC_RES_INSERT, QStringLiteral("U:<APPENDOBJ~P:<APPENDOBJP~L:1~"), QStringLiteral("Insert resource"),
                      QRect(column, 248, 29, 24));
    m_insert->setEnabled(false);
    connect(m_insert, &QAbstractButton::clicked, this, [this] { InsertResource(); });
    m_open = button(IDC_RES_OPEN, QStringLiteral("U:<OPEN~L:1~"), QStringLiteral("Open selected resource"),
                    QRect(column, 272, 29, 24));
    m_open->setEnabled(false);
    connect(m_open, &QAbstractButton::clicked, this, [this] { OnOpenButton(); });
    auto* clipart = button(IDC_RES_CLIPART, QStringLiteral("U:<CLIPART~L:1~"), QStringLiteral("Open Clipart folder"),
                           QRect(column, 296, 29, 24));
    connect(clipart, &QAbstractButton::clicked, this, [this] { OnClipartButton(); });
    auto* docFolder = button(IDC_RES_DOC_FOLDER, QStringLiteral("U:<FAV~L:1~"), QStringLiteral("Open the document folder"),
                             QRect(column, 320, 29, 24));
    connect(docFolder, &QAbstractButton::clicked, this, [this] {
        // The command goes to the active view, which does the work; without an active window or
        // view the button does nothing.
        if (IActiveWindow* active = FrameRoles().activeWindow)
            if (CView* view = active->GetActiveView())
                view->OnCmdMsg(ID_RESOURCE_SHOW_DOC_FOLDER, CCmdTarget::Kind::Execute, nullptr);
    });
    auto* history = button(IDC_RES_HISTORY, QStringLiteral("U:<HISTORY~P:<HISTORYP~L:1~"),
                           QStringLiteral("Open folder history"), QRect(column, 344, 29, 24));
    connect(history, &QAbstractButton::clicked, this, [this] { OnHistoryButton(); });
    m_eye = button(IDC_RES_PREVIEW_TOGGLE, QStringLiteral("L:1~U:<EYE~"), QStringLiteral("Toggle resource preview"),
                   QRect(column, 368, 29, 24));
    connect(m_eye, &QAbstractButton::clicked, this, [this] { TogglePreview(); });
}

// The commands stay enabled whatever is selected, so the handlers themselves deal with an empty
// m_selected or a clip art folder that is not set.
void CResourceBrowser::MapBrowserCommands()
{
    MapCommand(ID_RES_OPEN_IN_EDITOR, [this] { OpenInEditor(); });
    MapCommand(ID_RES_OPEN_NATIVE, [this] {
        if (!m_selected.isEmpty())
            platform::OpenWithDesktop(m_selected);
    });
    MapCommand(ID_RES_OPEN_CLIPART, [this] { OpenClipartFolder(); });
    MapCommand(ID_RES_CHANGE_CLIPART, [this] { ChangeClipartFolder(); });
    for (int id : {ID_RES_OPEN_IN_EDITOR, ID_RES_OPEN_NATIVE, ID_RES_OPEN_CLIPART, ID_RES_CHANGE_CLIPART})
        MapUpdate(id, [](CCmdUI* ui) { ui->Enable(true); });
}

// Adds the layout rules and takes from the settings what is needed before the first showing: the
// window's origin and the clip art folder. The two rectangles, the current size and the visibility
// wait for RestoreState.
bool CResourceBrowser::OnInitDialog()
{
    CNSFlexDialog::OnInitDialog();
    // The small size is smaller than the template.
    setMinimumSize(kSmallWidth / 2, kSmallHeight);
    const auto& stretchH = CNSFlexHorizontalConstraint::Stretch;
    const auto& moveH = CNSFlexHorizontalConstraint::Move;
    const auto& fixedV = CNSFlexVerticalConstraint::Fixed;
    const auto& stretchV = CNSFlexVerticalConstraint::Stretch;
    const auto& moveV = CNSFlexVerticalConstraint::Move;
    // The tree takes up growth in both directions. The filter box and the preview widen, while the
    // buttons to their right move with the edge.
    AddConstraint(IDC_RES_TREE, stretchH, stretchV);
    AddConstraint(IDC_RES_FILTER, stretchH, fixedV);
    for (int id : {IDC_RES_HIDE, IDC_RES_SET_FILTER, IDC_RES_UP})
        AddConstraint(id, moveH, fixedV);
    for (int id : {IDC_RES_INSERT, IDC_RES_OPEN, IDC_RES_CLIPART, IDC_RES_DOC_FOLDER, IDC_RES_HISTORY,
                   IDC_RES_PREVIEW_TOGGLE})
        AddConstraint(id, moveH, moveV);
    for (int id : {IDC_RES_PREVIEW_FRAME, IDC_RES_PICTURE, IDC_RES_MEDIA})
        AddConstraint(id, stretchH, moveV);

    m_settings->Load(theSettings);
    const CResourceBrowserSettings& settings = m_settings->Get();
    move(settings.m_origin);
    KeepWindowOnScreen(settings.m_origin.x(), settings.m_origin.y(), this);
    // The folder chosen here, the default one included, is what CurrentSettings later puts into
    // the settings.
    m_clipart = settings.m_clip;
    // Without a folder of the user's own, the clip art that comes with the program.
    if (m_clipart.isEmpty() && QFileInfo(DefaultClipartFolder()).isDir())
        m_clipart = DefaultClipartFolder();
    // The root is the whole file system, so SelectPath can find any absolute path in the tree.
    m_model->setRootPath(QStringLiteral("/"));
    return true;
}

void CResourceBrowser::LoadHistory() { m_history.Load(); }

void CResourceBrowser::PlaceAt(const QRect& rect) { setGeometry(rect); }

// Reads the settings again and applies the saved size, place and visibility. The window is placed
// before ShowBrowser runs, because that starts from the current geometry and moves the window only
// if it covers the frame's bars.
void CResourceBrowser::RestoreState()
{
    m_settings->Load(theSettings);
    const CResourceBrowserSettings& settings = m_settings->Get();
    m_smallRect = settings.m_smallRect;
    m_bigRect = settings.m_bigRect;
    m_small = settings.m_small;
    // Never placed by the user: beside the main window.
    if (!settings.m_hasBigRect && !settings.m_hasSmallRect) {
        // Both sizes start at the same top left corner, so the first change of size does not make
        // the window jump.
        m_bigRect = PlaceBesideFrame(m_bigRect.size(), m_frame);
        m_smallRect.moveTopLeft(m_bigRect.topLeft());
    }
    PlaceAt(m_small ? m_smallRect : m_bigRect);
    ShowBrowser(settings.m_visible);
}

// Stores the window's geometry under the size it has now, so it must run while m_small still tells
// that size. Unlike SaveState it leaves the folder history alone.
void CResourceBrowser::SaveRect()
{
    if (m_small)
        m_smallRect = geometry();
    else
        m_bigRect = geometry();
    const CResourceBrowserSettings settings = CurrentSettings();
    m_settings->Set(settings);
    settings.SaveRect(theSettings);
}

void CResourceBrowser::SaveState()
{
    if (m_small)
        m_smallRect = geometry();
    else
        m_bigRect = geometry();
    const CResourceBrowserSettings settings = CurrentSettings();
    m_settings->Set(settings);
    settings.Save(theSettings);
    m_history.Save();
}

// Starts from the settings last loaded or set, so that values the browser does not track are kept.
// The rectangles are taken from the members, not from the window: SaveRect and SaveState refresh
// the current one first.
CResourceBrowserSettings CResourceBrowser::CurrentSettings() const
{
    CResourceBrowserSettings settings = m_settings->Get();
    settings.m_smallRect = m_smallRect;
    settings.m_bigRect = m_bigRect;
    // The rectangle of the current size is written from now on.
    (m_small ? settings.m_hasSmallRect : settings.m_hasBigRect) = true;
    settings.m_small = m_small;
    settings.m_visible = isVisible();
    settings.m_clip = m_clipart;
    return settings;
}

// Hiding stops the player first, so no sound goes on from a hidden window. Showing also selects
// the program's Projects folder, which replaces the earlier selection and updates the preview; if
// that folder does not exist, the selection stays.
void CResourceBrowser::ShowBrowser(bool show)
{
    if (!show) {
        StopMedia();
        hide();
        return;
    }
    // A tool window opens where the user put it, or beside the main window; never over its menus.
    QRect placed = geometry();
    if (CoversFrameBars(placed, m_frame))
        placed = PlaceBesideFrame(placed.size(), m_frame);
    QDialog::show();
    // Set again after show(), so that the window ends up at the place worked out above.
    setGeometry(placed);
    raise();
    SelectPath(GetAppFolder() + QStringLiteral("Projects"));
}

void CResourceBrowser::ToggleSize()
{
    // Must come before the flip: saved afterwards, the old size's geometry would overwrite the
    // other size's rectangle.
    SaveRect();
    m_small = !m_small;
    PlaceAt(m_small ? m_smallRect : m_bigRect);
    activateWindow();
    setFocus();
}

void CResourceBrowser::ShowCurrentFolder()
{
    if (!m_currentFolder.isEmpty())
        SelectPath(m_currentFolder);
}

void CResourceBrowser::ShowFolder(const QString& folder)
{
    SetCurrentFolder(folder);
    ShowCurrentFolder();
}

// Opens the tree down to the path and makes it the current row, which in turn runs UpdatePreview.
// Returns false and leaves the selection alone when the path is empty, does not exist or has no
// place in the model.
bool CResourceBrowser::SelectPath(const QString& path)
{
    // Trailing and doubled slashes go: "/a//b/" becomes "/a/b".
    QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || !QFileInfo::exists(clean))
        return false;
    const QModelIndex index = m_model->index(clean);
    if (!index.isValid())
        return false;
    // All folders above the entry are opened, so that its row can be scrolled into view.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    if (m_model->isDir(index))
        m_tree->expand(index);
    return true;
}

// The path of the row itself. For a shortcut this is the shortcut's own file, while m_selected
// holds what it leads to.
QString CResourceBrowser::GetSelectedPath() const
{
    const QModelIndex index = m_tree->currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

// Typing in the box changes nothing by itself; the text takes effect here, through Set Filter or
// Enter.
void CResourceBrowser::ApplyFilter()
{
    m_filter = m_filterBox->text();
    m_model->setNameFilters(ResourceNameFilters(m_filter));
}

QString CResourceBrowser::GetPictureLook() const { return m_picture->GetLook(); }

// Puts the picture or the media area inside the preview frame and hides the other. The place is
// worked out from the frame at each call, so it follows a resized window: at full size the frame
// at 4, 248 of 178 by 144 gives an area at 7, 258 of 172 by 131.
void CResourceBrowser::ShowPreviewWindow(bool media)
{
    QRect area = m_previewFrame->geometry();
    area.setTop(area.top() + 10);
    area.adjust(3, 0, -3, -3);
    QWidget* shown = media ? m_media : static_cast<QWidget*>(m_picture);
    QWidget* other = media ? static_cast<QWidget*>(m_picture) : m_media;
    other->hide();
    shown->setGeometry(area);
    shown->show();
}

// Runs whenever a sound or video is selected, and tries again as long as there is no player. The
// player can still be null afterwards, so callers check it.
void CResourceBrowser::EnsureMediaPlayer()
{
    if (m_player)
        return;
    // The user hears once why sounds and videos do not play here.
    IMediaModule* media = GetMediaModule(!m_mediaTried);
    m_mediaTried = true;
    if (media)
        m_player.reset(media->NewPreview(m_media));
}

void CResourceBrowser::StopMedia()
{
    if (!m_player)
        return;
    m_player->Stop();
}

// Brings the buttons and the preview in line with the tree's current row. m_selected is cleared
// first, so the early returns leave no path of an earlier row behind. It ends up as the resolved
// target of the row, which the insert and open commands use.
void CResourceBrowser::UpdatePreview()
{
    if (!m_previewOn) {
        m_picture->SetLook(QStringLiteral("<NONE"));
        StopMedia();
    }
    m_selected.clear();
    m_insert->setEnabled(false);
    const QModelIndex index = m_tree->currentIndex();
    if (!index.isValid()) {
        m_open->setEnabled(false);
        return;
    }
    m_selected = ResolveShortcut(m_model->filePath(index));
    if (m_selected.isEmpty()) {
        // A shortcut that leads nowhere: nothing to preview, open or insert.
        m_open->setEnabled(false);
        StopMedia();
        m_picture->SetLook(QStringLiteral("<NONE"));
        ShowPreviewWindow(false);
        return;
    }
    // A folder named like a file ("pics.gif") is still a folder.
    const int type = QFileInfo(m_selected).isDir() ? RES_TYPE_OTHER : GetResourceType(m_selected);
    m_open->setEnabled(true);
    // Insert is offered only for a type that has an insert command; folders are classed as
    // RES_TYPE_OTHER before this test.
    m_insert->setEnabled(ResourceInsertCommand(type) != 0);
    const QString look = ResourcePreviewCode(type, m_selected, m_previewOn);
    // An empty look means that the file is played, not drawn. Without a player the media area is
    // shown empty.
    if (look.isEmpty()) {
        EnsureMediaPlayer();
        if (m_player)
            m_player->Play(m_selected);
        ShowPreviewWindow(true);
        return;
    }
    StopMedia();
    m_picture->SetLook(look);
    ShowPreviewWindow(false);
}

void CResourceBrowser::TogglePreview()
{
    m_previewOn = !m_previewOn;
    SetButtonCode(*m_eye, m_previewOn ? QStringLiteral("U:<EYE~") : QStringLiteral("U:<EYEP~"));
    // Run again for the same row, so the change shows at once and not at the next selection.
    UpdatePreview();
}

void CResourceBrowser::AddToHistory(const QString& folder)
{
    AddResourceFolder(m_history, folder, DefaultClipartFolder());
}

// Sends the active view the insert command for the selected type. The folder enters the history
// before the checks, so it is remembered even when no view is active or nothing can be inserted.
// The command carries no path with it.
void CResourceBrowser::InsertResource()
{
    StopMedia();
    AddToHistory(ResourceFolderOf(m_selected));
    IActiveWindow* active = FrameRoles().activeWindow;
    CView* view = active ? active->GetActiveView() : nullptr;
    if (!view)
        return;
    const int command = ResourceInsertCommand(GetResourceType(m_selected));
    if (!command) {
        platform::MessageBox(QStringLiteral("Resource Manager cannot insert the selected resource type"));
        return;
    }
    view->OnCmdMsg(command, CCmdTarget::Kind::Execute, nullptr);
}

void CResourceBrowser::OpenInEditor()
{
    if (m_selected.isEmpty())
        return;
    const QFileInfo info(m_selected);
    // Folders go to the desktop's file manager, also when their names hold a dot.
    if (!m_selected.contains(QLatin1Char('.')) || info.isDir()) {
        platform::OpenWithDesktop(m_selected);
        return;
    }
    // A file that has gone since it was selected is passed over silently.
    if (info.exists())
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(m_selected);
}

// A script opens straight in the editor. Other types get a menu at the cursor with the ways to
// open them.
void CResourceBrowser::OnOpenButton()
{
    StopMedia();
    if (GetResourceType(m_selected) == RES_TYPE_SCRIPT) {
        OpenInEditor();
        return;
    }
    TrackMenuAtCursor(this, IDR_RES_MENU, 1);
}

// Goes up from the row's own path, not from m_selected, so a shortcut leads to the folder it lies
// in and not to that of its target. An empty result means there is nothing above, and the
// selection stays.
void CResourceBrowser::GoUp()
{
    const QModelIndex index = m_tree->currentIndex();
    const QString path = GetSelectedPath();
    if (path.isEmpty())
        return;
    const QString up = ResourceFolderUp(path, m_model->isDir(index));
    if (!up.isEmpty())
        SelectPath(up);
}

void CResourceBrowser::OnClipartButton() { TrackMenuAtCursor(this, IDR_RES_MENU, 2); }

void CResourceBrowser::OpenClipartFolder()
{
    // With no folder known the user is asked for one; ChangeClipartFolder then selects it itself.
    if (m_clipart.isEmpty()) {
        ChangeClipartFolder();
        return;
    }
    SelectPath(m_clipart);
}

void CResourceBrowser::ChangeClipartFolder()
{
    // The dialog works on a copy, so cancelling or an empty choice leaves m_clipart as it was. The
    // new folder reaches the settings object at the next SaveRect or SaveState.
    QString folder = m_clipart;
    CFolderDialog dialog(&folder, QStringLiteral("Select Clipart folder"));
    if (dialog.DoModal() != IDOK || folder.isEmpty())
        return;
    m_clipart = folder;
    SelectPath(m_clipart);
}

// Lists the remembered folders at the cursor and selects the chosen one. Empty entries are skipped
// but still counted, so an action's id matches its position in the history.
void CResourceBrowser::OnHistoryButton()
{
    if (m_history.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("HistoryMenu"));
    for (int i = 0; i < m_history.size(); ++i) {
        const QString folder = m_history.GetRecent(i);
        if (folder.isEmpty())
            continue;
        QAction* action = menu.addAction(folder);
        action->setObjectName(QString::number(ID_RES_HISTORY_FIRST + i));
        action->setData(folder);
    }
    // The path is read from the action's data, because in a menu text '&' marks a shortcut key.
    // Null means the menu was dismissed.
    if (QAction* chosen = menu.exec(QCursor::pos() + QPoint(5, 5)))
        SelectPath(chosen->data().toString());
}

void CResourceBrowser::paintEvent(QPaintEvent* event)
{
    CNSFlexDialog::paintEvent(event);
    QPainter painter(this);
    // The strip lies between the two title buttons and is at least 90 pixels wide. At the full
    // width of 221 it is 200 - 21 = 179 wide; at the small width of 121 the lower limit of 111
    // applies, which gives 90.
    const QRect strip(21, 2, qMax(width() - 21, 111) - 21, 13);
    const QPalette& p = palette();
    const QColor caption = p.color(QPalette::Inactive, QPalette::Highlight);
    painter.fillRect(strip, caption);
    painter.setPen(caption);
    // Drawn one pixel smaller each way, since drawRect's outline would otherwise reach past the
    // filled strip.
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(p.color(QPalette::Inactive, QPalette::HighlightedText));
    painter.drawText(QRect(24, 2, strip.right() - 24, 13), Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral("Resource Browser"));
}

void CResourceBrowser::mousePressEvent(QMouseEvent* event)
{
    // The window has no caption: a press on its own background moves it.
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The distance from the window's corner to the pointer, kept for the whole drag. A press
        // at 500, 300 on a window at 480, 290 gives 20, 10; moving the pointer to 530, 310 then
        // puts the window at 510, 300.
        m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    CNSFlexDialog::mousePressEvent(event);
}

void CResourceBrowser::mouseMoveEvent(QMouseEvent* event)
{
    // The button is checked as well as the flag, so if a release never arrived, the window does
    // not stick to the pointer.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragFrom);
        event->accept();
        return;
    }
    CNSFlexDialog::mouseMoveEvent(event);
}

void CResourceBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    CNSFlexDialog::mouseReleaseEvent(event);
}

void CResourceBrowser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the filter box applies it; elsewhere it opens the selection, as OK did.
        if (m_filterBox->hasFocus())
            ApplyFilter();
        else
            OpenInEditor();
        event->accept();
        return;
    }
    // Other keys go to the dialog, where Escape ends in reject().
    CNSFlexDialog::keyPressEvent(event);
}

// QDialog calls this for Escape and when the window is closed. Going through ShowBrowser stops the
// player, as the hide button does, and keeps the window for the next showing.
void CResourceBrowser::reject() { ShowBrowser(false); }
