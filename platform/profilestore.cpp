/*
 * Keeps typed values under slash-separated key paths in one text file and holds no copy of it in
 * memory. Lookups parse the whole file through ReadAll, so they see what another program wrote
 * last. Changes go through Modify, which takes a lock, reads the file again, lets a callback edit
 * the map and writes the full map back. The typed readers and writers convert bytes and rest on
 * Read and Write. UserProfile hands out one shared store whose path is fixed when the store is
 * built.
 */
#include "platform/profilestore.h"
#include "platform/appfolder.h"
#include "platform/atomicfile.h"

#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>

#include <memory>

namespace platform {
namespace {

// Section = key path, entry = "name=type:payload". Texts without control bytes are
// stored as they are ("1:text"); everything else as hex.
using KeyMap = QMap<QString, QMap<QString, ProfileValue>>;

// The prefix is the type number and a letter, s for plain text or x for hex. REG_SZ "abc" with its
// zero becomes "1s:abc"; a REG_DWORD of 1 becomes "4x:01000000".
QByteArray EncodeValue(const ProfileValue& v)
{
    QByteArray payload = v.data;
    bool plain = (v.type == REG_SZ || v.type == REG_EXPAND_SZ) && payload.endsWith('\0');
    // The closing zero is dropped here and put back by DecodeValue. A text that lacks it goes to
    // hex, so it returns with exactly the same bytes.
    if (plain) {
        payload.chop(1);
        // A line break stored as it is would split the entry in ReadAll, so one control byte sends
        // the whole text to hex.
        for (char c : payload)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                plain = false;
                break;
            }
    }
    if (plain)
        return QByteArray::number(v.type) + "s:" + payload;
    return QByteArray::number(v.type) + "x:" + v.data.toHex();
}

bool DecodeValue(const QByteArray& text, ProfileValue& v)
{
    // At least one digit and the form letter must precede the colon, so "1:abc" is refused. Later
    // colons belong to the payload.
    const int colon = text.indexOf(':');
    if (colon < 2)
        return false;
    bool ok = false;
    const QByteArray head = text.left(colon);
    v.type = head.left(head.size() - 1).toUInt(&ok);
    if (!ok)
        return false;
    const QByteArray payload = text.mid(colon + 1);
    if (head.endsWith('s')) {
        v.data = payload;
        v.data.append('\0');
        return true;
    }
    if (head.endsWith('x')) {
        v.data = QByteArray::fromHex(payload);
        return true;
    }
    return false;
}

// A file that cannot be opened gives an empty map, which is also how a profile not yet written
// reads.
KeyMap ReadAll(const QString& path)
{
    KeyMap all;
    QFile f(path);
    // Every read of a value reads the file: at once, without a buffer of its own.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return all;
    const QByteArray bytes = f.readAll();
    QString section;
    bool inSection = false;
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', from);
        // The end lies one past the line feed, or at the end of the data for an unfinished last
        // line, so each round moves forward.
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray line = bytes.mid(from, end - from);
        from = end;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QString::fromUtf8(line.mid(1, line.size() - 2));
            // The bare lookup inserts the section, so a key without values survives the next
            // rewrite.
            all[section];
            inSection = true;
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inSection || eq < 0)
            continue;
        ProfileValue v;
        if (DecodeValue(line.mid(eq + 1), v))
            all[section][QString::fromUtf8(line.left(eq))] = v;
    }
    return all;
}

// QMap iterates in key order, so equal contents give equal bytes whatever the order of the
// changes.
bool WriteAll(const QString& path, const KeyMap& all, QString* error)
{
    QByteArray out;
    for (auto s = all.cbegin(); s != all.cend(); ++s) {
        out += '[' + s.key().toUtf8() + "]\r\n";
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k)
            out += k.key().toUtf8() + '=' + EncodeValue(k.value()) + "\r\n";
    }
    return WritePrivateFileAtomically(path, out, error);
}

// One locked read-modify-write of the profile file.
template <typename F>
bool Modify(const QString& path, F change, QString* error)
{
    // Cleared first, so that a false result with an empty error means the callback found nothing
    // to change.
    error->clear();
    const QString folder = QFileInfo(path).absolutePath();
    // The lock file lies beside the profile, so the folder has to exist before the lock is tried.
    if (!QFileInfo::exists(folder))
        MakeOwnerOnlyFolder(folder);
    QLockFile lock(path + QStringLiteral(".lock"));
    // A caller may wait up to five seconds here. The lock is held until the function returns,
    // after the write.
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(5000)) {
        // Saved at once, before another call can change errno.
        const int why = errno;
        // A lock file that cannot be made (a full disk, no permission) says why.
        *error = lock.error() == QLockFile::LockFailedError || why == 0
                     ? QStringLiteral("the file is locked by another program")
                     : QString::fromLocal8Bit(std::strerror(why));
        return false;
    }
    // Read only under the lock; a map read earlier could overwrite what another program has
    // written meanwhile.
    KeyMap all = ReadAll(path);
    if (!change(all))
        return false;
    return WriteAll(path, all, error);
}

// The slash test keeps siblings apart: "A/Bc" is not below "A/B", but "A/B/c" is. The size test
// comes first so that the index is in range, and a key is not below itself.
bool IsBelow(const QString& key, const QString& parent)
{
    return key.size() > parent.size() && key.startsWith(parent) && key.at(parent.size()) == '/';
}

QString& Organization()
{
    static QString org = QStringLiteral("Ostrany");
    return org;
}

std::unique_ptr<CProfileStore>& UserStore()
{
    static std::unique_ptr<CProfileStore> store;
    return store;
}
}

// Backslashes are turned first, so mixed separators collapse together: "\Software\\A/" becomes
// "Software/A". The loop is needed because one pass only halves "////" to "//". A key of slashes
// alone becomes empty.
QString NormalizeProfileKey(const QString& key)
{
    QString k = key;
    k.replace('\\', '/');
    while (k.contains(QStringLiteral("//")))
        k.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (k.startsWith('/'))
        k.remove(0, 1);
    while (k.endsWith('/'))
        k.chop(1);
    return k;
}

CProfileStore::CProfileStore(const QString& filePath) : m_path(filePath) {}

// A parent needs no section of its own: with only "A/B/C" stored, "A/B" exists as well.
bool CProfileStore::KeyExists(const QString& key) const
{
    const QString k = NormalizeProfileKey(key);
    const KeyMap all = ReadAll(m_path);
    if (all.contains(k))
        return true;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (IsBelow(it.key(), k))
            return true;
    return false;
}

// Values of a key that already exists are kept, since the lookup inserts only what is absent.
bool CProfileStore::CreateKey(const QString& key)
{
    const QString k = NormalizeProfileKey(key);
    if (k.isEmpty())
        return false;
    return Modify(m_path, [&](KeyMap& all) {
        all[k];
        return true;
    }, &m_lastError);
}

// The result tells whether anything matched; whether the file was written is told by
// LastWriteError.
bool CProfileStore::DeleteKey(const QString& key)
{
    const QString k = NormalizeProfileKey(key);
    if (k.isEmpty())
        return false;
    bool found = false;
    Modify(m_path, [&](KeyMap& all) {
        for (auto it = all.begin(); it != all.end();) {
            if (it.key() == k || IsBelow(it.key(), k)) {
                it = all.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        return found;
    }, &m_lastError);
    return found;
}

// Gives the direct children only: for "A", the sections "A/B/C" and "A/B/D" yield "B" once. An
// empty key lists the top level.
QStringList CProfileStore::SubKeys(const QString& key) const
{
    const QString k = NormalizeProfileKey(key);
    QStringList names;
    const KeyMap all = ReadAll(m_path);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!IsBelow(it.key(), k) && !(k.isEmpty() && !it.key().isEmpty()))
            continue;
        const QString rest = k.isEmpty() ? it.key() : it.key().mid(k.size() + 1);
        const QString first = rest.section('/', 0, 0);
        // Comparing with the previous name would not do: "A-b" sorts between "A" and "A/c", so
        // equal names need not be neighbours.
        if (!names.contains(first))
            names << first;
    }
    return names;
}

// An unknown key and a key without values both give an empty list.
QStringList CProfileStore::ValueNames(const QString& key) const
{
    const KeyMap all = ReadAll(m_path);
    return all.value(NormalizeProfileKey(key)).keys();
}

// The output is left untouched when the key or the value is absent.
bool CProfileStore::Read(const QString& key, const QString& name, ProfileValue& out) const
{
    const KeyMap all = ReadAll(m_path);
    const auto s = all.constFind(NormalizeProfileKey(key));
    if (s == all.cend())
        return false;
    const auto v = s->constFind(name);
    if (v == s->cend())
        return false;
    out = *v;
    return true;
}

// Creates the key when needed and replaces the type of an existing value along with its data.
bool CProfileStore::Write(const QString& key, const QString& name, const ProfileValue& value)
{
    const QString k = NormalizeProfileKey(key);
    if (k.isEmpty())
        return false;
    return Modify(m_path, [&](KeyMap& all) {
        all[k][name] = value;
        return true;
    }, &m_lastError);
}

// The key stays, even without values. When nothing is removed the callback returns false and the
// file is not rewritten.
bool CProfileStore::DeleteValue(const QString& key, const QString& name)
{
    const QString k = NormalizeProfileKey(key);
    bool found = false;
    Modify(m_path, [&](KeyMap& all) {
        auto s = all.find(k);
        if (s == all.end())
            return false;
        found = s->remove(name) > 0;
        return found;
    }, &m_lastError);
    return found;
}

bool CProfileStore::ReadString(const QString& key, const QString& name, QString& out) const
{
    ProfileValue v;
    if (!Read(key, name, v))
        return false;
    if (v.type != REG_SZ && v.type != REG_EXPAND_SZ && v.type != REG_LINK && v.type != REG_MULTI_SZ)
        return false;
    // The text ends at the first zero, so a REG_MULTI_SZ value yields just its first string;
    // without a zero all bytes are taken.
    const int zero = v.data.indexOf('\0');
    out = QString::fromUtf8(zero >= 0 ? v.data.left(zero) : v.data);
    return true;
}

bool CProfileStore::WriteString(const QString& key, const QString& name, const QString& text)
{
    ProfileValue v;
    v.type = REG_SZ;
    v.data = text.toUtf8();
    // With this zero EncodeValue can store the text in its readable form.
    v.data.append('\0');
    return Write(key, name, v);
}

bool CProfileStore::ReadDword(const QString& key, const QString& name, std::uint32_t& out) const
{
    ProfileValue v;
    if (!Read(key, name, v) || v.type != REG_DWORD || v.data.size() != 4)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(v.data.constData());
    // The low byte comes first whatever the host's byte order: 78 56 34 12 gives 0x12345678.
    // Unsigned bytes keep values from 0x80 up from being sign-extended.
    out = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return true;
}

bool CProfileStore::WriteDword(const QString& key, const QString& name, std::uint32_t value)
{
    ProfileValue v;
    v.type = REG_DWORD;
    // The value 258 becomes the bytes 02 01 00 00, the order ReadDword expects.
    for (int i = 0; i < 4; ++i)
        v.data.append(char((value >> (8 * i)) & 0xFF));
    return Write(key, name, v);
}

bool CProfileStore::ReadBinary(const QString& key, const QString& name, QByteArray& out) const
{
    ProfileValue v;
    if (!Read(key, name, v) || v.type != REG_BINARY)
        return false;
    out = v.data;
    return true;
}

bool CProfileStore::WriteBinary(const QString& key, const QString& name, const QByteArray& bytes)
{
    ProfileValue v;
    v.type = REG_BINARY;
    v.data = bytes;
    return Write(key, name, v);
}

void SetProfileOrganization(const QString& name)
{
    Organization() = name;
    // The next UserProfile call builds a store with the new name; references handed out before are
    // no longer valid.
    UserStore().reset();
}

CProfileStore& UserProfile()
{
    auto& store = UserStore();
    if (!store)
        store = std::make_unique<CProfileStore>(ConfigFolder() + Organization() + QStringLiteral("/Profile.ini"));
    return *store;
}

void ResetUserProfile() { UserStore().reset(); }
}
