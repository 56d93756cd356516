/*
 * Maps registry-style calls onto the user's profile store. A root and subkey are first resolved to
 * one full path, through the table of opened handles when the root is not HKEY_CURRENT_USER, and
 * the store is then asked by that path. Callers hold values as RegValue and the store as
 * ProfileValue, with ToProfile and FromProfile between them. The typed getters and setters go
 * through RegValueQuery and RegValueSet, except RegValueGetStringBuf, which copies the store's
 * bytes directly. Handles stay in the table until RegKeyClose.
 */
#include "foundation/settings/registry.h"

#include <QHash>

#include <cstring>

using platform::ProfileValue;

namespace {
// Opened keys: handle -> full key path in the user's profile ("" is the root).
QHash<HKEY, QString>& OpenKeys()
{
    static QHash<HKEY, QString> keys;
    return keys;
}

// Starts at 1 because 0 means failure. Numbers are not reused after a close, so a stale handle
// does not come to name another key.
HKEY& NextHandle()
{
    static HKEY next = 1;
    return next;
}

bool RootPath(HKEY root, QString& path)
{
    if (root == HKEY_CURRENT_USER) {
        path.clear();
        return true;
    }
    // The other predefined roots are not in the table, so they fail here just like a closed
    // handle.
    auto it = OpenKeys().constFind(root);
    if (it == OpenKeys().cend())
        return false;
    path = *it;
    return true;
}

// The full path of root + subkey, or false when the root maps to nothing.
bool FullPath(HKEY root, const QString& subkey, QString& path)
{
    QString base;
    if (!RootPath(root, base))
        return false;
    const QString sub = platform::NormalizeProfileKey(subkey);
    // Base "A/B" with sub "C" gives "A/B/C"; an empty side adds no slash, so an empty subkey names
    // the root key itself.
    path = base.isEmpty() ? sub : (sub.isEmpty() ? base : base + QLatin1Char('/') + sub);
    return true;
}

bool IsText(std::uint32_t type)
{
    return type == platform::REG_SZ || type == platform::REG_EXPAND_SZ || type == platform::REG_LINK ||
           type == platform::REG_MULTI_SZ;
}

// A read needs the key to exist (the root always does).
bool ReadValue(HKEY root, const QString& subkey, const QString& name, ProfileValue& out)
{
    QString path;
    if (!FullPath(root, subkey, path))
        return false;
    if (!path.isEmpty() && !platform::UserProfile().KeyExists(path))
        return false;
    return platform::UserProfile().Read(path, name, out);
}

bool WriteValue(HKEY root, const QString& subkey, const QString& name, const ProfileValue& value)
{
    QString path;
    // An empty path is the profile's root, where no value is written.
    if (!FullPath(root, subkey, path) || path.isEmpty())
        return false;
    return platform::UserProfile().Write(path, name, value);
}

// Each text ends with a zero and one more closes the list: "a", "b" become a 0 b 0 0. An empty
// list is written as two zeros.
QByteArray MultiBytes(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& t : texts) {
        bytes += t.toUtf8();
        bytes += '\0';
    }
    bytes += '\0';
    if (texts.isEmpty())
        bytes += '\0';
    return bytes;
}

QStringList MultiTexts(const QByteArray& bytes)
{
    QStringList out;
    int pos = 0;
    while (pos < bytes.size()) {
        // A last text without its zero still counts and runs to the end of the bytes. An empty
        // text ends the list, so texts stored behind one are not read back.
        const int zero = int(bytes.indexOf('\0', pos));
        const int end = zero < 0 ? int(bytes.size()) : zero;
        if (end == pos)
            break; // the closing empty text
        out << QString::fromUtf8(bytes.mid(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

ProfileValue ToProfile(const RegValue& v)
{
    ProfileValue p;
    p.type = v.type;
    if (v.type == platform::REG_DWORD) {
        // Low byte first: 0x12345678 is stored as 78 56 34 12, the order FromProfile reads.
        for (int i = 0; i < 4; ++i)
            p.data.append(char((v.dword >> (8 * i)) & 0xFF));
    } else {
        p.data = v.data;
    }
    return p;
}

RegValue FromProfile(const ProfileValue& p)
{
    RegValue v;
    v.type = p.type;
    if (p.type == platform::REG_DWORD) {
        // Data shorter than four bytes leaves the high bytes 0. The cast to an unsigned byte
        // matters: a negative char would spread its sign bits over the higher bytes.
        for (int i = 0; i < 4 && i < p.data.size(); ++i)
            v.dword |= std::uint32_t(std::uint8_t(p.data[i])) << (8 * i);
        v.size = 4;
    } else {
        v.data = p.data;
        v.size = std::uint32_t(p.data.size());
    }
    return v;
}
}

HKEY RegKeyOpen(HKEY root, const QString& subkey, std::uint32_t)
{
    QString path;
    if (!FullPath(root, subkey, path))
        return 0;
    if (!path.isEmpty() && !platform::UserProfile().KeyExists(path))
        return 0;
    // Each open takes a new handle, even for a path already open, so every one needs its own
    // RegKeyClose. The table keeps just the path: if the key is deleted later, reads through the
    // handle fail.
    const HKEY handle = NextHandle()++;
    OpenKeys().insert(handle, path);
    return handle;
}

// Opens the key when it exists and creates it otherwise. The access argument is ignored, as in
// RegKeyOpen.
HKEY RegKeyCreate(HKEY root, const QString& subkey, std::uint32_t)
{
    QString path;
    if (!FullPath(root, subkey, path))
        return 0;
    if (!path.isEmpty() && !platform::UserProfile().KeyExists(path) && !platform::UserProfile().CreateKey(path))
        return 0;
    const HKEY handle = NextHandle()++;
    OpenKeys().insert(handle, path);
    return handle;
}

void RegKeyClose(HKEY key)
{
    // Predefined roots and unknown handles are not in the table, so closing them changes nothing.
    if (key)
        OpenKeys().remove(key);
}

HKEY RegKeyConnect(const QString& machine, HKEY root)
{
    // Hands back the root itself without a table entry, so there is no handle to release.
    return machine.isEmpty() && root == HKEY_CURRENT_USER ? root : 0;
}

void RegValueInit(RegValue& value) { value = RegValue(); }
void RegValueFree(RegValue& value) { value = RegValue(); }

bool RegValueToDword(const RegValue& value, std::uint32_t& out)
{
    if (value.type != platform::REG_DWORD)
        return false;
    out = value.dword;
    return true;
}

bool RegValueToBinary(const RegValue& value, QByteArray& out)
{
    if (value.type != platform::REG_BINARY)
        return false;
    out = value.data;
    return true;
}

bool RegValueToText(const RegValue& value, QString& out)
{
    if (!IsText(value.type))
        return false;
    // Stops at the first zero, so a multi-text value gives its first text.
    const int zero = int(value.data.indexOf('\0'));
    out = QString::fromUtf8(zero >= 0 ? value.data.left(zero) : value.data);
    return true;
}

bool RegValueToStringArray(const RegValue& value, QStringList& out)
{
    if (value.type != platform::REG_MULTI_SZ)
        return false;
    out = MultiTexts(value.data);
    return true;
}

bool RegValueFromDword(RegValue& value, std::uint32_t number)
{
    value = RegValue();
    value.type = platform::REG_DWORD;
    value.dword = number;
    value.size = 4;
    return true;
}

bool RegValueFromBinary(RegValue& value, const QByteArray& bytes)
{
    value = RegValue();
    value.type = platform::REG_BINARY;
    value.data = bytes;
    value.size = std::uint32_t(bytes.size());
    return true;
}

bool RegValueFromString(RegValue& value, const QString& text)
{
    value = RegValue();
    value.type = platform::REG_SZ;
    value.data = text.toUtf8();
    // The zero is part of the stored bytes and of size: "abc" has size 4.
    value.data += '\0';
    value.size = std::uint32_t(value.data.size());
    return true;
}

bool RegValueFromStringArray(RegValue& value, const QStringList& texts)
{
    value = RegValue();
    value.type = platform::REG_MULTI_SZ;
    value.data = MultiBytes(texts);
    value.size = std::uint32_t(value.data.size());
    return true;
}

bool RegValueQuery(HKEY root, const QString& subkey, const QString& valueName, RegValue& out)
{
    // The record is cleared before the read, so a failed query leaves it empty. The typed getters
    // therefore query into a local record, and their own output is untouched on failure.
    RegValueFree(out);
    ProfileValue p;
    if (!ReadValue(root, subkey, valueName, p))
        return false;
    out = FromProfile(p);
    return true;
}

bool RegValueSet(HKEY root, const QString& subkey, const QString& valueName, const RegValue& value)
{
    // The size field is not consulted: the stored bytes come from dword or data, as the type
    // decides.
    return WriteValue(root, subkey, valueName, ToProfile(value));
}

bool RegValueGetStringBuf(HKEY root, const QString& subkey, const QString& valueName, char* buffer, int bufferSize)
{
    ProfileValue p;
    if (!buffer || bufferSize <= 0 || !ReadValue(root, subkey, valueName, p) || !IsText(p.type))
        return false;
    QByteArray bytes = p.data;
    if (!bytes.endsWith('\0'))
        bytes += '\0';
    // The check comes before the copy, so a text that does not fit leaves the buffer untouched
    // instead of being cut. "abc" needs a bufferSize of at least 4.
    if (bytes.size() > bufferSize)
        return false;
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    return true;
}

bool RegValueGetString(HKEY root, const QString& subkey, const QString& valueName, QString& out)
{
    RegValue v;
    if (!RegValueQuery(root, subkey, valueName, v))
        return false;
    return RegValueToText(v, out);
}

bool RegValueSetString(HKEY root, const QString& subkey, const QString& valueName, const QString& text)
{
    RegValue v;
    // Stored as REG_SZ whatever type the value had before.
    RegValueFromString(v, text);
    return RegValueSet(root, subkey, valueName, v);
}

bool RegValueGetDword(HKEY root, const QString& subkey, const QString& valueName, std::uint32_t& out)
{
    RegValue v;
    return RegValueQuery(root, subkey, valueName, v) && RegValueToDword(v, out);
}

bool RegValueSetDword(HKEY root, const QString& subkey, const QString& valueName, std::uint32_t number)
{
    RegValue v;
    RegValueFromDword(v, number);
    return RegValueSet(root, subkey, valueName, v);
}

bool RegValueGetBinary(HKEY root, const QString& subkey, const QString& valueName, QByteArray& out)
{
    RegValue v;
    return RegValueQuery(root, subkey, valueName, v) && RegValueToBinary(v, out);
}

bool RegValueSetBinary(HKEY root, const QString& subkey, const QString& valueName, const QByteArray& bytes)
{
    RegValue v;
    RegValueFromBinary(v, bytes);
    return RegValueSet(root, subkey, valueName, v);
}

bool RegValueGetStringArray(HKEY root, const QString& subkey, const QString& valueName, QStringList& out)
{
    RegValue v;
    return RegValueQuery(root, subkey, valueName, v) && RegValueToStringArray(v, out);
}

bool RegValueSetStringArray(HKEY root, const QString& subkey, const QString& valueName, const QStringList& texts)
{
    RegValue v;
    RegValueFromStringArray(v, texts);
    return RegValueSet(root, subkey, valueName, v);
}

// The key itself and its own values stay; RegKeyDelete removes the key too.
bool RegKeyDeleteTree(HKEY key)
{
    QString path;
    if (!RootPath(key, path) || path.isEmpty())
        return false; // never wipe the whole profile
    bool ok = true;
    // DeleteKey stands before "&& ok" so that it still runs after a failure: the remaining subkeys
    // are deleted and the result reports that one failed.
    for (const QString& sub : platform::UserProfile().SubKeys(path))
        ok = platform::UserProfile().DeleteKey(path + QLatin1Char('/') + sub) && ok;
    return ok;
}

bool RegKeyDelete(HKEY root, const QString& subkey, const QString& valueName)
{
    QString path;
    if (!FullPath(root, subkey, path))
        return false;
    // An empty name selects the key, not its default value, so a call meant for the default value
    // would delete the whole subkey.
    if (!valueName.isEmpty())
        return platform::UserProfile().DeleteValue(path, valueName);
    if (path.isEmpty())
        return false;
    return platform::UserProfile().DeleteKey(path);
}

bool RegKeyQueryInfo(HKEY root, const QString& subkey, int& subkeyCount, int& valueCount)
{
    subkeyCount = 0;
    valueCount = 0;
    QString path;
    if (!FullPath(root, subkey, path))
        return false;
    // The root is exempt from the existence test, as in ReadValue and RegKeyOpen.
    if (!path.isEmpty() && !platform::UserProfile().KeyExists(path))
        return false;
    subkeyCount = int(platform::UserProfile().SubKeys(path).size());
    valueCount = int(platform::UserProfile().ValueNames(path).size());
    return true;
}
