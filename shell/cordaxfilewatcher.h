#pragma once
#include "shell/fileevent.h"

#include <QPointer>
#include <QObject>

#include <functional>

// The main frame's watcher: a change is handed to the main window's thread
// (message 5024) with its own copy of the path; deletions (flag 8 alone) are not.
class CCordaxFileWatcher : public CFileEvent {
public:
    using Handler = std::function<void(unsigned flags, const QString& path)>;
    CCordaxFileWatcher(QObject* receiver, Handler handler);
    ~CCordaxFileWatcher() override;

protected:
    void OnFileEvent(unsigned flags, const QString& path) override;

private:
    QPointer<QObject> m_receiver;
    Handler m_handler;
};
