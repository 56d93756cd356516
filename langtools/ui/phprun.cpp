/*
 * Runs the PHP interpreter on a view's document in two ways and reports what came of it. The
 * console run notes the size of the error log, starts PHP with its output captured, and afterwards
 * lists only what was added to the log. The visible run builds a terminal command line and starts
 * it detached, with nothing captured or listed. Both end quietly when there is no interpreter or
 * no file path for the document. The dialog for a missing interpreter stores the chosen path in
 * the general settings.
 */
#include "langtools/ui/phprun.h"
#include "foundation/settings/sectionnames.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/output.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/ui/capturedrun.h"
#include "foundation/ui/phpsetup.h"
#include "foundation/ui/zvmessage.h"
#include "langtools/buildrun.h"
#include "langtools/langtools_ids.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/document.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
using namespace langtools;

// Any stored number but 0 counts as on; fallback decides when the key is not set.
bool SettingOn(const char* section, const char* key, int fallback)
{
    return GetSettings()->GetIntOr(QString::fromLatin1(section), QLatin1String(key), fallback) != 0;
}

QString RunnerPath() { return GetAppFolder() + QLatin1String(kRunnerName); }

// Ends with OK by its button or by a successful Browse. Labels and buttons are made without a
// parent: the layouts hand them to the dialog, which then deletes them.
class CPHPNotFound : public QDialog {
public:
    CPHPNotFound()
    {
        setObjectName(QString::number(kIdPhpNotFoundDlg));
        setWindowTitle(QStringLiteral("Missing: PHP Interpreter"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Could not find php.exe!\n\nMorrel uses the php.exe interpreter for "
                                                    "Check Syntax, Run, and Run trhough Console commands.")));
        auto* browseRow = new QHBoxLayout;
        browseRow->addWidget(new QLabel(QStringLiteral("If you have PHP installed, click on ")));
        auto* browse = new QPushButton(QStringLiteral("Browse..."));
        browse->setObjectName(QString::number(kIdPhpBrowse));
        browseRow->addWidget(browse);
        browseRow->addWidget(new QLabel(QStringLiteral("to locate php.exe")));
        browseRow->addStretch();
        layout->addLayout(browseRow);
        auto* siteRow = new QHBoxLayout;
        siteRow->addWidget(new QLabel(QStringLiteral("If you have not installed PHP, please go to ")));
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%1</a>").arg(QLatin1String(kPhpSite)));
        link->setObjectName(QString::number(kIdPhpSiteLink));
        link->setCursor(Qt::PointingHandCursor);
        // A QLabel does not open links by itself unless told to; it only emits the signal, and the
        // desktop is asked here.
        connect(link, &QLabel::linkActivated, this, [](const QString& url) { platform::OpenWithDesktop(url); });
        siteRow->addWidget(link);
        siteRow->addWidget(new QLabel(QStringLiteral(
            "site and download and install either PHP package or Apache2Triad, depending on your needs.")));
        layout->addLayout(siteRow);
        layout->addWidget(platform::MakeOkCancelButtons(this));
        connect(browse, &QPushButton::clicked, this, &CPHPNotFound::OnBrowse);
    }

    void OnBrowse()
    {
        const QString chosen = platform::Prompt().GetOpenFileName(QStringLiteral("Locate php.exe"), QStringLiteral("php"),
                                                                 QStringLiteral("All Files (*)"));
        // A cancelled file prompt leaves this dialog open, so the user can try again or follow the
        // link.
        if (chosen.isEmpty())
            return;
        // The path is saved at once, then the dialog closes as with OK, so the caller can tell
        // that a new lookup may succeed.
        GetSettings()->SetString(QString::fromLatin1(kSecGeneral), LoadStr(IDS_KEY_PHPEXE), chosen);
        GetSettings()->Save();
        accept();
    }
};
}

bool ShowPhpNotFound()
{
    CPHPNotFound dialog;
    return platform::Prompt().ExecDialog(dialog) == IDOK;
}

// With a previousSize of 500 and a log of 620 bytes, only the last 120 are parsed. If the log
// cannot be opened, the result is 0 and the earlier error entries stay.
int ListPhpErrors(qint64 previousSize)
{
    QFile log(PhpErrorLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    const QList<PhpLogError> errors = ParsePhpErrorLog(PhpLogAddition(log.readAll(), previousSize));
    int n = GetOutputLineCount();
    // Entries of an earlier run go even when this one added no errors.
    ClearErrorList();
    for (const PhpLogError& e : errors) {
        AddErrorListEntry(e.file, n, e.line, 0);
        WriteOutput(e.text);
        ++n;
    }
    return int(errors.size());
}

void RunPhpThroughConsole(CScintillaMDIView& view, bool lint)
{
    const QString document = view.GetBrowsableFilePath();
    if (document.isEmpty())
        return;
    // A lint does not run the program, so it needs no warning. For a run the warning returns until
    // its check box has been ticked and confirmed with OK.
    if (!lint && !SettingOn(kSecInit, kKeyConsoleWarn, 0)) {
        CZVMessage warn(QStringLiteral("Run application through console"),
                        QStringLiteral("The Editor is about to run your application through an intermediary console and "
                                       "capture all the output. Your application can only have text output and no user "
                                       "interface or any user input, or the Editor would freeze."),
                        QStringLiteral(" If you are not quite sure, close the dialog and use 'Execute'.\n\n\t\t\t\tContinue?"));
        if (warn.DoModal() != IDOK)
            return;
        GetSettings()->SetInt(QString::fromLatin1(kSecInit), QLatin1String(kKeyConsoleWarn), warn.GetCheck() ? 1 : 0);
        GetSettings()->Save();
    }
    const QString php = GetPhpExe();
    if (php.isEmpty())
        return;
    // The same path is measured below and passed to PHP, so the size and the later additions
    // belong to one file.
    const QString logPath = PhpErrorLogPath();
    WriteOutput(nullptr);
    // The log's size now, so that only what this run adds is listed; a log that
    // was empty or missing before counts from its start.
    const qint64 before = QFileInfo(logPath).isFile() ? QFileInfo(logPath).size() : 0;
    // PHP runs in its own folder, as it always did; the program's current folder is
    // nobody else's business.
    // PHP's errors (from its log) are part of the run's output: before "Process closed!".
    RunCaptured(PhpConsoleArguments(RunnerPath(), php, lint, document, logPath), nullptr, false, QString(),
                QFileInfo(php).absolutePath(), [before] { ListPhpErrors(before); });
}

void ExecutePhpVisible(CScintillaMDIView& view)
{
    const QString php = GetPhpExe();
    if (php.isEmpty())
        return;
    const QString document = view.GetBrowsableFilePath();
    if (document.isEmpty())
        return;
    const QStringList arguments = PhpTerminalArguments(php, document);
    // An empty list means only that no terminal was found, as the interpreter and the document
    // were checked above.
    if (arguments.isEmpty()) {
        platform::MessageBox(QStringLiteral("PHP runs in a terminal window, and no terminal program (%1) was found.\n\n"
                                            "Install one, or use Execute through Console to see the output in the "
                                            "Output window.")
                                 .arg(QLatin1String(kTerminalProgram)),
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The first item is the program and the rest its arguments. Detached, it can outlive the
    // editor. It starts in the document's folder, unlike the console run, which starts in PHP's.
    QProcess::startDetached(arguments.first(), arguments.mid(1), QFileInfo(document).absolutePath());
}

// The terminal is searched for on each call, so one installed while the program runs is found the
// next time.
QStringList PhpTerminalArguments(const QString& php, const QString& document)
{
    const QString terminal = QStandardPaths::findExecutable(QLatin1String(kTerminalProgram));
    if (terminal.isEmpty())
        return {};
    // The window stays open at the end until Enter, so that the output can be read.
    // The script is fixed text; the interpreter and the document reach it as its
    // arguments, never as part of it.
    static const char kKeepOpen[] = "\"$1\" \"$2\"; status=$?; echo; "
                                    "echo \"[PHP ended with status $status. Press Enter to close this window.]\"; "
                                    "read answer";
    // With sh -c, the first argument after the script becomes $0, here "sh", so php arrives as $1
    // and the document as $2. Without that filler both would move down by one. The quotes in the
    // script keep paths with spaces whole, and $? is stored at once because the next echo would
    // replace it.
    return {terminal, QStringLiteral("-e"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QString::fromLatin1(kKeepOpen), QStringLiteral("sh"), php, document};
}
