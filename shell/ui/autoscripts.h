#pragma once
// The Automate menu's AutoScripts: scripts in the program's AutoScripts folder, made
// from the AutoScript template, chosen from a list and run on the active code window.
#include <QString>

class CMDIFrameWnd;

class CAutoScripts {
public:
    explicit CAutoScripts(CMDIFrameWnd* frame) : m_frame(frame) {}

    // Runs the chosen script on the active code window.
    void Run();
    // Asks for a name and makes the script from the template, then opens it.
    void New();
    // The AutoScripts list: run, edit or make a script.
    void Choose();

    QString GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }
    // The Run AutoScript item's text after the first run; empty before.
    QString GetRunText() const { return m_runText; }

private:
    CMDIFrameWnd* m_frame;
    QString m_path;
    QString m_runText;
};
