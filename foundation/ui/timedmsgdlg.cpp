/*
 * Runs a self-closing notice on a QObject timer. The first show starts the timer, its tick calls
 * done, and Enter reaches the same done through accept, as Escape does through QDialog's reject.
 * Because done stops the timer, a notice that was closed by key gets no later tick.
 */
#include "foundation/ui/timedmsgdlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
constexpr int kTimedMessageTemplate = 5100;
constexpr int kTimedMessageText = 5110;
}

CTimedMsgDlg::CTimedMsgDlg(const QString& text, int timeoutMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_timeout(timeoutMs)
{
    setObjectName(QString::number(kTimedMessageTemplate));
    // Closing deletes the object, so it has to be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QString::number(kTimedMessageText));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    // 211 x 50 dialog units in the original template.
    setFixedSize(317, 81);
}

QString CTimedMsgDlg::Text() const
{
    return m_label->text();
}

void CTimedMsgDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A repeated show event keeps the first deadline; a second timer would overwrite the id of the
    // one still running.
    if (!m_timerId)
        m_timerId = startTimer(m_timeout);
}

void CTimedMsgDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        done(Accepted);
    else
        QDialog::timerEvent(event);
}

void CTimedMsgDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the notice too; it has no button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTimedMsgDlg::done(int result)
{
    // Zeroing the id lets a repeated call skip killTimer.
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    QDialog::done(result);
}

// The returned pointer dangles once the notice has closed, so use it at once or hold it in a
// QPointer.
CTimedMsgDlg* ShowTimedMessage(const QString& text, int timeoutMs, QWidget* parent)
{
    auto* dialog = new CTimedMsgDlg(text, timeoutMs, parent);
    dialog->show();
    return dialog;
}
