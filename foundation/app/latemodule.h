#pragma once
// A part of the program that needs a large library (Xerces-C with its network and
// crypto chain, Qt Multimedia, ...) lives in a module of its own beside the program,
// lib<name>.so, loaded when that part is first wanted: the library then costs
// nothing at start-up. The module holds only its own objects and takes everything
// else from the program that loads it.
#include <QString>
#include <QStringList>

class CLateModule {
public:
    // name: the module's file is lib<name>.so; entry: its one extern "C" function;
    // purpose: what the user misses without it ("The XML check"), for the message.
    CLateModule(const char* name, const char* entry, const char* purpose);
    CLateModule(const CLateModule&) = delete;
    CLateModule& operator=(const CLateModule&) = delete;

    // The module's entry, loaded on the first call. Null when it cannot be loaded:
    // with tell, the user is told why (at each call that tells, so that a command
    // that does nothing always says why); the load is tried again at the next call.
    void* Entry(bool tell = true);
    bool IsLoaded() const { return m_entry != nullptr; }
    // Programs that link the module's code in (tests) install its entry instead of
    // loading the module; the module's code does this by itself when linked in.
    void Install(void* entry) { m_entry = entry; }
    // A folder looked in before the others (empty: none).
    void SetFirstFolder(const QString& folder) { m_firstFolder = folder; }
    // Called just before the module's file is loaded (what its libraries need first).
    void SetBeforeLoad(void (*beforeLoad)()) { m_beforeLoad = beforeLoad; }

private:
    const char* m_name;
    const char* m_entryName;
    const char* m_purpose;
    void* m_entry = nullptr;
    QString m_firstFolder;
    void (*m_beforeLoad)() = nullptr;
};

// Where the modules are looked for: the program's own folder, then the program
// folder. Tests name the folders to search instead (an empty list puts the
// default back).
QStringList LateModuleFolders();
void SetLateModuleFolders(const QStringList& folders);
