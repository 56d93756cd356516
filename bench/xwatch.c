/* The X side of bench/editor_vs_scite.py: what a user sees, measured the same way
 * for every program.
 *   xwatch shown PID TIMEOUT_S
 *       waits until the main window of process PID (not a splash screen nor a
 *       tool window) is mapped; prints its id and
 *       the monotonic time (seconds) it was seen mapped.
 *   xwatch keys WINDOW QUIET_MS TIMEOUT_S KEYSYM...
 *       gives WINDOW the focus, then for each key presses and releases it through
 *       XTest and waits until the window has been drawn (X Damage) and no more
 *       drawing follows for QUIET_MS; prints one line per key: the milliseconds from
 *       the press to the first drawing after it (the key shown) and to the last
 *       drawing before the quiet stretch (-1 when nothing was drawn before
 *       TIMEOUT_S).
 *   xwatch pace WINDOW PACE_MS TIMEOUT_S KEYSYM...
 *       as keys, but a person's pace: each key PACE_MS after the one before it (or
 *       when the one before was drawn, when that came later); prints one line per
 *       key: the milliseconds from the press to the first drawing after it.
 * Times are CLOCK_MONOTONIC, the clock Python's time.monotonic() reads. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static long WindowPid(Display* d, Window w)
{
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static int g_badWindow;
static int IgnoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    g_badWindow = 1;
    return 0;
}

/* A splash screen or a tool window is not the program's main window; the first
 * type a window gives is the one it prefers. */
static int IsNotMainWindow(Display* d, Window w)
{
    Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    Atom normal = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int found = 0;
    if (XGetWindowProperty(d, w, typeAtom, 0, 16, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data)
        found = count > 0 && ((Atom*)data)[0] != normal;
    if (data)
        XFree(data);
    return found;
}

/* Depth-first over the tree: the first viewable window that carries the pid. */
static Window FindMapped(Display* d, Window w, long pid, int depth)
{
    XWindowAttributes a;
    g_badWindow = 0;
    if (!XGetWindowAttributes(d, w, &a) || g_badWindow)
        return 0;
    if (depth > 0 && a.map_state == IsViewable && WindowPid(d, w) == pid && !IsNotMainWindow(d, w))
        return w;
    if (depth > 2)
        return 0;
    Window root, parent, *kids = NULL;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i)
        found = FindMapped(d, kids[i], pid, depth + 1);
    if (kids)
        XFree(kids);
    return found;
}

static int Shown(Display* d, long pid, double timeout)
{
    const double end = Now() + timeout;
    while (Now() < end) {
        Window w = FindMapped(d, DefaultRootWindow(d), pid, 0);
        if (w) {
            printf("%lu %.6f\n", (unsigned long)w, Now());
            return 0;
        }
        struct timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    printf("0 -1\n");
    return 1;
}

/* Waits for drawing on the window; returns the time of the last drawing before a
 * quiet stretch of quiet seconds, or -1 when none came before the deadline; the
 * first drawing's time goes to *first. */
static double LastDrawing(Display* d, int damageEvent, double quiet, double deadline, double* first)
{
    double last = -1;
    *first = -1;
    int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify) {
                XDamageNotifyEvent* de = (XDamageNotifyEvent*)&e;
                XDamageSubtract(d, de->damage, None, None);
                last = Now();
                if (*first < 0)
                    *first = last;
            }
        }
        const double now = Now();
        const double until = last < 0 ? deadline : (last + quiet < deadline ? last + quiet : deadline);
        if (now >= until)
            return last;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, (int)((until - now) * 1000) + 1);
    }
}

static int Keys(Display* d, Window w, double quiet, double timeout, int argc, char** keys)
{
    int damageEvent, damageError;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        fprintf(stderr, "xwatch: no X Damage extension\n");
        return 2;
    }
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    XSync(d, False);
    /* Whatever was pending (the focus change, a caret blink) is drawn first. */
    double first;
    LastDrawing(d, damageEvent, quiet, Now() + quiet, &first);
    for (int i = 0; i < argc; ++i) {
        KeySym sym = XStringToKeysym(keys[i]);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!code) {
            fprintf(stderr, "xwatch: unknown key %s\n", keys[i]);
            return 2;
        }
        const double start = Now();
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
        const double last = LastDrawing(d, damageEvent, quiet, start + timeout, &first);
        printf("%.3f %.3f\n", first < 0 ? -1.0 : (first - start) * 1000.0, last < 0 ? -1.0 : (last - start) * 1000.0);
        fflush(stdout);
    }
    XDamageDestroy(d, damage);
    return 0;
}

/* Keys at a person's pace: the work a pause after a key starts is measured too. */
static int Pace(Display* d, Window w, double pace, double timeout, int argc, char** keys)
{
    int damageEvent, damageError;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        fprintf(stderr, "xwatch: no X Damage extension\n");
        return 2;
    }
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    XSync(d, False);
    double first;
    LastDrawing(d, damageEvent, 0.15, Now() + 0.15, &first);
    for (int i = 0; i < argc; ++i) {
        KeySym sym = XStringToKeysym(keys[i]);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!code) {
            fprintf(stderr, "xwatch: unknown key %s\n", keys[i]);
            return 2;
        }
        /* Drawing left over from before the key (a caret blink) is not the key's. */
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify)
                XDamageSubtract(d, ((XDamageNotifyEvent*)&e)->damage, None, None);
        }
        const double start = Now();
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
        /* The first drawing after the press, then nothing until the next key is due. */
        first = -1;
        int fd = ConnectionNumber(d);
        while (first < 0 && Now() < start + timeout) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == damageEvent + XDamageNotify) {
                    XDamageSubtract(d, ((XDamageNotifyEvent*)&e)->damage, None, None);
                    if (first < 0)
                        first = Now();
                }
            }
            if (first >= 0)
                break;
            struct pollfd p = {fd, POLLIN, 0};
            poll(&p, 1, 5);
        }
        printf("%.3f\n", first < 0 ? -1.0 : (first - start) * 1000.0);
        fflush(stdout);
        const double due = start + pace;
        while (Now() < due) {
            const double left = due - Now();
            struct timespec pause = {(time_t)left, (long)((left - (time_t)left) * 1e9)};
            nanosleep(&pause, NULL);
        }
    }
    XDamageDestroy(d, damage);
    return 0;
}

int main(int argc, char** argv)
{
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xwatch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    if (argc == 4 && strcmp(argv[1], "shown") == 0)
        return Shown(d, atol(argv[2]), atof(argv[3]));
    if (argc >= 6 && strcmp(argv[1], "keys") == 0)
        return Keys(d, (Window)strtoul(argv[2], NULL, 0), atof(argv[3]) / 1000.0, atof(argv[4]), argc - 5, argv + 5);
    if (argc >= 6 && strcmp(argv[1], "pace") == 0)
        return Pace(d, (Window)strtoul(argv[2], NULL, 0), atof(argv[3]) / 1000.0, atof(argv[4]), argc - 5, argv + 5);
    fprintf(stderr, "usage: xwatch shown PID TIMEOUT_S | xwatch keys WINDOW QUIET_MS TIMEOUT_S KEYSYM... | "
                    "xwatch pace WINDOW PACE_MS TIMEOUT_S KEYSYM...\n");
    return 2;
}
