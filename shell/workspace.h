#pragma once
// What the main program keeps between runs besides its options: the documents
// that were open, toolbar visibility, the recent files, and the main window's
// placement and bar layout in the per-user profile.
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class CIniFile;
class CStringQueue;
namespace platform {
class CProfileStore;
}

// The main window's placement: eleven 32-bit little-endian integers, 44 bytes.
struct CWindowPlacement {
    static constexpr int kSize = 44;
    enum : std::uint32_t { SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };
    enum : std::uint32_t { WPF_RESTORETOMAXIMIZED = 2 };

    std::uint32_t length = kSize;
    std::uint32_t flags = 0;
    std::uint32_t showCmd = SW_SHOWNORMAL;
    CPoint ptMinPosition{-1, -1};
    CPoint ptMaxPosition{-1, -1};
    CRect rcNormalPosition;

    QByteArray ToBytes() const;
    // False (and out untouched) unless the value is exactly 44 bytes.
    static bool FromBytes(const QByteArray& bytes, CWindowPlacement& out);
};

// The framework's recent-file list: newest first, a path at most once.
class CRecentFileList {
public:
    explicit CRecentFileList(int capacity = 4) : m_capacity(capacity) {}
    // Puts the path first (moving it up when it is listed already).
    void Add(const QString& path);
    void Remove(int index);
    void Clear() { m_entries.clear(); }
    int GetSize() const { return int(m_entries.size()); }
    int GetCapacity() const { return m_capacity; }
    QString operator[](int index) const { return m_entries.value(index); }
    const QStringList& Entries() const { return m_entries; }

private:
    int m_capacity;
    QStringList m_entries;
};

class CWorkspace {
public:
    // Toolbars in the order of "TB1".."TB4": Main, Build, HTML Object, style bar.
    static constexpr int kToolbars = 4;
    // Per toolbar: 1 shown, 0 hidden, -1 no stored value.
    using ToolbarStates = std::array<int, kToolbars>;

    // Stores the paths that name existing files as "Workspace" "0", "1", ... and
    // removes the key after the last one; gives the number stored.
    static int SaveDocuments(CIniFile& settings, const QStringList& paths);
    // "Workspace" "0", "1", ... up to the first missing key.
    static QStringList LoadDocuments(const CIniFile& settings);

    static void SaveToolbars(CIniFile& settings, const std::array<bool, kToolbars>& visible);
    static ToolbarStates LoadToolbars(const CIniFile& settings);

    // Points the recent-file history at "MRU" with four entries and reads it.
    static void LoadRecentFiles(CStringQueue& history, CIniFile& settings);
    // Feeds the history to a recent-file list, oldest first, so the newest ends up first.
    static void FillRecentFileList(const CStringQueue& history, CRecentFileList& list);
    static void SaveRecentFiles(CStringQueue& history, CIniFile& settings);

    // The program's key in the profile: "Software/Ostrany/<program title>".
    static QString ProfileKey(const QString& programTitle);
    static bool SavePlacement(platform::CProfileStore& profile, const QString& programTitle,
                              const CWindowPlacement& placement);
    static bool LoadPlacement(const platform::CProfileStore& profile, const QString& programTitle,
                              CWindowPlacement& out);
    // A named layout state ("Bars", "InfoBar", "ProjBar") as opaque bytes.
    static bool SaveState(platform::CProfileStore& profile, const QString& programTitle, const QString& name,
                          const QByteArray& state);
    static QByteArray LoadState(const platform::CProfileStore& profile, const QString& programTitle,
                                const QString& name);
};
