#include "platform/ui/commandkey.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QShortcutEvent>

namespace platform {
namespace {
QKeySequence theCommandKey;

// Delivers the shortcut event itself, so the key is known exactly while the
// action's handlers run and forgotten when they return (also when a modal loop
// inside them starts other commands).
class CCommandKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut || !qobject_cast<QAction*>(watched))
            return false;
        const QKeySequence saved = theCommandKey;
        theCommandKey = static_cast<QShortcutEvent*>(event)->key();
        watched->event(event);
        theCommandKey = saved;
        return true;
    }
};
}

void TrackCommandKey(QAction* action)
{
    static CCommandKeyFilter* filter = new CCommandKeyFilter;
    action->installEventFilter(filter);
}

QKeySequence CommandKey() { return theCommandKey; }

Qt::KeyboardModifiers CommandKeyModifiers()
{
    if (theCommandKey.isEmpty())
        return Qt::NoModifier;
    // A chord's last key is the one being pressed when the command starts.
    return theCommandKey[theCommandKey.count() - 1].keyboardModifiers();
}

Qt::KeyboardModifiers HeldModifiers()
{
    return QGuiApplication::queryKeyboardModifiers() & ~CommandKeyModifiers();
}
}
