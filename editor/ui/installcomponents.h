#pragma once
// Install Additional Components: lists the ZIP packages of the program's
// "Components" folder and shows the selected one's read-me (read straight from the
// package: selecting writes nothing). Install unpacks that package into an emptied
// scratch folder and runs its "Install.js" in the active code view's script engine.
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

    // A read-me larger than this is not shown.
    static constexpr qint64 kMaxReadmeSize = 1 << 20;

private:
    // Empties the scratch folder of what a package could have left (creating it when
    // missing) and unpacks the selected package into it; false, with a message, when
    // the package is refused, and then nothing of it stays.
    bool UnpackForInstall(const QString& name);
    void ClearScratch(const QStringList& packageFolders);

    ScriptRunner m_runner;
    QListWidget* m_list;
    QPlainTextEdit* m_description;
    QPushButton* m_install;
    QString m_scratch;
    QStringList m_unpackedFolders;  // top-level folders written by earlier installs of this dialog
};

// "Download more components...": the address of the component site is a setting
// ("General"/"ComponentSite"); without one the command says there is no site.
inline constexpr char kKeyComponentSite[] = "ComponentSite";
QString ComponentSite();
void OpenComponentSite();

// The program's package folder and scratch folder, each ending in '/'.
QString ComponentFolder();
QString ComponentScratchFolder();
