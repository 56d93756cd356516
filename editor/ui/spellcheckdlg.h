#pragma once
// The Spell Checker dialog: shows the misspelt words of a text one by one with
// the dictionary's suggestions and replaces them in its copy of the text.
#include <QDialog>

class ISpellCheck;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

class CSpellCheckDlg : public QDialog {
    Q_OBJECT
public:
    CSpellCheckDlg(const QString& dictionaryPath, const QByteArray& text, QWidget* parent = nullptr);
    ~CSpellCheckDlg() override;
    // IDOK, IDCANCEL, or SPELL_END_CLEAN at once when endWhenClean is set and the
    // text holds no misspelt word (the Output list then says so).
    int DoModal(bool endWhenClean);
    QByteArray GetText() const { return m_text; }
    void SetText(const QByteArray& text);

    bool SetDictionary(const QString& path);

    void OnReplace();
    void OnNextWord();
    void OnRestart();

private:
    void LoadDictionaryList();
    void SaveDictionaryList();
    void ShowNextMisspelt(int from);
    void ShowWord(int start, int end);
    void ClearWord();
    void SetHighlight(int start, int end, bool on);
    int CharPos(int byteOffset) const;
    void OnBrowse();

    QComboBox* m_dictionaries;
    QTextEdit* m_textBox;
    QLabel* m_word;
    QListWidget* m_suggestions;
    QPushButton* m_replace;
    QByteArray m_text;
    QString m_dictionary;
    ISpellCheck* m_checker = nullptr;
    int m_start = 0;
    int m_end = 0;
    bool m_filling = false;
};

// The profile key of the spell checker's values.
QString SpellCheckerProfileKey();
