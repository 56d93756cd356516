#pragma once
// The designer options sheet: the pages Glyph Display, UI Activation, Source
// Filtering and Misc over the options record, which changes only on OK.
#include <QDialog>

class CDesignerOptions;
class QCheckBox;

class CDesignerOptionsSheet : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD_GLYPH_PAGE = 193,
        IDD_UI_ACTIVATION_PAGE = 186,
        IDD_FILTER_PAGE = 142,
        IDD_MISC_PAGE = 148,
        IDC_ALL_TAGS = 1013,
        IDC_ACTIVE_DTCS = 1014,
        IDC_ACTIVATE_ACTIVEX = 1015,
        IDC_ACTIVATE_APPLETS = 1016,
        IDC_FILTER_DTCS = 1004,
        IDC_FILTER_SERVER_SCRIPT = 1005,
        IDC_FILTER_FORMATTING = 1006,
        IDC_ZERO_BORDERS = 1015,
    };
    CDesignerOptionsSheet(CDesignerOptions& options, const QString& caption, QWidget* parent = nullptr);
    void accept() override;

private:
    CDesignerOptions& m_options;
    QCheckBox* m_allTags;
    QCheckBox* m_activeDtcs;
    QCheckBox* m_activeX;
    QCheckBox* m_applets;
    QCheckBox* m_filterDtcs;
    QCheckBox* m_filterScript;
    QCheckBox* m_filterFormatting;
    QCheckBox* m_zeroBorders;
};
