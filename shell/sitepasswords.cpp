#include "shell/sitepasswords.h"

#include "foundation/inifile.h"
#include "platform/profilestore.h"
#include "shell/websites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace websites {
namespace {
const QString& PasswordKey()
{
    static const QString key = QString::fromLatin1(kKeyPassword);
    return key;
}

void LoadPasswords(CIniFile& store)
{
    const QString path = SitePasswordFile();
    if (QFileInfo(path).isFile())
        store.Load(path);
}

// Kept as base64 so that blanks at either end and any other character survive the
// settings format, which trims its lines.
QString Encode(const QString& password) { return QString::fromLatin1(password.toUtf8().toBase64()); }
QString Decode(const QString& text) { return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())); }
}

QString SitePasswordFile()
{
    return QFileInfo(platform::UserProfile().FilePath()).absolutePath() + QStringLiteral("/SitePasswords.ini");
}

bool MakePrivateFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // An older file may have been readable by others.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

bool SavePrivateSettings(CIniFile& store, const QString& path)
{
    // The rewrite keeps the mode of the file it replaces.
    return MakePrivateFile(path) && store.SaveAs(path) != 0;
}

QString GetSitePassword(CIniFile& settings, const QString& site)
{
    CIniFile store;
    LoadPasswords(store);
    QString password;
    if (store.GetString(site, PasswordKey(), password))
        return Decode(password);
    QString plain;
    if (!settings.GetString(site, PasswordKey(), plain))
        return QString();
    if (SetSitePassword(settings, site, plain))
        settings.Save();
    return plain;
}

bool SetSitePassword(CIniFile& settings, const QString& site, const QString& password)
{
    CIniFile store;
    LoadPasswords(store);
    store.SetString(site, PasswordKey(), password.isEmpty() ? QString() : Encode(password));
    if (password.isEmpty())
        store.RemoveSection(site);
    if (!SavePrivateSettings(store, SitePasswordFile()))
        return false;
    settings.SetString(site, PasswordKey(), QString());
    return true;
}

void RemoveSitePassword(const QString& site)
{
    CIniFile store;
    LoadPasswords(store);
    if (!store.HasSection(site))
        return;
    store.RemoveSection(site);
    SavePrivateSettings(store, SitePasswordFile());
}
}
