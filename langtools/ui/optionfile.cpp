/*
 * Asks for a file name and passes an option store between that file and the caller's callback,
 * which alone knows the options.
 */
#include "langtools/ui/optionfile.h"

#include "foundation/settings/inifile.h"
#include "platform/prompt.h"

#include <QFileInfo>

bool SaveOptionFile(const QString& caption, const QString& folder, const QString& filter,
                    const std::function<void(CIniFile&)>& write)
{
    QString path = platform::Prompt().GetSaveFileName(caption, folder + QStringLiteral("/Untitled.ini"), filter);
    if (path.isEmpty())
        return false;
    // "mine" becomes "mine.ini", while "mine.txt" keeps its extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ini");
    CIniFile store;
    // The callback fills the store in memory; the file is written only afterwards, by SaveAs.
    write(store);
    if (store.SaveAs(path) == 0) {
        platform::MessageBox(QStringLiteral("%1 could not be written.").arg(path), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool LoadOptionFile(const QString& caption, const QString& folder, const QString& filter,
                    const std::function<void(const CIniFile&)>& read)
{
    const QString path = platform::Prompt().GetOpenFileName(caption, folder, filter);
    // Covers a cancelled prompt and a name that is no regular file; read is not called then, so
    // the caller's options stay unchanged.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    CIniFile store;
    store.Load(path);
    read(store);
    return true;
}
