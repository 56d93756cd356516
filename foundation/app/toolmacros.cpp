/*
 * Turns tool templates with "$(Name)" tokens into finished text or argument lists, and maps files
 * to addresses on the local server. One value object serves a whole expansion, so a command with
 * several arguments looks up each address at most once. A token for the local address leads from
 * the scan to the settings, from there to a prompt and a dialog if no root is stored, and last to
 * the plain prefix mapping.
 */
#include "foundation/app/toolmacros.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/app/frameroles.h"
#include "platform/prompt.h"

#include <QProcess>

QString MakeMacroToken(const QString& name)
{
    return QStringLiteral("$(") + name + QLatin1Char(')');
}

namespace {
// One expansion's macro values; the two addresses are worked out on first use only.
class CMacroValues {
public:
    CMacroValues(const QString& filePath, const QString& fileDir, const QString& fileName, const QString& fileExt)
        : m_filePath(filePath), m_fileDir(fileDir), m_fileName(fileName), m_fileExt(fileExt)
    {
    }

    // False for a name that is no macro.
    bool Value(QStringView name, QString& out)
    {
        if (name == QLatin1String("WindowsDir"))
            out = QStringLiteral(QUARN_WINDOWS_DIR);
        else if (name == QLatin1String("SystemDir"))
            out = QStringLiteral(QUARN_SYSTEM_DIR);
        else if (name == QLatin1String("AppDir")) {
            out = GetAppFolder();
            // Tools get the folder without its final slash, so "$(AppDir)/x" has only one; the
            // size test keeps a folder "/" from becoming empty.
            if (out.size() > 1 && out.endsWith(QLatin1Char('/')))
                out.chop(1);
        } else if (name == QLatin1String("LocalhostFilePath")) {
            // The flag, not the text, marks the lookup as done: a declined prompt leaves the plain
            // path here, and the next token must not bring up the question again.
            if (!m_localhost) {
                m_localhostUrl = GetLocalhostUrl(m_filePath);
                m_localhost = true;
            }
            out = m_localhostUrl;
        } else if (name == QLatin1String("InternetFilePath")) {
            if (!m_internet) {
                // Without a sites service the token becomes an empty text; it is still a known
                // macro, so it does not stay in the output.
                IWebSites* sites = FrameRoles().webSites;
                m_internetUrl = sites ? sites->GetInternetFileURL(m_filePath, false) : QString();
                m_internet = true;
            }
            out = m_internetUrl;
        } else if (name == QLatin1String("FilePath"))
            out = m_filePath;
        else if (name == QLatin1String("FileDir"))
            out = m_fileDir;
        else if (name == QLatin1String("FileName"))
            out = m_fileName;
        else if (name == QLatin1String("FileExt"))
            out = m_fileExt;
        else
            return false;
        return true;
    }

    QString Expand(const QString& templ)
    {
        QString out;
        out.reserve(templ.size());
        qsizetype i = 0;
        // The first ')' after the last "$(" looked at: it stays valid for the next
        // "$(" before it, so a run of "$(" without macros is read once, not once per "$(".
        qsizetype close = -1;
        while (i < templ.size()) {
            const qsizetype start = templ.indexOf(QLatin1String("$("), i);
            if (start < 0)
                break;
            if (close < start + 2)
                close = templ.indexOf(QLatin1Char(')'), start + 2);
            // Without a ")" no later token can be complete either, so the rest goes out as it
            // stands.
            if (close < 0)
                break;
            QString value;
            // In "$($(FileName))" the first ")" is at 12. The name read from 2 is "$(FileName", no
            // macro, so "$(" is copied and i becomes 2. The next start is 2, close is still 12 and
            // the name is FileName; i then becomes 13 and the last ")" is copied after the loop.
            if (!Value(QStringView(templ).mid(start + 2, close - start - 2), value)) {
                // Not a macro: keep "$(" and look again just after it, so that
                // "$($(FileName))" still finds the inner one.
                out += QStringView(templ).mid(i, start + 2 - i);
                i = start + 2;
                continue;
            }
            out += QStringView(templ).mid(i, start - i);
            out += value;
            i = close + 1;
        }
        out += QStringView(templ).mid(i);
        return out;
    }

private:
    QString m_filePath, m_fileDir, m_fileName, m_fileExt;
    bool m_localhost = false, m_internet = false;
    QString m_localhostUrl, m_internetUrl;
};
}

QString ExpandToolMacros(const QString& templ, const QString& filePath, const QString& fileDir,
                         const QString& fileName, const QString& fileExt)
{
    return CMacroValues(filePath, fileDir, fileName, fileExt).Expand(templ);
}

QStringList ExpandToolCommand(const QString& templ, const QString& filePath, const QString& fileDir,
                              const QString& fileName, const QString& fileExt)
{
    CMacroValues values(filePath, fileDir, fileName, fileExt);
    QStringList args = QProcess::splitCommand(templ);
    for (QString& arg : args)
        arg = values.Expand(arg);
    return args;
}

QStringList ExpandToolCommand(const QString& templ, const CToolFile& file)
{
    return ExpandToolCommand(templ, file.filePath, file.fileDir, file.fileName, file.fileExt);
}

QString MapToLocalhostUrl(const QString& path, const QString& root)
{
    QString prefix = root;
    // An empty root would otherwise become "/" and match absolute paths.
    if (prefix.isEmpty())
        return path;
    // The separator keeps siblings out: with root "/srv/www", "/srv/www2/a.htm" comes back
    // unchanged, while "/srv/www/sub/a.htm" becomes the server address plus "sub/a.htm".
    if (!prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');
    if (!path.startsWith(prefix))
        return path;
    QString url = QLatin1String(kLocalhostRootUrl) + path.mid(prefix.size());
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return url;
}

QString GetLocalhostUrl(const QString& path, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    const QString section = QString::fromLatin1(kSecServer);
    const QString key = LoadStr(IDS_KEY_ROOT);
    QString root;
    if (!theSettings.GetString(section, key, root)) {
        if (platform::MessageBox(QStringLiteral("The root folder of the local server is not specified. Would you like to specify it?"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            if (cancelled)
                *cancelled = true;
            return path;
        }
        IWebSites* sites = FrameRoles().webSites;
        // The dialog has to be accepted before the setting is read again, so that the second read
        // sees what was entered. If there is still no root, this counts as cancelled.
        if (!sites || !sites->ShowLocalServerDialog() || !theSettings.GetString(section, key, root)) {
            if (cancelled)
                *cancelled = true;
            return path;
        }
    }
    return MapToLocalhostUrl(path, root);
}
