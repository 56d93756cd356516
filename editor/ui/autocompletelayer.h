#pragma once
// What the code views need of the editing control's completion lists beyond
// its published behaviour: a report of every key move of the highlighted item
// (2024 for the auto-completion list, 2023 for a user list) with the item's
// text, a list left without a highlighted item closed, typed text that matches
// no item highlighting the first one, call tips shown beside an open list
// without closing it, and Enter or Tab taking the highlighted item only when the
// user moved to it or it starts with the typed text (otherwise the list closes
// and the key goes to the text).
#include <QByteArray>
#include <QObject>
#include <QPointer>

class QsciScintillaBase;
class QListWidget;
class CCallTipWindow;

// The fields of a highlighted-item report.
struct CListItemReport {
    int code = 0;       // 2024 or 2023
    int listType = 0;   // 0 for the auto-completion list
    long position = 0;  // where the completed word starts
    QByteArray text;    // the item without its image number, at most 999 bytes
};

class CAutoCompleteLayer : public QObject {
    Q_OBJECT
public:
    explicit CAutoCompleteLayer(QsciScintillaBase* ctrl, QObject* parent = nullptr);
    ~CAutoCompleteLayer() override;

    // SCI_AUTOCSHOW / SCI_USERLISTSHOW through the layer, so that it knows where
    // the word starts and whether the list opened with text entered.
    void ShowList(int entered, const QByteArray& items);
    void ShowUserList(int listType, const QByteArray& items);
    void CancelList();

    // A tip at a document position: beside a shown list in the layer's own window,
    // otherwise the control's call tip.
    void ShowCallTip(long position, const QByteArray& text);
    bool IsCallTipActive() const;
    void CancelCallTip();
    // The text of the tip shown last, whichever window shows it.
    QByteArray LastTipText() const { return m_lastTip; }

    // The list window while a list is shown, else nullptr; the layer's tip window.
    QListWidget* ListWindow() const;
    CCallTipWindow* TipWindow() const;
    // Hides the tip shown beside a list.
    void HideOwnTip();

signals:
    void itemChanged(const CListItemReport& report);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Context { None, Move, Match };
    void OnSelectionChange(const char* text, int id, int position);
    void FinishContext(Context context);
    void Report();
    bool IsListActive() const;
    bool MayAcceptItem() const;

    QsciScintillaBase* m_ctrl;
    QPointer<CCallTipWindow> m_tip;
    Context m_context = Context::None;
    bool m_shownEmpty = false; // a list was shown with nothing entered during the key
    bool m_moved = false;      // the user moved in the list on show since it last matched typed text
    int m_listType = 0;
    long m_listStart = 0;
    QByteArray m_lastTip;
};
