#pragma once
// Helpers for Pavilo's tests: the web engine's environment, waiting on a running
// event loop, reading a page through its own script, writing small pages.
#include "support/enginewait.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <unistd.h>

namespace pavilotest {

using testenv::PrepareEngine;
using testenv::WaitFor;

inline QVariant RunScript(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    WaitFor([&] { return done; }, 10000);
    return result;
}

inline QString WritePage(const QString& folder, const QString& name, const QString& title, const QString& body)
{
    const QString path = QDir(folder).filePath(name);
    testenv::WriteFile(path, ("<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body +
                              "</body></html>")
                                 .toUtf8());
    return path;
}
}
