#pragma once
// Which key started the command that is running. A command's handler that reads
// Ctrl or Shift as "held" must not count the modifiers of its own accelerator:
// Ctrl+F5 means "Execute", not "Execute with Ctrl held".
#include <QKeySequence>
#include <Qt>

class QAction;

namespace platform {
// Remembers the key of every shortcut that triggers the action, for as long as
// its handlers run.
void TrackCommandKey(QAction* action);
// The key whose shortcut started the command being handled; empty when it came
// from a menu item, a toolbar button or code.
QKeySequence CommandKey();
// The modifiers of that key (none when it came otherwise).
Qt::KeyboardModifiers CommandKeyModifiers();
// The modifier keys held now, less those that are part of the command's key.
Qt::KeyboardModifiers HeldModifiers();
}
