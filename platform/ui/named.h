#pragma once
// A dialog control named by its numeric id, as the dialogs' controls are, so
// that tests and tool tips find it.
#include <QString>

namespace platform {
template <class W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}
}
