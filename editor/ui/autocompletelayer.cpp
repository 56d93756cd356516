#include "editor/ui/autocompletelayer.h"

#include "editor/editor_ids.h"
#include "editor/ui/calltipwindow.h"
#include "editor/ui/scintillactrl.h"

#include <QKeyEvent>
#include <QListWidget>
#include <Qsci/qsciscintillabase.h>

namespace {

constexpr int REPORT_TEXT_LIMIT = 999;
// Gap between a list and a tip moved beside it.
constexpr int TIP_LIST_GAP = 5;

bool IsListMoveKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// The keys with which the control takes the highlighted item.
bool IsAcceptKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
}

} // namespace

CAutoCompleteLayer::CAutoCompleteLayer(QsciScintillaBase* ctrl, QObject* parent)
    : QObject(parent), m_ctrl(ctrl), m_tip(new CCallTipWindow(ctrl))
{
    m_tip->hide();
    ctrl->installEventFilter(this);
    connect(ctrl, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this, &CAutoCompleteLayer::OnSelectionChange);
    // The tip beside a list goes with the list.
    connect(ctrl, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, &CAutoCompleteLayer::HideOwnTip);
    connect(ctrl, &QsciScintillaBase::SCN_AUTOCCOMPLETED, this, &CAutoCompleteLayer::HideOwnTip);
    connect(ctrl, &QsciScintillaBase::SCN_FOCUSOUT, this, &CAutoCompleteLayer::HideOwnTip);
    connect(ctrl, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        if (!IsListActive())
            HideOwnTip();
    });
}

CAutoCompleteLayer::~CAutoCompleteLayer()
{
    delete m_tip;
}

bool CAutoCompleteLayer::IsListActive() const
{
    return m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

CCallTipWindow* CAutoCompleteLayer::TipWindow() const
{
    return m_tip;
}

QListWidget* CAutoCompleteLayer::ListWindow() const
{
    if (!IsListActive())
        return nullptr;
    // The control makes a new list window for every list; older ones may linger
    // until deleted, so the newest visible one is the list on show.
    const QList<QListWidget*> lists = m_ctrl->findChildren<QListWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = lists.crbegin(); it != lists.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

void CAutoCompleteLayer::ShowList(int entered, const QByteArray& items)
{
    HideOwnTip();
    m_moved = false;
    m_listType = 0;
    m_listStart = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) - entered;
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<uintptr_t>(entered), items.constData());
    if (entered == 0) {
        m_shownEmpty = true;
        return;
    }
    FinishContext(Context::Match);
}

void CAutoCompleteLayer::ShowUserList(int listType, const QByteArray& items)
{
    HideOwnTip();
    m_moved = false;
    m_listType = listType;
    m_listStart = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_USERLISTSHOW, static_cast<uintptr_t>(listType), items.constData());
    m_shownEmpty = true;
}

void CAutoCompleteLayer::CancelList()
{
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    HideOwnTip();
}

bool CAutoCompleteLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_ctrl || event->type() != QEvent::KeyPress || m_context != Context::None || !IsListActive())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsAcceptKey(key) && !MayAcceptItem()) {
        // The first item is only highlighted because nothing matched: the typed
        // word stays, and the key does what it does without a list.
        CancelList();
        return QObject::eventFilter(watched, event);
    }
    // The control acts on the key first; the highlighted item is looked at after.
    const Context context = IsListMoveKey(key) ? Context::Move : Context::Match;
    const long lengthBefore = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    m_context = context;
    m_shownEmpty = false;
    static_cast<QObject*>(m_ctrl)->event(event);
    m_context = Context::None;
    const bool edited = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) != lengthBefore;
    if (context == Context::Move)
        m_moved = true;
    else if (edited)
        m_moved = false;
    if (m_shownEmpty) {
        // A list opened by this key with nothing entered reports only when moved.
        m_shownEmpty = false;
    } else if (context == Context::Move || edited) {
        FinishContext(context);
    }
    return true;
}

bool CAutoCompleteLayer::MayAcceptItem() const
{
    if (m_moved)
        return true;
    const long caret = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    QByteArray typed;
    if (caret > m_listStart) {
        typed.resize(caret - m_listStart);
        for (long i = m_listStart; i < caret; ++i)
            typed[int(i - m_listStart)] = char(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, static_cast<uintptr_t>(i)));
    }
    const long length = m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void*>(nullptr));
    if (length <= 0)
        return false;
    QByteArray item(length + 1, '\0');
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void*>(item.data()));
    item.truncate(qstrnlen(item.constData(), item.size()));
    // The list ignores case, and so does the test of the typed text.
    return item.toLower().startsWith(typed.toLower());
}

void CAutoCompleteLayer::OnSelectionChange(const char*, int id, int position)
{
    // Only the key moves and the matching of typed text report; the notification
    // tells the list's type and start.
    if (!IsListActive())
        return;
    m_listType = id;
    m_listStart = position;
}

void CAutoCompleteLayer::FinishContext(Context context)
{
    if (!IsListActive())
        return;
    if (m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENT) < 0) {
        QListWidget* list = ListWindow();
        if (context == Context::Move || !list || list->count() == 0) {
            CancelList();
            return;
        }
        list->setCurrentRow(0);
    }
    Report();
}

void CAutoCompleteLayer::Report()
{
    CListItemReport report;
    report.listType = m_listType;
    report.code = m_listType > 0 ? sci::SCN_USERLISTITEMCHANGED : sci::SCN_AUTOCITEMCHANGED;
    report.position = m_listStart;
    const long length = m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void*>(nullptr));
    QByteArray text(std::max(0L, length) + 1, '\0');
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void*>(text.data()));
    text.truncate(qstrnlen(text.constData(), text.size()));
    report.text = text.left(REPORT_TEXT_LIMIT);
    emit itemChanged(report);
}

void CAutoCompleteLayer::ShowCallTip(long position, const QByteArray& text)
{
    m_lastTip = text;
    if (!IsListActive()) {
        HideOwnTip();
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, static_cast<uintptr_t>(position), text.constData());
        return;
    }
    // Above the typed word's line while a list is shown (never over the line itself),
    // below it when there is no room above; moved beside the list where it would cover it.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    QWidget* area = m_ctrl->viewport();
    const int lineHeight = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    const int x = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int lineTop = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    m_tip->SetTipText(text);
    QRect rect(QPoint(x, lineTop - m_tip->height()), m_tip->size());
    if (rect.top() < 0)
        rect.moveTop(lineTop + lineHeight);
    if (const QListWidget* list = ListWindow()) {
        const QRect listRect = list->frameGeometry();
        const QRect listArea(area->mapFromGlobal(list->isWindow() ? listRect.topLeft()
                                                                  : list->parentWidget()->mapToGlobal(listRect.topLeft())),
                             listRect.size());
        // Moved by the list's width, and never left of the list's right edge.
        if (rect.intersects(listArea))
            rect.moveLeft(std::max(rect.left() + listRect.width() + TIP_LIST_GAP, listArea.right() + 1 + TIP_LIST_GAP));
    }
    m_tip->move(area->mapToGlobal(rect.topLeft()));
    m_tip->show();
    m_tip->raise();
}

bool CAutoCompleteLayer::IsCallTipActive() const
{
    return m_tip->isVisible() || m_ctrl->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
}

void CAutoCompleteLayer::CancelCallTip()
{
    HideOwnTip();
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
}

void CAutoCompleteLayer::HideOwnTip()
{
    if (m_tip && m_tip->isVisible())
        m_tip->hide();
}
