#pragma once
// The designer options sheet: the pages Glyph Display, UI Activation, Source
// Filtering and Misc over the options record, which changes only on OK.
#include <QDialog>
#include <QWidget>

class CDesignerOptions;
class QCheckBox;

// One page of the sheet: its boxes load the record's switches when the sheet is
// built (so moving between pages keeps what the user ticked) and store them back
// when the sheet is confirmed.
class COptPage : public QWidget {
    Q_OBJECT
public:
    COptPage(int id, const QString& title, CDesignerOptions& options);
    const QString& Title() const { return m_title; }
    // Puts the switches into the boxes.
    virtual void Load() = 0;
    // Writes the boxes into the record; an unchanged box keeps its stored value.
    virtual void Store() = 0;

protected:
    QCheckBox* AddCheck(int id, const QString& text);
    static void LoadBox(QCheckBox* box, int value);
    static void StoreBox(const QCheckBox* box, int& value);

    CDesignerOptions& m_options;

private:
    QString m_title;
};

class COptGlyphPage : public COptPage {
    Q_OBJECT
public:
    enum : int { IDD = 193, IDC_ALL_TAGS = 1013 };
    explicit COptGlyphPage(CDesignerOptions& options);
    void Load() override;
    void Store() override;

private:
    QCheckBox* m_allTags;
};

class COptUIActivationPage : public COptPage {
    Q_OBJECT
public:
    enum : int { IDD = 186, IDC_ACTIVE_DTCS = 1014, IDC_ACTIVATE_ACTIVEX = 1015, IDC_ACTIVATE_APPLETS = 1016 };
    explicit COptUIActivationPage(CDesignerOptions& options);
    void Load() override;
    void Store() override;

private:
    QCheckBox* m_activeDtcs;
    QCheckBox* m_activeX;
    QCheckBox* m_applets;
};

class COptFilterPage : public COptPage {
    Q_OBJECT
public:
    enum : int { IDD = 142, IDC_FILTER_DTCS = 1004, IDC_FILTER_SERVER_SCRIPT = 1005, IDC_FILTER_FORMATTING = 1006 };
    explicit COptFilterPage(CDesignerOptions& options);
    void Load() override;
    void Store() override;

private:
    QCheckBox* m_dtcs;
    QCheckBox* m_serverScript;
    QCheckBox* m_formatting;
};

class COptMiscPage : public COptPage {
    Q_OBJECT
public:
    enum : int { IDD = 148, IDC_ZERO_BORDERS = 1015 };
    explicit COptMiscPage(CDesignerOptions& options);
    void Load() override;
    void Store() override;

private:
    QCheckBox* m_zeroBorders;
    int m_reserved = 0; // the record's switch no box shows, carried through unchanged
};

class CDesignerOptionsSheet : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD_GLYPH_PAGE = COptGlyphPage::IDD,
        IDD_UI_ACTIVATION_PAGE = COptUIActivationPage::IDD,
        IDD_FILTER_PAGE = COptFilterPage::IDD,
        IDD_MISC_PAGE = COptMiscPage::IDD,
    };
    CDesignerOptionsSheet(CDesignerOptions& options, const QString& caption, QWidget* parent = nullptr);
    void accept() override;

private:
    COptPage* m_pages[4];
};
