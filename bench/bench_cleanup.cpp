// The cleaner and the XML check beside the command-line programs on the same files:
// a 5 MB legacy page through the cleaner and `tidy` with the same options (target:
// within 1.1x), and a 50 MB XML file through the well-formedness check and
// `xmllint --noout` (target: within 1.2x, and the check's peak memory below 100 MiB,
// which the "peak MiB" counter shows).
#include "langtools/cleaneroptions.h"
#include "langtools/cleanup.h"
#include "langtools/tidyoptionset.h"
#include "langtools/xmlcommands.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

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
QString TidyConfig()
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

void BM_CleanupLegacyPage5MB(benchmark::State& state)
{
    QFile f(LegacyFile());
    f.open(QIODevice::ReadOnly);
    const QByteArray page = f.readAll();
    const CTidyOptionSet options = LegacyOptions();
    for (auto _ : state) {
        QByteArray result;
        RunCleanupWith(options, page, false, result);
        if (result.isEmpty()) {
            state.SkipWithError("no output");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

void RunProgram(benchmark::State& state, const QString& program, const QStringList& args, qint64 bytes)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        state.SkipWithError("program not installed (tools/deps.sh installs it)");
        return;
    }
    for (auto _ : state) {
        // The program's report is thrown away unread, so reading a pipe is not timed.
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(exe, args);
        p.waitForFinished(-1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_TidyProgramLegacyPage5MB(benchmark::State& state)
{
    const QString out = Dir().filePath(QStringLiteral("legacy.out.htm"));
    RunProgram(state, QStringLiteral("tidy"), {"-config", TidyConfig(), "-q", "-o", out, LegacyFile()},
               QFileInfo(LegacyFile()).size());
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

void BM_XmllintNoout50MB(benchmark::State& state)
{
    RunProgram(state, QStringLiteral("xmllint"), {"--noout", LargeXmlFile()}, QFileInfo(LargeXmlFile()).size());
}

// The XML check first: its peak memory is read before a page tree has been built.
BENCHMARK(BM_XmlCheck50MB)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_XmllintNoout50MB)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_CleanupLegacyPage5MB)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TidyProgramLegacyPage5MB)->Unit(benchmark::kMillisecond)->MinTime(3.0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The XML check reads the file as it parses: nothing but the reader's buffers
    // should stay in memory, so the peak is taken before any page is built.
    LargeXmlFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
