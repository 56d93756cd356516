/*
 * Carries the program's state from one run to the next in two stores: documents, toolbars and
 * recent files go to the settings file, window placement and layout states to the profile as
 * binary values. The functions come in save and load pairs that have to agree on section, key and
 * field order, so a change to one side needs the same change on the other. Recent files pass
 * through two objects: LoadRecentFiles fills the history, then FillRecentFileList copies it into
 * the list.
 */
#include "shell/workspace.h"

#include "foundation/app/foundation_ids.h"
#include "foundation/settings/sectionnames.h"
#include "foundation/settings/historylist.h"
#include "foundation/settings/inifile.h"
#include "platform/profilestore.h"

#include <climits>
#include <QFileInfo>
#include <QtEndian>

namespace {
const QString kWorkspace = QString::fromLatin1(kSecWorkspace);
const QString kGeneral = QString::fromLatin1(kSecGeneral);
const QString kMru = QString::fromLatin1(kSecMru);
const QString kSecSettings = QStringLiteral("Settings");
const QString kWnd = QStringLiteral("Wnd");
const QString kStateValue = QStringLiteral("State");
constexpr int kMruCapacity = 4;

// The byte order is fixed, so the stored value does not depend on the machine that wrote it.
void Put(QByteArray& out, std::int32_t v)
{
    char buf[4];
    qToLittleEndian<std::int32_t>(v, buf);
    out.append(buf, 4);
}

// Moves at on by four bytes and does not check the length; FromBytes compares the size before the
// first call.
std::int32_t Take(const QByteArray& bytes, int& at)
{
    const std::int32_t v = qFromLittleEndian<std::int32_t>(bytes.constData() + at);
    at += 4;
    return v;
}
}

QByteArray CWindowPlacement::ToBytes() const
{
    QByteArray out;
    out.reserve(kSize);
    // This order is the stored format, and FromBytes reads in the same one. Eleven values of 4
    // bytes make up the 44 of kSize, so another field would need a new size as well. The unsigned
    // fields keep their bits in the cast.
    for (std::int32_t v : {std::int32_t(length), std::int32_t(flags), std::int32_t(showCmd), ptMinPosition.x,
                           ptMinPosition.y, ptMaxPosition.x, ptMaxPosition.y, rcNormalPosition.left,
                           rcNormalPosition.top, rcNormalPosition.right, rcNormalPosition.bottom})
        Put(out, v);
    return out;
}

bool CWindowPlacement::FromBytes(const QByteArray& bytes, CWindowPlacement& out)
{
    if (bytes.size() != kSize)
        return false;
    int at = 0;
    // Each field is read in a statement of its own because at has to advance in the stored order.
    CWindowPlacement p;
    p.length = std::uint32_t(Take(bytes, at));
    p.flags = std::uint32_t(Take(bytes, at));
    p.showCmd = std::uint32_t(Take(bytes, at));
    p.ptMinPosition.x = Take(bytes, at);
    p.ptMinPosition.y = Take(bytes, at);
    p.ptMaxPosition.x = Take(bytes, at);
    p.ptMaxPosition.y = Take(bytes, at);
    p.rcNormalPosition.left = Take(bytes, at);
    p.rcNormalPosition.top = Take(bytes, at);
    p.rcNormalPosition.right = Take(bytes, at);
    p.rcNormalPosition.bottom = Take(bytes, at);
    out = p;
    return true;
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty() || m_capacity <= 0)
        return;
    // Taking the path out first means that a listed one pushes nothing off the end: in a full list
    // a, b, c, d, adding c gives c, a, b, d, while adding e gives e, a, b, c.
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_capacity)
        m_entries.removeLast();
}

void CRecentFileList::Remove(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

int CWorkspace::SaveDocuments(CIniFile& settings, const QStringList& paths)
{
    int stored = 0;
    for (const QString& path : paths) {
        // Untitled documents and files deleted meanwhile have nothing to reopen.
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        // The number advances only for paths that are kept, so a skipped one leaves no gap at
        // which reading would stop: a, a deleted file and c are stored as "0" = a and "1" = c.
        settings.SetIndexedString(kWorkspace, stored++, path);
    }
    // Reading stops at the first missing key: this cuts off a longer earlier list.
    settings.SetIndexedString(kWorkspace, stored, QString());
    return stored;
}

QStringList CWorkspace::LoadDocuments(const CIniFile& settings)
{
    QStringList paths;
    QString path;
    // An entry longer than any path can be names no file: it is dropped unread rather
    // than carried into an open attempt and its message.
    for (int i = 0; settings.GetIndexedString(kWorkspace, i, path); ++i)
        if (path.size() < PATH_MAX)
            paths << path;
    return paths;
}

void CWorkspace::SaveToolbars(CIniFile& settings, const std::array<bool, kToolbars>& visible)
{
    // The keys count from 1 and the array from 0, so visible[0] is stored as "TB1".
    for (int i = 0; i < kToolbars; ++i)
        settings.SetInt(kGeneral, QStringLiteral("TB%1").arg(i + 1), visible[size_t(i)] ? 1 : 0);
}

CWorkspace::ToolbarStates CWorkspace::LoadToolbars(const CIniFile& settings)
{
    ToolbarStates states;
    for (int i = 0; i < kToolbars; ++i) {
        int value = 0;
        // A failed read gives -1, so the caller can tell a toolbar that was never stored from a
        // hidden one. Nonzero values are evened out: a stored 5 becomes 1.
        states[size_t(i)] =
            settings.GetInt(kGeneral, QStringLiteral("TB%1").arg(i + 1), value) ? (value != 0 ? 1 : 0) : -1;
    }
    return states;
}

void CWorkspace::LoadRecentFiles(CStringQueue& history, CIniFile& settings)
{
    // Load is given neither the section nor the capacity, so both are set before it.
    history.SetSection(kMru);
    history.SetCapacity(kMruCapacity);
    history.Load(settings);
}

void CWorkspace::FillRecentFileList(const CStringQueue& history, CRecentFileList& list)
{
    // Each Add puts its path in front, so a history of a, b, c ends as c, b, a. If it holds more
    // than the list can, the entries at its start drop out.
    for (const QString& path : history)
        list.Add(path);
}

void CWorkspace::SaveRecentFiles(CStringQueue& history, CIniFile& settings)
{
    history.SetCapacity(kMruCapacity);
    history.Save(settings, kMru, true);
}

QString CWorkspace::ProfileKey(const QString& programTitle)
{
    // The title is part of the key, so a program whose title changes no longer finds its stored
    // placement and layouts.
    return QStringLiteral("Software/Ostrany/") + programTitle;
}

bool CWorkspace::SavePlacement(platform::CProfileStore& profile, const QString& programTitle,
                               const CWindowPlacement& placement)
{
    return profile.WriteBinary(ProfileKey(programTitle) + '/' + kSecSettings, kWnd, placement.ToBytes());
}

bool CWorkspace::LoadPlacement(const platform::CProfileStore& profile, const QString& programTitle,
                               CWindowPlacement& out)
{
    QByteArray bytes;
    // A missing value and one of the wrong size both give false and leave out as the caller set
    // it.
    if (!profile.ReadBinary(ProfileKey(programTitle) + '/' + kSecSettings, kWnd, bytes))
        return false;
    return CWindowPlacement::FromBytes(bytes, out);
}

bool CWorkspace::SaveState(platform::CProfileStore& profile, const QString& programTitle, const QString& name,
                           const QByteArray& state)
{
    // The name takes the place that "Settings" has for the placement, so each layout state has a
    // key of its own, with the value name "State" in all of them.
    return profile.WriteBinary(ProfileKey(programTitle) + '/' + name, kStateValue, state);
}

QByteArray CWorkspace::LoadState(const platform::CProfileStore& profile, const QString& programTitle,
                                 const QString& name)
{
    QByteArray bytes;
    // An empty result stands for a value that could not be read, so callers need no separate flag.
    if (!profile.ReadBinary(ProfileKey(programTitle) + '/' + name, kStateValue, bytes))
        return {};
    return bytes;
}
