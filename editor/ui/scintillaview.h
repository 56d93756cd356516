#pragma once
// The generic view of a code window: one editing control filling the view. It
// loads and stores the document's bytes, routes the standard Edit commands to
// the control and turns every notification of the control into a call of one of
// its own virtual handlers.
#include "editor/ui/scintillactrl.h"
#include "platform/ui/view.h"

#include <QRect>
#include <QVector>

class CArchive;

class CScintillaView : public CView, public IScintillaNotify {
    Q_OBJECT
public:
    explicit CScintillaView(QWidget* parent = nullptr);
    ~CScintillaView() override;

    CScintillaCtrl& GetCtrl() { return *m_ctrl; }
    const CScintillaCtrl& GetCtrl() const { return *m_ctrl; }
    // Changes whenever the text does (typing, loading, emptying): lets readers of
    // the whole text tell that what they read before still stands.
    quint64 TextGeneration() const { return m_textGeneration; }

    // Loads the file's bytes into the control, or writes the control's bytes.
    virtual void Serialize(CArchive& ar);
    // Empties the text and its undo history; a new text has Unix line ends and
    // is UTF-8.
    virtual void ClearText();
    // The text is single-byte Windows-1252 (a file that was not valid UTF-8 when it
    // was opened), shown and typed in that code page; otherwise UTF-8.
    bool IsSingleByte() const;
    // "Windows-1252" or "UTF-8".
    QString EncodingName() const;

    // Dispatches a notification record of the control to its handler; true when
    // the record came from this view's control.
    virtual bool OnNotify(SCNotification& scn);
    // SCEN_CHANGE, SCEN_SETFOCUS, SCEN_KILLFOCUS of the control.
    virtual bool OnCommand(unsigned code);

    // One handler per notification; all empty except the margin click.
    virtual void OnStyleNeeded(SCNotification& scn);
    virtual void OnCharAdded(SCNotification& scn);
    // A further window of a document shows and edits the same text as the first.
    void OnInitialUpdate() override;
    virtual void OnSavePointReached(SCNotification& scn);
    virtual void OnSavePointLeft(SCNotification& scn);
    virtual void OnModifyAttemptReadOnly(SCNotification& scn);
    virtual void OnDoubleClick(SCNotification& scn);
    virtual void OnUpdateUI(SCNotification& scn);
    virtual void OnModified(SCNotification& scn);
    virtual void OnMacroRecorded(SCNotification& scn);
    // Toggles the fold of the clicked line.
    virtual void OnMarginClick(SCNotification& scn);
    virtual void OnNeedShown(SCNotification& scn);
    virtual void OnPainted(SCNotification& scn);
    virtual void OnUserListSelection(SCNotification& scn);
    virtual void OnDwellStart(SCNotification& scn);
    virtual void OnDwellEnd(SCNotification& scn);
    virtual void OnZoom(SCNotification& scn);
    virtual void OnHotSpotClick(SCNotification& scn);
    virtual void OnHotSpotDoubleClick(SCNotification& scn);
    virtual void OnCallTipClick(SCNotification& scn);
    virtual void OnAutoCompleteSelection(SCNotification& scn);
    virtual void OnAutoCompleteItemChanged(SCNotification& scn);
    virtual void OnControlChange();
    virtual void OnControlSetFocus();
    virtual void OnControlKillFocus();

    // Printing and find state kept for those commands.
    QVector<int> m_aPageStart;
    QRect m_rMargin;
    bool m_bFirstSearch = true;
    bool m_bUseROFileAttributeDuringLoading = true;
    bool m_bPrintHeader = true;
    bool m_bPrintFooter = true;
    bool m_bUsingMetric = true;

protected:
    // IScintillaNotify
    void OnScintillaNotify(SCNotification& scn) override;
    void OnScintillaCommand(unsigned code) override;

    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void LoadText(CArchive& ar);
    void StoreText(CArchive& ar);

    CScintillaCtrl* m_ctrl;
    quint64 m_textGeneration = 0;
};
