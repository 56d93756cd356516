#pragma once
// The insert dialogs for tables, HTML symbols, hyperlinks and scripts. Each is
// modal (DoModal through the prompt service) and hands its result to the caller
// after OK: both editors insert it, the code editor at the caret, the designer
// over the selection.
#include "platform/wintypes.h"

#include <QByteArray>
#include <QDialog>

class CBmpBtn;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace insdlg {
constexpr int IDD_INSERT_TABLE = 145;
constexpr int IDC_TABLE_CAPTION = 1080;
constexpr int IDC_TABLE_WIDTH = 1036;
constexpr int IDC_TABLE_PIXELS = 1037;
constexpr int IDC_TABLE_PERCENT = 1038;
constexpr int IDC_TABLE_ROWS = 1034;
constexpr int IDC_TABLE_COLUMNS = 1035;
constexpr int IDC_TABLE_SPACING = 1042;
constexpr int IDC_TABLE_PADDING = 1041;
constexpr int IDC_TABLE_COLOR = 1081;
constexpr int IDC_CELL_COLOR = 1082;
constexpr int IDC_TABLE_COLOR_AUTO = 1083;
constexpr int IDC_CELL_COLOR_AUTO = 1084;
constexpr int IDC_TABLE_BORDER = 1039;
constexpr int IDC_TABLE_BORDER_SPIN = 1040;

constexpr int IDD_INSERT_SYMBOL = 156;

constexpr int IDD_HYPERLINK = 185;
constexpr int IDC_LINK_TYPE = 1080;
constexpr int IDC_LINK_URL = 1081;

constexpr int IDD_INSERT_SCRIPT = 149;
constexpr int IDC_SCRIPT_TEXT = 1016;
// The script kinds; their radio buttons are named "kind0" to "kind2".
constexpr int kScriptJavaScript = 0;
constexpr int kScriptVBScript = 1;
constexpr int kScriptHtml = 2;
} // namespace insdlg

// "Insert Table": the indent goes before every line of the table.
class CTableDlg : public QDialog {
    Q_OBJECT
public:
    CTableDlg(const QByteArray& indent, QWidget* parent = nullptr);
    int DoModal();
    // After OK the table markup.
    const QByteArray& GetHTML() const { return m_html; }
    void accept() override;

private:
    void UpdateColorButtons();
    void OnColorButton(CBmpBtn* button, COLORREF* remembered);

    QByteArray m_indent;
    QByteArray m_html;
    QLineEdit* m_caption;
    QLineEdit* m_width;
    QRadioButton* m_pixels;
    QRadioButton* m_percent;
    QLineEdit* m_rows;
    QLineEdit* m_columns;
    QLineEdit* m_spacing;
    QLineEdit* m_padding;
    QLineEdit* m_border;
    QSpinBox* m_borderSpin;
    CBmpBtn* m_tableColor;
    CBmpBtn* m_cellColor;
    QCheckBox* m_tableAuto;
    QCheckBox* m_cellAuto;
};

// "Insert HTML Symbol": a button per entity; a click closes with OK and that entity.
class CSymbolDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSymbolDlg(QWidget* parent = nullptr);
    int DoModal();
    const QByteArray& GetEntity() const { return m_entity; }

private:
    QByteArray m_entity;
};

// "Hyperlink": a URL with a type list that swaps its known prefix.
class CLinkDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLinkDlg(QWidget* parent = nullptr);
    int DoModal();
    // After OK the URL as typed.
    const QString& GetURL() const { return m_url; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTypeChosen(int index);

    QComboBox* m_type;
    QLineEdit* m_edit;
    QString m_url = QStringLiteral("http://");
};

// "Insert Script": a text and its kind (JavaScript, VBScript or HTML).
class CInsertScriptDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInsertScriptDlg(QWidget* parent = nullptr);
    int DoModal();
    const QString& GetText() const { return m_text; }
    int GetKind() const { return m_kind; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_edit;
    QRadioButton* m_kinds[3];
    QString m_text;
    int m_kind = insdlg::kScriptHtml;
};
