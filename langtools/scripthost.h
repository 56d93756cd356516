#pragma once
// The script host of one code view: runs the view's script (or a given text) in
// the engine behind the script prefix, or only checks it, and shows the result in
// the status bar or the first error at its line with a call tip.
#include "langtools/scriptengine.h"

#include <QByteArray>
#include <QString>

class IScriptEditor;
class IScriptSite;

class CScriptHost {
public:
    CScriptHost(IScriptEditor& editor, IScriptSite& site);

    // execute: evaluate (true) or only compile. text: the script, or nullptr for the
    // editor's selection or whole text. path: the file the text came from, or nullptr.
    void RunScript(bool execute, const QByteArray* text, const QString* path, bool clearOutput);
    void RunScriptEngine(bool execute, const QByteArray* text, const QString* path, bool clearOutput);
    // One error as the engine reports it, while a run of this host is going on.
    void ReportScriptError(const ScriptError& error);

    // The state of the last run (kept until the next one starts).
    QString m_scriptPath;
    QByteArray m_scriptText;
    bool m_retry = false;
    int m_selectionLineOffset = 0;

private:
    void ShowError(IScriptEditor& editor, int line, const ScriptError& error, bool ranSelection);
    // An error's status bar text; a run also writes it whole to the Output list.
    void ShowStatus(const QString& text);

    IScriptEditor& m_editor;
    IScriptSite& m_site;
    bool m_executing = false;
    bool m_ranSelection = false;
    int m_prefixLines = 0;
    bool m_retryPending = false;
};
