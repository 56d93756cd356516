#pragma once
// The macro recorder and player of the Automate menu: Record Macro records what
// the editing component reports from the focused code view into a macro file,
// Play Macro (Ctrl+M) sends the recorded messages to the focused code view, and
// Macros... chooses a macro file to run, edit or record anew.
#include "editor/ui/codeviewextension.h"
#include "langtools/macrofile.h"

#include <QPointer>
#include <QString>

#include <memory>

class CScintillaCtrl;

class IMacro {
public:
    IMacro();
    virtual ~IMacro();
    IMacro(const IMacro&) = delete;
    IMacro& operator=(const IMacro&) = delete;

    // The editor commands are recorded from and played into (null: none).
    void SetTarget(CScintillaCtrl* ctrl);
    CScintillaCtrl* GetTarget() const { return m_target; }
    // A new context for the macro file; the old one is saved unless it was not operational.
    void NewContext(const QString& path);
    int Load(const QString& name);
    int Create(const QString& name);
    int StartRecording();
    int Record(const CScintillaCommand& command);
    int StopRecording();
    int Play();
    bool IsRecording() const { return m_recording; }
    QString GetName() const { return m_name; }
    QString GetPath() const { return m_path; }
    CMacroContext* GetContext() const { return m_context.get(); }

private:
    class CCtrlTarget;
    std::unique_ptr<CMacroContext> m_context;
    std::unique_ptr<CCtrlTarget> m_ctrlTarget;
    QPointer<CScintillaCtrl> m_target;
    bool m_recording = false;
    QString m_name, m_path;
};

// The program's one recorder.
IMacro& GetMacroRecorder();

class CMacroCommands : public ICodeViewExtension {
public:
    QList<int> CommandIds() const override;
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override;
    void OnNotify(CScintillaMDIView& view, SCNotification& scn) override;
    void OnViewFocus(CScintillaMDIView& view) override;
    void OnViewDestroyed(CScintillaMDIView& view) override;

    static void OnRecordMacro(CScintillaMDIView& view);
    static void OnPlayMacro();
    static void OnMacros(CScintillaMDIView& view);
    // "Play Macro", ": " and the name when there is one, then "\tCtrl+M".
    static QString GetPlayMacroMenuText();
};

// Registers the commands with every code view; called once at start-up.
void InstallMacroCommands();
