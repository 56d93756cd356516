#pragma once
// The "Web Menu" dialog: edits the menu tree of a page folder's "webmenu.js"
// with a live preview; its effect is only in the files it saves.
#include "designer/menuctl.h"

#include <QDialog>

class CMenuPreview;
class QLineEdit;
class QPushButton;

class CMenuDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMenuDlg(QWidget* parent = nullptr);

    // The folder whose web-menu files are edited, with a trailing separator.
    void SetFolder(const QString& folder) { m_folder = folder; }
    // Reads the tree and fills the fields; DoModal does it before showing.
    void OnInitDialog();
    int DoModal();

    CMenuCtl& Menu() { return m_menu; }
    void RefreshFields();
    void ApplyFields();
    void SaveChanges();
    void SaveAndPreview();

private:
    void Run(bool (CMenuCtl::*command)());
    void RunAdd(CMenuItem* (CMenuCtl::*command)());
    QLineEdit* AddEdit(int id, const QString& tip);

    QString m_folder;
    CMenuCtl m_menu;
    CMenuPreview* m_preview;
    QLineEdit* m_text;
    QLineEdit* m_link;
    QLineEdit* m_frame;
    QLineEdit* m_itemLength;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_width;
    QString m_shownText;
    bool m_filling = false;
};
