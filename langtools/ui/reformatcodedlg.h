#pragma once
// "Code reformatting": the reformatter's option set, with an example of each option
// shown while the mouse rests on it.
#include "langtools/reformatter.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class CIniFile;

class CReformatCodeDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        kIdcAnsi = 1160,
        kIdcJava = 1161,
        kIdcUnix = 1162,
        kIdcSpacesPerTab = 1156,
    };
    // The control id of an option box.
    static int BoxId(const char* key);

    explicit CReformatCodeDlg(QWidget* parent = nullptr);

    void ReadFrom(const CIniFile& store);
    void WriteTo(CIniFile& store, bool save);
    CReformatOptions Options() const;
    void SetOptions(const CReformatOptions& options);

    // The example shown for a control id: the sample formatted with that option
    // alone for the option boxes and style radios, the hint for any other control.
    QString ExampleFor(int controlId) const;
    QString ShownExample() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSaveSettings();
    void OnLoadSettings();

    QButtonGroup* m_style = nullptr;
    QLineEdit* m_width = nullptr;
    QLabel* m_example = nullptr;
    QMap<QByteArray, QCheckBox*> m_boxes;
};

bool ShowReformatDialog(CReformatOptions& options);
