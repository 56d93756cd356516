#pragma once
// What the code editor's insert commands use of the page designer's element
// dialogs and generators. The designer installs its implementation at start-up;
// until then (and in tests) a simpler one stands in, and a command whose
// generator is missing is disabled.
#include <QByteArray>
#include <QString>

class QWidget;

class IHtmlGenerators {
public:
    enum MediaKind { Sound, Video, Flash, Shockwave };

    virtual ~IHtmlGenerators() = default;

    // Whether the command with this id can be served (enables its menu item).
    virtual bool Provides(int commandId) const = 0;

    // Each runs its modal dialog and returns the markup built, empty on Cancel.
    // CTableDlg: the table start tag and every row and cell line begin with indent.
    virtual QByteArray RunTableDialog(const QByteArray& indent, QWidget* parent) = 0;
    // CSymbolDlg: the chosen entity text.
    virtual QByteArray RunSymbolDialog(QWidget* parent) = 0;
    // CLinkDlg: the complete link target.
    virtual QByteArray RunLinkDialog(QWidget* parent) = 0;
    // CHTMLFactory::GetAnchorHTML.
    virtual QByteArray GetAnchorHTML(const QByteArray& name) = 0;
    // The next of the positioned layer templates, in turn for the whole run.
    virtual QByteArray GetNextLayerHTML() = 0;
    // CInsImageDlg for the document.
    virtual QByteArray GetImageHTML(QWidget* parent, const QString& docPath) = 0;
    // CInsImageDlg prefilled with an image chosen in the Resource Manager: its link
    // from the page and its full path; the markup after OK, empty on Cancel. Without
    // the dialog: a plain image element for the link.
    virtual QByteArray GetResourceImageHTML(QWidget* parent, const QString& docPath, const QString& link,
                                            const QString& file);
    // SelectSoundFile / SelectVideoFile / SelectFlashFile / SelectShockwaveFile:
    // the chosen file relative to the document with '/', empty when cancelled.
    virtual QString SelectMediaFile(MediaKind kind, QWidget* parent, const QString& docPath) = 0;
    // CMediaOptionsDlg prefilled with the file.
    virtual QByteArray GetMediaHTML(const QString& relativePath) = 0;
    // The file relative to the document folder (offering to copy it there).
    virtual QString ResolveResourcePath(const QString& docFolder, const QString& file) = 0;
    // The form dialogs (Form, Button, Check Box, Radio Button, List / Menu,
    // Text Field, Hidden field) by command id: GetHTML after OK.
    virtual QByteArray RunFormDialog(int commandId, QWidget* parent) = 0;
};

// The installed generators; nullptr until something is installed.
IHtmlGenerators* GetHtmlGenerators();
void InstallHtmlGenerators(IHtmlGenerators* generators);
