/*
 * Makes the text of a new HTML page and works with folders of ready designs: it lists their names,
 * finds a design's start page and copies a design's whole tree. The functions share no state;
 * results come back as values, or through the pages list of CopyDesign.
 */
#include "shell/newpage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace newpage {

QString PagePath(const QString& folder, const QString& name)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += name;
    // The dot is looked for in the name alone, so dots in the folder don't count: "news" becomes
    // "news.htm", while "news.php" and "v1.2" stay as given.
    if (!name.contains(QLatin1Char('.')))
        path += QStringLiteral(".htm");
    return path;
}

// For example, rgb 0x804020 has 0x20 in its lowest byte and gives "#204080". Each position but
// None links the menu's files and calls writeMenus on load; Top alone also runs MenuInit inside
// the body.
QByteArray PageText(const QString& title, unsigned rgb, MenuPosition menu)
{
    // Colours are held red in the lowest byte and written red first.
    const QString colour = QStringLiteral("#%1%2%3")
                               .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                               .toUpper();
    QString page = QStringLiteral("<html>\r\n<head>\r\n<title>%1</title>\r\n").arg(title.toHtmlEscaped());
    if (menu != MenuPosition::None)
        page += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"webmenu.css\">\r\n"
                               "<script type=\"text/javascript\" src=\"webmenu.js\"></script>\r\n");
    // The colour goes into its own literal before being appended, so a "%1" typed in the title is
    // left alone.
    page += QStringLiteral("</head>\r\n<body bgcolor=\"%1\"").arg(colour);
    if (menu != MenuPosition::None)
        page += QStringLiteral(" onload=\"writeMenus()\"");
    page += QStringLiteral(">\r\n");
    if (menu == MenuPosition::Top)
        page += QStringLiteral("<script type=\"text/javascript\">MenuInit();</script>\r\n");
    page += QStringLiteral("\r\n</body>\r\n</html>\r\n");
    return page.toUtf8();
}

QStringList DesignNames(const QString& templatesFolder)
{
    QStringList names;
    for (const QFileInfo& info : QDir(templatesFolder).entryInfoList({QStringLiteral("*.bmp")}, QDir::Files))
        names << info.completeBaseName();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString DesignStartPage(const QString& designFolder)
{
    // The order decides: index.htm wins when both exist. A folder bearing one of these names is
    // passed over.
    for (const char* name : {"/index.htm", "/index.php"}) {
        const QString page = designFolder + QLatin1String(name);
        if (QFileInfo(page).isFile())
            return page;
    }
    return QString();
}

// One failed file doesn't end the copy: the rest are still tried and the result is false. When the
// source folder is missing, pages is left untouched.
bool CopyDesign(const QString& from, const QString& to, QStringList* pages)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    bool ok = true;
    QStringList htm, html;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            ok = false;
            continue;
        }
        // A file already at the target is kept, counts as success and is still listed among the
        // pages.
        if (!QFileInfo::exists(target) && !QFile::copy(file, target)) {
            ok = false;
            continue;
        }
        if (target.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
            htm << target;
        else if (target.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            html << target;
    }
    // With a.htm and b.html copied, only a.htm is listed; .html pages appear when there is no .htm
    // at all.
    if (pages) {
        *pages = htm.isEmpty() ? html : htm;
        pages->sort();
    }
    return ok;
}
}
