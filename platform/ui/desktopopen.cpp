/*
 * Both ways of opening go through one replaceable function: when set, it gets the text unchanged
 * and its answer is final, otherwise QDesktopServices is asked. OpenInBrowser adds the message on
 * failure.
 */
#include "platform/ui/desktopopen.h"
#include "platform/prompt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {
std::function<bool(const QString&)>& Opener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}
}

bool OpenWithDesktop(const QString& fileOrUrl)
{
    if (Opener())
        return Opener()(fileOrUrl);
    // An existing file wins over a reading as a URL; a relative name is resolved against the
    // current directory.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath())
                                                  : QUrl(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

bool OpenInBrowser(const QString& pageOrUrl)
{
    if (OpenWithDesktop(pageOrUrl))
        return true;
    MessageBox(QStringLiteral("No web browser was found to show %1.\nInstall a web browser or choose the desktop's "
                              "default browser, then try again.")
                   .arg(pageOrUrl),
               MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void SetDesktopOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }
}
