#pragma once
// Recorded editing commands and the macro file that holds them: "Macros/<name>.mac"
// in the settings text format, section "<name>_Control" with "MaxCommands" and
// section "<name>" with one key per command, "message,wParam,text".
#include "foundation/settings/inifile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The editor that commands are played into.
class IMacroTarget {
public:
    virtual ~IMacroTarget() = default;
    // The editing component's answer to the message.
    virtual long SendMacroMessage(int message, uintptr_t wParam, const char* text) = 0;
};

// Only messages the editing component records may come back from a file: typing,
// deleting, caret moves, selections, clipboard commands, replacing the selection,
// searching and the like.
bool IsRecordableMessage(int message);
// The recordable messages whose second parameter is a text.
bool IsTextMessage(int message);

class CScintillaCommand {
public:
    CScintillaCommand() = default;
    CScintillaCommand(int message, uintptr_t wParam, const QByteArray& text) : m_message(message), m_wParam(wParam), m_text(text)
    {
    }
    virtual ~CScintillaCommand() = default;
    // A stored line: message and wParam as their leading decimal digits, the rest
    // (commas and all) the text. A wParam followed by '~' marks a text written
    // escaped ("\\" and "\xHH"): ToString writes a text that ends in a blank or holds
    // a back-quote that way, since the store would trim or change it.
    static CScintillaCommand FromString(const QByteArray& line);
    QByteArray ToString() const;

    // Plays the command into the current target; 1 when the component answered 0.
    // Messages that are not recordable are not sent (0); a search passes only the
    // flags our Find records.
    virtual int Execute() const;

    int Message() const { return m_message; }
    uintptr_t WParam() const { return m_wParam; }
    const QByteArray& Text() const { return m_text; }

    // The target every command plays into; null: none.
    static void SetCurrentTarget(IMacroTarget* target);
    static IMacroTarget* CurrentTarget();

private:
    int m_message = 0;
    uintptr_t m_wParam = 0;
    QByteArray m_text;
};

class CMacroContext {
public:
    enum State { NotOperational = -1, Operational = 0, Playing = 1, Recording = 2 };

    explicit CMacroContext(const QString& path);
    virtual ~CMacroContext();
    CMacroContext(const CMacroContext&) = delete;
    CMacroContext& operator=(const CMacroContext&) = delete;

    // Each operation checks the state first and returns 0 when it does not match.
    int Load(const QString& name);
    int Create(const QString& name);
    int StartRecord();
    int StopRecord();
    int AddCommand(const CScintillaCommand& command);
    int Save();
    int Rewind();
    int Reset();
    // Plays every command in order into the current target; stops at the first that
    // does not succeed. 1 when all ran.
    int Play();
    // The first stored command that playback would refuse (not a recordable message)
    // as its stored text; empty when there is none.
    QByteArray FindForeignCommand() const;

    static QString GetStateName(int state);
    int GetState() const { return m_state; }
    int GetIndex() const { return m_index; }
    int GetCount() const { return m_count; }
    QString GetName() const { return m_name; }
    QString GetPath() const { return m_path; }

protected:
    virtual void OnPlayFailed() { m_state = Operational; }
    virtual void OnPlayFinished() {}

private:
    QString ControlSection() const { return m_name + QStringLiteral("_Control"); }

    QString m_path;
    QString m_name = QStringLiteral("Unknown");
    int m_index = -1;
    int m_count = 0;
    int m_state = NotOperational;
    CIniFile m_store;
};

// The file name of a macro typed as name: ".mac" is added unless the name holds it
// (in any case); '/' and '\' become '_' so the file stays in the macro folder.
QString MacroFileName(const QString& name);
