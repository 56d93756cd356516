#include "langtools/scriptengine.h"
#include "langtools/scriptmodule.h"

#include "langtools/scriptapi.h"
#include "langtools/scriptjs.h"
#include "langtools/scriptsite.h"
#include "langtools/scripttext.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/friend/ErrorMessages.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Realm.h>
#include <js/RealmOptions.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <js/Warnings.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace scriptjs {
QString ToQString(JSContext* cx, JSString* str)
{
    const size_t len = JS_GetStringLength(str);
    std::u16string buf(len, u'\0');
    if (len && !JS_CopyStringChars(cx, mozilla::Range<char16_t>(buf.data(), len), str))
        return QString();
    return QString::fromUtf16(buf.data(), qsizetype(len));
}

QByteArray CharsToBytes(const QString& chars)
{
    QByteArray out;
    out.reserve(chars.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QChar c = chars.at(i);
        if (c.unicode() <= 0xFF) {
            out += char(c.unicode());
        } else if (c.isHighSurrogate() && i + 1 < chars.size() && chars.at(i + 1).isLowSurrogate()) {
            out += chars.mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out;
}

QByteArray ToBytes(JSContext* cx, JSString* str) { return CharsToBytes(ToQString(cx, str)); }

JSString* NewByteString(JSContext* cx, const QByteArray& bytes)
{
    return JS_NewStringCopyN(cx, bytes.constData(), size_t(bytes.size()));
}

std::u16string WidenBytes(const QByteArray& bytes)
{
    std::u16string wide(size_t(bytes.size()), u'\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        wide[size_t(i)] = char16_t(static_cast<unsigned char>(bytes.at(i)));
    return wide;
}

QString FromBytes(const QByteArray& bytes)
{
    return scripttext::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString ScreenText(const QString& chars)
{
    QString out;
    QByteArray run;
    for (const QChar c : chars) {
        if (c.unicode() <= 0xFF) {
            run += char(c.unicode());
            continue;
        }
        out += FromBytes(run);
        run.clear();
        out += c;
    }
    return out + FromBytes(run);
}
}

namespace {
using Clock = std::chrono::steady_clock;

// The engine demands the global flags; the class has no hooks of its own.
const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// Deep recursion must end in "too much recursion", not in a crash of the program.
constexpr size_t kNativeStackQuota = 4 * 1024 * 1024;
constexpr uint32_t kMaxHeapBytes = 1024u * 1024u * 1024u;

// Set by the watchdog thread, read by the engine's interrupt check.
std::atomic<bool> g_fired{false};

void OnWarning(JSContext*, JSErrorReport* report);

QByteArray RestOfLine(const QByteArray& source, int line, int column)
{
    const QList<QByteArray> lines = scripttext::SplitLines(source);
    if (line < 1 || line > lines.size())
        return QByteArray();
    // Columns of run-time errors count from 1; a column is a byte of the source.
    return lines.at(line - 1).mid(qMax(0, column - 1));
}
}

struct CScriptEngine::Watchdog {
    JSContext* cx = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    bool quit = false;
    bool armed = false;
    int pauses = 0;
    Clock::time_point deadline;
    Clock::duration remaining{};
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit) {
            if (!armed || pauses > 0) {
                changed.wait(lock);
                continue;
            }
            changed.wait_until(lock, deadline);
            if (!quit && armed && pauses == 0 && Clock::now() >= deadline) {
                armed = false;
                g_fired = true;
                JS_RequestInterruptCallback(cx);
            }
        }
    }

    void Arm(int seconds)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!thread.joinable())
                thread = std::thread([this] { Loop(); });
            g_fired = false;
            armed = true;
            pauses = 0;
            deadline = Clock::now() + std::chrono::seconds(seconds);
        }
        changed.notify_all();
    }

    void Disarm()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            armed = false;
            pauses = 0;
        }
        changed.notify_all();
    }

    void Pause()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (armed && pauses++ == 0)
            remaining = deadline - Clock::now();
    }

    void Resume()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!armed || pauses == 0 || --pauses > 0)
                return;
            deadline = Clock::now() + remaining;
        }
        changed.notify_all();
    }
};

namespace {
bool OnInterrupt(JSContext*)
{
    // Returning false ends the run without an exception the script could catch.
    return !g_fired;
}

void FillFromReport(ScriptError& e, const JSErrorReport* report, const char* toStringResult)
{
    if (!report)
        return;
    e.file = report->filename ? QString::fromUtf8(report->filename) : QString();
    e.line = int(report->lineno);
    e.column = int(report->column);
    e.errorNumber = report->errorNumber;
    // Messages quote the script's own characters, which stand for its bytes.
    if (report->message())
        e.message = scriptjs::ScreenText(QString::fromUtf8(report->message().c_str()));
    e.display = toStringResult && *toStringResult ? scriptjs::ScreenText(QString::fromUtf8(toStringResult))
                                                  : e.message;
    e.warning = report->isWarning();
    if (report->linebuf() && report->tokenOffset() <= report->linebufLength()) {
        const size_t off = report->tokenOffset();
        e.tokenText = scriptjs::CharsToBytes(QString::fromUtf16(report->linebuf() + off,
                                                                qsizetype(report->linebufLength() - off)));
    }
}

void OnWarning(JSContext*, JSErrorReport* report)
{
    // The engine's own notice that the watchdog ended the run is no script error.
    if (g_fired)
        return;
    ScriptError e;
    FillFromReport(e, report, nullptr);
    CScriptEngine::Instance().ReportError(e);
}
}

bool IsScriptTooLarge(const ScriptError& error)
{
    // A value a script throws carries the number of a user-defined error, whatever its text.
    return error.errorNumber == JSMSG_BYTECODE_TOO_BIG || error.errorNumber == JSMSG_NEED_DIET;
}

CScriptEngine& CScriptEngine::Instance()
{
    static CScriptEngine engine;
    return engine;
}

CScriptEngine::CScriptEngine() = default;

CScriptEngine::~CScriptEngine()
{
    m_watchdog.reset();
    if (m_cx) {
        JS_DestroyContext(m_cx);
        JS_ShutDown();
    }
}

bool CScriptEngine::Start()
{
    if (m_started)
        return m_cx != nullptr;
    m_started = true;
    if (!JS_Init())
        return false;
    m_cx = JS_NewContext(JS::DefaultHeapMaxBytes);
    if (!m_cx)
        return false;
    JS_SetGCParameter(m_cx, JSGC_MAX_BYTES, kMaxHeapBytes);
    JS_SetNativeStackQuota(m_cx, kNativeStackQuota);
    if (!JS::InitSelfHostedCode(m_cx)) {
        JS_DestroyContext(m_cx);
        m_cx = nullptr;
        return false;
    }
    JS_AddInterruptCallback(m_cx, OnInterrupt);
    JS::SetWarningReporter(m_cx, OnWarning);
    m_watchdog = std::make_unique<Watchdog>();
    m_watchdog->cx = m_cx;
    return true;
}

void CScriptEngine::RememberSource(const QString& fileName, const QByteArray& text)
{
    m_sources.insert(fileName, text);
}

void CScriptEngine::ReportError(const ScriptError& error)
{
    if (m_sink && *m_sink)
        (*m_sink)(error);
}

bool CScriptEngine::TakePendingError(ScriptError& error)
{
    if (!m_cx || !JS_IsExceptionPending(m_cx))
        return false;
    error = ScriptError();
    JS::ExceptionStack stack(m_cx);
    if (!JS::StealPendingExceptionStack(m_cx, &stack)) {
        JS_ClearPendingException(m_cx);
        error.message = error.display = QStringLiteral("unknown error");
        return true;
    }
    {
        JS::ErrorReportBuilder builder(m_cx);
        if (builder.init(m_cx, stack, JS::ErrorReportBuilder::WithSideEffects))
            FillFromReport(error, builder.report(), builder.toStringResult().c_str());
        else
            error.message = error.display = QStringLiteral("unknown error");
    }
    JS_ClearPendingException(m_cx);
    if (error.tokenText.isEmpty()) {
        const auto it = m_sources.constFind(error.file);
        if (it != m_sources.constEnd())
            error.tokenText = RestOfLine(*it, error.line, error.column);
    }
    return true;
}

void CScriptEngine::PauseWatchdog()
{
    if (m_watchdog)
        m_watchdog->Pause();
}

void CScriptEngine::ResumeWatchdog()
{
    if (m_watchdog)
        m_watchdog->Resume();
}

ScriptRunResult CScriptEngine::Run(bool execute, const QByteArray& text, const char* fileName,
                                   IScriptSite& site, const ErrorSink& sink, int timeLimitSeconds)
{
    ScriptRunResult result;
    if (m_site) {
        result.outcome = ScriptOutcome::Busy;
        return result;
    }
    if (!Start()) {
        result.outcome = ScriptOutcome::NoEngine;
        return result;
    }
    m_site = &site;
    m_sink = &sink;
    m_sources.clear();
    m_sources.insert(QString::fromUtf8(fileName), text);
    const std::u16string chars = scriptjs::WidenBytes(text);

    JSContext* cx = m_cx;
    {
        JS::RealmOptions options;
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr,
                                                       JS::FireOnNewGlobalHook, options));
        bool ok = global != nullptr;
        std::optional<JSAutoRealm> realm;
        if (ok) {
            realm.emplace(cx, global);
            ok = JS::InitRealmStandardClasses(cx) && DefineScriptNatives(cx, global);
        }
        if (ok) {
            JS::CompileOptions options(cx);
            options.setFileAndLine(fileName, 1);
            JS::SourceText<char16_t> source;
            ok = source.init(cx, chars.data(), chars.size(), JS::SourceOwnership::Borrowed);
            if (ok) {
                m_watchdog->Arm(timeLimitSeconds > 0 ? timeLimitSeconds : 1);
                if (execute) {
                    JS::RootedValue value(cx);
                    ok = JS::Evaluate(cx, options, source, &value);
                    if (ok) {
                        JS::RootedString str(cx, JS::ToString(cx, value));
                        ok = str != nullptr;
                        if (ok)
                            result.value = scriptjs::ScreenText(scriptjs::ToQString(cx, str));
                    }
                } else {
                    JS::RootedScript script(cx, JS::Compile(cx, options, source));
                    ok = script != nullptr;
                }
            }
        }
        if (ok) {
            result.outcome = ScriptOutcome::Success;
        } else {
            ScriptError error;
            if (TakePendingError(error)) {
                result.outcome = ScriptOutcome::Error;
                ReportError(error);
            } else {
                result.outcome = g_fired ? ScriptOutcome::Stopped : ScriptOutcome::Silent;
            }
        }
        m_watchdog->Disarm();
        g_fired = false;
    }
    m_site = nullptr;
    m_sink = nullptr;
    m_sources.clear();
    JS_MaybeGC(cx);
    return result;
}

namespace {
class ScriptModule : public IScriptModule {
public:
    ScriptRunResult Run(bool execute, const QByteArray& text, const char* fileName, IScriptSite& site,
                        const CScriptEngine::ErrorSink& sink, int timeLimitSeconds) override
    {
        return CScriptEngine::Instance().Run(execute, text, fileName, site, sink, timeLimitSeconds);
    }
    bool IsRunning() const override { return CScriptEngine::Instance().IsRunning(); }
    bool IsScriptTooLarge(const ScriptError& error) const override { return ::IsScriptTooLarge(error); }
};

// Linked into a program (tests), this code stands in for the module.
const bool installed = (InstallScriptModule(&QuarnScriptModule), true);
}

extern "C" IScriptModule* QuarnScriptModule()
{
    static ScriptModule module;
    return &module;
}
