// The cleaner and the XML check beside their peers on the same files, from the wall
// time of the same unit of work with no process start on either side:
// - a 5 MB legacy page through the cleaner and through libtidy itself in memory
//   with the same options, read from the configuration file that `tidy -config`
//   would take (target: within 1.1x);
// - a 50 MB XML file through the well-formedness check (which streams) and
//   `xmllint --stream --noout`, less that program's start on a one-line file
//   (target: at least as fast, and the check's peak memory below 100 MiB, which
//   the "peak MiB" counter shows).
#include "bench/benchmain.h"
#include "langtools/cleaneroptions.h"
#include "langtools/cleanup.h"
#include "langtools/tidyoptionset.h"
#include "langtools/xmlcommands.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace {
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray LegacyPage(int bytes)
{
    QByteArray page = "<HTML><HEAD><TITLE>Catalogue</TITLE>\n<META NAME=\"generator\" CONTENT=\"FrontPage 4.0\">\n"
                      "</HEAD>\n<BODY BGCOLOR=#FFFFFF>\n";
    for (int i = 0; page.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<CENTER><FONT FACE=Arial SIZE=2 COLOR=#336699><B>Item " + n + "</B></FONT></CENTER>\n"
                "<TABLE BORDER=0 WIDTH=100%><TR><TD><P>Caf\xe9 & co, price " + n + " &euro;<BR>\n"
                "<I>in stock</I><TD ALIGN=right><A HREF=item" + n + ".htm>more</A>\n"
                "<TR><TD COLSPAN=2><FONT SIZE=1>Note " + n + "<P>&nbsp;</TD></TABLE>\n"
                "<UL><LI>one<LI>two <B>bold <I>both</B> italic</I></UL>\n";
    }
    return page + "</BODY></HTML>\n";
}

CTidyOptionSet LegacyOptions()
{
    CTidyOptionSet set;
    set.onError = 0;
    set.inputType = 2;
    set.outputType = 1;
    set.docType = 1;
    set.wrapLen = QStringLiteral("100");
    set.tabSize = QStringLiteral("4");
    set.indentSize = QStringLiteral("2");
    set.SetBox("QuoteAmpersand", 1);
    return set;
}

const QString& LegacyFile()
{
    static const QString path = [] {
        const QString p = Dir().filePath(QStringLiteral("legacy.htm"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(LegacyPage(5 * 1024 * 1024));
        return p;
    }();
    return path;
}

// The same options as a configuration file of the tidy program.
QString TidyConfigFile()
{
    LegacyOptions().ApplyToCleaner(false);
    QByteArray config;
    for (const cleaner::Row& row : cleaner::Table())
        for (const auto& option : cleaner::Translate(row, cleaner::GetOption(row.value)))
            config += option.first + ": " + option.second + "\n";
    // write-back would make the program rewrite its input file.
    for (const auto& option : cleaner::FixedOptions())
        if (option.first != "write-back")
            config += option.first + ": " + option.second + "\n";
    const QString path = Dir().filePath(QStringLiteral("tidy.cfg"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(config + "force-output: yes\n");
    return path;
}

const QByteArray& LegacyPageBytes()
{
    static const QByteArray page = [] {
        QFile f(LegacyFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return page;
}

bool CleanupOnce()
{
    QByteArray result;
    RunCleanupWith(LegacyOptions(), LegacyPageBytes(), false, result);
    return !result.isEmpty();
}

// The same library the cleaner calls, with the options read from the file the tidy
// program would be given: the messages kept in memory as the cleaner keeps them.
bool LibtidyOnce()
{
    static const QByteArray config = QFile::encodeName(TidyConfigFile());
    QByteArray page = LegacyPageBytes();
    TidyDoc doc = tidyCreate();
    TidyBuffer input, output, messages;
    tidyBufInit(&output);
    tidyBufInit(&messages);
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(page.data()), uint(page.size()));
    int status = tidyLoadConfig(doc, config.constData());
    if (status >= 0)
        status = tidySetErrorBuffer(doc, &messages);
    if (status >= 0)
        status = tidyParseBuffer(doc, &input);
    if (status >= 0)
        status = tidyCleanAndRepair(doc);
    if (status >= 0)
        status = tidyRunDiagnostics(doc);
    if (status >= 0)
        status = tidySaveBuffer(doc, &output);
    const bool empty = output.size == 0;
    tidyBufDetach(&input);
    tidyBufFree(&output);
    tidyBufFree(&messages);
    tidyRelease(doc);
    return status >= 0 && !empty;
}

double g_bestCleanup = 0, g_bestLibtidy = 0;

// The cleaner and libtidy in turn, so that a busy machine weighs on both alike: the
// time is the cleaner's; the best of each side goes to the comparison line.
void BM_CleanupAndLibtidyInTurn(benchmark::State& state)
{
    double best[2] = {1e30, 1e30};
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer timer;
            timer.start();
            if (!(side == 0 ? CleanupOnce() : LibtidyOnce())) {
                state.SkipWithError(side == 0 ? "the cleaner gave no output" : "libtidy gave no output");
                return;
            }
            seconds[side] = double(timer.nsecsElapsed()) / 1e9;
            best[side] = std::min(best[side], seconds[side]);
        }
        state.SetIterationTime(seconds[0]);
        state.counters["libtidy ms"] = seconds[1] * 1000;
    }
    g_bestCleanup = best[0];
    g_bestLibtidy = best[1];
    state.SetBytesProcessed(int64_t(state.iterations()) * LegacyPageBytes().size());
}

// Wall seconds of one run of a program with its report thrown away unread.
double RunProgram(const QString& exe, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(exe, args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

const QString& LargeXmlFile()
{
    static const QString path = [] {
        const QString p = Dir().filePath(QStringLiteral("large.xml"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return p;
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalogue xmlns:x=\"urn:example:extra\">\n");
        qint64 written = 0;
        for (int i = 0; written < 50LL * 1024 * 1024; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray item = "  <item id=\"i" + n + "\" x:flag=\"yes\">\n    <name>Item &amp; part " + n
                + "</name>\n    <price currency=\"EUR\">" + n + ".50</price>\n"
                  "    <!-- comment " + n + " -->\n    <note><![CDATA[<b>raw</b> " + n + "]]></note>\n  </item>\n";
            f.write(item);
            written += item.size();
        }
        f.write("</catalogue>\n");
        return p;
    }();
    return path;
}

double PeakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_XmlCheck50MB(benchmark::State& state)
{
    const QString path = LargeXmlFile();
    for (auto _ : state) {
        XMLCommands commands;
        commands.SetInputFile(path);
        commands.Check();
        if (commands.FatalErrors() != 0) {
            state.SkipWithError("the file did not check cleanly");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
    state.counters["peak MiB"] = PeakMiB();
}

double g_xmllintStart = -1;

QStringList XmllintArguments(const QString& file)
{
    return {QStringLiteral("--stream"), QStringLiteral("--noout"), file};
}

// The program's own start, read on a one-line file and taken off each run.
void BM_XmllintStream50MB(benchmark::State& state)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (exe.isEmpty()) {
        state.SkipWithError("xmllint is not installed (tools/deps.sh installs it)");
        return;
    }
    const QString tiny = Dir().filePath(QStringLiteral("tiny.xml"));
    {
        QFile f(tiny);
        if (f.open(QIODevice::WriteOnly))
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalogue/>\n");
    }
    double start = 1e9;
    for (int i = 0; i < 5; ++i)
        start = std::min(start, RunProgram(exe, XmllintArguments(tiny)));
    for (auto _ : state) {
        const double seconds = RunProgram(exe, XmllintArguments(LargeXmlFile()));
        if (seconds < 0 || start < 0) {
            state.SkipWithError("xmllint did not check the file cleanly");
            break;
        }
        state.SetIterationTime(std::max(seconds - start, 1e-6));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(LargeXmlFile()).size());
    state.counters["start ms"] = start * 1000;
    g_xmllintStart = start;
}

// The XML check first: its peak memory is read before a page tree has been built.
BENCHMARK(BM_XmlCheck50MB)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_XmllintStream50MB)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(BM_CleanupAndLibtidyInTurn)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The XML check reads the file as it parses: nothing but the reader's buffers
    // should stay in memory, so the peak is taken before any page is built.
    LargeXmlFile();
    quarnbench::PrintPeerCommand("the XML check", "xmllint --stream --noout " + LargeXmlFile().toStdString()
                                     + " (less the same command's time on a one-line file)");
    quarnbench::PrintPeerCommand("the cleanup", "libtidy in this process: tidyLoadConfig(" + TidyConfigFile().toStdString()
                                     + "), tidySetErrorBuffer, tidyParseBuffer, tidyCleanAndRepair, "
                                       "tidyRunDiagnostics, tidySaveBuffer (as tidy -config that file, without "
                                       "its process start and file writes)");
    return quarnbench::RunAndCompare(argc, argv, [] {
        const double mb = double(QFileInfo(LargeXmlFile()).size()) / (1024.0 * 1024.0);
        // The check and xmllint in turn, less xmllint's start: the best of five each.
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        const double start = quarnbench::Seconds("BM_XmllintStream50MB") > 0 ? g_xmllintStart : -1;
        const auto best = quarnbench::BestInTurn(
            5,
            [] {
                QElapsedTimer timer;
                timer.start();
                XMLCommands commands;
                commands.SetInputFile(LargeXmlFile());
                commands.Check();
                return commands.FatalErrors() == 0 ? double(timer.nsecsElapsed()) / 1e9 : -1.0;
            },
            [&] {
                const double seconds = start < 0 ? -1 : RunProgram(xmllint, XmllintArguments(LargeXmlFile()));
                return seconds < 0 ? -1 : std::max(seconds - start, 1e-6);
            });
        quarnbench::PrintComparison("XML check of a 50 MB file (best of 5 in turn)", best.first, "xmllint --stream",
                                    best.second, mb, "MB/s", 1.0);
        const double page = double(QFileInfo(LegacyFile()).size()) / (1024.0 * 1024.0);
        quarnbench::PrintComparison("cleanup of a 5 MB legacy page (best of 3 in turn)", g_bestCleanup, "libtidy",
                                    g_bestLibtidy, page, "MB/s", 1.1);
    });
}
