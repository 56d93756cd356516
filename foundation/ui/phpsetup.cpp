/*
 * Finds php.ini and the PHP interpreter, asking the user when the search fails, and points PHP's
 * errors at a log file. GetPhpErrorLogPath and UpdatePhpErrorLogSize both go through
 * PreparePhpErrorLog, so a plain request for the path or the size can open message boxes and
 * rewrite php.ini. A php.ini picked by hand and the choice not to be asked again are kept in the
 * settings.
 */
#include "foundation/ui/phpsetup.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/phpconfig.h"
#include "foundation/ui/zvmessage.h"
#include "platform/prompt.h"

#include <QFile>
#include <QFileInfo>

namespace {
PhpNotFoundDialog g_phpNotFound = nullptr;

QString General() { return QString::fromLatin1(kSecGeneral); }

void ReportFileError(const QString& path, const QString& reason)
{
    platform::MessageBox(QStringLiteral("%1 could not be written.\n%2").arg(path, reason), MB_OK | MB_ICONEXCLAMATION);
}

// Locating php.ini by hand when it was not found.
QString AskForPhpIni()
{
    if (platform::MessageBox(LoadStr(IDS_PHP_INI_MISSING), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return QString();
    const QString chosen = platform::Prompt().GetOpenFileName(QStringLiteral("Locate php.ini"), QStringLiteral("php.ini"),
                                                             QStringLiteral("Ini Files (*.ini)"));
    if (chosen.isEmpty())
        return QString();
    theSettings.SetString(General(), LoadStr(IDS_KEY_PHPINI), chosen);
    theSettings.Save();
    return chosen;
}

// Stops with false at the first value that cannot be written. Values written before that stay in
// php.ini; its state before the call is in the .bak copy.
bool ChangePhpIni(const QString& ini, bool logSetUp)
{
    // Without the copy the user's old settings could not be brought back, so
    // nothing is changed when it cannot be made.
    const QString backup = ini + QStringLiteral(".bak");
    // QFile::copy does not overwrite, so a backup from an earlier run has to go first.
    QFile::remove(backup);
    QFile source(ini);
    if (!source.copy(backup)) {
        ReportFileError(backup, source.errorString() + QStringLiteral("\nphp.ini was not changed."));
        return false;
    }
    const struct {
        const char* key;
        const char* value;
    } flags[] = {{"display_errors", "off"}, {"log_errors", "on"}, {"html_errors", "off"}};
    for (const auto& f : flags) {
        if (!WritePhpIniValue(ini, QLatin1String(f.key), QLatin1String(f.value))) {
            ReportFileError(ini, QStringLiteral("The settings for the error log could not be stored."));
            return false;
        }
    }
    if (!logSetUp) {
        const QString log = GetAppFolder() + QLatin1String(kPhpErrorLogName);
        if (!WritePhpIniValue(ini, QStringLiteral("error_log"), log)) {
            ReportFileError(ini, QStringLiteral("The settings for the error log could not be stored."));
            return false;
        }
        QFile file(log);
        // Creates the log, or empties an existing one. A failure is only reported: php.ini already
        // names the log by now, so the result stays true.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ReportFileError(log, file.errorString());
    }
    return true;
}
}

void InstallPhpNotFoundDialog(PhpNotFoundDialog dialog) { g_phpNotFound = dialog; }

QString PreparePhpErrorLog()
{
    QString ini = FindPhpIni();
    if (ini.isEmpty())
        ini = AskForPhpIni();
    if (ini.isEmpty())
        return QString();

    const QString errorLog = ReadPhpIniValue(ini, QStringLiteral("error_log"));
    const QString display = ReadPhpIniValue(ini, QStringLiteral("display_errors"));
    const QString logErrors = ReadPhpIniValue(ini, QStringLiteral("log_errors"));
    const QString html = ReadPhpIniValue(ini, QStringLiteral("html_errors"));
    // A value with a dot counts as a log file even before that file exists: "php_errors.log"
    // passes, while "syslog" with no such file does not and makes ChangePhpIni set its own path.
    const bool logSetUp = QFileInfo::exists(errorLog) || errorLog.contains(QLatin1Char('.'));
    if (logSetUp && display == QLatin1String("off") && logErrors == QLatin1String("on") && html == QLatin1String("off"))
        return ini;

    short hide = 0;
    if (theSettings.GetInt(QString::fromLatin1(kSecInit), LoadStr(IDS_KEY_HIDEERRWARN), hide) && hide != 0)
        return ini;

    CZVMessage message(IDS_PHP_LOG_CAPTION, IDS_PHP_LOG_TEXT, IDS_PHP_LOG_ACTION);
    const int answer = message.DoModal();
    // The check box is stored whatever the answer was, so a cancelled message can also silence the
    // later ones.
    theSettings.SetInt(QString::fromLatin1(kSecInit), LoadStr(IDS_KEY_HIDEERRWARN), message.GetCheck() ? 1 : 0);
    theSettings.Save();
    if (answer == IDOK)
        ChangePhpIni(ini, logSetUp);
    // The path is returned even when the user declined or ChangePhpIni failed, so it does not tell
    // that logging is set up.
    return ini;
}

QString GetPhpErrorLogPath()
{
    const QString ini = PreparePhpErrorLog();
    return ini.isEmpty() ? QString() : ReadPhpIniValue(ini, QStringLiteral("error_log"));
}

qint64 UpdatePhpErrorLogSize() { return UpdatePhpErrorLogSizeOf(GetPhpErrorLogPath()); }

QString GetPhpExe()
{
    QString exe = FindPhpExe();
    if (!exe.isEmpty())
        return exe;
    if (!g_phpNotFound || !g_phpNotFound())
        return QString();
    // The dialog reports only OK and no path, so the search has to run again.
    return FindPhpExe();
}
