#pragma once
// The XML check and validation run on Xerces-C, which brings a long chain of
// network and crypto libraries with it: their code (langtools/xmlcommands.*) lives
// in libquarn_lang.so beside the program, with the script engine (scriptmodule.h),
// loaded by the first check or validation.
#include <QByteArray>
#include <QString>

class IXmlModule {
public:
    virtual ~IXmlModule() = default;
    // What a code view's XML check or validation does: empties the error list and
    // the Output list, then checks (check set) or validates the text under the path.
    virtual void RunXmlCommand(const QString& path, const QByteArray& text, bool check) = 0;
};

// The module's one entry point: its implementation (owned by the module).
extern "C" IXmlModule* QuarnXmlModule();
using XmlModuleEntry = IXmlModule* (*)();

// The module, loaded on the first call. Null when it cannot be loaded: the user
// is told why.
IXmlModule* GetXmlModule();
bool IsXmlModuleLoaded();
// Programs that link the module's code in take it from there (done by that code).
void InstallXmlModule(XmlModuleEntry entry);
