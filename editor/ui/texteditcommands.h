#pragma once
// The text commands of a code window (comment, uncomment, sort, select to
// brace, fold selection, toggle all folds, word wrap, select all, go to line,
// the Operators and Cleanup pop-ups, run annotation) and auto-indent on Enter.
#include <QByteArray>
#include <QList>

class QsciScintillaBase;
class ICodeViewHost;

class CTextEditCommands {
public:
    // One auto-indent rule: the characters of this style that form the words.
    struct IndentRule {
        int style = -1; // no style yet: the rule's words never match
        QByteArray words;
    };
    enum LineState { LineNone = 0, LineOpen = 1, LineClose = 2, LineKeyword = 3 };

    CTextEditCommands(QsciScintillaBase* ctrl, ICodeViewHost* host);

    static const QList<int>& CommandIds();
    bool Execute(int commandId);
    // Update state (enabled, check mark) of the commands that have one.
    void Update(int commandId, bool* enabled, bool* checked);

    // The auto-indent values as every application of the editor settings sets them.
    void ResetIndentDefaults();
    // Called for each typed character while auto indent is on.
    void SmartIndent(int ch);
    int ComputeBlockIndent(int line) const;
    int ClassifyIndentLine(int line) const;
    int CollectStyledRuns(int line, int style1, int style2, QList<QByteArray>& parts) const;
    void SetLineIndentationKeepSelection(int line, int indentation);
    // Shows and expands the lines of the fold headed by line; line ends behind it.
    int ExpandFolds(int& line, bool expand, bool force, int visibleLevels, int level);

    // The auto-indent values (public so settings and tests can set rules).
    bool m_openLineFlag = true;
    bool m_closeLineFlag = true;
    int m_lookBackLines = 10;
    IndentRule m_keywordRule, m_terminatorRule, m_openRule, m_closeRule;

private:
    // The selection reworked line by line; new line ends are the document's own.
    void ReplaceSelectionBy(QByteArray (*transform)(const QByteArray&, const QByteArray& eol));
    void SortSelection(bool descending);
    void SelectToMatchingBrace();
    void FoldSelection();
    bool CanFoldSelection();
    void ToggleAllFolds();
    void ToggleWordWrap();
    void GoToLinePrompt();
    // A typed "}" first on its line takes the indentation of the line that opened its block.
    void AlignClosingBrace(int line, long bracePos);
    // The style at pos, colouring the text up to it first.
    int StyleAt(long pos) const;
    // The indentation of the line opening the block closed by the line's last "}", or -1.
    int MatchingOpenLineIndent(int line) const;

    QsciScintillaBase* m_ctrl;
    ICodeViewHost* m_host;
    bool m_wordWrap = false;
    // The caret position the Fold Selection update last looked at, and what it found there.
    long m_foldCheckedPos = -1;
    bool m_foldAllowed = false;
};
