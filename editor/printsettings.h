#pragma once
// Whether a code view prints a header line and a footer line: section PRINT, keys
// PageHeader and PageFooter (16-bit integers 0 or 1; a missing key means 1). A view
// takes the owner's value when it is opened and keeps it; Print Options sets the
// active view's flags and the owner's value and saves it, so views opened later
// take the new flags while the others keep theirs.
#include "foundation/settings/settingsowner.h"

class CPrintSettings {
public:
    void Load(const CIniFile& store);
    // Writes the keys whose value differs from the stored one.
    void Save(CIniFile& store) const;
    bool operator==(const CPrintSettings& other) const
    {
        return m_header == other.m_header && m_footer == other.m_footer;
    }
    bool operator!=(const CPrintSettings& other) const { return !(*this == other); }

    bool m_header = true;
    bool m_footer = true;
};

// The application's print settings: one per program run (tests make their own).
class CPrintSettingsOwner : public TSettingsOwner<CPrintSettings> {
public:
    using TSettingsOwner::TSettingsOwner;
    ~CPrintSettingsOwner() override;
};

// The owner the application installed (nullptr when none). Installing replaces the
// one before; the owner uninstalls itself when it goes.
void InstallPrintSettings(CPrintSettingsOwner* owner);
CPrintSettingsOwner* InstalledPrintSettings();
// The installed owner's value, or the built-in defaults when none is installed.
const CPrintSettings& CurrentPrintSettings();
