#pragma once
// Find and replace in code windows: one modeless Find or Replace dialog and one
// remembered search shared by all code views. The searching is the editing
// control's (SCI_FINDTEXT); this settles ranges, flags, replace rules and the
// dialog's place.
#include <QByteArray>
#include <QDialog>
#include <QPointer>

class QsciScintillaBase;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;

// The find dialog of templates 2002 ("Find") and 2001 ("Replace"); each control
// carries its numeric id as objectName.
class CScintillaFindReplaceDlg : public QDialog {
    Q_OBJECT
public:
    // flags: FR_DOWN, FR_WHOLEWORD, FR_MATCHCASE as the dialog starts.
    CScintillaFindReplaceDlg(bool findOnly, const QByteArray& findText, const QByteArray& replaceText, int flags,
                             bool regularExpression, QWidget* parent);

    bool IsFindOnly() const { return m_findOnly; }
    QByteArray GetFindString() const;
    QByteArray GetReplaceString() const;
    bool SearchDown() const;
    bool MatchCase() const;
    bool MatchWholeWord() const;
    bool IsRegularExpression() const { return m_regularExpression; }

signals:
    // FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL or FR_DIALOGTERM with the option flags.
    void Request(int flags);

public:
    // Cancel, Escape and the close button end here: the owner hears FR_DIALOGTERM.
    void done(int result) override;

private:
    void Send(int request);
    void UpdateButtons();

    bool m_findOnly;
    bool m_regularExpression = false;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_regexp = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
    bool m_terminated = false;
};

// A replacement as the control puts back a regular expression's groups: $1-$9
// become \1-\9, $& the whole match (\0), $$ a dollar sign; \1 stays as it is.
QByteArray ScriptStyleReplacement(const QByteArray& replacement);

// The remembered search and the open dialog, for the whole run.
struct CFindState {
    QPointer<CScintillaFindReplaceDlg> dialog;
    bool findOnly = true;
    QByteArray findText;
    QByteArray replaceText;
    bool matchCase = false;
    bool forward = true;
    bool wholeWord = false;
    bool regularExpression = false;
};
extern CFindState theFindState;

// The find and replace side of one code view, over its editing control.
class CScintillaFinder : public QObject {
    Q_OBJECT
public:
    // owner: the dialog's parent (the control's top-level window when none).
    explicit CScintillaFinder(QsciScintillaBase* ctrl, QWidget* owner = nullptr);
    ~CScintillaFinder() override;

    // Edit/Find (findOnly) and Edit/Replace.
    void ShowFindReplaceDialog(bool findOnly);
    // The view became active: the open dialog now talks to this view.
    void TakeOverDialog();
    // Closes the open dialog (the last code view went).
    static void CloseFindReplaceDialog();

    void DoFindNext(const QByteArray& text, bool forward, bool matchCase, bool wholeWord, bool regularExpression);
    void DoReplaceNext(const QByteArray& text, bool forward, bool matchCase, bool wholeWord, bool regularExpression,
                       const QByteArray& replacement);
    void DoReplaceAll(const QByteArray& text, const QByteArray& replacement, bool matchCase, bool wholeWord,
                      bool regularExpression);

    bool SearchWithWaitCursor(const QByteArray& text, bool forward, bool matchCase, bool wholeWord,
                              bool regularExpression);
    // Searches from the selection (never finding the selected match again) to
    // the end or the start, without wrapping; selects a match.
    bool SearchText(const QByteArray& text, bool forward, bool matchCase, bool wholeWord, bool regularExpression);
    // SCI_FINDTEXT in [from, to) (from > to searches backwards); selects a match.
    // Returns its start or -1; matchEnd receives its end.
    long SearchAndSelect(int flags, long from, long to, const QByteArray& text, long* matchEnd = nullptr);
    bool SelectionMatches(const QByteArray& text, bool matchCase, bool wholeWord, bool regularExpression) const;
    void ReportNotFound(const QByteArray& text, bool forward, bool matchCase, bool wholeWord, bool regularExpression,
                        bool afterReplacing);
    void MoveFindDialogAside();

    // Edit/Find Next (F3): the remembered search, no wrap.
    void OnEditRepeat();
    bool CanEditRepeat() const;
    // Ctrl+F3 / Ctrl+Shift+F3 for the word at the caret: whole word, match case,
    // one silent wrap; the remembered search is not touched.
    void OnFindWordNext(const QByteArray& word);
    void OnFindWordPrevious(const QByteArray& word);

    bool IsFirstSearch() const { return m_firstSearch; }
    QsciScintillaBase* Ctrl() const { return m_ctrl; }

public slots:
    void OnFindReplaceCmd(int flags);

private:
    QWidget* Owner() const;
    // Replaces the target (a regular-expression match at `at`) with its groups put back.
    void ReplaceMatch(long at, const QByteArray& replacement);
    // A text of the dialog (UTF-8) as the control holds it.
    QByteArray ForControl(const QByteArray& utf8) const;
    static void ShowStatus(const QString& text);

    QsciScintillaBase* m_ctrl;
    QPointer<QWidget> m_owner;
    bool m_firstSearch = true;
};
