#pragma once
// Edit/Find of the page designer: the program's own modeless Find dialog over the
// page shown in the designer, searched by the web engine's find in page. One
// dialog serves the designer window that opened it last.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWebEngineFindTextResult;
class QWebEnginePage;

class CDesignFindDlg : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog for page (making it when needed), starting with the page's
    // selected text when it is one short line; returns the dialog.
    static CDesignFindDlg* Show(QWebEnginePage* page, QWidget* parent);
    // The open dialog, or nullptr.
    static CDesignFindDlg* Current();

    QString GetFindString() const;
    bool MatchCase() const;
    bool SearchDown() const;
    // Searches for the next match in the chosen direction (wrapping at the end).
    void FindNext();
    // The page's answer to the last search has arrived.
    bool IsSearching() const { return m_searching; }

    void done(int result) override;

signals:
    // numberOfMatches 0: the text is not on the page.
    void Found(int activeMatch, int numberOfMatches);

private:
    explicit CDesignFindDlg(QWidget* parent);
    void SetPage(QWebEnginePage* page);
    void OnResult(const QWebEngineFindTextResult& result);
    // Ends the engine's search; its current match becomes the page's selection.
    void StopFinding();
    void UpdateButtons();

    QPointer<QWebEnginePage> m_page;
    QLineEdit* m_find;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
    QLabel* m_status;
    // What the engine is searching for now: a new text or case starts a new search.
    QString m_lastText;
    bool m_lastMatchCase = false;
    bool m_searching = false;
};
