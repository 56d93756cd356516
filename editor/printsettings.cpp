/*
 * Loads and saves the two print flags and keeps one global pointer to the installed settings
 * owner. The pointer does not own its target: the owner's destructor clears it, and
 * CurrentPrintSettings falls back to defaults while it is null.
 */
#include "editor/printsettings.h"

#include "editor/editor_ids.h"
#include "foundation/settings/sectionnames.h"

namespace {
CPrintSettingsOwner* g_installed = nullptr;

QString Section() { return QString::fromLatin1(kSecPrint); }
} // namespace

void CPrintSettings::Load(const CIniFile& store)
{
    m_header = store.GetIntOr(Section(), QString::fromLatin1(kKeyPageHeader), 1) != 0;
    m_footer = store.GetIntOr(Section(), QString::fromLatin1(kKeyPageFooter), 1) != 0;
}

void CPrintSettings::Save(CIniFile& store) const
{
    SaveSettingInt(store, Section(), QString::fromLatin1(kKeyPageHeader), m_header ? 1 : 0, 1);
    SaveSettingInt(store, Section(), QString::fromLatin1(kKeyPageFooter), m_footer ? 1 : 0, 1);
}

CPrintSettingsOwner::~CPrintSettingsOwner()
{
    // Another owner may have been installed since; its registration must survive this destructor.
    if (g_installed == this)
        g_installed = nullptr;
}

void InstallPrintSettings(CPrintSettingsOwner* owner) { g_installed = owner; }

CPrintSettingsOwner* InstalledPrintSettings() { return g_installed; }

const CPrintSettings& CurrentPrintSettings()
{
    // Static, so the returned reference stays valid after the call.
    static const CPrintSettings defaults;
    return g_installed ? g_installed->Get() : defaults;
}
