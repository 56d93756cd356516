/*
 * Small text and path helpers that keep no state. Letter case is folded for ASCII only, through
 * AsciiLower, so other letters keep their case in build file checks and path keys. FileUrlToPath
 * ends in NormalizePath, so addresses and plain paths give keys that can be compared.
 * InsertIntoTag leaves the search to CTexterWB and changes the page only after every check has
 * passed.
 */
#include "foundation/globalhelpers.h"

#include "foundation/appservices.h"
#include "foundation/pathutil.h"
#include "foundation/texterwb.h"

#include <QUrl>

#include <algorithm>

namespace {
QString AsciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}
}

void SortStrings(QStringList& array, bool descending)
{
    if (array.isEmpty())
        return;
    // UTF-8 keeps the order of code points, which is the byte order of the file text.
    std::stable_sort(array.begin(), array.end(), [descending](const QString& a, const QString& b) {
        // Equal strings give false in both directions, as the sort requires, so duplicates keep
        // their order even when descending. Comparing QString directly would go by UTF-16 units
        // and put characters above U+FFFF before U+E000.
        const int c = a.toUtf8().compare(b.toUtf8());
        return descending ? c > 0 : c < 0;
    });
}

int GetBuildFileKind(const QString& path)
{
    QString title, ext;
    GetPathPart(path, title, 2);
    GetPathPart(path, ext, 3);
    // The title is tested before the extension, so a makefile is recognised whatever its
    // extension.
    if (AsciiLower(title) == QLatin1String("makefile"))
        return BUILD_FILE_MAKEFILE;
    ext = AsciiLower(ext);
    if (ext == QLatin1String("cs"))
        return BUILD_FILE_CS;
    if (ext == QLatin1String("mak"))
        return BUILD_FILE_MAK;
    return BUILD_FILE_NONE;
}

QString GetFileFolder(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // Without this case a file in the root would give an empty text, the same as a bare name.
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString NormalizePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return AsciiLower(p);
}

QString FileUrlToPath(const QString& url)
{
    QString text = url;
    if (text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        text.remove(0, 7);
        // "file://host/path": only the local host is this machine.
        if (text.startsWith(QLatin1String("localhost/"), Qt::CaseInsensitive))
            text.remove(0, 9);
        text = QUrl::fromPercentEncoding(text.toUtf8());
    }
    return NormalizePath(text);
}

QString GetToolsFolder() { return GetAppFolder() + QStringLiteral("Bin/Tools/"); }

QString GetExternalToolsFile() { return GetToolsFolder() + QStringLiteral("External.tools"); }

QString GetWebMenuScriptName(bool topMenu)
{
    return topMenu ? QStringLiteral("webmenu.js") : QStringLiteral("lwebmenu.js");
}

QString GetWebMenuStyleName() { return QStringLiteral("webmenu.css"); }

QString QuoteText(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

bool InsertIntoTag(QByteArray& html, const QByteArray& tagText, const QByteArray& text, int where)
{
    QPair<int, int> range;
    if (!CTexterWB(html).FindRange(tagText, range, 0, true))
        return false;
    const qsizetype found = range.first;
    // range.second is taken as the last matched character, so the search for '>' starts just
    // behind it.
    const qsizetype end = range.second + 1;
    const qsizetype close = html.indexOf('>', end);
    const qsizetype nextOpen = html.indexOf('<', end);
    // A page whose last tag this is has no '<' after it; the tag is closed all the same.
    if (close < 0 || (nextOpen >= 0 && nextOpen < close))
        return false;
    // With "<body" found in "<body id=a><p>", the text goes before "<body", after "id=a>", or
    // directly behind "id=a". In the last case it must bring its own leading space.
    switch (where) {
    case INSERT_BEFORE_TAG: html.insert(found, text); break;
    case INSERT_AFTER_TAG: html.insert(close + 1, text); break;
    case INSERT_IN_TAG: html.insert(close, text); break;
    default: return false;
    }
    return true;
}
