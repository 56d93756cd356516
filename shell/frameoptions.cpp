#include "shell/frameoptions.h"
#include "shell/shell_ids.h"

#include "foundation/inifile.h"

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
    ReadShort(ini, kSecIntellisense, kKeyAuto, v);
    if (v)
        autoComplete = *v == 1;
    v.reset();
    ReadShort(ini, kSecIntellisense, kKeyListUnique, v);
    if (v)
        listUnique = *v == 1;
    ReadShort(ini, kSecIntellisense, kKeyScanlines, scanLines);
    v.reset();
    ReadShort(ini, kSecGeneral, kKeyLineNo, v);
    if (v)
        lineNumbers = *v != 0;
    v.reset();
    ReadShort(ini, kSecGeneral, kKeyFoldMargin, v);
    if (v)
        foldMargin = *v != 0;
    ReadPositive(ini, kKeyAutoReload, autoReload);
    ReadPositive(ini, kKeyLoadWorkspace, loadWorkspace);
    ReadPositive(ini, kKeyNoQuickHelp, noQuickHelp);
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

CScriptPrefix& TheScriptPrefix()
{
    static CScriptPrefix prefix;
    return prefix;
}

int CountTextLines(const QByteArray& text)
{
    int lines = 0;
    int pos = 0;
    const int n = text.size();
    for (;;) {
        // A CR anywhere in the rest ends the next line, even after an earlier LF.
        const int cr = text.indexOf('\r', pos);
        if (cr >= 0) {
            ++lines;
            pos = cr + 1;
            if (pos < n && text[pos] == '\n')
                ++pos;
            continue;
        }
        const int lf = text.indexOf('\n', pos);
        if (lf < 0)
            break;
        ++lines;
        pos = lf + 1;
    }
    return lines + (pos < n ? 1 : 0);
}

bool ReadScriptPrefix(const QString& path)
{
    CScriptPrefix& prefix = TheScriptPrefix();
    prefix = CScriptPrefix();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = f.readAll();
    // The prefix is read as a C string: a zero byte ends it.
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    prefix.text = text;
    prefix.lines = CountTextLines(text);
    return true;
}
