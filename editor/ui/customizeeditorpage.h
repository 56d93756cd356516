#pragma once
// The Editor page of the Customize dialog: tab width, the editor's switches, its
// font, and the colour, bold and italic of each kind of text, with the background
// and caret colours. It edits a private copy of the editor settings; Apply (or OK)
// saves the EDITOR section and assigns the copy to the program's settings, which
// every open code view follows.
#include "editor/scintillasettings.h"
#include "platform/ui/customizepage.h"

#include <QPointer>

class CBmpBtn;
class CEditorSettingsOwner;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;

class COXCustomizeEditorPage : public CCustomizePage {
    Q_OBJECT
public:
    enum {
        IDD = 29000,
        IDC_TAB_SPIN = 121,
        IDC_TAB_WIDTH = 2005,
        IDC_AUTO_INDENT = 2006,
        IDC_SYNTAX_COLORING = 2007,
        IDC_SPELL_CHECKER = 2008,
        IDC_FONT = 2009,
        IDC_ELEMENTS = 2010,
        IDC_COLOR = 2011,
        IDC_BOLD = 2012,
        IDC_ITALIC = 2013,
        IDC_BACKGROUND = 2014,
        IDC_FONT_TEXT = 2016,
        IDC_CARET = 2017,
    };

    // settings: the program's editor settings, which the page reads on its first
    // display and assigns on Apply.
    explicit COXCustomizeEditorPage(CEditorSettingsOwner* settings, QWidget* parent = nullptr);

    // The page's name in the dialog's list, its tool tip and group.
    static QString GetTitle();
    static QString GetTooltip();
    static QString GetGroup();

    // First display: the copy of the settings and the controls.
    void PreparePage() override;
    // Takes the controls' values and commits them; false (nothing changed) when
    // the tab width is refused.
    bool ApplyPage() override;
    // OK applies (false keeps the dialog open); Cancel applies nothing.
    bool OnManagerClose(bool ok) override;

    const JSScintillaSettings& Record() const { return m_settings; }

private:
    void CommitSettings();
    // Controls from the record (toRecord false) or the record from the controls.
    bool UpdateData(bool toRecord);
    void OnElementSelChange();
    void OnColorSelEndOk();
    void OnBold();
    void OnItalic();
    void OnBackgroundColor();
    void OnCaretColor();
    void OnFont();
    void ShowFontText();
    int SelectedElement() const;

    QPointer<CEditorSettingsOwner> m_owner;
    QComboBox* m_color;
    CBmpBtn* m_background;
    CBmpBtn* m_caret;
    QLabel* m_fontText;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QListWidget* m_elements;
    QLineEdit* m_tabWidth;
    QScrollBar* m_tabSpin;
    QCheckBox* m_autoIndent;
    QCheckBox* m_syntaxColoring;
    QCheckBox* m_spellChecker;
    JSScintillaSettings m_settings;
};
