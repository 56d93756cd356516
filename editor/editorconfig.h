#pragma once
// The code editor's configuration beside its settings (editorsettings.h): the
// keyword lists of Keywords.ini, and the completion switches read at start-up.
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

    bool operator==(const CEditorKeywords& other) const { return m_set0 == other.m_set0 && m_set1 == other.m_set1; }

    QByteArray m_set0;
    QByteArray m_set1;
};

// Reads the completion switches ("Intellisense" Auto, ListUnique and Scanlines; a
// missing key keeps the switch as it is).
void LoadCompletionSwitches(const CIniFile& settings);
