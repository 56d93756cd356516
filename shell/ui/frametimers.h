#pragma once
// The main frame's timers by id, one QTimer each, all firing into one handler;
// starting a running one restarts it.
#include <QMap>

#include <functional>

class QObject;
class QTimer;

class CFrameTimers {
public:
    CFrameTimers(QObject* owner, std::function<void(int id)> onTimer);

    void Set(int id, int milliseconds);
    void Kill(int id);
    bool IsActive(int id) const;
    void StopAll();

private:
    QObject* m_owner;
    std::function<void(int)> m_onTimer;
    QMap<int, QTimer*> m_timers;
};
