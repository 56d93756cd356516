#pragma once
// The "Web Menu Color Scheme" dialog: samples of the three menu levels, a click
// on one picks its text, background or highlight colour; named presets.
#include "designer/menucolors.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

class CMenuColorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMenuColorDlg(QWidget* parent = nullptr);

    void SetFolder(const QString& folder) { m_folder = folder; }
    void OnInitDialog();
    int DoModal();

    const CMenuColorScheme& Scheme() const { return m_scheme; }
    void ApplyColors();
    void accept() override;

private:
    void FillPresetList();
    void PickColor(int level, bool highlighted);
    void OnPresetChosen(int index);
    void SavePreset();

    QString m_folder;
    CMenuColorScheme m_scheme;
    QList<QPushButton*> m_samples[3];  // the "Highlighted" sample first
    QRadioButton* m_text;
    QRadioButton* m_background;
    QComboBox* m_presets;
};
