// The real program opening very large scripts: Quarn is started offscreen with a
// generated 50 MB script of many functions, and with a 30 MB minified script on one
// line, and driven through its measurement probe (QUARN_PROBE).
// Reports, from process start: the window shown, the processor settled (a 300 ms
// stretch using under 10% of one processor), the peak resident memory (whole and
// over the same program with a 1 KB script), the time a key takes to show while
// the program is still busy (typing at the end, paging, Find word) and typing at
// the end once settled (the slowest key, word lists included).
// Targets: 50 MB script settled within 1 s with peak memory at most 2.5x the file;
// one-line script settled within 4 s; every key under 50 ms.
// `bench_openhuge --write-fixtures DIR` only writes the two scripts.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {
// QUARN_BENCH_APP names another build of the program, for runs paired with this one.
const QString kQuarn = qEnvironmentVariable("QUARN_BENCH_APP", QStringLiteral(QUARN_APP_DIR "/Quarn"));
constexpr qint64 kScriptBytes = 50LL << 20;
constexpr qint64 kOneLineBytes = 30LL << 20;

// ---- fixtures -------------------------------------------------------------------

const char* const kVerbs[] = {"load", "save", "render", "update", "parse", "format", "validate", "fetch",
                              "build", "merge", "sort", "filter", "toggle", "resize", "select", "compute"};
const char* const kNouns[] = {"Cart", "Item", "User", "Order", "Menu", "Table", "Row", "Chart",
                              "Price", "Address", "Session", "Image", "Panel", "Token", "Query", "Layout"};

// One block of a hand-written library: declarations, function assignments, an
// object made with "new function", comments, strings with escapes and numbers.
QByteArray ScriptBlock(int n, const char* eol, bool comments)
{
    const QByteArray verb = kVerbs[n % 16];
    const QByteArray noun = kNouns[(n / 16) % 16];
    const QByteArray id = QByteArray::number(n);
    const QByteArray nl = eol;
    QByteArray b;
    if (comments)
        b += "/**" + nl + " * " + verb + "s the " + noun.toLower() + " and tells the caller." + nl + " */" + nl;
    b += "function " + verb + noun + id + "(source, options, callback) {" + nl;
    b += "    var result = { name: \"" + noun.toLower() + "\", count: 0, note: \"say \\\"hi\\\"\\n\" };" + nl;
    if (comments)
        b += "    // walk the source once" + nl;
    b += "    for (var i = 0; i < source.length; i++) {" + nl;
    b += "        if (source[i] != null && options.limit > i) { result.count += source[i] * 2 - 1; }" + nl;
    b += "    }" + nl;
    b += "    if (typeof callback == 'function') callback(result, '" + verb + "');" + nl;
    b += "    return result;" + nl + "}" + nl;
    b += noun.toLower() + "Handler" + id + " = function(event) {" + nl;
    b += "    event.preventDefault(); return " + verb + noun + id + "([event.target.value], { limit: 10 }, null);" + nl;
    b += "};" + nl;
    if (n % 4 == 0) {
        b += "var " + noun.toLower() + "Store" + id + " = new function() {" + nl;
        b += "    this.items = []; this.total = 0.0; this.add = function(x) { this.items.push(x); };" + nl;
        b += "};" + nl;
    }
    return b + nl;
}

QByteArray MakeScript(qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + 1024);
    for (int n = 0; out.size() < bytes; ++n)
        out += ScriptBlock(n, "\r\n", true);
    out.truncate(bytes);
    return out;
}

// The same library minified: no comments and no line breaks, one line.
QByteArray MakeOneLine(qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + bytes / 4);
    // Indentation goes when blanks are folded, so a quarter more is made first.
    for (int n = 0; out.size() < bytes + bytes / 4; ++n)
        out += ScriptBlock(n, "", false);
    out = out.simplified();
    out.truncate(bytes);
    return out;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// ---- the running program ---------------------------------------------------------

double LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

class CRunningQuarn {
public:
    CRunningQuarn(const QString& file)
    {
        for (const char* sub : {"runtime", "config", "app", "data"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(m_root.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUARN_PROBE", "1");
        env.insert("QUARN_NO_SPLASH", "1");
        env.insert("XDG_RUNTIME_DIR", m_root.filePath("runtime"));
        env.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        env.insert("XDG_DATA_HOME", m_root.filePath("data"));
        env.insert("QUARN_APP_FOLDER", m_root.filePath("app"));
        m_process.setProcessEnvironment(env);
        m_clock.start();
        m_process.start(kQuarn, {file});
        m_started = m_process.waitForStarted(10000);
    }
    ~CRunningQuarn()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Started() const { return m_started; }
    double Seconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }

    // The next line the program writes, or empty after the time-out.
    QByteArray ReadLine(int timeoutMs)
    {
        QElapsedTimer wait;
        wait.start();
        while (!m_process.canReadLine()) {
            const int left = timeoutMs - int(wait.elapsed());
            if (left <= 0 || !m_process.waitForReadyRead(left))
                if (!m_process.canReadLine())
                    return QByteArray();
        }
        return m_process.readLine().trimmed();
    }

    // Sends one probe command; the time until its answer in ms, or -1.
    double Command(const QByteArray& command)
    {
        QElapsedTimer t;
        t.start();
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(1000);
        const QByteArray reply = ReadLine(60000);
        return reply.startsWith("ok") ? double(t.nsecsElapsed()) / 1e6 : -1;
    }

    // Processor time used so far in seconds (all threads), from /proc.
    double CpuSeconds() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // utime and stime are fields 14 and 15 of the whole line, 12 and 13 here.
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }

    // Peak resident memory in MiB.
    double PeakMiB() const
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        return 0;
    }

    // Seconds from start until the first 300 ms in which the program used under 10%
    // of a processor; -1 when that does not come within the time-out.
    double WaitSettled(double timeoutSeconds)
    {
        struct Sample { double at, cpu; };
        std::vector<Sample> samples;
        while (Seconds() < timeoutSeconds) {
            samples.push_back({Seconds(), CpuSeconds()});
            for (std::size_t i = 0; i < samples.size(); ++i) {
                if (samples.back().at - samples[i].at < 0.3)
                    break;
                const bool quiet = samples.back().cpu - samples[i].cpu <= 0.03;
                if (quiet && i + 1 < samples.size() && samples.back().at - samples[i + 1].at < 0.3)
                    return samples[i].at;
            }
            QThread::msleep(10);
        }
        return -1;
    }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    QElapsedTimer m_clock;
    bool m_started = false;
};

struct COpenFigures {
    double shown = -1, settled = -1, peakMiB = 0;
};

COpenFigures OpenAndSettle(const QString& file, double timeout)
{
    COpenFigures f;
    CRunningQuarn quarn(file);
    if (!quarn.Started() || quarn.ReadLine(int(timeout * 1000)) != "shown")
        return f;
    f.shown = quarn.Seconds();
    f.settled = quarn.WaitSettled(timeout);
    f.peakMiB = quarn.PeakMiB();
    return f;
}

struct CKeyFigures {
    double busyMax = -1, typeEnd = -1;
    int busyKeys = 0;
};

// Keys sent from the first paint for `busySeconds` (while the program still works
// in the background), then typing at the end once it has settled.
CKeyFigures TypeWhileBusy(const QString& file, double busySeconds, double timeout)
{
    CKeyFigures f;
    CRunningQuarn quarn(file);
    if (!quarn.Started() || quarn.ReadLine(int(timeout * 1000)) != "shown")
        return f;
    const double until = quarn.Seconds() + busySeconds;
    // "xq" at the end asks for a word list that nothing in the text begins with.
    const QByteArray keys[] = {"key Ctrl+End", "key x", "key q", "key PgUp", "key PgUp", "cmd 32804", "key Backspace"};
    for (int i = 0; quarn.Seconds() < until; ++i) {
        const double ms = quarn.Command(keys[i % 7]);
        if (ms < 0)
            return f;
        f.busyMax = std::max(f.busyMax, ms);
        ++f.busyKeys;
    }
    quarn.WaitSettled(timeout);
    quarn.Command("key Ctrl+End");
    // A word list with no match (the whole text searched) and one that fills at once.
    for (const char* key : {"key Space", "key z", "key q", "key Escape", "key Space", "key l", "key o"}) {
        const double ms = quarn.Command(key);
        if (ms < 0)
            return f;
        f.typeEnd = std::max(f.typeEnd, ms);
    }
    return f;
}

QString FixtureDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString Fixture(const char* name)
{
    const QString path = FixtureDir() + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo::exists(path)) {
        if (!std::strcmp(name, "big.js"))
            WriteFile(path, MakeScript(kScriptBytes));
        else if (!std::strcmp(name, "oneline.js"))
            WriteFile(path, MakeOneLine(kOneLineBytes));
        else
            WriteFile(path, MakeScript(1024));
    }
    return path;
}

double BaselinePeakMiB()
{
    static double peak = -1;
    if (peak < 0)
        peak = OpenAndSettle(Fixture("small.js"), 20).peakMiB;
    return peak;
}

void RunOpen(benchmark::State& state, const char* name, double timeout)
{
    if (!QFileInfo(kQuarn).isExecutable()) {
        state.SkipWithError("build/app/Quarn is missing");
        return;
    }
    const QString file = Fixture(name);
    const double fileMiB = double(QFileInfo(file).size()) / (1 << 20);
    const double baseline = BaselinePeakMiB();
    COpenFigures worst;
    double load = 0;
    for (auto _ : state) {
        load = std::max(load, LoadAverage());
        const COpenFigures f = OpenAndSettle(file, timeout);
        if (f.shown < 0 || f.settled < 0) {
            state.SkipWithError("Quarn did not show the file or did not settle");
            return;
        }
        state.SetIterationTime(f.settled);
        worst.shown = std::max(worst.shown, f.shown);
        worst.settled = std::max(worst.settled, f.settled);
        worst.peakMiB = std::max(worst.peakMiB, f.peakMiB);
    }
    const CKeyFigures keys = TypeWhileBusy(file, std::max(0.5, worst.settled - worst.shown), timeout);
    state.counters["file_MiB"] = fileMiB;
    state.counters["shown_s"] = worst.shown;
    state.counters["settled_s"] = worst.settled;
    state.counters["peak_MiB"] = worst.peakMiB;
    state.counters["peak_x_file"] = worst.peakMiB / fileMiB;
    state.counters["added_x_file"] = (worst.peakMiB - baseline) / fileMiB;
    state.counters["busy_key_max_ms"] = keys.busyMax;
    state.counters["busy_keys"] = keys.busyKeys;
    state.counters["type_end_ms"] = keys.typeEnd;
    state.counters["load1"] = load;
}

void BM_OpenScript50MB(benchmark::State& state) { RunOpen(state, "big.js", 60); }
void BM_OpenOneLine30MB(benchmark::State& state) { RunOpen(state, "oneline.js", 120); }
BENCHMARK(BM_OpenScript50MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenOneLine30MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && !std::strcmp(argv[1], "--write-fixtures")) {
        WriteFile(QString::fromLocal8Bit(argv[2]) + "/big.js", MakeScript(kScriptBytes));
        WriteFile(QString::fromLocal8Bit(argv[2]) + "/oneline.js", MakeOneLine(kOneLineBytes));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
