#pragma once
// "Clean up, fix & re-format XML / XHTML / HTML code": the cleaner's option set.
#include "langtools/tidyoptionset.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class CIniFile;

class CTidyHTMLDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog (each control's objectName).
    enum : int {
        kIdcOnError = 1101,   // three radios: 1101..1103
        kIdcInput = 1104,     // 1104..1106
        kIdcOutput = 1107,    // 1107..1109
        kIdcDocType = 1110,   // 1110..1113
        kIdcWrapLen = 1114,
        kIdcTabSize = 1115,
        kIdcIndent = 1116,
        kIdcFirstBox = 1200,  // the boxes in the option set's order (clear of 1140)
    };

    explicit CTidyHTMLDlg(bool xmlFlag, QWidget* parent = nullptr);

    void ReadFrom(const CIniFile& store);
    void WriteTo(CIniFile& store, bool save);
    // The option set shown by the controls.
    CTidyOptionSet Options() const;
    void SetOptions(const CTidyOptionSet& options);

    void accept() override;

private:
    void OnOutputChosen();
    void OnSaveSettings();
    void OnLoadSettings();
    QButtonGroup* AddRadios(class QBoxLayout* into, const QString& title, int firstId, const QStringList& texts);

    bool m_xml;
    QButtonGroup* m_onError = nullptr;
    QButtonGroup* m_input = nullptr;
    QButtonGroup* m_output = nullptr;
    QButtonGroup* m_docType = nullptr;
    QLineEdit* m_wrapLen = nullptr;
    QLineEdit* m_tabSize = nullptr;
    QLineEdit* m_indent = nullptr;
    QMap<QByteArray, QCheckBox*> m_boxes;
};

// Shows the dialog for a cleanup run (installed as the run's dialog); true after "Do it!".
bool ShowCleanupDialog(bool xmlFlag, CTidyOptionSet& options);
