#include "platform/ui/desktopopen.h"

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
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath())
                                                  : QUrl(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }
}
