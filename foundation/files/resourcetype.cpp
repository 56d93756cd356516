/*
 * Sorts files into resource types by extension and finds where shortcuts lead. GetResourceType
 * cuts the extension out of the text, lowers it and looks it up in the tables, where the first
 * match decides. ResolveShortcut asks the file system about symbolic links and reads ".desktop"
 * files through DesktopEntryValue. The two functions share only AsciiLower and keep no state
 * between calls.
 */
#include "foundation/files/resourcetype.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
struct TypeList {
    int type;
    const char* const* extensions;
};

// Entries must be in small letters, because the looked-up text is lowered first, and each list
// must end in nullptr, which stops the search loop.
const char* const kImages[] = {"gif", "bmp", "pcx", "tga", "jpg", "jpeg", "tif", "tiff", "dib", "png", "rle", nullptr};
const char* const kVideos[] = {"avi", "mpg", "mpeg", "mov", nullptr};
const char* const kSounds[] = {"wav", "mid", "rmi", "mp3", nullptr};
const char* const kPrograms[] = {"exe", "bat", "dll", nullptr};
const char* const kPages[] = {"htm", "html", "asp", nullptr};
const char* const kPhp[] = {"php", "php3", "php4", "php5", nullptr};
const char* const kFlash[] = {"swf", nullptr};
const char* const kScripts[] = {"js", nullptr};
const char* const kXml[] = {"xml", nullptr};

const TypeList kTypes[] = {
    {RES_TYPE_IMAGE, kImages}, {RES_TYPE_VIDEO, kVideos}, {RES_TYPE_SOUND, kSounds},
    {RES_TYPE_PROGRAM, kPrograms}, {RES_TYPE_PAGE, kPages}, {RES_TYPE_PHP, kPhp},
    {RES_TYPE_FLASH, kFlash}, {RES_TYPE_SCRIPT, kScripts}, {RES_TYPE_XML, kXml},
};

QByteArray AsciiLower(const QString& text)
{
    // Bytes of non-ASCII characters in UTF-8 lie outside A to Z, so they pass through unchanged.
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return bytes;
}

// The value of key in the "[Desktop Entry]" group; false when the group or key is missing.
bool DesktopEntryValue(const QByteArray& text, const QByteArray& key, QByteArray* value)
{
    bool inEntry = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Every group header sets the flag anew, so keys of later groups are not taken for
            // keys of the entry.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.startsWith('#'))
            continue;
        const int eq = line.indexOf('=');
        // The whole key must match, so "URL[de]" is not "URL"; a line starting with '=' has no
        // key.
        if (eq > 0 && line.left(eq).trimmed() == key) {
            *value = line.mid(eq + 1).trimmed();
            return true;
        }
    }
    return false;
}

// A desktop file is small; anything larger is not a shortcut worth reading.
constexpr qint64 kMaxDesktopFile = 64 * 1024;
}

int GetResourceType(const QString& pathOrExtension)
{
    QString ext = pathOrExtension;
    const int dot = ext.lastIndexOf(QLatin1Char('.'));
    const int slash = qMax(ext.lastIndexOf(QLatin1Char('/')), ext.lastIndexOf(QLatin1Char('\\')));
    // "pics/Logo.PNG" has its dot at 9 and slash at 4, giving "PNG". A dot before the last slash
    // belongs to a folder, so "a.png/readme" is RES_TYPE_OTHER. With neither sign the whole text
    // counts as the extension.
    if (dot > slash)
        ext = ext.mid(dot + 1);
    else if (slash >= 0)
        return RES_TYPE_OTHER;
    const QByteArray lower = AsciiLower(ext);
    for (const TypeList& list : kTypes)
        for (const char* const* e = list.extensions; *e; ++e)
            if (lower == *e)
                return list.type;
    return RES_TYPE_OTHER;
}

QString ResolveShortcut(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Followed to the end; a link whose chain is broken names the last target it reached.
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    if (!AsciiLower(info.fileName()).endsWith(".desktop"))
        return path;
    QFile file(path);
    if (info.size() > kMaxDesktopFile || !file.open(QIODevice::ReadOnly))
        return QString();
    // The read is bounded too, in case the file has grown since its size was taken.
    const QByteArray text = file.read(kMaxDesktopFile);
    QByteArray type, address;
    if (!DesktopEntryValue(text, "Type", &type) || type != "Link" || !DesktopEntryValue(text, "URL", &address)
        || address.isEmpty())
        return QString();
    const QUrl url(QString::fromUtf8(address));
    // A bare path stays as it is; so does an address that is no local file.
    return url.isLocalFile() ? url.toLocalFile() : QString::fromUtf8(address);
}
