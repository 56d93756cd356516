#pragma once
// The script API: the native functions every script run finds on its global
// object, and the program-wide state some of them keep between runs (open files,
// the file search, the scripts' current folder).
#include <QString>
#include <QStringList>

struct JSContext;
class JSObject;

// Defines the natives on the global object of the current realm.
bool DefineScriptNatives(JSContext* cx, JSObject* global);

struct ScriptNativeInfo {
    const char* name;
    unsigned arity;
    unsigned min;  // fewer arguments end the run without a message
};
// The natives in the order they are defined.
const ScriptNativeInfo* ScriptNatives(int& count);

namespace scriptapi {
// The folder relative paths of the natives and load() start from (the process's
// current directory is not changed: other parts of the program rely on it).
QString CurrentFolder();
void SetCurrentFolder(const QString& folder);
// Closes every file a script left open and forgets the file search.
void CloseAllFiles();
int OpenFileCount();
// A script's path made absolute against the current folder, with '/' separators.
QString ResolvePath(const QString& path);
// "desc|pattern|...||" as the prompt service's filter ("desc (pattern);;...").
QString ConvertFilter(const QString& filter);
}
