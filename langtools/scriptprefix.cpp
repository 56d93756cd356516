/*
 * Keeps one prefix text and its path for the whole program. Both getters load from the program
 * folder unless a load has already happened; an explicit load replaces what is held.
 */
#include "langtools/scriptprefix.h"

#include "foundation/files/appfolder.h"
#include "langtools/langtools_ids.h"

#include <QFile>

namespace {
struct Prefix {
    bool loaded = false;
    QString path;
    QByteArray text;
};

Prefix& ThePrefix()
{
    static Prefix prefix;
    return prefix;
}

void EnsureLoaded()
{
    if (!ThePrefix().loaded)
        LoadScriptPrefix(GetAppFolder() + QLatin1String(langtools::kScriptPrefixFile));
}
}

void LoadScriptPrefix(const QString& path)
{
    Prefix& prefix = ThePrefix();
    // Set before the file is opened, so a failed read also counts as loaded and the getters don't
    // retry it.
    prefix.loaded = true;
    prefix.path = path;
    prefix.text.clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        prefix.text = file.readAll();
    // The prefix is read as a C string: a zero byte ends it.
    const int zero = prefix.text.indexOf('\0');
    if (zero >= 0)
        prefix.text.truncate(zero);
}

QByteArray GetScriptPrefix()
{
    EnsureLoaded();
    return ThePrefix().text;
}

QString GetScriptPrefixPath()
{
    EnsureLoaded();
    return ThePrefix().path;
}
