#pragma once
// The script engine runs on SpiderMonkey: its code (langtools/scriptengine.*,
// scriptapi.*) lives in libquarn_lang.so beside the program, with the XML check
// (xmlmodule.h), loaded by the first script run or check.
#include "langtools/scriptengine.h"

class IScriptModule {
public:
    virtual ~IScriptModule() = default;
    // What CScriptEngine::Instance() answers to.
    virtual ScriptRunResult Run(bool execute, const QByteArray& text, const char* fileName, IScriptSite& site,
                                const CScriptEngine::ErrorSink& sink, int timeLimitSeconds) = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsScriptTooLarge(const ScriptError& error) const = 0;
};

// The module's entry point for the engine: its implementation (owned by the module).
extern "C" IScriptModule* QuarnScriptModule();
using ScriptModuleEntry = IScriptModule* (*)();

// The engine's module, loaded on the first call. Null when it cannot be loaded:
// the user is told why.
IScriptModule* GetScriptModule();
bool IsScriptModuleLoaded();
// Programs that link the module's code in take it from there (done by that code).
void InstallScriptModule(ScriptModuleEntry entry);
