#include "foundation/ui/capturedrun.h"

#include "foundation/appservices.h"
#include "foundation/mainframe.h"
#include "foundation/outputlines.h"
#include "foundation/pathutil.h"
#include "foundation/ui/eventsound.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace {
bool g_running = false;

// The errno a failed start stands for: the program is missing or cannot be run.
int StartErrorCode(const QString& program)
{
    QString path = program;
    if (!program.contains(QLatin1Char('/')))
        path = QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ENOENT;
    return EACCES;
}

class CCapturedRun {
public:
    CCapturedRun(IOutputSink* sink, bool collectErrors, const QString& filterPath)
        : m_sink(sink), m_collectErrors(collectErrors), m_filterPath(filterPath)
    {
        if (!filterPath.isEmpty())
            ReadFileToString(filterPath, m_filterText);
    }

    void Run(const QStringList& arguments)
    {
        IMainFrame* frame = GetMainFrame();
        if (m_collectErrors && frame)
            if (IErrorList* errors = frame->GetErrorList())
                errors->Clear();
        Add(QStringLiteral(" "));
        Add(QStringLiteral("Initializing..."));
        Add(QStringLiteral(" "));

        bool failed = false;
        if (arguments.isEmpty() || arguments.first().isEmpty()) {
            ReportStartFailure(QString(), ENOENT);
            failed = true;
        } else {
            failed = !RunProcess(arguments);
        }

        Add(QStringLiteral(" "));
        Add(QStringLiteral("Process closed!"));
        Add(QStringLiteral(" "));
        PlayEventSound(failed || m_errorsSeen ? SOUND_ERRORS : SOUND_DONE);
    }

private:
    bool RunProcess(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // A child that waits for input would otherwise hold the program for ever.
        process.setStandardInputFile(QProcess::nullDevice());
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] { Take(process.readAllStandardOutput()); });
        QObject::connect(&process, &QProcess::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        process.start(arguments.first(), arguments.mid(1));
        if (!process.waitForStarted(-1)) {
            ReportStartFailure(process.errorString(), StartErrorCode(arguments.first()));
            return false;
        }
        // Paint and timer events go on while the child runs; input waits, so no
        // command can start meanwhile.
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        Take(process.readAllStandardOutput());
        QString last;
        if (m_splitter.Finish(last))
            HandleLine(last);
        if (!m_anyOutput)
            Add(QStringLiteral("Process ended (#%1)").arg(EPIPE));
        return true;
    }

    void ReportStartFailure(const QString& reason, int code)
    {
        Add(QStringLiteral("Process ended (#%1)").arg(code));
        Add(reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : reason);
    }

    void Take(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        m_anyOutput = true;
        for (const QString& line : m_splitter.Feed(bytes))
            HandleLine(line);
    }

    void HandleLine(const QString& line)
    {
        QString* current = GetToolOutputLine();
        *current = line;
        IMainFrame* frame = GetMainFrame();
        if (!m_filterText.isEmpty() && frame)
            frame->RunToolFilterScript(m_filterText, m_filterPath);
        const QString shown = *current;
        Add(shown);
        if (m_collectErrors && IsToolErrorLine(shown) && frame) {
            if (IErrorList* errors = frame->GetErrorList()) {
                errors->AddError(shown, -1, -1, -1);
                m_errorsSeen = true;
            }
        }
    }

    void Add(const QString& line)
    {
        if (m_sink)
            m_sink->AddLine(line);
    }

    IOutputSink* m_sink;
    bool m_collectErrors;
    QString m_filterPath;
    QByteArray m_filterText;
    COutputLineSplitter m_splitter;
    bool m_anyOutput = false;
    bool m_errorsSeen = false;
};
}

bool IsCapturedRunActive() { return g_running; }

void RunCaptured(const QString& commandLine, IOutputSink* outputList, bool collectErrors, const QString& filterScriptPath)
{
    RunCaptured(QProcess::splitCommand(commandLine), outputList, collectErrors, filterScriptPath);
}

void RunCaptured(const QStringList& arguments, IOutputSink* outputList, bool collectErrors, const QString& filterScriptPath)
{
    // Timers still run during a run; one of them must not start a second.
    if (g_running)
        return;
    g_running = true;
    CCapturedRun run(outputList ? outputList : GetOutputSink(), collectErrors, filterScriptPath);
    run.Run(arguments);
    g_running = false;
}
