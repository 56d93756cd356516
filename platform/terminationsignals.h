#pragma once
// The signals that end a session (SIGTERM at logout, shutdown or kill, SIGHUP when
// the terminal goes) reach the event loop as a Qt signal: the handler only writes
// the signal's number into a socket pair, and a socket notifier reads it on the
// user-interface thread, where the program can end in order.
#include <QObject>

#include <initializer_list>

class QSocketNotifier;

class CTerminationSignals : public QObject {
    Q_OBJECT
public:
    // One per process; the handlers go when it does.
    explicit CTerminationSignals(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~CTerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
    QList<int> m_signals;
    bool m_installed = false;
};
