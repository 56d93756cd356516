#pragma once
// The program's code-editor view: editor settings, the "cpp" lexer with its
// keyword lists, folding, markers, margins, the bookmark, case and indent
// commands, and the helpers other parts use on the active code view.
#include "editor/editorconfig.h"
#include "editor/ui/codeviewhost.h"
#include "editor/ui/scintillaview.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>

class QTimer;
class CInsertCommands;
class CTextEditCommands;
class CScintillaMDIDoc;
class CCompletionController;
class CEditorKeywords;
class CEditorSettings;
class JSScintillaSettings;

class CScintillaMDIView : public CScintillaView, public ICodeViewHost {
    Q_OBJECT
public:
    explicit CScintillaMDIView(QWidget* parent = nullptr);
    ~CScintillaMDIView() override;

    CScintillaMDIDoc* GetDocument() const;

    void OnInitialUpdate() override;
    // Loading also starts indexing the words of a large text for word lists.
    void Serialize(CArchive& ar) override;
    bool OnNotify(SCNotification& scn) override;

    // The program's editor settings (editorsettings.h): the keyword lists, then
    // lexer, keywords, looks and indent rules into the control.
    void ApplyEditorSettings();
    // The settings changed from previous: the looks are pushed again when they
    // differ, each margin is shown or hidden when its switch differs.
    void OnEditorSettingsChanged(const CEditorSettings& previous);
    void Apply(const CEditorKeywords& keywords);
    void Apply(const JSScintillaSettings& settings);
    // Colours the whole text; a very large one up to the end of the screen, the
    // rest in idle time.
    void Colourise();
    // Whether the file had a line above kLongLineLimit when it was read: the
    // Functions list then does not follow typing in it (each look at the caret line
    // copied and searched megabytes, and each refresh went through the whole text).
    bool HasLongLines() const { return m_bLongLines; }

    // Markers of the caret line.
    long CaretLineHasMarker(int mask);
    void ToggleCaretLineMarker(int mask, int marker);
    void AddMarkerAtCaretLine(int marker);
    void DeleteMarkerAtCaretLine(int marker);
    void DefineMarker(int marker, int symbol, COLORREF fore, COLORREF back);

    // Lines, words and the caret.
    void GoToLine(int line) override;
    int GetCaretLine();
    long GetCaretColumn();
    QByteArray GetLineText(int line);
    QByteArray GetCurrentLineText();
    QByteArray GetWordAtCaret(long* start = nullptr);
    // The dotted expression in front of pos (-1: the caret); pos becomes its start.
    QByteArray GetExpressionBefore(long& pos);
    QByteArray GetSelectedText();
    // Replaces the selection (or inserts at the caret) as one undo step.
    void ReplaceSelection(const QByteArray& text);
    // As many blanks as the tab width.
    QByteArray GetTabSpaces();
    void SetStyleLook(int style, COLORREF fore, COLORREF back, int size, const QByteArray& face);
    bool OpenQuotedItem(CScintillaCtrl& ctrl);

    void ToggleLineNumbers();
    void ToggleFoldMargin();

    // File/Reload: reopens the file when it exists; a modified document asks first.
    void OnFileReload();
    // Shows the document's folder in the Resource Manager.
    void OnShowDocumentFolder();
    // The document's path once its file holds the text: a modified document is saved
    // without asking (an untitled one through SaveDocumentAs). Empty when there is no
    // file: untitled and not modified, Save As cancelled, or the save failed.
    QString SaveIfModified();
    // Saves the document under a name the user picks; empty when cancelled or failed.
    QString SaveDocumentAs();
    // The file a browser can show: a modified document first goes through the save
    // prompt (unless "Init"/"SaveOnCompile" is 0); empty when the file does not exist,
    // and for a ".js" file after saying that browsers cannot show it.
    QString GetBrowsableFilePath();
    // The browsable file in the desktop's browser (inBrowser) or handed to Fennic.
    void OpenFileExternally(bool inBrowser);

    // Functions list (the 750 ms check calls RefreshFunctionListIfChanged).
    virtual void BuildFunctionList(bool force, bool fill);
    virtual void RefreshFunctionListIfChanged();
    // Go to definition of a Functions-list entry: caret on the name, the line
    // flashed; false when the definition is not found.
    bool GoToFunction(const QString& entry);

    // View timers by id (229 re-layout, 300 flash of a found line).
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsTimerActive(int id) const;
    virtual void OnTimer(int id);
    // Blinks marker 3 on the line three times (timer 300).
    void FlashLine(int line, int firstTickMs = kFlashFirstTickMs);

    // ICodeViewHost
    QWidget* DialogParent() override { return this; }
    QString GetDocPathName() override;
    QString GetDocFolder() override;
    bool OpenQuotedItem() override { return OpenQuotedItem(GetCtrl()); }
    void InsertTemplate(const QByteArray& text, long rangeStart, long rangeEnd, const QByteArray& indent) override;
    // The same with the text read from a file (missing: an empty template).
    void InsertTemplateFile(const QString& path, long rangeStart, long rangeEnd, const QByteArray& indent);
    void TrackCodeMenuAtCursor(int submenuIndex) override;
    QString GetResourceManagerFile() override;

    CInsertCommands& InsertCommands() { return *m_insertCommands; }
    CTextEditCommands& TextCommands() { return *m_textCommands; }

    // State other parts of the editor keep per view.
    QString m_strExportStyles[128];
    int m_nScriptLineOffset = 0;
    int m_nFlashLine = -1;
    int m_nFlashCounter = 0;
    QByteArray m_strKeywords0;
    CEditorKeywords m_keywords;
    QByteArray m_strKeywords1;
    QByteArray m_strWordList3;
    QByteArray m_strMemberTriggers = ".\t";
    QByteArray m_strWordChars = "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray m_strCallTipOpen = "(";
    QByteArray m_strCallTipClose = ")";
    bool m_bWordListOpen = false;
    long m_nTemplateStart = -1;
    long m_nTemplateEnd = -1;
    QByteArray m_strTemplateIndent;
    QString m_strScriptPath;
    QByteArray m_strScriptText;
    bool m_bScriptRetry = false;
    bool m_bLongLines = false;

    static constexpr int kFlashFirstTickMs = 300;

    // Every handler that a menu or key reaches.
    void OnGotoMatchingBrace();
    void OnToggleBookmark();
    void OnSetBookmark();
    void OnClearBookmark();
    void OnNextBookmark();
    void OnPreviousBookmark();
    void OnClearAllBookmarks();
    void OnChangeCase(bool upper);
    void OnChangeIndent(bool increase);
    void OnUpdateSetBookmark(CCmdUI* ui);
    void OnUpdateClearBookmark(CCmdUI* ui);
    void OnUpdateCaretPos(CCmdUI* ui);

    // SCN_SAVEPOINTREACHED / LEFT, SCN_MODIFIED and the typed characters.
    void OnSavePointReached(SCNotification& scn) override;
    void OnSavePointLeft(SCNotification& scn) override;
    void OnModified(SCNotification& scn) override;
    void OnCharAdded(SCNotification& scn) override;
    // Completion and call tips: the chosen and the highlighted list item, the mouse at rest.
    void OnAutoCompleteSelection(SCNotification& scn) override;
    void OnAutoCompleteItemChanged(SCNotification& scn) override;
    void OnDwellStart(SCNotification& scn) override;
    void OnDwellEnd(SCNotification& scn) override;
    CCompletionController& Completion() { return *m_completion; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void OnControlSetFocus() override;

private:
    void MapViewCommands();
    void SetUpControl();
    void RegisterListImages();
    // Hands the keyword lists to the lexer and to completion.
    void PushKeywords();
    // The caret's column as the control counts it (tabs to their stops). Far into a
    // long line it is counted on from the column last counted there, while no
    // change before that point came between: counting from the line's start took
    // a third of a second a key at the end of a 30 MB line.
    long CaretColumn(long caret);
    struct CColumnAnchor {
        long lineStart = -1;
        long pos = -1; // -1: none
        long column = 0;
        long tabWidth = 0;
        long codePage = -1;
    };
    CColumnAnchor m_columnAnchor;

    std::unique_ptr<CInsertCommands> m_insertCommands;
    std::unique_ptr<CTextEditCommands> m_textCommands;
    CCompletionController* m_completion;
    QMap<int, QTimer*> m_timers;
    // The layout of a window made behind another waits for its activation.
    QMetaObject::Connection m_relayoutOnActivation;
};

// The active code view of the main window, or nullptr.
CScintillaMDIView* GetActiveCodeView();
// Every code view that exists now, in the order they were made.
const QList<CScintillaMDIView*>& AllCodeViews();
