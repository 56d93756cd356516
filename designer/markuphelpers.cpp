/*
 * Turns a chosen file into link text for a page, hands out layer templates, and converts dialog
 * fields and filters. ResolveResourcePath is the main route: it reads the folder settings, asks
 * the wizard when the file lies elsewhere, copies if told to, and ends in MakeLinkPath, which
 * relies on MakeRelativePath. Paths are compared as plain text with '/' as separator. The layer
 * counter and the last media file live as long as the program and have no locking.
 */
#include "designer/markuphelpers.h"

#include "designer/htmlfactory.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/settings/sectionnames.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kFirstLayerTemplate = 170;
constexpr int kLastLayerTemplate = 174;

int theNextLayer = kFirstLayerTemplate;

// The page folder is itself the key within the section, so each page folder has its own entry. An
// empty stored value counts as no entry.
QString SettingOrFolder(const char* section, const QString& folder)
{
    QString value;
    theSettings.GetString(QString::fromLatin1(section), folder, value);
    return value.isEmpty() ? folder : value;
}

// The leading decimal number of the text (blanks before it skipped), 0 without
// one, held to the 16-bit range so a large size never turns negative.
short LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    long value = 0;
    // The bound stops before another step could overflow: the largest result is 999999999, which
    // fits a 32-bit long. "640px" gives 640, and "40000" is cut to 32767 below.
    for (; i < t.size() && t[i].isDigit() && value < 100000000; ++i)
        value = value * 10 + t[i].digitValue();
    return static_cast<short>(std::clamp(negative ? -value : value, -32768L, 32767L));
}

} // namespace

QString GetFolderOfPath(const QString& path)
{
    // This asks the disk, so "/a/b" gives "/a/b" when it is a folder and "/a" when it is a file or
    // missing.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString GetResourceFolderSetting(const QString& pageFolder)
{
    return SettingOrFolder(kSecRes, pageFolder);
}

QString GetSelectedResourceFolderSetting(const QString& pageFolder)
{
    return SettingOrFolder(kSecResSel, pageFolder);
}

QString MakeRelativePath(const QString& base, const QString& target)
{
    // The empty tests must come first, as the first characters are read right after them.
    if (base.isEmpty() || target.isEmpty() || base[0] != target[0])
        return target;
    if (base == target)
        return {};
    // A plain text comparison, so base needs its closing '/': without it "/site/a" would also
    // count as the parent of "/site/ab/".
    if (target.startsWith(base))
        return QStringLiteral("./") + target.mid(base.size());
    QString b = base;
    QString t = target;
    // Drops equal leading folders one at a time. Base "/site/pages/" and target "/site/img/"
    // shrink to "pages/" and "img/"; the one '/' left in the base gives "../img/".
    for (;;) {
        const int bs = b.indexOf(QLatin1Char('/'));
        const int ts = t.indexOf(QLatin1Char('/'));
        if (bs < 0 || ts < 0 || b.left(bs) != t.left(ts))
            break;
        b = b.mid(bs + 1);
        t = t.mid(ts + 1);
    }
    return QStringLiteral("../").repeated(b.count(QLatin1Char('/'))) + t;
}

bool CanMakeRelativePath(const QString& one, const QString& two)
{
    const QString a = AddTrailingBackslash(one);
    const QString b = AddTrailingBackslash(two);
    // Length 1 is the root or an empty path, which the added separator has turned into "/".
    if (a.size() <= 1 || b.size() <= 1)
        return true;
    // One tree holds every local folder; a relative path exists between any two
    // absolute folders.
    return a.startsWith(QLatin1Char('/')) && b.startsWith(QLatin1Char('/'));
}

QString AddTrailingBackslash(const QString& path)
{
    return EnsureTrailingChar(path, QLatin1Char('/'));
}

QString EnsureTrailingChar(const QString& text, QChar c)
{
    return text.endsWith(c) ? text : text + c;
}

QString* GetLastMediaFile()
{
    // One string for the whole program: callers read and write it through the pointer and must not
    // delete it.
    static QString lastMediaFile;
    return &lastMediaFile;
}

QString MakeLinkPath(const QString& pageFolder, const QString& path)
{
    // Without a '/' the index is -1, so the folder is empty and the whole path becomes the name.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    // An empty page folder stays empty, because "/" would make absolute paths relative to the
    // root; with an empty base the full path is kept.
    const QString base = pageFolder.isEmpty() ? QString() : AddTrailingBackslash(pageFolder);
    QString link = MakeRelativePath(base, folder);
    if (!link.isEmpty() && !link.endsWith(QLatin1Char('/')))
        link += QLatin1Char('/');
    return link + name;
}

QString ResolveResourcePath(const QString& pageFolder, const QString& file, const QString& fileName,
                            const ResourceWizard& wizard, QString* failedCopy)
{
    // Cancel and a failed copy both return empty, so the caller tells them apart by this string,
    // which must not hold an older target.
    if (failedCopy)
        failedCopy->clear();
    const QString name = fileName.isEmpty() ? QFileInfo(file).fileName() : fileName;
    const QString resourceFolder = GetResourceFolderSetting(pageFolder);
    QString path = file;
    if (!GetFolderOfPath(file).startsWith(resourceFolder)) {
        CResourceChoice answer;
        answer.documentFolder = resourceFolder;
        answer.selectedFolder = GetSelectedResourceFolderSetting(pageFolder);
        // The wizard may change the choice and both folders in the answer. A missing wizard counts
        // as Cancel.
        if (!wizard || !wizard(answer))
            return {};
        switch (answer.choice) {
        case 0:
        case 1: {
            const QString target =
                AddTrailingBackslash(answer.choice == 0 ? answer.documentFolder : answer.selectedFolder) + name;
            // A file of that name already there is kept and linked to.
            if (!QFileInfo::exists(target) && !QFile::copy(file, target)) {
                if (failedCopy)
                    *failedCopy = target;
                return {};
            }
            path = target;
            break;
        }
        case 2:
            return QStringLiteral("file://") + (file.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                   file;
        default:
            break;
        }
    }
    return MakeLinkPath(pageFolder, path);
}

QString GetNextLayerHTML()
{
    const QString text = LoadStr(theNextLayer);
    // The step comes after loading, so the first call gives template 170, the fifth 174 and the
    // sixth 170 again.
    if (++theNextLayer > kLastLayerTemplate)
        theNextLayer = kFirstLayerTemplate;
    return text;
}

void FillMediaGenerator(const CMediaOptions& options, CHTMLMedia& media)
{
    media.m_strName = options.name;
    media.m_strSource = options.source;
    media.m_bUseEmbed = options.embed;
    // An empty field leaves the generator's own size, initially -1 for no attribute; text without
    // digits gives 0.
    if (!options.width.isEmpty())
        media.m_nWidth = LeadingNumber(options.width);
    if (!options.height.isEmpty())
        media.m_nHeight = LeadingNumber(options.height);
    media.m_nPlayCount = options.playCount.isEmpty() ? short(1) : LeadingNumber(options.playCount);
    media.m_bAutoRewind = options.autoRewind;
    media.m_bAutoStart = options.autoStart;
    media.m_bClickToPlay = options.clickToPlay;
    media.m_bMute = options.mute;
    media.m_bShowControls = options.showControls;
    media.m_bShowDisplay = options.showDisplay;
    media.m_bShowTracker = options.showTracker;
}

QString DialogFilter(const QString& barFilter)
{
    // Skipping empty parts removes the closing "||", leaving name and pattern pairs; a name
    // without a pattern is dropped. "Images (*.gif)|*.gif;*.jpg|All|*.*||" becomes "Images (*.gif
    // *.jpg);;All (*)".
    const QStringList parts = barFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, with or without an extension.
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        QString name = parts[i];
        const int paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0)
            name = name.left(paren).trimmed();
        filters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
