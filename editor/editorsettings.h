#pragma once
// Everything a code view takes from the program's configuration, as one value: the
// looks and switches of the EDITOR section, the margin switches of "General" and
// the keyword lists of Keywords.ini. The application loads it once at start-up and
// owns it in a CEditorSettingsOwner; the Customize page edits a copy and assigns it
// back; every open code view follows the owner's Changed signal and a new view
// reads the owner's value when it is set up.
#include "editor/editorconfig.h"
#include "editor/scintillasettings.h"

#include <QObject>
#include <QString>

class CIniFile;

class CEditorSettings {
public:
    // The built-in defaults: the record's defaults, both margins off, the
    // built-in keywords.
    CEditorSettings();

    // Reads the EDITOR section (all defaults when a key is missing; a tab width
    // outside 1 to 20 or a font size below 1 point takes its default) and "General"
    // LineNo and FoldMargin (a missing key keeps the switch as it is).
    void Load(const CIniFile& store);
    // Keyword lists from the Keywords.ini at path (built-in words only when missing).
    void LoadKeywords(const QString& path);
    // Writes the EDITOR section, the part the Customize page edits (each key whose
    // text differs from the stored one), and saves the store to its file; false when
    // the file could not be written. The margin switches are written by their menu
    // toggles as they flip.
    bool Save(CIniFile& store) const;

    // Whether the colouring, font, indent and keywords are the same (what a view
    // pushes into its control).
    bool SameLooks(const CEditorSettings& other) const;
    bool operator==(const CEditorSettings& other) const;
    bool operator!=(const CEditorSettings& other) const { return !(*this == other); }

    JSScintillaSettings m_looks;
    bool m_lineNumbers = false;
    bool m_foldMargin = false;
    CEditorKeywords m_keywords;
};

// The application's settings: one per program run (tests make their own).
class CEditorSettingsOwner : public QObject {
    Q_OBJECT
public:
    explicit CEditorSettingsOwner(QObject* parent = nullptr);
    ~CEditorSettingsOwner() override;

    const CEditorSettings& Get() const { return m_settings; }
    // Takes the value and, when it differs, announces it with Changed.
    void Set(const CEditorSettings& settings);

signals:
    // The value changed; previous is what it was, Get() what it is now.
    void Changed(const CEditorSettings& previous);

private:
    CEditorSettings m_settings;
};

// The owner the application installed (nullptr when none). Installing replaces the
// one before; the owner uninstalls itself when it goes.
void InstallEditorSettings(CEditorSettingsOwner* owner);
CEditorSettingsOwner* InstalledEditorSettings();
// The installed owner's settings, or the built-in defaults when none is installed.
const CEditorSettings& CurrentEditorSettings();
