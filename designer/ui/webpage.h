#pragma once
// Calls a function of the scripts of the page shown in a web view, by name, with
// arguments given as texts; the answer arrives through a callback.
#include "designer/scriptcall.h"

#include <QPointer>
#include <QStringList>
#include <QWebEnginePage>

#include <functional>

class CWebPage {
public:
    using Done = std::function<void(const CScriptCallResult&)>;

    // false (and the last error "NULL pointer") without a page.
    bool SetDocument(QWebEnginePage* page);
    // Starts the call; done runs once with the result, failures carrying
    // "JSCall Error:\n" followed by the reason. Nothing runs when the page is gone.
    void CallJScript(const QString& name, const QStringList& arguments, Done done);
    // The same with no, one, two or three argument texts.
    void CallJScript(const QString& name, Done done);
    void CallJScript(const QString& name, const QString& argument1, Done done);
    void CallJScript(const QString& name, const QString& argument1, const QString& argument2, Done done);
    void CallJScript(const QString& name, const QString& argument1, const QString& argument2,
                     const QString& argument3, Done done);

    // The page's scripts collection (document.scripts), in document order: each
    // script's address (empty for one written in the page) and its text. done runs
    // once; without a page, or when the page does not answer, with ok false.
    struct Script {
        QString src;
        QString text;
    };
    using ScriptsDone = std::function<void(bool ok, const QList<Script>& scripts)>;
    void GetScripts(ScriptsDone done);

    QString GetLastError() const { return m_lastError; }
    void SetError(const QString& text);

private:
    QPointer<QWebEnginePage> m_page;
    QString m_lastError;
};
