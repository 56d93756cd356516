// Quarn's start-up: the application object runs the single-instance check, builds
// the main window and opens the file named on the command line.
#include "shell/ui/editmdiapp.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editorfeatures.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/measureprobe.h"
#include "shell/ui/commandowners.h"
#include "shell/ui/verifylinksdlg.h"
#include "shell/ui/websitesrole.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/codeexportcommands.h"
#include "editor/ui/codeprint.h"
#include "editor/ui/filecommands.h"
#include "editor/ui/findreplaceextension.h"
#include "foundation/ui/propertylistdlg.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/xmldocumenter.h"
#include "langtools/ui/macrocommands.h"
#include "langtools/ui/scriptcommands.h"
#include "langtools/ui/toolcommands.h"

#include "foundation/app/runtimesockets.h"
#include "platform/profilestore.h"
#include "platform/ui/qtprompt.h"

#include <QApplication>
#include <QFile>
#include <QThreadPool>

#include <cstdlib>
#include <unistd.h>

namespace {
// With QUARN_TRACE set, every message box is noted in the trace as it opens.
class CTracingPrompt : public platform::CQtPrompt {
public:
    explicit CTracingPrompt(QString trace) : m_trace(std::move(trace)) {}
    int MessageBox(const QString& text, const QString& caption, unsigned type) override
    {
        if (!m_trace.isEmpty()) {
            QFile f(m_trace);
            if (f.open(QIODevice::Append))
                f.write("ask " + QString(text).replace('\n', ' ').toUtf8() + '\n');
        }
        return platform::CQtPrompt::MessageBox(text, caption, type);
    }

private:
    QString m_trace;
};
}

int main(int argc, char* argv[])
{
    // The web engines (page viewer, page designer) cannot start their sandbox as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qtApp(argc, argv);
    // Qt's painting splits each larger fill (a scroll bar's groove, a tall line) over the
    // shared pool, one new thread per part up to one per core: at start that is eight
    // threads, each with its own stack and allocator arena, to paint a few scroll bars.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QApplication::setApplicationName(QStringLiteral("Quarn"));
    QApplication::setOrganizationName(QStringLiteral("Ostrany"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    platform::SetProfileOrganization(QStringLiteral("Ostrany"));
    // QUARN_TRACE names a file that receives one line per document opened, per
    // inter-program message and per message box: the program's own tests watch a
    // running copy through it.
    const QString trace = qEnvironmentVariable("QUARN_TRACE");
    CTracingPrompt prompt(trace);
    platform::InstallPrompt(&prompt);

    InstallCommandOwners();
    CEditMDIApp app;
    if (!trace.isEmpty())
        QObject::connect(&app, &CEditMDIApp::documentOpened, [trace](const QString& path) {
            QFile f(trace);
            if (f.open(QIODevice::Append))
                f.write("open " + QFile::encodeName(path) + '\n');
        });
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!app.InitInstance(args))
        return app.HandedOver() ? 0 : 1;
    app.InstallSessionHandlers();
    // What a killed copy of this program or of the browser left in the runtime folder.
    RemoveStaleRuntimeSockets();
    if (!trace.isEmpty())
        QObject::connect(app.GetMainFrame(), &CMainFrame::startupFinished, [trace] {
            QFile f(trace);
            if (f.open(QIODevice::Append))
                f.write("started\n");
        });
    if (!trace.isEmpty())
        QObject::connect(app.GetMainFrame(), &CMainFrame::linkMessageReceived,
                         [trace](quint32 code, const QString& text) {
                             QFile f(trace);
                             if (f.open(QIODevice::Append))
                                 f.write("link " + QByteArray::number(code) + ' ' + QFile::encodeName(text) + '\n');
                         });

    // For start-up measurements: leave as soon as the first paint has happened.
    if (qEnvironmentVariableIsSet("QUARN_EXIT_AFTER_PAINT"))
        app.GetMainFrame()->SetFirstPaintCallback([] { std::_Exit(0); });
    InstallMeasureProbe(app.GetMainFrame());
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
