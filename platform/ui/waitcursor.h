#pragma once
// The busy pointer for the life of a scope, for work that keeps the event loop
// waiting (loading, saving, a script run to its end).
#include <QApplication>

namespace platform {
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
}
