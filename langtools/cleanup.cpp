/*
 * Runs page text through the cleaner and decides whether its output may replace the text.
 * CleanupFile reads a file and calls RunCleanup, which takes an option set from the dialog hook or
 * from LoadCleanupOptions. RunCleanupWith then applies the set, runs the cleaner, writes the
 * report and hands out the result. The cleaner's options and texts are state outside these
 * functions, so applying, running, fetching and freeing must keep that order.
 */
#include "langtools/cleanup.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/output.h"
#include "foundation/app/switchbackcleanup.h"
#include "foundation/files/appfolder.h"
#include "langtools/cleanup_ids.h"
#include "foundation/files/folderutil.h"
#include "foundation/app/frameroles.h"
#include "foundation/files/pathutil.h"
#include "langtools/tidycleaner.h"
#include "langtools/tidyoptionset.h"
#include "platform/prompt.h"

#include <QFileInfo>

namespace {
// The hook lives in a function-local static, so it exists from the first call on, whatever the
// order in which other globals are set up.
CleanupDialogHook& DialogHook()
{
    static CleanupDialogHook hook;
    return hook;
}

void WriteMessageLines(const QByteArray& messages)
{
    for (QByteArray line : messages.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        WriteOutput(QString::fromUtf8(line));
    }
}
}

void SetCleanupDialogHook(CleanupDialogHook hook)
{
    DialogHook() = std::move(hook);
}

bool IsXmlPath(const QString& path)
{
    // The text may stand anywhere in the path, so "page.xml.html" counts as XML too.
    return path.toLower().contains(QLatin1String(".xml"));
}

CTidyOptionSet LoadCleanupOptions(const QString& optionsFile)
{
    CTidyOptionSet options;
    if (optionsFile.isEmpty()) {
        options.Read(theSettings);
    } else {
        CIniFile store;
        if (QFileInfo(optionsFile).isFile())
            store.Load(optionsFile);
        options.Read(store);
    }
    return options;
}

int RunCleanupWith(const CTidyOptionSet& options, const QByteArray& text, bool xmlFlag, QByteArray& result,
                   TextEncoding encoding)
{
    options.ApplyToCleaner(xmlFlag);
    const int status = RunTidyCleaner(text, encoding);

    if (IToolOutput* output = FrameRoles().toolOutput)
        output->ShowOutputTab();
    WriteOutput(nullptr);
    WriteOutput(QString());
    WriteOutput(QStringLiteral("Formatting code... please wait..."));
    WriteOutput(QString());

    if (status == 0) {
        WriteOutput(QStringLiteral("No errors, no warnings"));
        result = GetCleanerOutput();
    } else {
        WriteMessageLines(GetCleanerMessages());
        // Status 1 still gives a result under kStopOnErrors but not under kStopOnWarnings; status
        // 2 stops under both. When stopped, result keeps what the caller passed in, which is why
        // CleanupFile starts with an empty one.
        const bool stop = (options.onError == CTidyOptionSet::kStopOnErrors && status > 1)
            || (options.onError == CTidyOptionSet::kStopOnWarnings && status > 0);
        if (!stop)
            result = GetCleanerOutput();
    }
    FreeCleanerTexts();
    return status;
}

int RunCleanup(const QByteArray& text, bool showDialog, bool xmlFlag, QByteArray& result, const QString& optionsFile,
               TextEncoding encoding)
{
    CTidyOptionSet options;
    if (showDialog) {
        // Without an installed hook the run ends like a cancelled dialog; calling an empty
        // std::function would throw.
        if (!DialogHook() || !DialogHook()(xmlFlag, options))
            return -1;
    } else {
        options = LoadCleanupOptions(optionsFile);
    }
    return RunCleanupWith(options, text, xmlFlag, result, encoding);
}

int CleanupFile(const QString& path, bool showDialog, QByteArray& result, bool writeBack, const QString& optionsFile,
                QString* writeError)
{
    QByteArray text;
    if (!ReadFileToString(path, text)) {
        // Cleaning nothing would write an empty page over a file we could not read.
        const QString message = QStringLiteral("Error: %1 could not be read").arg(path);
        if (writeError)
            *writeError = message;
        else
            WriteOutput(message);
        return -1;
    }
    const int status = RunCleanup(text, showDialog, IsXmlPath(path), result, optionsFile);
    // An empty result means the run was cancelled, stopped or gave no text, and the file then
    // stays as it is. A failed write does not alter the returned status, so a caller has to look
    // at writeError.
    if (writeBack && !result.isEmpty() && !WriteStringToFile(result, path)) {
        const QString message = QStringLiteral("Error: %1 could not be written").arg(path);
        if (writeError)
            *writeError = message;
        else
            platform::MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return status;
}

bool IsDesignerCleanupOn()
{
    short v = 0;
    return theSettings.GetInt(QString::fromLatin1(kSecGeneral), QString::fromLatin1(langtools::kKeyCleanupAfterVisual), v) &&
           v > 0;
}

void InstallDesignerCleanup()
{
    SetSwitchBackCleanup([](const QString& path) {
        // The switch is read at each hand-back, not at installation, so changing the setting needs
        // no new call of InstallDesignerCleanup.
        if (!IsDesignerCleanupOn())
            return;
        QByteArray result;
        CleanupFile(path, false, result, true, GetAppFolder() + QLatin1String(langtools::kDesignerOptionsFile));
    });
}
