// GLib names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "shell/sitepasswords.h"

#include "foundation/settings/inifile.h"
#include "platform/profilestore.h"
#include "shell/websites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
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

// ---- the private file ------------------------------------------------------------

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

bool FileLookup(const QString& site, QString& password)
{
    CIniFile store;
    LoadPasswords(store);
    QString encoded;
    if (!store.GetString(site, PasswordKey(), encoded))
        return false;
    password = Decode(encoded);
    return true;
}

// Writes the remaining passwords back; a file left without any goes.
bool SaveFile(CIniFile& store)
{
    if (store.GetSectionNames().isEmpty()) {
        const QString path = SitePasswordFile();
        return !QFileInfo::exists(path) || QFile::remove(path);
    }
    return SavePrivateSettings(store, SitePasswordFile());
}

bool FileStore(const QString& site, const QString& password)
{
    CIniFile store;
    LoadPasswords(store);
    store.SetString(site, PasswordKey(), password.isEmpty() ? QString() : Encode(password));
    if (password.isEmpty())
        store.RemoveSection(site);
    // An empty store is still written here: the caller asked for a write it can check.
    return SavePrivateSettings(store, SitePasswordFile());
}

void FileRemove(const QString& site)
{
    if (!QFileInfo(SitePasswordFile()).isFile())
        return;
    CIniFile store;
    LoadPasswords(store);
    if (!store.HasSection(site))
        return;
    // Removing a section alone leaves the store clean; the emptied key marks the change.
    store.SetString(site, PasswordKey(), QString());
    store.RemoveSection(site);
    SaveFile(store);
}

// ---- the desktop's secret store ----------------------------------------------------

// libsecret, with GIO and GObject, is loaded when the store is first asked for, not
// at start-up: the calls used here are taken from it then (GLib's among them, which
// the library brings).
struct SecretCalls {
    GDBusConnection* (*bus_get_sync)(GBusType, GCancellable*, GError**);
    void (*connection_set_exit_on_close)(GDBusConnection*, gboolean);
    GVariant* (*connection_call_sync)(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                      GVariant*, const GVariantType*, GDBusCallFlags, gint, GCancellable*, GError**);
    void (*object_unref)(gpointer);
    GVariant* (*variant_new)(const gchar*, ...);
    void (*variant_get)(GVariant*, const gchar*, ...);
    void (*variant_unref)(GVariant*);
    void (*clear_error)(GError**);
    gchar* (*lookup_sync)(const SecretSchema*, GCancellable*, GError**, ...);
    void (*password_free)(gchar*);
    gboolean (*store_sync)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**, ...);
    gboolean (*clear_sync)(const SecretSchema*, GCancellable*, GError**, ...);
};

template <class F> bool Take(void* library, const char* name, F& call)
{
    call = reinterpret_cast<F>(dlsym(library, name));
    return call != nullptr;
}

// Null when the library is not there: the passwords stay in the private file then.
const SecretCalls* Secret()
{
    static const SecretCalls* loaded = [] () -> const SecretCalls* {
        void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static SecretCalls c{};
        const bool all = Take(library, "g_bus_get_sync", c.bus_get_sync)
            & Take(library, "g_dbus_connection_set_exit_on_close", c.connection_set_exit_on_close)
            & Take(library, "g_dbus_connection_call_sync", c.connection_call_sync)
            & Take(library, "g_object_unref", c.object_unref) & Take(library, "g_variant_new", c.variant_new)
            & Take(library, "g_variant_get", c.variant_get) & Take(library, "g_variant_unref", c.variant_unref)
            & Take(library, "g_clear_error", c.clear_error)
            & Take(library, "secret_password_lookup_sync", c.lookup_sync)
            & Take(library, "secret_password_free", c.password_free)
            & Take(library, "secret_password_store_sync", c.store_sync)
            & Take(library, "secret_password_clear_sync", c.clear_sync);
        return all ? &c : nullptr;
    }();
    return loaded;
}

const SecretSchema* Schema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.quarn.SitePassword";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "site";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// The session bus the secret store would be reached on, when there is one. Without
// an address GLib would try to launch a bus of its own.
bool SessionBusKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool SecretServiceRuns()
{
    if (!SessionBusKnown())
        return false;
    const SecretCalls* g = Secret();
    if (!g)
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g->bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g->clear_error(&error);
        return false;
    }
    // A session bus that goes away must not take the editor with it.
    g->connection_set_exit_on_close(bus, FALSE);
    // Only a running store counts: asking the bus to start one could hang on a prompt.
    // A type is its type string.
    GVariant* reply = g->connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g->variant_new("(s)", "org.freedesktop.secrets"), reinterpret_cast<const GVariantType*>("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &error);
    g->object_unref(bus);
    if (!reply) {
        g->clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g->variant_get(reply, "(b)", &owned);
    g->variant_unref(reply);
    return owned;
}

// False when the store could not be asked; found tells whether it holds a password.
bool SecretLookup(const QString& site, QString& password, bool& found)
{
    GError* error = nullptr;
    const QByteArray name = site.toUtf8();
    const SecretCalls* g = Secret();
    gchar* secret = g->lookup_sync(Schema(), nullptr, &error, "site", name.constData(), nullptr);
    if (error) {
        g->clear_error(&error);
        return false;
    }
    found = secret != nullptr;
    if (secret) {
        password = QString::fromUtf8(secret);
        g->password_free(secret);
    }
    return true;
}

bool SecretStore(const QString& site, const QString& password)
{
    GError* error = nullptr;
    const QByteArray name = site.toUtf8();
    const QByteArray label = QStringLiteral("Quarn: password of the web site %1").arg(site).toUtf8();
    const QByteArray secret = password.toUtf8();
    const SecretCalls* g = Secret();
    const gboolean ok = g->store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                      nullptr, &error, "site", name.constData(), nullptr);
    g->clear_error(&error);
    return ok;
}

bool SecretClear(const QString& site)
{
    GError* error = nullptr;
    const QByteArray name = site.toUtf8();
    const SecretCalls* g = Secret();
    g->clear_sync(Schema(), nullptr, &error, "site", name.constData(), nullptr);
    const bool ok = error == nullptr;
    g->clear_error(&error);
    return ok;
}

// Moves the passwords of the file into the secret store; the file keeps only what
// could not be moved and goes when nothing is left.
void MoveFileToSecretStore()
{
    if (!QFileInfo(SitePasswordFile()).isFile())
        return;
    CIniFile store;
    LoadPasswords(store);
    bool moved = false;
    for (const QString& site : store.GetSectionNames()) {
        QString encoded;
        if (store.GetString(site, PasswordKey(), encoded) && !SecretStore(site, Decode(encoded)))
            continue;
        store.SetString(site, PasswordKey(), QString());
        store.RemoveSection(site);
        moved = true;
    }
    if (moved || store.GetSectionNames().isEmpty())
        SaveFile(store);
}

bool UseSecretStore()
{
    if (ActivePasswordStore() != PasswordStore::SecretService)
        return false;
    MoveFileToSecretStore();
    return true;
}
}

QString SitePasswordFile()
{
    return QFileInfo(platform::UserProfile().FilePath()).absolutePath() + QStringLiteral("/SitePasswords.ini");
}

PasswordStore ActivePasswordStore()
{
    return SecretServiceRuns() ? PasswordStore::SecretService : PasswordStore::PrivateFile;
}

QString PasswordStoreNote()
{
    if (ActivePasswordStore() == PasswordStore::SecretService)
        return QStringLiteral("Site passwords are kept in the desktop's secret store.");
    return QStringLiteral("No secret store of the desktop runs: site passwords are kept in %1, which only you can "
                          "read.")
        .arg(QDir::toNativeSeparators(SitePasswordFile()));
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
    QString password;
    if (UseSecretStore()) {
        bool found = false;
        if (SecretLookup(site, password, found) && found)
            return password;
    }
    // Also what the secret store could not take over.
    if (FileLookup(site, password))
        return password;
    QString plain;
    if (!settings.GetString(site, PasswordKey(), plain))
        return QString();
    if (SetSitePassword(settings, site, plain))
        settings.Save();
    return plain;
}

bool SetSitePassword(CIniFile& settings, const QString& site, const QString& password)
{
    if (UseSecretStore()) {
        if (!(password.isEmpty() ? SecretClear(site) : SecretStore(site, password)))
            return false;
        // No older copy stays behind in the file.
        FileRemove(site);
    } else if (!FileStore(site, password)) {
        return false;
    }
    settings.SetString(site, PasswordKey(), QString());
    return true;
}

void RemoveSitePassword(const QString& site)
{
    if (UseSecretStore())
        SecretClear(site);
    FileRemove(site);
}
}
