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
    // The words of each section ("Keywords": scripts; "User1": HTML and CSS;
    // "Preproc": PHP and ASP), in m_set0's form.
    QByteArray m_sectionWords[3];
};

// The words offered for completion in a document of that path: a script's own
// language only (the built-in words and "Keywords"), a style sheet's "User1", a
// page's scripts and "User1", a server page everything; a document without a
// known extension everything.
QByteArray CompletionKeywords(const CEditorKeywords& keywords, const QString& docPath);

// Reads the completion switches ("Intellisense" Auto, ListUnique and Scanlines; a
// missing key keeps the switch as it is).
void LoadCompletionSwitches(const CIniFile& settings);
