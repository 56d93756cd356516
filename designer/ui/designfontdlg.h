#pragma once
// Format/Font of the page designer: the program's own Font dialog for the
// selection of the page (face, HTML size 1 to 7, colour, bold, italic, underline).
#include "platform/wintypes.h"

#include <QDialog>
#include <QString>

class CBmpBtn;
class QCheckBox;
class QComboBox;
class QLabel;

namespace fontdlg {
constexpr int IDD_DESIGN_FONT = 1543;
constexpr int IDC_FONT_NAME = 1136;
constexpr int IDC_FONT_SIZE = 1138;
constexpr int IDC_FONT_COLOR = 1139;
constexpr int IDC_FONT_BOLD = 1040;
constexpr int IDC_FONT_ITALIC = 1042;
constexpr int IDC_FONT_UNDERLINE = 1041;
constexpr int IDC_FONT_SAMPLE = 1092;
} // namespace fontdlg

// The font of a selection: what the dialog starts with and what OK leaves.
struct DesignFontChoice {
    QString name;   // empty: mixed or not known
    int size = 0;   // HTML size 1 to 7; 0: mixed or not known
    bool colorSet = false;
    COLORREF color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class CDesignFontDlg : public QDialog {
    Q_OBJECT
public:
    CDesignFontDlg(const DesignFontChoice& start, QWidget* parent = nullptr);
    int DoModal();
    const DesignFontChoice& GetChoice() const { return m_choice; }
    void accept() override;

private:
    void UpdateSample();

    DesignFontChoice m_choice;
    // The selection's colour is known: the sample shows it.
    bool m_colorKnown = false;
    QComboBox* m_name;
    QComboBox* m_size;
    CBmpBtn* m_color;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QLabel* m_sample;
};
