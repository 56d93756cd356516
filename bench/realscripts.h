#pragma once
// Real library code for the script benchmarks, as Debian ships it: jQuery, Lodash,
// Moment and D3 under /usr/share/javascript and the TypeScript compiler under
// /usr/share/nodejs (tools/deps.sh installs them), and the command that runs
// acorn over the same files in node for the peer's figures.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace quarnbench {

inline QStringList RealScriptFiles()
{
    return {QStringLiteral("/usr/share/javascript/jquery/jquery.js"),
            QStringLiteral("/usr/share/javascript/lodash/lodash.js"),
            QStringLiteral("/usr/share/javascript/moment/moment.js"),
            QStringLiteral("/usr/share/javascript/d3/d3.js"),
            QStringLiteral("/usr/share/nodejs/typescript/lib/typescript.js")};
}

// The texts of the files, or an empty list when one is missing.
inline std::vector<QByteArray> ReadScripts(const QStringList& files)
{
    std::vector<QByteArray> texts;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::vector<QByteArray>();
        texts.push_back(f.readAll());
    }
    return texts;
}

inline const std::vector<QByteArray>& RealScripts()
{
    static const std::vector<QByteArray> scripts = ReadScripts(RealScriptFiles());
    return scripts;
}

inline qint64 ScriptBytes(const std::vector<QByteArray>& scripts)
{
    qint64 bytes = 0;
    for (const QByteArray& text : scripts)
        bytes += text.size();
    return bytes;
}

inline qint64 RealScriptBytes()
{
    return ScriptBytes(RealScripts());
}

constexpr int kAcornPasses = 5;

// The program's side of the same protocol: two passes over the files to warm up, then
// the best wall time of kAcornPasses passes.
template <typename Pass>
double BestPassSeconds(Pass&& pass)
{
    pass();
    pass();
    double best = 1e30;
    for (int i = 0; i < kAcornPasses; ++i) {
        QElapsedTimer timer;
        timer.start();
        pass();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

inline QStringList AcornArguments(const char* mode, const QStringList& files)
{
    QStringList args{QStringLiteral(QUARN_SOURCE_DIR "/bench/acorn_pass.js"), QLatin1String(mode),
                     QString::number(kAcornPasses)};
    return args + files;
}

inline std::string AcornCommand(const char* mode, const QStringList& files = RealScriptFiles())
{
    return "NODE_PATH=/usr/share/nodejs node " + AcornArguments(mode, files).join(QLatin1Char(' ')).toStdString()
        + " (acorn " + mode + " over the files, the best of " + std::to_string(kAcornPasses)
        + " timed passes inside node after two warm-up passes: node's start left out)";
}

// One run of the acorn command: the seconds of one pass it reports, or -1.
inline double RunAcorn(const char* mode, QString* error, const QStringList& files = RealScriptFiles())
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        *error = QStringLiteral("node is not installed (tools/deps.sh installs nodejs)");
        return -1;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs"));
    p.setProcessEnvironment(env);
    p.start(node, AcornArguments(mode, files));
    p.waitForFinished(-1);
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    bool ok = false;
    const double seconds = out.value(0).toDouble(&ok);
    if (p.exitCode() != 0 || !ok) {
        *error = QStringLiteral("acorn failed (tools/deps.sh installs node-acorn): ")
            + QString::fromLocal8Bit(p.readAllStandardError().left(300));
        return -1;
    }
    return seconds;
}

} // namespace quarnbench
