/*
 * Runs scripts in one SpiderMonkey context that is started on demand and kept, and carries text
 * between bytes and the engine's UTF-16. A run picks the encoding from the script's own bytes,
 * builds a new global object with the natives, compiles or evaluates, and hands a pending
 * exception to the caller's sink as a ScriptError. A watchdog thread measures the time and stops a
 * script through g_fired and the interrupt callback. Encoding, sink and remembered sources are
 * shared state, so Run sets them before script code starts and drops the sink and sources at its
 * end.
 */
#include "langtools/scriptengine.h"
#include "langtools/scriptmodule.h"

#include "langtools/scriptapi.h"
#include "langtools/scriptjs.h"
#include "langtools/scriptsite.h"
#include "langtools/scripttext.h"
#include "foundation/text/cp1252.h"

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
// str must not be null. A failed copy gives a null QString, which callers see as empty text.
QString ToQString(JSContext* cx, JSString* str)
{
    const size_t len = JS_GetStringLength(str);
    std::u16string buf(len, u'\0');
    if (len && !JS_CopyStringChars(cx, mozilla::Range<char16_t>(buf.data(), len), str))
        return QString();
    // The explicit length keeps NUL characters inside the string.
    return QString::fromUtf16(buf.data(), qsizetype(len));
}

namespace {
// Set by Run from the script's text and used by the conversions that take no encoding, so a string
// read and written in one run goes through the same encoding both ways.
RunEncoding g_encoding = RunEncoding::Utf8;

// A byte that is no part of valid UTF-8 stands as a lone low surrogate.
constexpr char16_t kByteEscape = 0xDC00;

// The length of the valid UTF-8 sequence at p (at most n bytes), or 0.
int Utf8SequenceAt(const unsigned char* p, qsizetype n, char32_t& cp)
{
    // Needs n >= 1; the loop in Decode guarantees it.
    const unsigned char c = p[0];
    int extra;
    unsigned char low = 0x80, high = 0xBF;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // The lead byte gives the top bits and the loop below adds six per byte: E2 82 AC starts
        // as 0x02, becomes 0x82, then 0x20AC. C0 and C1 are refused because they could only start
        // overlong forms.
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        // The narrowed bounds hold for the second byte alone. They shut out overlong forms (E0,
        // F0), surrogates (ED) and values above 0x10FFFF (F4).
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is invalid, so its bytes are escaped one by one.
    if (n < extra + 1)
        return 0;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char t = p[k];
        if (t < low || t > high)
            return 0;
        // From the third byte on, the full continuation range applies again.
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (t & 0x3F);
    }
    return extra + 1;
}
}

RunEncoding CurrentEncoding() { return g_encoding; }

void SetCurrentEncoding(RunEncoding encoding) { g_encoding = encoding; }

RunEncoding EncodingOf(const QByteArray& bytes)
{
    return scripttext::IsValidUtf8(bytes) ? RunEncoding::Utf8 : RunEncoding::Windows1252;
}

// UTF-8 input is never refused: 41 FF 42 becomes 0041 DCFF 0042, and Encode turns DCFF back into
// FF. The escape is unambiguous because encoded surrogates count as invalid, so valid input yields
// no lone surrogate.
QString Decode(const QByteArray& bytes, RunEncoding encoding)
{
    if (encoding == RunEncoding::Windows1252)
        return cp1252::Decode(bytes);
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int length = Utf8SequenceAt(p + i, n - i, cp);
        if (length == 0) {
            // ASCII bytes are valid sequences, so p[i] is at least 0x80 here and the result lies
            // in DC80..DCFF, the range Encode and ScreenText test for.
            out += QChar(char16_t(kByteEscape | p[i]));
            // Moves on by one byte, not by the length the lead byte promised, so a valid character
            // right after a broken one is still found.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += length;
    }
    return out;
}

QByteArray Encode(const QString& chars, RunEncoding encoding)
{
    QByteArray out;
    out.reserve(chars.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char16_t c = chars.at(i).unicode();
        if (encoding == RunEncoding::Windows1252) {
            // A character without a Windows-1252 byte falls through and is written as UTF-8, even
            // into otherwise Windows-1252 output.
            const int b = cp1252::ByteOf(c);
            if (b >= 0) {
                out += char(b);
                continue;
            }
        }
        if (c < 0x80) {
            out += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < chars.size() && chars.at(i + 1).isLowSurrogate()) {
            // Pairs must be tested before escapes, since a low half can lie in the escape range:
            // D800 DC80 is U+10080 and must give F0 90 82 80, not a single byte 80.
            out += chars.mid(i, 2).toUtf8();
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += char(c & 0xFF);
        } else if (QChar::isSurrogate(c)) {
            out += "\xEF\xBF\xBD";  // a lone surrogate a script made: U+FFFD
        } else {
            out += QString(QChar(c)).toUtf8();
        }
    }
    return out;
}

QByteArray CharsToBytes(const QString& chars) { return Encode(chars, g_encoding); }

QByteArray ToBytes(JSContext* cx, JSString* str) { return CharsToBytes(ToQString(cx, str)); }

// The reverse of ToBytes while the encoding stays the same. The engine copies the characters, so
// the local string may go.
JSString* NewByteString(JSContext* cx, const QByteArray& bytes)
{
    const QString chars = Decode(bytes, g_encoding);
    return JS_NewUCStringCopyN(cx, reinterpret_cast<const char16_t*>(chars.utf16()), size_t(chars.size()));
}

// Goes by the encoding of these bytes, not the current one, so a source text is read correctly
// whatever the run's encoding is.
std::u16string SourceChars(const QByteArray& bytes)
{
    const QString chars = Decode(bytes, EncodingOf(bytes));
    return std::u16string(reinterpret_cast<const char16_t*>(chars.utf16()), size_t(chars.size()));
}

QString FromBytes(const QByteArray& bytes) { return ScreenText(Decode(bytes, g_encoding)); }

// For display, not for writing back: an escaped byte becomes the character of the same number,
// DCE9 turning into U+00E9, and can then no longer be told from a real one. The low half of a pair
// is left alone.
QString ScreenText(const QString& chars)
{
    QString out = chars;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !out.at(i - 1).isHighSurrogate()))
            out[i] = QChar(char16_t(c & 0xFF));
    }
    return out;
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

// Gives the text from the error position to the end of its line as UTF-8, or nothing if the line
// number is outside the source. Column 5 skips four characters; column 0 counts as 1.
QByteArray RestOfLine(const QByteArray& source, int line, int column)
{
    const QList<QByteArray> lines = scripttext::SplitLines(source);
    if (line < 1 || line > lines.size())
        return QByteArray();
    // Columns of run-time errors count from 1, in the engine's characters.
    const scriptjs::RunEncoding encoding = scriptjs::EncodingOf(source);
    // The encoding comes from the whole source, because a single line of a Windows-1252 file may
    // happen to be valid UTF-8.
    const QString chars = scriptjs::Decode(lines.at(line - 1), encoding);
    return scriptjs::ScreenText(chars.mid(qMax(0, column - 1))).toUtf8();
}
}

// Times one run after another on a single thread. The mutex guards the fields from quit down,
// which the script's thread changes and Loop reads; a change that could leave Loop waiting too
// long is followed by a notify.
struct CScriptEngine::Watchdog {
    // Must be set before the first Arm, which starts the thread that uses it.
    JSContext* cx = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    bool quit = false;
    bool armed = false;
    // Depth of nested pauses; the clock stands still while it is above zero.
    int pauses = 0;
    Clock::time_point deadline;
    // Time left when the outermost pause began; meaningful only while paused.
    Clock::duration remaining{};
    // Joins the thread, so the context must still exist when the watchdog is destroyed.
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
                // Without a running clock there is no deadline to wait for; Arm, Resume or the
                // destructor wakes the thread.
                changed.wait(lock);
                continue;
            }
            changed.wait_until(lock, deadline);
            // The wait also ends on a notify or for no reason, and the state may have changed
            // meanwhile, so all conditions are tested again.
            if (!quit && armed && pauses == 0 && Clock::now() >= deadline) {
                // Makes the watchdog fire once per Arm; left armed, the loop would spin on a
                // deadline already past.
                armed = false;
                // Must come before the request, or OnInterrupt could still read false and let the
                // script go on.
                g_fired = true;
                JS_RequestInterruptCallback(cx);
            }
        }
    }

    void Arm(int seconds)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The thread starts with the first run and is reused by later ones.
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

    // With a limit of 10 seconds, a pause after 4 stores 6, and the last Resume sets the deadline
    // 6 seconds ahead. No notify is needed: if Loop wakes at the old deadline, it sees the pause
    // and waits on.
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
            // An inner Resume, or one without a matching Pause, changes nothing.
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

// Without a report, e keeps the values it had. toStringResult may be null, as for warnings; the
// display text is then the plain message.
void FillFromReport(ScriptError& e, const JSErrorReport* report, const char* toStringResult)
{
    if (!report)
        return;
    e.file = report->filename ? QString::fromUtf8(report->filename) : QString();
    e.line = int(report->lineno);
    e.column = int(report->column);
    e.errorNumber = report->errorNumber;
    // Messages quote the script's own characters.
    if (report->message())
        e.message = scriptjs::ScreenText(QString::fromUtf8(report->message().c_str()));
    e.display = toStringResult && *toStringResult ? scriptjs::ScreenText(QString::fromUtf8(toStringResult))
                                                  : e.message;
    e.warning = report->isWarning();
    // The offset is checked against the line's length because the subtraction below is unsigned
    // and would wrap.
    if (report->linebuf() && report->tokenOffset() <= report->linebufLength()) {
        const size_t off = report->tokenOffset();
        e.tokenText = scriptjs::ScreenText(QString::fromUtf16(report->linebuf() + off,
                                                              qsizetype(report->linebufLength() - off)))
                          .toUtf8();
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
    // The watchdog goes first: its thread may still call into the context until it is joined.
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
    // Set before the attempt, so a failed start is final and later calls just report it.
    m_started = true;
    if (!JS_Init())
        return false;
    m_cx = JS_NewContext(JS::DefaultHeapMaxBytes);
    if (!m_cx)
        return false;
    JS_SetGCParameter(m_cx, JSGC_MAX_BYTES, kMaxHeapBytes);
    JS_SetNativeStackQuota(m_cx, kNativeStackQuota);
    // Needed before the first global object can be created.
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

// The name must equal the one the engine reports in errors, or TakePendingError finds no text. Run
// empties the map at its start and end, so an entry lasts for one run.
void CScriptEngine::RememberSource(const QString& fileName, const QByteArray& text)
{
    m_sources.insert(fileName, text);
}

// Drops the error when no run is active or the caller passed an empty sink.
void CScriptEngine::ReportError(const ScriptError& error)
{
    if (m_sink && *m_sink)
        (*m_sink)(error);
}

// False means that nothing was thrown, which Run needs to tell a script error from a stopped or
// silent end. On true the exception is gone from the context.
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
        // Building the report may call the script's own toString, which can itself throw; the
        // clear below removes such a second exception.
        if (builder.init(m_cx, stack, JS::ErrorReportBuilder::WithSideEffects))
            FillFromReport(error, builder.report(), builder.toStringResult().c_str());
        else
            error.message = error.display = QStringLiteral("unknown error");
    }
    JS_ClearPendingException(m_cx);
    // When the report brought no source line, the text is taken from the remembered source
    // instead.
    if (error.tokenText.isEmpty()) {
        const auto it = m_sources.constFind(error.file);
        if (it != m_sources.constEnd())
            error.tokenText = RestOfLine(*it, error.line, error.column);
    }
    return true;
}

// For time that should not count against the script. Calls may nest, and each needs its
// ResumeWatchdog.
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
    // m_site marks a run in progress. A nested call returns before it touches the outer run's
    // sink, sources or encoding.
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
    // The script is read in its own encoding; the texts it reads and writes cross
    // over in the same one.
    scriptjs::SetCurrentEncoding(scriptjs::EncodingOf(text));
    // The engine borrows this buffer instead of copying it, so it must outlive the compile and
    // evaluation below.
    const std::u16string chars = scriptjs::SourceChars(text);

    JSContext* cx = m_cx;
    {
        JS::RealmOptions options;
        // A new global per run keeps one script's variables out of the next.
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr,
                                                       JS::FireOnNewGlobalHook, options));
        bool ok = global != nullptr;
        // Entered only once the global exists, and held until the error is taken, which needs a
        // realm.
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
                // Armed after the setup, so compiling and running count but creating the global
                // does not. A limit of zero or less becomes one second.
                m_watchdog->Arm(timeLimitSeconds > 0 ? timeLimitSeconds : 1);
                if (execute) {
                    JS::RootedValue value(cx);
                    ok = JS::Evaluate(cx, options, source, &value);
                    if (ok) {
                        // Converting the result can run script code, so it may throw or be stopped
                        // like the script itself.
                        JS::RootedString str(cx, JS::ToString(cx, value));
                        ok = str != nullptr;
                        if (ok)
                            result.value = scriptjs::ScreenText(scriptjs::ToQString(cx, str));
                    }
                } else {
                    // Compiles without running, so syntax errors are found but no script code
                    // takes effect.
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
                // No exception is pending: either the watchdog ended the run, or something such as
                // a native given too few arguments failed without a message.
                result.outcome = g_fired ? ScriptOutcome::Stopped : ScriptOutcome::Silent;
            }
        }
        // Comes after the error is taken, because a toString called there is still under the time
        // limit.
        m_watchdog->Disarm();
        // Cleared after Disarm, when the thread can no longer set it. An interrupt still
        // outstanding then lets the next script continue.
        g_fired = false;
    }
    m_site = nullptr;
    m_sink = nullptr;
    m_sources.clear();
    // Runs after the block has released the realm and roots, so the finished run's global can be
    // collected.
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
    // The leading :: is essential; without it the method would call itself without end.
    bool IsScriptTooLarge(const ScriptError& error) const override { return ::IsScriptTooLarge(error); }
};

// Linked into a program (tests), this code stands in for the module.
const bool installed = (InstallScriptModule(&QuarnScriptModule), true);
}

// extern "C" keeps the exported name unmangled. The module is a static object, so callers must not
// delete it.
extern "C" IScriptModule* QuarnScriptModule()
{
    static ScriptModule module;
    return &module;
}
