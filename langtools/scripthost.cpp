#include "langtools/scripthost.h"
#include "langtools/scriptmodule.h"

#include "langtools/langtools_ids.h"
#include "langtools/scriptsite.h"
#include "langtools/scripttext.h"
#include "editor/textcommands.h"

#include <QRegularExpression>

CScriptHost::CScriptHost(IScriptEditor& editor, IScriptSite& site)
    : m_editor(editor), m_site(site)
{
}

void CScriptHost::RunScript(bool execute, const QByteArray* text, const QString* path, bool clearOutput)
{
    m_retry = false;
    m_selectionLineOffset = 0;
    m_ranSelection = false;
    RunScriptEngine(execute, text, path, clearOutput);
}

void CScriptHost::RunScriptEngine(bool execute, const QByteArray* text, const QString* path, bool clearOutput)
{
    // The engine comes with its module: without it, the status bar says so.
    IScriptModule* engine = GetScriptModule();
    if (engine && engine->IsRunning()) {
        // A dialog of a running script can let the user start another: runs never nest.
        m_site.SetStatusText(QStringLiteral("A script is already running"));
        return;
    }
    m_scriptPath = path ? *path : QString();
    if (execute && clearOutput) {
        m_site.ShowOutputTab();
        m_site.ClearOutput();
    }

    if (text) {
        m_scriptText = *text;
    } else {
        const QByteArray selection = m_editor.GetSelectedText();
        if (!selection.isEmpty()) {
            int anchor = 0, caret = 0;
            m_editor.GetSelection(anchor, caret);
            m_scriptText = selection;
            m_selectionLineOffset = m_editor.LineFromPosition(qMin(anchor, caret));
            m_ranSelection = true;
        } else {
            m_scriptText = m_editor.GetText();
            // Shift takes a page's script blocks alone. A text without a script
            // block (a script file) is no page: it is taken whole, or its lines
            // would be blanked and never looked at.
            if (m_site.IsShiftDown() && scripttext::HoldsScriptBlock(m_scriptText)
                && !m_editor.DocPathName().endsWith(QLatin1String(".js"), Qt::CaseInsensitive)) {
                m_scriptText = scripttext::KeepScriptBlockLines(m_scriptText);
                if (m_scriptText.trimmed().isEmpty()) {
                    // Nothing was looked at: no "No errors found" about it.
                    m_site.SetStatusText(QStringLiteral("The page's script blocks hold no script"));
                    return;
                }
            }
        }
    }

    QByteArray runText = m_scriptText;
    m_prefixLines = 0;
    m_executing = execute;
    if (execute) {
        QByteArray prefix = m_site.ScriptPrefix();
        // The script's first line must start a line of its own, or every line
        // number would be off by one.
        if (!prefix.isEmpty() && !prefix.endsWith('\n') && !prefix.endsWith('\r'))
            prefix += '\n';
        m_prefixLines = int(scripttext::SplitLines(prefix).size());
        runText = prefix + m_scriptText;
    }

    m_retryPending = false;
    const CScriptEngine::ErrorSink sink = [this](const ScriptError& e) { ReportScriptError(e); };
    const int limit = m_site.ScriptTimeLimit() > 0 ? m_site.ScriptTimeLimit() : langtools::kDefaultScriptTimeLimit;
    ScriptRunResult result;
    result.outcome = ScriptOutcome::NoEngine;
    if (engine)
        result = engine->Run(execute, runText, langtools::kScriptFileName, m_site, sink, limit);

    switch (result.outcome) {
    case ScriptOutcome::Success:
        if (execute)
            m_site.SetStatusText(QStringLiteral("Script returned: ")
                                 + (result.value.isEmpty() ? QStringLiteral("nothing") : result.value));
        else
            m_site.SetStatusText(QStringLiteral("No errors found"));
        break;
    case ScriptOutcome::Stopped:
        m_site.SetStatusText(QStringLiteral("Script stopped: it ran longer than %1 seconds").arg(limit));
        break;
    case ScriptOutcome::NoEngine:
        m_site.SetStatusText(QStringLiteral("The JavaScript engine could not be started"));
        break;
    case ScriptOutcome::Busy:
        m_site.SetStatusText(QStringLiteral("A script is already running"));
        break;
    case ScriptOutcome::Error:
    case ScriptOutcome::Silent:
        break;
    }

    if (m_retryPending) {
        m_retryPending = false;
        const QByteArray blanked = BlankTopLevelVarKeywords(m_scriptText);
        const QString retryPath = m_scriptPath;
        RunScriptEngine(true, &blanked, retryPath.isEmpty() ? nullptr : &retryPath, true);
    }
}

void CScriptHost::ShowStatus(const QString& text)
{
    // The status bar shows one line, cut to its width; a run's Output list keeps
    // the whole text of its error.
    m_site.SetStatusText(text);
    if (m_executing)
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            m_site.WriteOutput(line);
}

void CScriptHost::ReportScriptError(const ScriptError& error)
{
    // Errors come only while the engine runs: its module is loaded.
    IScriptModule* engine = GetScriptModule();
    if (engine && engine->IsScriptTooLarge(error) && !m_retry) {
        // The retry runs once the engine is free again.
        m_retry = true;
        m_retryPending = true;
        return;
    }
    if (error.file.isEmpty()) {
        ShowStatus(error.display);
        return;
    }
    if (error.file != QLatin1String(langtools::kScriptFileName)) {
        // A file that load() ran: show the error there.
        if (IScriptEditor* editor = m_site.OpenFileForError(error.file))
            ShowError(*editor, error.line - 1, error, false);
        return;
    }
    const int line = error.line - 1 - m_prefixLines;
    if (line < 0 && m_executing && m_prefixLines > 0) {
        // The error lies in the prefix itself.
        if (IScriptEditor* editor = m_site.OpenFileForError(m_site.ScriptPrefixPath()))
            ShowError(*editor, error.line - 1, error, false);
        return;
    }
    if (!m_scriptPath.isEmpty()) {
        if (IScriptEditor* editor = m_site.OpenFileForError(m_scriptPath))
            ShowError(*editor, line, error, false);
        return;
    }
    ShowError(m_editor, line, error, m_ranSelection);
}

void CScriptHost::ShowError(IScriptEditor& editor, int line, const ScriptError& error, bool ranSelection)
{
    QString text = error.display.isEmpty() ? error.message : error.display;
    QByteArray token = error.tokenText;
    while (token.endsWith('\n') || token.endsWith('\r'))
        token.chop(1);
    if (!token.trimmed().isEmpty())
        text += QStringLiteral("\nSee: ") + QString::fromUtf8(token);
    ShowStatus(text);

    line = qMax(0, line);
    int start;
    if (!ranSelection) {
        start = editor.PositionFromLine(line);
        editor.SetSelection(start, editor.LineEndPosition(line));
    } else {
        start = editor.PositionFromLine(line + m_selectionLineOffset);
        editor.SetSelection(start, start);
    }
    editor.ShowCallTip(start, text);
}
