#pragma once
// The page script debugger: a client of the companion browser's debugging protocol
// on the loopback port chosen for the session. The debuggable applications are the
// browser's page targets; an application's documents are its page and the scripts
// the page loaded. One application at a time is connected; its breakpoints, the
// break state and the stack frames of the current break live here. Operations that
// fail throw CDebugError; the commands that start them show its text.
#include "langtools/debugchannel.h"
#include "langtools/debugerror.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class CDevToolsClient;

class CJSDebugger : public QObject {
    Q_OBJECT
public:
    // One debuggable application: a page target of the browser.
    struct CRemoteDebugApp {
        QString id;
        QString title;
        QString url;                 // the page's address as the browser reports it
        QString webSocketDebuggerUrl;
        QStringList documents;       // the page and, while connected, its scripts
    };
    // A session breakpoint: a line of a document, enabled (2) or disabled (1).
    struct BREAKPOINTSTATE {
        QString url;
        int line = 0;
        int state = 2;
        QString breakpointId; // the browser's, while enabled
        int askedLine = -1;   // the line it was set on, when the browser placed it on another
    };
    // A value as the protocol describes it; objectId names an object with members.
    struct DebugValue {
        QString type;
        QString text;
        QString objectId;
    };
    struct DebugProperty {
        QString name;
        DebugValue value;
    };
    struct DebugScope {
        QString type; // "local", "closure", "global" ...
        QString name;
        QString objectId;
    };
    struct DebugStackFrame {
        QString callFrameId;
        QString functionName;
        QString url;
        int line = 0; // zero-based
        int column = 0;
        QList<DebugScope> scopes;
    };
    enum State { NotConnected, Running, AtBreak };

    explicit CJSDebugger(IDebugEndpoint* endpoint, QObject* parent = nullptr);
    ~CJSDebugger() override;

    // The session's loopback port (the one the companion browser was started with);
    // target addresses on any other host or port are refused.
    void SetPort(quint16 port) { m_port = port; }
    quint16 GetPort() const { return m_port; }
    void SetCallTimeout(int milliseconds);

    // The page on which the user started debugging.
    void SetTargetPath(const QString& path) { m_targetPath = path; }
    const QString& GetTargetPath() const { return m_targetPath; }

    // Applications: rebuilt from the browser's target list; a browser that does not
    // answer gives an empty list. The connected application's record is kept as it is.
    bool RefreshApplications();
    int GetApplicationCount() const { return m_apps.size(); }
    const CRemoteDebugApp& GetApplication(int index) const { return m_apps.at(index); }
    QString GetApplicationName(int index) const { return m_apps.at(index).url; }
    // The documents of an application (the page first); false when it has none.
    bool RefreshDocumentNodes(int index);
    // The index of the application whose page is the file (-1: none).
    int FindApplicationForFile(const QString& path) const;

    void Connect(int index);
    void Disconnect();
    bool IsConnected() const;
    int GetConnectedApplication() const { return m_connected; }
    State GetState() const;
    // A protocol call of this session is waiting for its answer.
    bool IsBusy() const;

    // Breakpoints (zero-based lines). Set and Toggle report nothing: a place no
    // document of the page covers leaves no session breakpoint. Set gives the
    // browser's id of the breakpoint (empty when none was set). Before the page has
    // loaded (the browser shows an empty page) a file's breakpoint goes to its address.
    QString SetBreakpoint(const QString& path, int line);
    int FindBreakpointById(const QString& breakpointId) const;
    int FindBreakpoint(const QString& path, int line) const;
    // A breakpoint set on the line that the browser placed on another one (-1: none).
    int FindMovedBreakpoint(const QString& path, int line) const;
    // Whether the file is a document of the connected page, so that its lines can break.
    bool IsDocumentOfPage(const QString& path) const { return !UrlOfDocument(path).isEmpty(); }
    void ToggleBreakpoint(const QString& path, int line);
    void RemoveBreakpoint(int index);
    void EnableBreakpoint(int index, bool enable);
    void RemoveAllBreakpoints();
    int GetBreakpointCount() const { return m_breakpoints.size(); }
    void GetBreakpoint(int index, QString& title, int& line, int& state) const;

    // The break.
    bool IsAtBreak() const;
    // The one-line message of the uncaught exception that caused the break; empty for other breaks.
    QString GetBreakError() const { return m_breakError; }
    void GetBreakLocation(QString& title, int& line) const;
    int GetStackFrameCount() const;
    void GetStackFrameLocation(int index, QString& title, int& line) const;
    const DebugStackFrame& GetStackFrame(int index) const;

    // Run control.
    void Break();
    void Continue();
    void StepInto();
    void StepOver();
    void StepOut();

    // Opens an address in the connected application's page.
    void Navigate(const QUrl& url);

    // Evaluation in a frame of the current break (0 = top) and the members of an object.
    DebugValue Evaluate(const QString& expression, int frame = 0);
    QList<DebugProperty> GetProperties(const QString& objectId);
    // The whole text of a document of the page (a script the browser has parsed,
    // named by its address), each lone LF as CR LF; empty when the browser has no
    // such document or no session runs.
    QString GetNodeText(const QString& url);
    // The text the browser loaded for a script file of the page, read once per
    // script; empty when the file is no whole script of the page (a page with
    // scripts in it, a file the page did not load, no session).
    QString LoadedScriptText(const QString& path);

    // The file a document address names: a file URL's path in its real case, an
    // address on the local server (base address, root folder) mapped below the root,
    // other addresses unchanged.
    static QString DocumentPath(const QString& url, const QString& serverBase = QString(),
                                const QString& serverRoot = QString());
    void SetLocalServer(const QString& base, const QString& root);
    // A comparison key of a document address or a path: NormalizePath of its file.
    QString DocumentKey(const QString& urlOrPath) const;
    // The text a value shows: strings quoted, objects by their description.
    static QString ValueText(const QJsonObject& remoteObject);

signals:
    // The connected application stopped (queued: never inside a protocol call).
    void breakHit();
    // The session ended without Disconnect (browser closed, connection dropped).
    void sessionEnded(const QString& reason);
    // The browser placed a breakpoint on another line than asked (the next line with code).
    void breakpointMoved(const QString& url, int fromLine, int toLine);

private:
    void OnEvent(const QString& method, const QJsonObject& params);
    void OnClosed();
    void OnIdle();
    void DeliverBreak();
    void Resume(const char* method);
    void RequireConnected() const;
    void RequireBreak() const;
    void ResetSession();
    QString UrlOfDocument(const QString& path) const;
    // The line the browser chose for a breakpoint of the url, or -1.
    int ResolvedLine(const QJsonObject& location, const QString& url) const;
    void OnBreakpointPlaced(const QString& breakpointId, int line);

    IDebugEndpoint* m_endpoint;
    quint16 m_port = 0;
    int m_timeoutMs = 5000;
    QString m_targetPath;
    QString m_serverBase;
    QString m_serverRoot;
    QList<CRemoteDebugApp> m_apps;
    int m_connected = -1;
    std::unique_ptr<CDevToolsClient> m_client;
    QHash<QString, QString> m_scriptUrls; // scriptId -> url
    QStringList m_scriptOrder;            // the scripts' addresses, as they were parsed
    QHash<QString, QString> m_latestScript; // url -> the latest script parsed from it
    QSet<QString> m_inlineUrls;             // addresses with scripts inside a page
    QHash<QString, QString> m_loadedSources; // scriptId -> its text
    QList<BREAKPOINTSTATE> m_breakpoints;
    QList<DebugStackFrame> m_frames;
    bool m_atBreak = false;
    QString m_breakReason;
    QString m_breakError;
    bool m_breakPending = false;
    int m_breakSerial = 0;
    int m_deliveredSerial = 0;
};
