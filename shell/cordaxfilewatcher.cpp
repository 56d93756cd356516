#include "shell/cordaxfilewatcher.h"

#include <QMetaObject>

CCordaxFileWatcher::CCordaxFileWatcher(QObject* receiver, Handler handler)
    : m_receiver(receiver), m_handler(std::move(handler))
{
}

CCordaxFileWatcher::~CCordaxFileWatcher() { Stop(); }

void CCordaxFileWatcher::OnFileEvent(unsigned flags, const QString& path)
{
    if ((flags & 7) == 0 || !m_receiver)
        return;
    Handler handler = m_handler;
    const QString copy = path;
    // Queued: the worker holds the watcher's lock here and must never wait for the UI thread.
    QMetaObject::invokeMethod(m_receiver, [handler, flags, copy]() { handler(flags, copy); }, Qt::QueuedConnection);
}
