#pragma once
// The designer's small dialogs: the offset of a positioned element, the grid
// cell size, the notice shown while a page is previewed, and the page properties.
#include "designer/pageproperties.h"

#include <QDialog>

class CBmpBtn;
class CCEditDoc;
class QCheckBox;
class QLineEdit;

// Two whole numbers X and Y, each from 0 to a limit; OK refuses a value outside it.
class CPairDlg : public QDialog {
    Q_OBJECT
public:
    CPairDlg(int dialogId, const QString& caption, int xId, int yId, int limit, QWidget* parent);
    int m_nX = 0;
    int m_nY = 0;
    int DoModal();
    void accept() override;

private:
    QLineEdit* m_x;
    QLineEdit* m_y;
    int m_nLimit;
};

// "Nudge Element": X 1011, Y 1012, 0 to 512.
class CNudgeDlg : public CPairDlg {
    Q_OBJECT
public:
    enum : int { IDD = 188, IDC_X = 1011, IDC_Y = 1012, kLimit = 512 };
    explicit CNudgeDlg(QWidget* parent = nullptr);
};

// "Set Grid Cell Size": X 1010, Y 1003, 0 to 1024.
class CAlignDlg : public CPairDlg {
    Q_OBJECT
public:
    enum : int { IDD = 184, IDC_X = 1010, IDC_Y = 1003, kLimit = 1024 };
    explicit CAlignDlg(QWidget* parent = nullptr);
};

// "Quick Preview": one button that continues editing; opens 60 pixels right of
// and below its parent's top-left corner.
class CQuickMsg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 28260 };
    explicit CQuickMsg(QWidget* parent = nullptr);
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Page Properties": edits a copy of the document's record; OK writes it back.
class CPagePropsDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 176,
        IDC_TITLE = 1102,
        IDC_DESCRIPTION = 1103,
        IDC_KEYWORDS = 1104,
        IDC_SOUND = 1105,
        IDC_LOOP = 1106,
        IDC_LINK_COLOR = 1107,
        IDC_VISITED_COLOR = 1108,
        IDC_ACTIVE_COLOR = 1109,
        IDC_BACK_COLOR = 1110,
        IDC_MOVEABLE = 1111,
        IDC_SOUND_BROWSE = 1112,
        IDC_IMAGE_BROWSE = 1113,
        IDC_IMAGE = 1003,
    };
    CPagePropsDlg(CCEditDoc* doc, QWidget* view, const QString& pagePath);
    int DoModal();
    void accept() override;

private:
    CBmpBtn* MakeColorButton(int id, COLORREF color);
    void BrowseSound();
    void BrowseImage();

    CCEditDoc* m_doc;
    QString m_strPagePath;
    CPageProperties m_props;
    QLineEdit* m_title;
    QLineEdit* m_description;
    QLineEdit* m_keywords;
    QLineEdit* m_sound;
    QLineEdit* m_image;
    QCheckBox* m_loop;
    QCheckBox* m_moveable;
    CBmpBtn* m_backColor;
    CBmpBtn* m_linkColor;
    CBmpBtn* m_visitedColor;
    CBmpBtn* m_activeColor;
};
