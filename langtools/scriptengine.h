#pragma once
// The embedded JavaScript engine: one engine context for the program's life on
// the user-interface thread, a fresh global object for every run, a watchdog that
// stops a run after its time limit, and errors taken from the pending exception.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

struct JSContext;
class IScriptSite;

struct ScriptError {
    QString file;          // as the engine knows it: "MyFile" for the run's text
    int line = 0;          // the engine's line, 1-based
    int column = 0;        // the engine's column (from 1 for run-time errors)
    QString message;       // the engine's message ("missing ; before statement"), as shown
    QString display;       // the message with the error's name ("SyntaxError: ...")
    QByteArray tokenText;  // the rest of the source line from the offending token (UTF-8, for the screen)
    bool warning = false;
    unsigned errorNumber = 0;  // the engine's message number
};

// Whether the engine refused the script for its size (its own limit error, never
// a value the script threw).
bool IsScriptTooLarge(const ScriptError& error);

enum class ScriptOutcome {
    Success,  // value holds the result as text (execute) or is empty (check)
    Error,    // the error went to the error sink
    Silent,   // a native failed without a report: the run ends quietly
    Stopped,  // the watchdog stopped the run
    Busy,     // another run is going on; nothing was run
    NoEngine  // the engine could not be started
};

struct ScriptRunResult {
    ScriptOutcome outcome = ScriptOutcome::Silent;
    QString value;
};

class CScriptEngine {
public:
    using ErrorSink = std::function<void(const ScriptError&)>;

    static CScriptEngine& Instance();
    ~CScriptEngine();
    CScriptEngine(const CScriptEngine&) = delete;
    CScriptEngine& operator=(const CScriptEngine&) = delete;

    // One run in a fresh global with the script natives defined: evaluate the text
    // (execute) or only compile it, under the file name at line 1. Errors, warnings
    // and the errors of files that load() skips go to the sink as they happen.
    ScriptRunResult Run(bool execute, const QByteArray& text, const char* fileName,
                        IScriptSite& site, const ErrorSink& sink, int timeLimitSeconds);
    bool IsRunning() const { return m_site != nullptr; }

    // For the natives, during a run.
    IScriptSite* Site() const { return m_site; }
    JSContext* Context() const { return m_cx; }
    // Takes the pending exception (if any) as an error and clears it.
    bool TakePendingError(ScriptError& error);
    void ReportError(const ScriptError& error);
    // Source texts by engine file name, for the source line of run-time errors.
    void RememberSource(const QString& fileName, const QByteArray& text);
    // Time spent waiting for the user does not count against the time limit.
    void PauseWatchdog();
    void ResumeWatchdog();

    struct Watchdog;

private:
    CScriptEngine();
    bool Start();

    JSContext* m_cx = nullptr;
    bool m_started = false;
    IScriptSite* m_site = nullptr;
    const ErrorSink* m_sink = nullptr;
    QHash<QString, QByteArray> m_sources;
    std::unique_ptr<Watchdog> m_watchdog;
};

// Keeps the watchdog paused while a native waits for the user.
class CScriptWatchdogPause {
public:
    CScriptWatchdogPause() { CScriptEngine::Instance().PauseWatchdog(); }
    ~CScriptWatchdogPause() { CScriptEngine::Instance().ResumeWatchdog(); }
    CScriptWatchdogPause(const CScriptWatchdogPause&) = delete;
    CScriptWatchdogPause& operator=(const CScriptWatchdogPause&) = delete;
};
