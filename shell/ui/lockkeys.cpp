/*
 * Reads the lock states from the X server through the named indicators of its keyboard extension.
 * ReadLockKeys gets the display, then asks for each light; CanReadLockKeys is the same reading
 * with the states dropped. Built without QUARN_HAVE_X11, every reading fails.
 */
#include "shell/ui/lockkeys.h"

#include <QGuiApplication>

#ifdef QUARN_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#endif

namespace {
#ifdef QUARN_HAVE_X11
Display* X11Display()
{
    // Only the xcb platform has an X display to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// On failure *on stays untouched, so the caller's default of false remains.
bool Indicator(Display* display, const char* name, bool* on)
{
    // True means "only if it exists": a name unknown to the server gives None and is not created.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool state = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
        return false;
    *on = state != False;
    return true;
}
#endif
}

bool IsLockKey(int qtKey)
{
    return qtKey == Qt::Key_CapsLock || qtKey == Qt::Key_NumLock || qtKey == Qt::Key_ScrollLock;
}

bool CanReadLockKeys()
{
    LockKeyStates states;
    return ReadLockKeys(&states);
}

bool ReadLockKeys(LockKeyStates* states)
{
#ifdef QUARN_HAVE_X11
    Display* display = X11Display();
    if (!display)
        return false;
    // Filled locally, so a failed reading leaves the caller's states unchanged.
    LockKeyStates read;
    if (!Indicator(display, "Caps Lock", &read.caps))
        return false;
    // A keyboard without a Num or Scroll Lock light still has the Caps Lock state.
    Indicator(display, "Num Lock", &read.num);
    Indicator(display, "Scroll Lock", &read.scroll);
    *states = read;
    return true;
#else
    (void)states;
    return false;
#endif
}
