#pragma once
// The per-user profile: the stand-in for the registry's per-user hive. Keys are
// paths such as "Software/Ostrany/Quarn/Workspace" ('\' is accepted too), names
// and keys are case-sensitive. Every write is one locked read-modify-write of a
// settings-format file, so two programs can share it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

enum ProfileType : std::uint32_t {
    REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4, REG_LINK = 6, REG_MULTI_SZ = 7
};

struct ProfileValue {
    std::uint32_t type = REG_NONE;
    QByteArray data; // raw bytes as the registry holds them (texts with their terminating zero)
};

class CProfileStore {
public:
    explicit CProfileStore(const QString& filePath);
    QString FilePath() const { return m_path; }

    bool KeyExists(const QString& key) const;
    bool CreateKey(const QString& key);
    // Deletes the key, its values and every key below it.
    bool DeleteKey(const QString& key);
    QStringList SubKeys(const QString& key) const;
    QStringList ValueNames(const QString& key) const;

    bool Read(const QString& key, const QString& name, ProfileValue& out) const;
    bool Write(const QString& key, const QString& name, const ProfileValue& value);
    bool DeleteValue(const QString& key, const QString& name);

    // Conveniences over Read/Write.
    bool ReadString(const QString& key, const QString& name, QString& out) const;
    bool WriteString(const QString& key, const QString& name, const QString& text);
    bool ReadDword(const QString& key, const QString& name, std::uint32_t& out) const;
    bool WriteDword(const QString& key, const QString& name, std::uint32_t value);
    bool ReadBinary(const QString& key, const QString& name, QByteArray& out) const;
    bool WriteBinary(const QString& key, const QString& name, const QByteArray& bytes);

    // Why the last change could not be written ("" when it was, or only found nothing to change).
    QString LastWriteError() const { return m_lastError; }

private:
    QString m_path;
    QString m_lastError;
};

// The organisation folder under the configuration folder; set once by each program.
void SetProfileOrganization(const QString& name);
// The current user's profile: <config>/<organisation>/Profile.ini.
CProfileStore& UserProfile();
// Forget the cached store (tests that move XDG_CONFIG_HOME).
void ResetUserProfile();

QString NormalizeProfileKey(const QString& key);
}
