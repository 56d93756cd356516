/*
 * Finds a module's file in a list of folders, loads it and keeps the address of its entry
 * function. Entry walks the folders in order and stops at the first file that both loads and has
 * the entry, gathering the reasons of those that fail. Success is remembered in m_entry, failure
 * is not, so folders changed between calls take effect.
 */
#include "foundation/app/latemodule.h"

#include "foundation/files/appfolder.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
QStringList& NamedFolders()
{
    static QStringList folders;
    return folders;
}
}

QStringList LateModuleFolders()
{
    if (!NamedFolders().isEmpty())
        return NamedFolders();
    QStringList out;
    out << QCoreApplication::applicationDirPath() << GetAppFolder();
    out.removeDuplicates();
    return out;
}

void SetLateModuleFolders(const QStringList& folders) { NamedFolders() = folders; }

CLateModule::CLateModule(const char* name, const char* entry, const char* purpose)
    : m_name(name), m_entryName(entry), m_purpose(purpose)
{
}

void* CLateModule::Entry(bool tell)
{
    if (m_entry)
        return m_entry;
    const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(m_name));
    QStringList errors;
    QStringList folders = LateModuleFolders();
    if (!m_firstFolder.isEmpty())
        folders.prepend(m_firstFolder);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // Runs for each file found, so it may run several times before one loads.
        if (m_beforeLoad)
            m_beforeLoad();
        // Every symbol resolved now: a module that does not match the program is
        // refused here, not in the middle of a command.
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        // A QLibrary going out of scope does not unload its file, so the stored pointer stays
        // valid.
        if (QFunctionPointer entry = library.resolve(m_entryName)) {
            // Installed by the module's own code while it loaded: the same function.
            m_entry = reinterpret_cast<void*>(entry);
            return m_entry;
        }
        errors << library.errorString();
        library.unload();
    }
    // Reached without errors only when no folder held the file; a load failure keeps its own
    // reason instead.
    if (errors.isEmpty())
        errors << QStringLiteral("%1 is in none of %2").arg(file, folders.join(QStringLiteral(", ")));
    if (tell)
        platform::MessageBox(QStringLiteral("%1 cannot start:\n%2").arg(QLatin1String(m_purpose), errors.join('\n')),
                             MB_OK | MB_ICONSTOP);
    return nullptr;
}
