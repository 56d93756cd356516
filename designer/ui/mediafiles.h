#pragma once
// Choosing media files for a page and turning them into links and markup: the
// file choosers, the Resource Wizard for files outside the page's resource
// folder and the Media Options dialog. Used by the insert commands of both
// editors, the insert dialogs and the Resource Manager.
#include "designer/markuphelpers.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The Resource Wizard: what to do with a file outside the resource folder.
class CMediaChoiceDlg : public QDialog {
public:
    explicit CMediaChoiceDlg(QWidget* parent = nullptr);

    // Shows the answer's folders and choice; on OK the answer holds the user's.
    int DoModal(CResourceChoice& answer);

    void BrowseDocumentFolder();
    void BrowseSelectedFolder();

private:
    void Choose(int choice);
    void StoreFields(CResourceChoice& answer) const;

    QButtonGroup* m_choices;
    QRadioButton* m_relative;
    QLineEdit* m_documentFolder;
    QLineEdit* m_selectedFolder;
};

// The settings of a sound or video element.
class CMediaOptionsDlg : public QDialog {
public:
    explicit CMediaOptionsDlg(QWidget* parent = nullptr);

    // Shows the options (name and source preset by the caller); on OK they hold
    // the user's entries.
    int DoModal(CMediaOptions& options);

private:
    void EmbedChanged();

    QLineEdit* m_name;
    QLineEdit* m_source;
    QLineEdit* m_playCount;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QCheckBox* m_mute;
    QCheckBox* m_showControls;
    QCheckBox* m_showDisplay;
    QCheckBox* m_showTracker;
    QCheckBox* m_embed;
    QCheckBox* m_clickToPlay;
    QCheckBox* m_autoStart;
    QCheckBox* m_autoRewind;
};

// The link to file for a page in pageFolder, asking through the Resource Wizard
// when the file lies outside the page's resource folder; a copy that fails is
// reported. Empty on Cancel or failure.
QString ResolveResourcePath(const QString& pageFolder, const QString& file, const QString& fileName = QString(),
                            QWidget* parent = nullptr);

// Asks for a file (or takes *lastPath when given and not empty), remembers it as
// the last media file and returns its link; empty on Cancel. filter is written
// "Name|*.a;*.b|...||".
QString SelectMediaFile(QWidget* parent, const QString& pageFolder, const QString& defaultExtension,
                        const QString& title, const QString& filter, const QString& initialFolder,
                        QString* lastPath = nullptr);
// The choosers for a page at pagePath; the initial folder is the page's resource
// folder unless one is given.
QString SelectImageFile(QWidget* parent, const QString& pagePath, const QString& initialFolder = QString());
QString SelectSoundFile(QWidget* parent, const QString& pagePath, const QString& initialFolder = QString());
QString SelectVideoFile(QWidget* parent, const QString& pagePath, const QString& initialFolder = QString());
QString SelectShockwaveFile(QWidget* parent, const QString& pagePath, const QString& initialFolder = QString());
QString SelectFlashFile(QWidget* parent, const QString& pagePath, const QString& initialFolder = QString());

// The media element for the file or link as set in the Media Options dialog;
// empty on Cancel.
QString GetMediaHTML(const QString& link, QWidget* parent = nullptr);
