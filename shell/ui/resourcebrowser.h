#pragma once
// The Resource Manager: a small floating window without a caption in which the
// user browses folders for images, sounds, videos, Flash movies, pages and
// scripts, previews the selected file, opens it, and has the active view insert
// it. Made hidden with the frame and kept for the whole run; its place, size and
// visibility go with the workspace. The media player is made when a sound or
// video is first previewed.
#include "foundation/app/frameroles.h"
#include "foundation/settings/historylist.h"
#include "foundation/ui/flexdialog.h"
#include "shell/toolwindowsettings.h"
#include "platform/ui/cmdtarget.h"

#include <QRect>

#include <memory>

class QFileSystemModel;
class QLineEdit;
class QTreeView;
class QGroupBox;
class IMediaPreview;
class CBmpBtn;
class CMainFrame;
class CResourcePreview;

// Control ids of the window.
enum : int {
    IDC_RES_SIZE = 3,
    IDC_RES_HIDE = 2,
    IDC_RES_FILTER = 1111,
    IDC_RES_SET_FILTER = 1112,
    IDC_RES_UP = 39955,
    IDC_RES_TREE = 1110,
    IDC_RES_PREVIEW_FRAME = 1121,
    IDC_RES_PICTURE = 1113,
    IDC_RES_MEDIA = 1115,
    IDC_RES_INSERT = 1114,
    IDC_RES_OPEN = 1116,
    IDC_RES_CLIPART = 1119,
    IDC_RES_DOC_FOLDER = 1117,
    IDC_RES_HISTORY = 1118,
    IDC_RES_PREVIEW_TOGGLE = 1120,
};

// Commands of its menus (menu 155, sub-menus 1 and 2; the history menu).
enum : int {
    IDR_RES_MENU = 155,
    ID_RES_OPEN_IN_EDITOR = 33053,
    ID_RES_OPEN_NATIVE = 33054,
    ID_RES_OPEN_CLIPART = 33502,
    ID_RES_CHANGE_CLIPART = 33503,
    ID_RES_HISTORY_FIRST = 200,
};

class CResourceBrowser : public CNSFlexDialog, public CCmdTarget, public IResourceManager {
    Q_OBJECT
public:
    explicit CResourceBrowser(CMainFrame* frame);
    ~CResourceBrowser() override;

    // Makes the window hidden, owned by the frame, plays the frame's Resource
    // Manager role and gives the frame its "Resource Manager" command.
    static CResourceBrowser* Install(CMainFrame* frame);

    // Workspace: the folder history with the rest of it; the placement, size and
    // visibility once after start-up; everything when the workspace is saved.
    void LoadHistory();
    void RestoreState();
    void SaveState();
    void SaveRect();

    void ShowBrowser(bool show);
    void ToggleSize() override;
    bool IsSmall() const { return m_small; }
    bool IsShownBig() const override { return isVisible() && !m_small; }

    void SetCurrentFolder(const QString& folder) { m_currentFolder = folder; }
    void ShowCurrentFolder();
    void ShowFolder(const QString& folder) override;
    QString GetSelectedResource() const override { return m_selected; }
    void SetSelectedResource(const QString& path) override { m_selected = path; }

    // Selects the path in the tree, opening the folders on the way; false when the
    // tree cannot show it.
    bool SelectPath(const QString& path);
    QString GetSelectedPath() const;
    void ApplyFilter();
    void UpdatePreview();
    void InsertResource();
    void AddToHistory(const QString& folder);
    void OpenInEditor();
    void GoUp();
    void TogglePreview();

    QTreeView* GetTree() const { return m_tree; }
    QFileSystemModel* GetModel() const { return m_model; }
    const CStringStack& GetHistory() const { return m_history; }
    QString GetClipartFolder() const { return m_clipart; }
    bool IsPreviewOn() const { return m_previewOn; }
    // The picture preview's image: a program picture ("<NONE", "<BWS") or the file shown.
    QString GetPictureLook() const;
    // The media player; nullptr until a sound or video was first previewed (and
    // while the media module cannot be loaded).
    IMediaPreview* GetMediaPreview() const { return m_player.get(); }
    QWidget* GetMediaWindow() const { return m_media; }
    // Its settings: read when the window is made and by RestoreState, written by
    // SaveRect and SaveState.
    CResourceBrowserSettingsOwner* Settings() const { return m_settings; }

    static QString DefaultClipartFolder();

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void CreateControls();
    void MapBrowserCommands();
    void PlaceAt(const QRect& rect);
    // The settings as the window stands now.
    CResourceBrowserSettings CurrentSettings() const;
    void ShowPreviewWindow(bool media);
    void EnsureMediaPlayer();
    void StopMedia();
    void OnOpenButton();
    void OnClipartButton();
    void OnHistoryButton();
    void OpenClipartFolder();
    void ChangeClipartFolder();

    CMainFrame* m_frame;
    CResourceBrowserSettingsOwner* m_settings;
    QLineEdit* m_filterBox = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_model = nullptr;
    QGroupBox* m_previewFrame = nullptr;
    CResourcePreview* m_picture = nullptr;
    QWidget* m_media = nullptr;
    std::unique_ptr<IMediaPreview> m_player;
    bool m_mediaTried = false;
    CBmpBtn* m_insert = nullptr;
    CBmpBtn* m_open = nullptr;
    CBmpBtn* m_eye = nullptr;

    QString m_filter;
    QString m_currentFolder;
    bool m_small = false;
    QRect m_smallRect;
    QRect m_bigRect{700, 128, 221, 396};
    QString m_clipart;
    QString m_selected;
    bool m_previewOn = true;
    CStringStack m_history;
    QPoint m_dragFrom;
    bool m_dragging = false;
};
