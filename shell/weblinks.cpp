/*
 * Ties each Help command to a page address through one constant table that both functions walk.
 * MakerPageCommands hands out the ids in table order, and MakerPageAddress resolves one of them
 * afresh on each call, a setting taking the place of the built-in address.
 */
#include "shell/weblinks.h"
#include "shell/shell_ids.h"

#include "foundation/settings/inifile.h"

namespace {
const struct {
    int command;
    const char* key;
    const char* address; // relative addresses lie in the program folder
} kPages[] = {
    {ID_WEB_SITE, "Site", "https://www.ostrany.com/"},
    {ID_WEB_PRODUCT, "Product", "https://www.ostrany.com/tolvane/"},
    {ID_WEB_WELCOME, "Welcome", "Bin/Welcome.htm"},
    {ID_WEB_NEWS, "News", "https://www.ostrany.com/tolvane/news/"},
    {ID_WEB_FORUM, "Forum", "https://www.ostrany.com/forum/"},
    {ID_WEB_FEEDBACK, "Feedback", "https://www.ostrany.com/feedback/"},
    {ID_WEB_NEWSLETTER, "Newsletter", "https://www.ostrany.com/brevlet/"},
    {ID_WEB_PROMOTE, "Promote", "https://developers.google.com/search/docs/fundamentals/seo-starter-guide"},
};
}

QList<int> MakerPageCommands()
{
    QList<int> ids;
    for (const auto& p : kPages)
        ids << p.command;
    return ids;
}

QString MakerPageAddress(int command, const CIniFile& settings, const QString& appFolder)
{
    for (const auto& p : kPages) {
        if (p.command != command)
            continue;
        QString address;
        // An empty setting counts as none, so blanking a key brings the built-in address back.
        if (!settings.GetString(QStringLiteral("WebLinks"), QString::fromLatin1(p.key), address) || address.isEmpty())
            address = QString::fromLatin1(p.address);
        // "Bin/Welcome.htm" has neither a scheme nor a leading slash and is joined to appFolder
        // without a separator, so appFolder must end in '/'.
        if (!address.contains(QLatin1String("://")) && !address.startsWith(QLatin1Char('/')))
            address = appFolder + address;
        return address;
    }
    return QString();
}
