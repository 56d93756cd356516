#pragma once
// "Call JavaScript function": asks for the function and its parameter values,
// offering the functions called on this page before with the values last used.
#include "designer/funccallhistory.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class CFunCallDlg : public QDialog {
    Q_OBJECT
public:
    // name and declared parameters as the Functions list gives them (may be empty);
    // page is the history's section.
    CFunCallDlg(const QString& name, const QString& declared, const QString& page, QWidget* parent = nullptr);

    int DoModal();
    QString GetFunctionName() const { return m_name; }
    QString GetParameterValues() const { return m_values; }

    void accept() override;

private:
    void OnSelChangeFunction(int index);
    void OnEditChangeFunction(const QString& text);
    void OnClearHistory();
    void FillFunctions();
    void ShowFields();
    void FocusValues();

    QComboBox* m_function;
    QLineEdit* m_declaredEdit;
    QLineEdit* m_valuesEdit;
    QString m_name, m_declared, m_values, m_page;
    CFunCallHistory m_history;
};
