/*
 * Maps menu commands to on/off options through one table and reads or flips them where their live
 * value is kept: the editor settings, the completion switches, the frame's options or, failing
 * these, the settings file object. A flip reads the live value, changes it, stores it under the
 * row's section and key, and then saves if the row asks for it. The table and the two switches
 * over the command ids have to be kept in step.
 */
#include "shell/optiontoggles.h"
#include "editor/completionswitches.h"
#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "shell/frameoptions.h"
#include "shell/shell_ids.h"

#include "foundation/settings/inifile.h"

namespace {
constexpr char kKeySaveOnCompile[] = "SaveOnCompile";

// FindOptionToggle hands out pointers into this table; being static, they stay valid for the whole
// run.
const COptionToggle kToggles[] = {
    {ID_VIEW_LINE_NUMBERS, kSecGeneral, kKeyLineNo, true},
    {ID_VIEW_FOLD_MARGIN, kSecGeneral, kKeyFoldMargin, true},
    {ID_OPT_SAVE_ON_COMPILE, kSecInit, kKeySaveOnCompile, true},
    {ID_OPT_AUTOCOMPLETE, kSecIntellisense, kKeyAuto, true},
    {ID_OPT_LIST_UNIQUE, kSecIntellisense, kKeyListUnique, true},
    {ID_OPT_AUTO_RELOAD, kSecGeneral, kKeyAutoReload, false},
    {ID_OPT_LOAD_WORKSPACE, kSecGeneral, kKeyLoadWorkspace, false},
    {ID_OPT_MAXIMIZE, kSecGeneral, kKeyMaximize, true},
    {ID_OPT_OPEN_EXPORTED, kSecGeneral, kKeyOpenExported, true},
    {ID_OPT_NO_QUICKHELP, kSecGeneral, kKeyNoQuickHelp, false},
    {ID_OPT_CONFIRM_TRANSFERS, kSecGeneral, kKeyGetPut, true},
};

// The margin switches live in the program's editor settings, whose owner announces
// the change to the code views.
void SetMarginSwitch(int command, bool on)
{
    // Without an installed owner there is no live value to change; FlipToggle still stores the new
    // one in the settings.
    CEditorSettingsOwner* owner = InstalledEditorSettings();
    if (!owner)
        return;
    // The change is made on a local copy and handed back whole through Set, so the other editor
    // settings keep their values and the owner learns of the change.
    CEditorSettings settings = owner->Get();
    (command == ID_VIEW_LINE_NUMBERS ? settings.m_lineNumbers : settings.m_foldMargin) = on;
    owner->Set(settings);
}

bool StoredValue(const CIniFile& settings, const COptionToggle& t, short fallback)
{
    // The variable starts as the fallback, which is what remains when the key is missing. Any
    // stored number other than 0 counts as on.
    short v = fallback;
    settings.GetInt(QString::fromLatin1(t.section), QString::fromLatin1(t.key), v);
    return v != 0;
}
}

const COptionToggle* FindOptionToggle(int command)
{
    for (const COptionToggle& t : kToggles)
        if (t.command == command)
            return &t;
    return nullptr;
}

bool GetToggleValue(const COptionToggle& t, const CFrameOptions& o, const CIniFile& settings)
{
    // A row without a case of its own is read from the settings and counts as on when its key is
    // missing. A new option that should start as off therefore needs its own case.
    switch (t.command) {
    case ID_VIEW_LINE_NUMBERS: return CurrentEditorSettings().m_lineNumbers;
    case ID_VIEW_FOLD_MARGIN: return CurrentEditorSettings().m_foldMargin;
    case ID_OPT_AUTOCOMPLETE: return IsAutoCompleteOn();
    case ID_OPT_LIST_UNIQUE: return IsListUniqueOn();
    case ID_OPT_AUTO_RELOAD: return o.autoReload;
    case ID_OPT_LOAD_WORKSPACE: return o.loadWorkspace;
    // The frame holds a number here: 2 would read as on, and the next flip would make it 0.
    case ID_OPT_OPEN_EXPORTED: return o.openExported != 0;
    case ID_OPT_NO_QUICKHELP: return o.noQuickHelp;
    default: return StoredValue(settings, t, 1); // SaveOnCompile, Maximize and GetPut default to on
    }
}

bool FlipToggle(const COptionToggle& t, CFrameOptions& o, CIniFile& settings)
{
    // The old value has to be read before the switch below changes its live copy.
    const bool on = !GetToggleValue(t, o, settings);
    switch (t.command) {
    case ID_VIEW_LINE_NUMBERS:
    case ID_VIEW_FOLD_MARGIN: SetMarginSwitch(t.command, on); break;
    case ID_OPT_AUTOCOMPLETE: SetAutoCompleteOn(on); break;
    case ID_OPT_LIST_UNIQUE: SetListUniqueOn(on); break;
    case ID_OPT_AUTO_RELOAD: o.autoReload = on; break;
    case ID_OPT_LOAD_WORKSPACE: o.loadWorkspace = on; break;
    case ID_OPT_OPEN_EXPORTED: o.openExported = on ? 1 : 0; break;
    case ID_OPT_NO_QUICKHELP: o.noQuickHelp = on; break;
    // These options have no live copy here; the value stored below is the one GetToggleValue reads
    // next time.
    default: break;
    }
    settings.SetInt(QString::fromLatin1(t.section), QString::fromLatin1(t.key), on ? 1 : 0);
    // A file that cannot be written keeps the value in memory without a message.
    if (t.savesAtOnce)
        settings.Save();
    return on;
}
