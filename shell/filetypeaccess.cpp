/*
 * Makes this program the desktop's handler for a file type and tells whether it is.
 * RegisterJsFileTypeFor fills a record, and WriteAll then sets the default application and writes
 * the desktop entry, both under the same desktop id. IsJsFileTypeRegisteredFor asks the desktop
 * rather than a record, so it also notices a default changed by another program.
 */
#include "shell/filetypeaccess.h"
#include "shell/shell_ids.h"

#include "platform/mimeassoc.h"

namespace {
const QStringList kJsMimeTypes{QStringLiteral("application/javascript"), QStringLiteral("text/javascript")};
}

void CGCFileTypeAccess::ClearFields() { *this = CGCFileTypeAccess(); }

bool CGCFileTypeAccess::WriteAll()
{
    WriteExtensionKey();
    WriteDocumentTypeKey();
    return true;
}

bool CGCFileTypeAccess::WriteExtensionKey()
{
    // The extension only decides whether this step runs; the MIME types carry the association.
    if (m_extension.isEmpty() || m_desktopId.isEmpty())
        return true;
    for (const QString& mime : m_mimeTypes)
        platform::SetDefaultApplication(mime, m_desktopId);
    return true;
}

bool CGCFileTypeAccess::WriteDocumentTypeKey()
{
    if (m_documentClassName.isEmpty() || m_desktopId.isEmpty())
        return true;
    platform::DesktopEntry entry;
    // The desktop entry needs a name; the description is written empty by the program.
    entry.name = m_documentDescription.isEmpty() ? m_documentClassName : m_documentDescription;
    entry.comment = m_documentDescription;
    // The document's own command comes first, the general one fills in when it is empty.
    entry.exec = m_documentShellOpenCommand.isEmpty() ? m_shellOpenCommand : m_documentShellOpenCommand;
    entry.icon = m_documentDefaultIcon;
    entry.mimeTypes = m_mimeTypes;
    platform::WriteDesktopEntry(m_desktopId, entry);
    return true;
}

bool RegisterJsFileTypeFor(const QString& programPath)
{
    CGCFileTypeAccess type;
    // %f is the desktop entry code for a single file; it is added after the quoting so that it
    // stays outside the quoted path.
    const QString command = platform::QuoteExecArgument(programPath) + QStringLiteral(" %f");
    type.SetExtension(QStringLiteral("js"));
    type.SetShellOpenCommand(command);
    type.SetDocumentShellOpenCommand(command);
    type.SetDocumentClassName(QString::fromLatin1(kJsDocTypeId));
    type.SetDocumentDefaultIcon(programPath);
    type.SetDesktopId(QString::fromLatin1(kJsDesktopId));
    type.SetMimeTypes(kJsMimeTypes);
    return type.WriteAll();
}

bool IsJsFileTypeRegisteredFor()
{
    const QString desktopId = platform::DefaultApplication(kJsMimeTypes.first());
    if (desktopId.isEmpty())
        return false;
    return platform::DesktopEntryExec(desktopId).toLower().contains(QStringLiteral("quarn"));
}
