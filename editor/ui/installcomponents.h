#pragma once
// Install Additional Components: lists the ZIP packages of the program's
// "Components" folder, unpacks the selected one into the scratch folder, shows its
// read-me and runs its "Install.js" in the active code view's script engine.
#include <QDialog>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class CScintillaMDIView;

class CInstallComponents : public QDialog {
    Q_OBJECT
public:
    // Runs an installer script (text, path) on a code view.
    using ScriptRunner = std::function<void(CScintillaMDIView& view, const QByteArray& text, const QString& path)>;
    CInstallComponents(ScriptRunner runner, QWidget* parent = nullptr);
    int DoModal();

    void UnpackSelected();
    void OnInstall();
    QString ScratchFolder() const { return m_scratch; }

private:
    ScriptRunner m_runner;
    QListWidget* m_list;
    QPlainTextEdit* m_description;
    QPushButton* m_install;
    QString m_scratch;
};

// The program's package folder and scratch folder, each ending in '/'.
QString ComponentFolder();
QString ComponentScratchFolder();
