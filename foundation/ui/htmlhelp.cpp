/*
 * Shows a help book in one shared viewer window. Each call works out the book's folder and the
 * wanted parent, and keeps the current viewer only if both match. Otherwise it builds a new
 * viewer, which takes over g_viewer once its book has opened.
 */
#include "foundation/ui/htmlhelp.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/ui/helpviewer.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
// Becomes null by itself when the viewer is deleted, so closing the window leaves no stale
// pointer.
QPointer<CHelpViewer> g_viewer;
}

QString GetHelpBookFolder(const QString& helpFile, bool inManualFolder)
{
    // With inManualFolder, "jsmanual.chm" gives the application folder followed by
    // "Bin/Manual/jsmanual"; without it, just "jsmanual".
    QString name = helpFile;
    if (name.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive))
        name.chop(4);
    return inManualFolder ? GetAppFolder() + QStringLiteral("Bin/Manual/") + name : name;
}

CHelpViewer* GetHelpViewer() { return g_viewer; }

void ShowHtmlHelp(QWidget* owner, const QString& helpFile, const QString& keyword, bool inManualFolder)
{
    // Cleaned so that two spellings of one path compare equal below.
    const QString folder = QDir::cleanPath(GetHelpBookFolder(helpFile, inManualFolder));
    short onTop = 0;
    theSettings.GetInt(QString::fromLatin1(kSecGeneral), QStringLiteral("HelpOnTop"), onTop);
    QWidget* parent = onTop ? owner : nullptr;

    // One window per book: asking again for the same book reuses it.
    if (!g_viewer || g_viewer->GetBookFolder() != folder || g_viewer->parentWidget() != parent) {
        // Deferred, as the call may come from the old viewer's own event handling.
        if (g_viewer)
            g_viewer->deleteLater();
        auto* viewer = new CHelpViewer(parent);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        if (!viewer->OpenBook(folder)) {
            delete viewer;
            platform::MessageBox(QStringLiteral("The help file %1 could not be opened.").arg(helpFile), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        g_viewer = viewer;
    }
    g_viewer->ShowStartPage();
    if (!keyword.isEmpty())
        g_viewer->ShowKeyword(keyword);
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
}
