#include "shell/ui/webmodule.h"

#include "foundation/files/appfolder.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

// Qt's global share context: the web engine draws through contexts shared with it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {
const char kModuleName[] = "quarn_web";

struct ModuleState {
    QString folder;
    WebModuleEntry installed = nullptr;
    IWebModule* module = nullptr;
    bool tried = false;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

// The web engine wants the global share context before its library is loaded.
// Made here rather than at start-up, where Qt would make it with the application
// object and load the GL driver for every start.
void PrepareShareContext()
{
    if (!qt_gl_global_share_context()) {
        auto* context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        qt_gl_set_global_share_context(context);
        qAddPostRoutine([] {
            delete qt_gl_global_share_context();
            qt_gl_set_global_share_context(nullptr);
        });
    }
    // Set for the engine's widgets, which share with the global context when they
    // move between windows. Qt warns that it belongs before the application object,
    // where it would make the context at every start; the context now exists, so
    // that note is dropped.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")) && previous)
                previous(type, context, text);
        });
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(previous);
    }
}

QStringList Folders()
{
    QStringList out;
    if (!State().folder.isEmpty())
        out << State().folder;
    out << QCoreApplication::applicationDirPath() << GetAppFolder();
    return out;
}

IWebModule* Load(bool tell)
{
    QStringList errors;
    for (const QString& folder : Folders()) {
        const QString path = QDir(folder).filePath(QStringLiteral("lib%1.so").arg(QLatin1String(kModuleName)));
        if (!QFileInfo::exists(path))
            continue;
        // Every symbol resolved now: a module that does not match the program fails
        // here, not in the middle of a command.
        PrepareShareContext();
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        if (auto entry = reinterpret_cast<WebModuleEntry>(library.resolve("QuarnWebModule")))
            return entry();
        errors << library.errorString();
    }
    if (errors.isEmpty())
        errors << QStringLiteral("lib%1.so is in none of %2").arg(QLatin1String(kModuleName), Folders().join(QStringLiteral(", ")));
    if (tell)
        platform::MessageBox(QStringLiteral("The page designer and the page viewer cannot start:\n%1").arg(errors.join('\n')),
                             MB_OK | MB_ICONSTOP);
    return nullptr;
}
}

IWebModule* GetWebModule()
{
    ModuleState& state = State();
    if (!state.tried) {
        state.tried = true;
        if (state.installed) {
            PrepareShareContext();
            state.module = state.installed();
        } else {
            state.module = Load(true);
        }
    }
    return state.module;
}

IWebModule* PreloadWebModule()
{
    ModuleState& state = State();
    if (state.tried)
        return state.module;
    if (state.installed)
        return GetWebModule();
    // Tried once only: a failure is left for the first real use to report.
    static bool preloadTried = false;
    if (preloadTried)
        return nullptr;
    preloadTried = true;
    if (IWebModule* module = Load(false)) {
        state.tried = true;
        state.module = module;
    }
    return state.module;
}

bool IsWebModuleLoaded() { return State().module != nullptr; }

void SetWebModuleFolder(const QString& folder) { State().folder = folder; }

void InstallWebModule(WebModuleEntry entry)
{
    State().installed = entry;
    State().tried = false;
}
