#include "shell/ui/webmodule.h"

#include "foundation/app/latemodule.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's global share context: the web engine draws through contexts shared with it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {
const char kModuleName[] = "quarn_web";

struct ModuleState {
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

CLateModule& ModuleFile()
{
    static CLateModule module(kModuleName, "QuarnWebModule", "The page designer and the page viewer");
    return module;
}

IWebModule* Load(bool tell)
{
    ModuleFile().SetBeforeLoad(PrepareShareContext);
    void* entry = ModuleFile().Entry(tell);
    return entry ? reinterpret_cast<WebModuleEntry>(entry)() : nullptr;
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

void SetWebModuleFolder(const QString& folder) { ModuleFile().SetFirstFolder(folder); }

void InstallWebModule(WebModuleEntry entry)
{
    State().installed = entry;
    State().tried = false;
}
