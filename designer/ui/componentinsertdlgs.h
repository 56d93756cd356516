#pragma once
// The two insert dialogs of the editing component's own commands: a table by
// counts and attribute texts, and a piece of HTML typed as it is.
#include "designer/insertmarkup.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace compdlg {
constexpr int IDD_INSERT_HTML = 135;
constexpr int IDC_HTML_TEXT = 1000;
constexpr int IDD_COMPONENT_TABLE = 143;
constexpr int IDC_TABLE_COLUMNS = 1001;
constexpr int IDC_TABLE_ROWS = 1002;
constexpr int IDC_TABLE_CAPTION = 1003;
constexpr int IDC_CELL_ATTRIBUTES = 1004;
constexpr int IDC_TABLE_ATTRIBUTES = 1005;
} // namespace compdlg

// "Insert Table": columns and rows 1 to 99, caption, cell and table attributes.
class CInsertTableDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInsertTableDlg(const CInsertTableArg& start, QWidget* parent = nullptr);
    int DoModal();
    // After OK the values as the user left them.
    const CInsertTableArg& GetArg() const { return m_arg; }
    void accept() override;

private:
    CInsertTableArg m_arg;
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    QLineEdit* m_caption;
    QLineEdit* m_cellAttributes;
    QLineEdit* m_tableAttributes;
};

// "Insert HTML": one text, returned as typed.
class CInsertHTMLDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInsertHTMLDlg(QWidget* parent = nullptr);
    int DoModal();
    const QString& GetHTML() const { return m_html; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_edit;
    QString m_html;
};

// Fills the designer's table argument from the dialog, starting from the
// built-in example table; false when the user cancels.
bool FillInsertTableArg(CInsertTableArg& arg, QWidget* parent);
