#pragma once
// A small top-most notice without caption that closes itself after a time-out,
// or at Enter or Escape: the program's note where no answer is needed.
#include <QDialog>

class QLabel;

class CTimedMsgDlg : public QDialog {
    Q_OBJECT
public:
    CTimedMsgDlg(const QString& text, int timeoutMs, QWidget* parent = nullptr);

    QString Text() const;
    int Timeout() const { return m_timeout; }

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    QLabel* m_label;
    int m_timeout;
    int m_timerId = 0;
};

// Shows the notice and returns at once; the notice deletes itself when it closes.
CTimedMsgDlg* ShowTimedMessage(const QString& text, int timeoutMs = 2000, QWidget* parent = nullptr);
