#pragma once
// The folder list of the AutoScripts command: the files of a folder matching a
// pattern with a preview, and the buttons Run (also a double-click), Edit, New,
// Delete and Cancel. Dialog objectName "147"; the list is "1000", the preview
// "1001", the buttons carry their result codes and Delete is "1002".
#include <QDialog>

class QListWidget;
class QPlainTextEdit;

enum : int { kDirListRun = 1, kDirListCancel = 2, kDirListEdit = 100, kDirListNew = 101 };

class CDirListChooser : public QDialog {
    Q_OBJECT
public:
    CDirListChooser(const QString& title, const QString& prompt, const QString& pattern, const QString& folder,
                    QWidget* parent);
    QString GetSelected() const;
    QListWidget* List() const { return m_list; }

private:
    void Fill();
    void ShowPreview();
    void DeleteSelected();

    QString m_pattern;
    QString m_folder;
    QListWidget* m_list;
    QPlainTextEdit* m_preview;
};

// Runs the dialog through the prompt service; the result code, and the chosen
// file name (no folder) in chosen.
int RunDirListChooser(QWidget* parent, const QString& title, const QString& prompt, const QString& pattern,
                      const QString& folder, QString& chosen);
