#include "foundation/ui/capturedrun.h"

#include "foundation/app/output.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/frameroles.h"
#include "foundation/app/outputlines.h"
#include "foundation/files/pathutil.h"
#include "foundation/ui/eventsound.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <cstring>
#include <functional>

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

// Holds back the user's input to the windows that were there when the run began,
// and to any non-modal window opened since, so that no command starts meanwhile;
// Escape stops the run. A modal dialog opened during the run (a filter script's
// question, the file watcher's reload question) is answered as usual.
class CRunInputGuard : public QObject {
public:
    explicit CRunInputGuard(std::function<void()> stop) : m_stop(std::move(stop))
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_before.append(w);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (TakesInput(watched))
                return false;
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                m_stop();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return !TakesInput(watched);
        case QEvent::Close:
            if (TakesInput(watched))
                return false;
            // Closing a window now would pull the frame away from under the run.
            e->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    static QWidget* WindowOf(QObject* o)
    {
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
        if (auto* handle = qobject_cast<QWindow*>(o)) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == handle)
                    return w;
        }
        return nullptr;
    }

    // A window opened during the run that is modal, or belongs to one (the popup
    // of a combo box in it, a second dialog it opened).
    bool TakesInput(QObject* o) const
    {
        for (QWidget* w = WindowOf(o); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
            if (m_before.contains(w))
                return false;
            if (w->isModal())
                return true;
        }
        return false;
    }

    std::function<void()> m_stop;
    QList<QPointer<QWidget>> m_before;
};

class CCapturedRun {
public:
    CCapturedRun(IOutputSink* sink, bool collectErrors, const QString& filterPath)
        : m_sink(sink), m_collectErrors(collectErrors), m_filterPath(filterPath)
    {
        if (!filterPath.isEmpty())
            ReadFileToString(filterPath, m_filterText);
    }

    void Run(const QStringList& arguments, const QString& workingFolder, const std::function<void()>& afterRun)
    {
        if (m_collectErrors)
            if (IErrorList* errors = FrameRoles().errorList)
                errors->Clear();
        Add(QStringLiteral(" "));
        Add(QStringLiteral("Initializing..."));
        Add(QStringLiteral(" "));

        bool failed = false;
        if (arguments.isEmpty() || arguments.first().isEmpty()) {
            ReportStartFailure(QString(), ENOENT);
            failed = true;
        } else {
            failed = !RunProcess(arguments, workingFolder);
        }
        if (afterRun)
            afterRun();

        Add(QStringLiteral(" "));
        Add(QStringLiteral("Process closed!"));
        Add(QStringLiteral(" "));
        PlayEventSound(failed || m_errorsSeen ? SOUND_ERRORS : SOUND_DONE);
    }

private:
    bool RunProcess(const QStringList& arguments, const QString& workingFolder)
    {
        QProcess process;
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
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
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start(arguments.first(), arguments.mid(1));
        if (!process.waitForStarted(-1)) {
            ReportStartFailure(process.errorString(), StartErrorCode(arguments.first()));
            return false;
        }
        // Paint and timer events go on while the child runs; input is held back, so
        // no command can start meanwhile. Escape stops a child that would never end.
        if (!finished) {
            CRunInputGuard guard([&] {
                if (!m_stopped) {
                    m_stopped = true;
                    // The whole group: a shell's own children would live on otherwise.
                    if (process.processId() > 0)
                        ::kill(-pid_t(process.processId()), SIGKILL);
                    process.kill();
                }
            });
            qApp->installEventFilter(&guard);
            loop.exec();
            qApp->removeEventFilter(&guard);
        }
        Take(process.readAllStandardOutput());
        QString last;
        if (m_splitter.Finish(last))
            HandleLine(last);
        if (!m_anyOutput && !m_stopped)
            Add(QStringLiteral("Process ended (#%1)").arg(EPIPE));
        if (m_stopped)
            Add(QStringLiteral("Process stopped (Esc)"));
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
        IToolOutput* output = FrameRoles().toolOutput;
        if (!m_filterText.isEmpty() && output)
            output->RunToolFilterScript(m_filterText, m_filterPath);
        const QString shown = *current;
        Add(shown);
        if (m_collectErrors && IsToolErrorLine(shown)) {
            if (IErrorList* errors = FrameRoles().errorList) {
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
    bool m_stopped = false;
};
}

bool IsCapturedRunActive() { return g_running; }

void RunCaptured(const QString& commandTemplate, const CToolFile& file, IOutputSink* outputList, bool collectErrors,
                 const QString& filterScriptPath)
{
    RunCaptured(ExpandToolCommand(commandTemplate, file), outputList, collectErrors, filterScriptPath);
}

void RunCaptured(const QStringList& arguments, IOutputSink* outputList, bool collectErrors, const QString& filterScriptPath,
                 const QString& workingFolder, const std::function<void()>& afterRun)
{
    // Timers still run during a run; one of them must not start a second.
    if (g_running)
        return;
    g_running = true;
    CCapturedRun run(outputList ? outputList : GetOutputSink(), collectErrors, filterScriptPath);
    run.Run(arguments, workingFolder, afterRun);
    g_running = false;
}
