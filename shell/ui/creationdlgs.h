#pragma once
// The project and page creation dialogs: complete enough to run, though no menu
// command of the program opens them yet.
#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Path": an address to load, or blank.
class CNewDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewDlg(QWidget* parent = nullptr);
    QString GetUrl() const;

private:
    QLineEdit* m_url;
};

// "New Project": a name and a folder; OK only with a name.
class CNewProject : public QDialog {
    Q_OBJECT
public:
    explicit CNewProject(QWidget* parent = nullptr);
    QString GetName() const;
    QString GetFolder() const;

private:
    QLineEdit* m_name;
    QLineEdit* m_folder;
};

// A list whose selected string is kept.
class CBuildDlg : public QDialog {
    Q_OBJECT
public:
    CBuildDlg(const QStringList& items, QWidget* parent = nullptr);
    QString GetSelection() const { return m_selection; }

private:
    QListWidget* m_list;
    QString m_selection;
};

// "File": writes a new page into a site folder, with or without a web menu.
class CNewFileDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewFileDlg(QWidget* parent = nullptr);
    // The page written by the last Create!, empty before.
    QString GetCreatedPage() const { return m_created; }

private:
    void OnCreate();
    void FillRecentFiles();

    QLineEdit* m_folder;
    QLineEdit* m_fileName;
    QLineEdit* m_title;
    QCheckBox* m_preview;
    QCheckBox* m_always;
    QPushButton* m_colourButton;
    QColor m_colour = Qt::white;
    QRadioButton* m_top;
    QRadioButton* m_left;
    QRadioButton* m_noMenu;
    QListWidget* m_recent;
    QSpinBox* m_recentCount;
    QString m_created;
};

// "New Design": copies one of the designs of "Bin/Templates" into a site folder
// and opens its pages.
class CNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewProjectDlg(QWidget* parent = nullptr);
    void accept() override;

private:
    QString DesignFolder() const;
    void OnSelectDesign();
    void OnPreview();

    QListWidget* m_designs;
    QPushButton* m_picture;
    QLabel* m_description;
    QLineEdit* m_folder;
};
