/*
 * Fills the main frame's options from the settings. Both helpers write their result only when
 * GetInt finds the key, which is how the built-in defaults survive. On/off switches go through
 * ReadPositive, while fennic and openExported keep their number and go through ReadShort.
 */
#include "shell/frameoptions.h"
#include "shell/shell_ids.h"

#include "foundation/settings/inifile.h"

#include <QFile>

namespace {
// Options read as "on when the value is greater than 0": a negative value is off too.
void ReadPositive(const CIniFile& ini, const char* key, bool& out)
{
    short v = 0;
    if (ini.GetInt(QString::fromLatin1(kSecGeneral), QString::fromLatin1(key), v))
        out = v > 0;
}

void ReadShort(const CIniFile& ini, const char* section, const char* key, std::optional<short>& out)
{
    short v = 0;
    if (ini.GetInt(QString::fromLatin1(section), QString::fromLatin1(key), v))
        out = v;
}
}

void CFrameOptions::Read(const CIniFile& ini)
{
    std::optional<short> v;
    ReadPositive(ini, kKeyAutoReload, autoReload);
    ReadPositive(ini, kKeyLoadWorkspace, loadWorkspace);
    ReadPositive(ini, kKeyNoQuickHelp, noQuickHelp);
    // ReadShort never clears v, so it has to be empty beforehand for the test below to mean that
    // the key was found.
    v.reset();
    ReadShort(ini, kSecGeneral, kKeyFennic, v);
    if (v)
        fennic = *v;
    ReadPositive(ini, kKeyCleanupAfterVisual, cleanupAfterVisual);
    ReadPositive(ini, kKeyXMLAutoformat, xmlAutoformat);
    ReadPositive(ini, kKeyXMLListFatal, xmlListFatal);
}

void CFrameOptions::ReadOpenExported(const CIniFile& ini)
{
    std::optional<short> v;
    ReadShort(ini, kSecGeneral, kKeyOpenExported, v);
    if (v)
        openExported = *v;
}

