#pragma once
// Dialog controls are found as the user's program names them: by their numeric id.
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

template <class T>
T* Child(QWidget& parent, int id)
{
    T* w = parent.findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}
