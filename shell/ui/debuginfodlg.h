#pragma once
// Two debugger dialogs: the early stack-frame list and the page that explains
// tracing variables of a page with debugger.js.
#include <QDialog>

#include <functional>

class CLinkLabel;
class QCheckBox;
class QListWidget;

// "Stack Frames": one list box (control 1000).
class CDebugDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 134, IDC_FRAMES = 1000 };
    explicit CDebugDlg(QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
};

// "Debugging": how to trace a page's variables with debugger.js.
class CDebugInfo : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 165,
        IDC_TRACE0 = 1067,
        IDC_TRACE = 1066,
        IDC_PROPERTIES = 1065,
        IDC_SCRIPT_FILE = 1063,
        IDC_SCRIPT_LINE = 1061,
        IDC_DONT_SHOW = 1045,
        IDC_HELP = 1052,
        IDC_EXAMPLE = 1053,
    };
    // openSample shows the example page (the main frame's debugger sample).
    explicit CDebugInfo(QWidget* parent = nullptr, std::function<void()> openSample = {});
    // The check box "Do not show this dialog again" after the dialog closed.
    bool DoNotShowAgain() const { return m_dontShow; }
    void done(int result) override;

private:
    CLinkLabel* m_labels[5];
    QCheckBox* m_dontShowBox;
    bool m_dontShow = false;
    std::function<void()> m_openSample;
};
