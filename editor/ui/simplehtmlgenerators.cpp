/*
 * Supplies the few HTML insertions the editor can make by itself, behind the IHtmlGenerators
 * interface. Provides tells which commands are answered here, and methods with nothing to offer
 * return an empty value, which also stands for a cancelled prompt. A picked media file leaves
 * SelectMediaFile already turned into the address to write in the page. ActiveHtmlGenerators
 * decides whether this class or an installed one serves the caller.
 */
#include "editor/ui/simplehtmlgenerators.h"

#include "editor/editor_ids.h"
#include "editor/htmlinserts.h"
#include "editor/ui/textprompt.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>

bool CSimpleHtmlGenerators::Provides(int commandId) const
{
    switch (commandId) {
    case ID_INSERT_LINK:
    case ID_INSERT_ANCHOR:
    case ID_INSERT_FLASH:
    case ID_INSERT_SHOCKWAVE:
    case ID_RESOURCE_INSERT_OBJECT:
        return true;
    default:
        return false;
    }
}

QByteArray CSimpleHtmlGenerators::RunTableDialog(const QByteArray&, QWidget*) { return {}; }
QByteArray CSimpleHtmlGenerators::RunSymbolDialog(QWidget*) { return {}; }

QByteArray CSimpleHtmlGenerators::RunLinkDialog(QWidget* parent)
{
    QString address;
    if (!AskForText(parent, QStringLiteral("Hyperlink"), QStringLiteral("http://"), &address))
        return {};
    return address.trimmed().toUtf8();
}

QByteArray CSimpleHtmlGenerators::GetAnchorHTML(const QByteArray& name)
{
    return AnchorHtml(name);
}

QByteArray CSimpleHtmlGenerators::GetNextLayerHTML() { return {}; }
QByteArray CSimpleHtmlGenerators::GetImageHTML(QWidget*, const QString&) { return {}; }

QString CSimpleHtmlGenerators::SelectMediaFile(MediaKind kind, QWidget*, const QString& docPath)
{
    QString title, filter;
    switch (kind) {
    case Flash:
        title = QStringLiteral("Select Flash File");
        filter = QStringLiteral("Flash Files (*.swf);;All Files (*)");
        break;
    case Shockwave:
        title = QStringLiteral("Select Shockwave File");
        filter = QStringLiteral("Shockwave Files (*.dcr);;All Files (*)");
        break;
    default:
        return {};
    }
    // A page without a path leaves the folder empty: the picker then gets no start folder and
    // ResolveResourcePath takes its file address branch.
    const QString folder = docPath.isEmpty() ? QString() : QFileInfo(docPath).absolutePath();
    const QString file = platform::Prompt().GetOpenFileName(title, folder, filter);
    if (file.isEmpty())
        return {};
    return ResolveResourcePath(folder, file);
}

QByteArray CSimpleHtmlGenerators::GetMediaHTML(const QString&) { return {}; }

QString CSimpleHtmlGenerators::ResolveResourcePath(const QString& docFolder, const QString& file)
{
    // Without the designer's copy offer: relative to the page when it has a
    // folder, else a file address the browser can open.
    if (docFolder.isEmpty())
        return QStringLiteral("file://") + QFileInfo(file).absoluteFilePath();
    // For a page in /site/pages, the file /site/media/a.swf becomes ../media/a.swf.
    return QDir(docFolder).relativeFilePath(file);
}

QByteArray CSimpleHtmlGenerators::RunFormDialog(int, QWidget*) { return {}; }

IHtmlGenerators& ActiveHtmlGenerators()
{
    static CSimpleHtmlGenerators standIn;
    IHtmlGenerators* installed = GetHtmlGenerators();
    return installed ? *installed : standIn;
}
