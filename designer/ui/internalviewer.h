#pragma once
// "Page preview": a modeless window that shows the page of the active editor
// window in a web view, with Back, Forward, Refresh and Stop, and calls script
// functions of the page shown.
#include <QDialog>

class QLabel;
class QPushButton;
class QWebEngineView;

class CInternalViewer : public QDialog {
    Q_OBJECT
public:
    explicit CInternalViewer(QWidget* parent = nullptr);

    // Shows the page of the active code or designer window.
    void ViewCurrentPage();
    // text: a function name with its parameter list in parentheses ("add (a, b)"),
    // or "()". A given argument list is used as it is, without the dialog.
    void CallScriptFunction(const QString& text, const QStringList* arguments = nullptr);

    // The page last shown with ViewCurrentPage: the call history's section.
    QString GetCurrentPage() const { return m_currentPage; }
    QString GetStatusText() const;
    // The web view, made on first use so that the engine starts only when needed.
    QWebEngineView* GetBrowser();

    void accept() override {} // Enter does nothing
    void reject() override { hide(); }

signals:
    // A call finished; its status line is shown.
    void callFinished(const QString& status);

private:
    void SetStatus(const QString& text);
    void Navigate(const QString& path);

    QString m_currentPage;
    QWebEngineView* m_browser = nullptr;
    QLabel* m_status;
    QList<QPushButton*> m_buttons;
};
