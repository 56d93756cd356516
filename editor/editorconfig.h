#pragma once
// The code editor's configuration in one place: the looks of the EDITOR section
// (theEditorSettings), the completion and margin switches, and the keyword lists of
// Keywords.ini. The program loads it once at start-up and again whenever the
// settings change; the code views take it from here (CScintillaMDIView::Apply).
#include <QByteArray>
#include <QString>

class CIniFile;

// The keyword lists the code views colour: set 0 holds the built-in words and
// every word of Keywords.ini's sections, each as written and lower-cased; set 1
// is fixed.
class CEditorKeywords {
public:
    // The built-in words only, as from a missing file.
    CEditorKeywords();
    // Reads the file's "Keywords", "User1" and "Preproc" sections, each up to its
    // first missing number; a missing file leaves the built-in words.
    void Load(const QString& path);

    QByteArray m_set0;
    QByteArray m_set1;
};

extern CEditorKeywords theEditorKeywords;

// Reads the EDITOR section into theEditorSettings (all defaults when a key is
// missing), the switches ("Intellisense" Auto, ListUnique and Scanlines, "General"
// LineNo and FoldMargin; a missing key keeps the switch as it is) and the
// Keywords.ini of the program folder into theEditorKeywords.
void LoadEditorConfiguration(const CIniFile& settings, const QString& appFolder);
// Whether LoadEditorConfiguration ran in this process.
bool IsEditorConfigurationLoaded();
