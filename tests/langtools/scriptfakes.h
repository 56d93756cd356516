/*
 * Lets tests drive the script host with plain in-memory objects in place of a real editor and
 * program window. A test puts a script into the fake editor and calls RunScript on the host, which
 * is built from that editor and a fake site. Results come back as a selection and call tip in an
 * editor, and as output and status lines in the site. The fakes keep what they were told in public
 * fields, so a test sets inputs before a run and reads them afterwards. Those records stay from
 * run to run, except that ClearOutput empties the output lines.
 */
#pragma once
// A code view and a program around it for the script host, without windows.
#include "langtools/scripthost.h"
#include "langtools/scriptsite.h"
#include "langtools/scripttext.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <memory>
#include <ostream>

class CFakeEditor : public IScriptEditor {
public:
    explicit CFakeEditor(QByteArray text = {}, QString path = {}) : text(std::move(text)), path(std::move(path)) {}
    QByteArray text;
    QString path;
    // Byte offsets into text, in either order; equal values mean no selection. Assigning text
    // directly leaves them as they were, so reset them too or go through SetText.
    int anchor = 0, caret = 0;
    int tabWidth = 4;
    // Stays -1 until a call tip is shown. No method sets it back, so a check for -1 covers all
    // earlier runs with this editor.
    int callTipPos = -1;
    QString callTip;

    QByteArray GetText() override { return text; }
    void SetText(const QByteArray& t) override { text = t; anchor = caret = 0; }
    QByteArray GetSelectedText() override
    {
        return text.mid(qMin(anchor, caret), qAbs(caret - anchor));
    }
    void ReplaceSelection(const QByteArray& t) override
    {
        const int start = qMin(anchor, caret);
        text.replace(start, qAbs(caret - anchor), t);
        // Leaves an empty selection behind the inserted text: replacing bytes 2 to 5 with four
        // bytes puts both ends at 6.
        anchor = caret = start + int(t.size());
    }
    void GetSelection(int& a, int& c) override { a = anchor; c = caret; }
    int LineFromPosition(int pos) override { return int(text.left(pos).count('\n')); }
    int PositionFromLine(int line) override
    {
        int pos = 0;
        for (int l = 0; l < line; ++l) {
            const int nl = int(text.indexOf('\n', pos));
            if (nl < 0)
                return int(text.size());
            pos = nl + 1;
        }
        return pos;
    }
    int LineEndPosition(int line) override
    {
        const int start = PositionFromLine(line);
        int end = int(text.indexOf('\n', start));
        if (end < 0)
            end = int(text.size());
        if (end > start && text.at(end - 1) == '\r')
            --end;
        return end;
    }
    void SetSelection(int a, int c) override { anchor = a; caret = c; }
    void ShowCallTip(int pos, const QString& t) override { callTipPos = pos; callTip = t; }
    int TabWidth() override { return tabWidth; }
    QString DocPathName() override { return path; }

    // Selects lines first..last (0-based, whole lines with their breaks).
    void SelectLines(int first, int last)
    {
        anchor = PositionFromLine(first);
        caret = PositionFromLine(last + 1);
    }
    int CaretLine() { return LineFromPosition(caret); }
};

class CFakeToolsList : public IScriptToolsList {
public:
    QList<ScriptToolSpec> tools;
    int rebuilds = 0;
    bool AppendTool(const ScriptToolSpec& tool) override { tools.append(tool); return true; }
    void RebuildToolsMenu() override { ++rebuilds; }
};

class CFakeSite : public IScriptSite {
public:
    // Not owned, like the editors in openable; both must outlive the runs that use them.
    IScriptEditor* active = nullptr;
    QString activeDocumentPath;
    QMap<QString, CFakeEditor*> openable;  // files OpenFileForError can open
    QStringList openedForError, openedDocuments, desktopOpened;
    QStringList output;
    // Counted apart from output, since an empty list alone can't tell a cleared output from one
    // never written.
    int outputClears = 0, outputTabShown = 0;
    QStringList status;
    bool shift = false;
    bool askOk = false;
    QString askAnswer;
    QStringList asked;
    CFakeToolsList toolsList;
    bool hasToolsList = true;
    QString toolLine;
    QByteArray prefix;
    QString prefixPath = QStringLiteral("/app/Bin/classes.js");
    int timeLimit = 10;

    IScriptEditor* ActiveCodeEditor() override { return active; }
    QString ActiveDocumentPath() override { return activeDocumentPath; }
    IScriptEditor* OpenFileForError(const QString& path) override
    {
        openedForError << path;
        // The request is recorded even when the path is unknown; the caller then gets null, as for
        // a file that can't be opened.
        return openable.value(path, nullptr);
    }
    void OpenDocument(const QString& path) override { openedDocuments << path; }
    void ShowOutputTab() override { ++outputTabShown; }
    void WriteOutput(const QString& line) override { output << line; }
    void ClearOutput() override { output.clear(); ++outputClears; }
    void SetStatusText(const QString& text) override { status << text; }
    bool IsShiftDown() override { return shift; }
    bool AskText(const QString& caption, const QString& initial, QString& text) override
    {
        asked << caption + QLatin1Char('|') + initial;
        // On a refusal the caller's text stays untouched and only the false result tells.
        if (askOk)
            text = askAnswer;
        return askOk;
    }
    bool OpenWithDesktop(const QString& what) override { desktopOpened << what; return true; }
    IScriptToolsList* ToolsList() override { return hasToolsList ? &toolsList : nullptr; }
    QString* ToolOutputLine() override { return &toolLine; }
    QByteArray ScriptPrefix() override { return prefix; }
    QString ScriptPrefixPath() override { return prefixPath; }
    int ScriptTimeLimit() override { return timeLimit; }

    QString LastStatus() const { return status.isEmpty() ? QString() : status.last(); }
};

// A code view with its host, as the Build commands use them.
struct CHostFixture {
    CFakeSite site;
    CFakeEditor editor;
    // Must stay below site and editor: members are built in the order of declaration, and the host
    // takes both.
    CScriptHost host{editor, site};

    CHostFixture() { site.active = &editor; }
    // Execute a given text (as the AutoScript and tools do, but without a path).
    QString Execute(const QByteArray& script)
    {
        editor.text = script;
        editor.anchor = editor.caret = 0;
        host.RunScript(true, nullptr, nullptr, true);
        return site.LastStatus();
    }
    QString Check(const QByteArray& script)
    {
        editor.text = script;
        editor.anchor = editor.caret = 0;
        host.RunScript(false, nullptr, nullptr, true);
        return site.LastStatus();
    }
};

// GoogleTest finds this through the namespace of QString, so it has to stay in the global one.
// With it, a failed comparison prints readable text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
