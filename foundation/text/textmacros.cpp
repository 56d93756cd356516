/*
 * Supplies the values of the built-in macros, computed anew at each call, so the date follows the
 * system clock. GetBuiltinMacro and GetTexterMacro share the date and the fixed folder texts, but
 * take the program folder in different forms.
 */
#include "foundation/text/textmacros.h"

#include "foundation/files/appfolder.h"

namespace {

QString AppFolderWithoutSlash()
{
    QString folder;
    FillAppFolder(folder);
    // A lone "/" is kept, since chopping it would leave an empty path.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString GetDateText(const QDate& date)
{
    static const char* const weekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    // An invalid date has weekday and month 0, which would index before the start of both tables.
    if (!date.isValid())
        return QString();
    // Qt counts weekdays from Monday = 1 and months from January = 1, so a Tuesday in December
    // uses the indices 1 and 11.
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QLatin1String(weekdays[date.dayOfWeek() - 1]), QLatin1String(months[date.month() - 1]))
        .arg(date.day())
        .arg(date.year());
}

QString GetDateText()
{
    return GetDateText(QDate::currentDate());
}

QString GetWindowsFolderMacroValue()
{
    return QStringLiteral("/etc");
}

QString GetSystemFolderMacroValue()
{
    return QStringLiteral("/usr/bin");
}

QString GetBuiltinMacro(const QString& name)
{
    if (name == QLatin1String("Date") || name == QLatin1String("$(Date)"))
        return GetDateText();
    if (name == QLatin1String("App") || name == QLatin1String("$(AppDir)"))
        return AppFolderWithoutSlash();
    if (name == QLatin1String("Windows") || name == QLatin1String("$(WindowsDir)"))
        return GetWindowsFolderMacroValue();
    if (name == QLatin1String("System") || name == QLatin1String("$(SystemDir)"))
        return GetSystemFolderMacroValue();
    return QString();
}

QString GetTexterMacro(const QString& name)
{
    if (name == QLatin1String("Date"))
        return GetDateText();
    if (name == QLatin1String("App"))
        return GetAppFolder();
    if (name == QLatin1String("Windows"))
        return GetWindowsFolderMacroValue();
    if (name == QLatin1String("System"))
        return GetSystemFolderMacroValue();
    return QString();
}
