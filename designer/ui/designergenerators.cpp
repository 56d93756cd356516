/*
 * Connects the code editor's insert commands to the designer's dialogs and markup helpers.
 * InstallDesignerGenerators registers one shared object; Provides says which command ids it
 * covers, and the remaining methods each run a dialog or call a helper and hand back the result.
 * The object keeps no state between calls: each dialog it creates lives on the stack for one call.
 * A dialog closed without OK gives an empty byte array, so a caller gets no separate signal for a
 * cancel. Text built as QString leaves here as UTF-8.
 */
#include "designer/ui/designergenerators.h"

#include "designer/markuphelpers.h"
#include "designer/ui/formdlgs.h"
#include "designer/ui/insertdlgs.h"
#include "designer/ui/insimagedlg.h"
#include "designer/ui/mediafiles.h"
#include "editor/editor_ids.h"
#include "editor/htmlinserts.h"

#include <QApplication>

// Must stay in step with the methods below: an id listed here without a working generator would
// promise a dialog that does not exist.
bool CDesignerGenerators::Provides(int commandId) const
{
    switch (commandId) {
    case ID_INSERT_TABLE:
    case ID_INSERT_SYMBOL:
    case ID_INSERT_LINK:
    case ID_INSERT_ANCHOR:
    case ID_INSERT_LAYER:
    case ID_INSERT_IMAGE:
    case ID_INSERT_SOUND:
    case ID_INSERT_VIDEO:
    case ID_INSERT_FLASH:
    case ID_INSERT_SHOCKWAVE:
    case ID_RESOURCE_INSERT_MEDIA:
    case ID_RESOURCE_INSERT_OBJECT:
        return true;
    default:
        // Form elements are not listed above; the form dialogs answer for their own ids, and
        // RunFormDialog passes the same id on to them.
        return ProvidesFormElementDialog(commandId);
    }
}

QByteArray CDesignerGenerators::RunTableDialog(const QByteArray& indent, QWidget* parent)
{
    CTableDlg dialog(indent, parent);
    return dialog.DoModal() == IDOK ? dialog.GetHTML() : QByteArray();
}

QByteArray CDesignerGenerators::RunSymbolDialog(QWidget* parent)
{
    CSymbolDlg dialog(parent);
    return dialog.DoModal() == IDOK ? dialog.GetEntity() : QByteArray();
}

QByteArray CDesignerGenerators::RunLinkDialog(QWidget* parent)
{
    CLinkDlg dialog(parent);
    return dialog.DoModal() == IDOK ? dialog.GetURL().toUtf8() : QByteArray();
}

QByteArray CDesignerGenerators::GetAnchorHTML(const QByteArray& name) { return AnchorHtml(name); }

// The leading :: picks the free function. Without it the method would call itself without end; the
// same holds for GetImageHTML below.
QByteArray CDesignerGenerators::GetNextLayerHTML() { return ::GetNextLayerHTML().toUtf8(); }

QByteArray CDesignerGenerators::GetImageHTML(QWidget* parent, const QString& docPath)
{
    return ::GetImageHTML(parent, docPath);
}

// Works like the image dialog, but fills it in before it opens: the link goes in as the source,
// while the file is handed over separately for the preview, so the two may differ.
QByteArray CDesignerGenerators::GetResourceImageHTML(QWidget* parent, const QString& docPath, const QString& link,
                                                 const QString& file)
{
    CInsImageDlg dialog(parent, docPath);
    dialog.SetSource(link);
    dialog.SetPreviewPath(file);
    return dialog.DoModal() == IDOK ? dialog.GetHTML() : QByteArray();
}

QString CDesignerGenerators::SelectMediaFile(MediaKind kind, QWidget* parent, const QString& docPath)
{
    switch (kind) {
    case Sound: return SelectSoundFile(parent, docPath);
    case Video: return SelectVideoFile(parent, docPath);
    case Flash: return SelectFlashFile(parent, docPath);
    case Shockwave: return SelectShockwaveFile(parent, docPath);
    }
    // Reached only by a value outside the four kinds. With no default in the switch, a compiler
    // can warn when a new kind has no case.
    return {};
}

// The code editor gives these two no window: their dialogs belong to the active one.
QByteArray CDesignerGenerators::GetMediaHTML(const QString& relativePath)
{
    return ::GetMediaHTML(relativePath, QApplication::activeWindow()).toUtf8();
}

QString CDesignerGenerators::ResolveResourcePath(const QString& docFolder, const QString& file)
{
    return ::ResolveResourcePath(docFolder, file, QString(), QApplication::activeWindow());
}

QByteArray CDesignerGenerators::RunFormDialog(int commandId, QWidget* parent)
{
    return RunFormElementDialog(commandId, parent);
}

void InstallDesignerGenerators()
{
    // Static because a pointer to it is handed over for the whole run; an ordinary local would be
    // gone when this function returns. A repeated call passes the same object again.
    static CDesignerGenerators generators;
    InstallHtmlGenerators(&generators);
}
