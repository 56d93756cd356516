/*
 * Resolves a path, a file name or an address to one URL, and decides whether a loaded URL shows
 * the page that was asked for. The comparison resolves its page through the same function that
 * serves navigation, so both read a text by the same rules. Nothing here keeps state, but the
 * results depend on which files exist at the time of the call.
 */
#include "browser/pageaddress.h"

#include <QDir>
#include <QFileInfo>

namespace {
QUrl Comparable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
}
}

QUrl PageUrl(const QString& pageOrAddress, const QString& folder)
{
    const QString text = pageOrAddress.trimmed();
    if (text.isEmpty())
        return QUrl();
    if (text.startsWith(QLatin1Char('/'))) {
        // "page.html#part" names a place in page.html unless a file has that very name.
        const int hash = text.lastIndexOf(QLatin1Char('#'));
        if (hash < 0 || QFileInfo::exists(text))
            return QUrl::fromLocalFile(text);
        // fromLocalFile takes '#' as part of the file name and encodes it, so the part is split
        // off first: "/a/p.html#top" becomes the file /a/p.html with the fragment "top".
        QUrl url = QUrl::fromLocalFile(text.left(hash));
        url.setFragment(text.mid(hash + 1));
        return url;
    }
    // A name that exists beside us is a file even when it looks like a host name.
    if (!text.contains(QLatin1String("://"))) {
        const QString base = folder.isEmpty() ? QDir::currentPath() : folder;
        const QFileInfo fi(QDir(base), text);
        if (fi.exists())
            return QUrl::fromLocalFile(fi.absoluteFilePath());
    }
    return QUrl::fromUserInput(text, folder.isEmpty() ? QDir::currentPath() : folder);
}

bool IsSamePage(const QString& pageToOpen, const QUrl& loaded)
{
    const QUrl wanted = PageUrl(pageToOpen);
    if (!wanted.isValid() || wanted.isEmpty() || !loaded.isValid())
        return false;
    const QUrl a = Comparable(wanted), b = Comparable(loaded);
    // Scheme and host ignore case; a path or query that differs in case is another page.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port() &&
           a.path(QUrl::FullyDecoded) == b.path(QUrl::FullyDecoded) &&
           a.query(QUrl::FullyDecoded) == b.query(QUrl::FullyDecoded) &&
           a.userName(QUrl::FullyDecoded) == b.userName(QUrl::FullyDecoded);
}

QString ExistingLocalFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

QString QtFileFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts in pairs: "Text|*.txt;*.log||" gives "Text (*.txt *.log)", then the empty
    // name at index 2 ends the loop.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QLatin1String(";;"));
}
