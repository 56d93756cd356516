/*
 * Drives a browser page's script debugger over the DevTools protocol and keeps a local picture of
 * the session: page list, loaded scripts, breakpoints and the stack of the current break. Requests
 * go out through the client as blocking calls that throw CDebugError, while the browser's events
 * come back through OnEvent, possibly during such a call. A break is therefore recorded at once
 * but announced later, when no call is running. The page list has to be filled before Connect,
 * which takes an index into it, and ResetSession ends a session whichever side closed it.
 */
#include "langtools/jsdebugger.h"
#include "langtools/devtoolsclient.h"

#include "foundation/files/pathutil.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

namespace {
// A missing key or a value that is not a string gives an empty text, which callers treat as "not
// there".
QString Str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

QString NotConnectedText() { return QStringLiteral("The debugger is not connected to an application"); }
}

CJSDebugger::CJSDebugger(IDebugEndpoint* endpoint, QObject* parent) : QObject(parent), m_endpoint(endpoint) {}

// Ends an open session without emitting sessionEnded, which comes from OnClosed alone.
CJSDebugger::~CJSDebugger() { Disconnect(); }

void CJSDebugger::SetCallTimeout(int milliseconds)
{
    // Kept for later connections as well; a running session takes the new value at once.
    m_timeoutMs = milliseconds;
    if (m_client)
        m_client->SetTimeout(milliseconds);
}

void CJSDebugger::SetLocalServer(const QString& base, const QString& root)
{
    // DocumentKey reads both values at every comparison, so a change also affects how scripts and
    // breakpoints already recorded are matched to files.
    m_serverBase = base;
    m_serverRoot = root;
}

bool CJSDebugger::RefreshApplications()
{
    // The connected record must stay valid for the whole session.
    if (IsConnected())
        return true;
    // From here an unset port, a failed fetch or a body that is not a JSON array leaves the list
    // empty, and the result is still true.
    m_apps.clear();
    QByteArray body;
    QString error;
    if (!m_endpoint || m_port == 0 || !m_endpoint->FetchTargetList(m_port, m_timeoutMs, body, error))
        return true;
    const QJsonArray targets = QJsonDocument::fromJson(body).array();
    for (const QJsonValue& value : targets) {
        const QJsonObject target = value.toObject();
        // The browser also lists workers, extensions and the like; they are passed over.
        if (Str(target, "type") != QLatin1String("page"))
            continue;
        CRemoteDebugApp app;
        app.id = Str(target, "id");
        app.title = Str(target, "title");
        app.url = Str(target, "url");
        app.webSocketDebuggerUrl = Str(target, "webSocketDebuggerUrl");
        app.documents << app.url;
        m_apps << app;
    }
    return true;
}

bool CJSDebugger::RefreshDocumentNodes(int index)
{
    if (index < 0 || index >= m_apps.size())
        throw CDebugError(CDebugError::InvalidArg, QStringLiteral("There is no such application"));
    CRemoteDebugApp& app = m_apps[index];
    // Rebuilt from the page's own address on each call, so scripts are not added twice. The
    // scripts seen so far belong to the connected page, hence the test of the index below.
    app.documents = QStringList{app.url};
    if (index == m_connected)
        for (const QString& url : m_scriptOrder)
            if (!url.isEmpty() && !app.documents.contains(url))
                app.documents << url;
    return !app.documents.isEmpty();
}

int CJSDebugger::FindApplicationForFile(const QString& path) const
{
    // Both sides are brought to the same normalized path form, so a page opened from disk and one
    // served by the local server can both match the file. Gives the first match, or -1.
    const QString key = NormalizePath(path);
    for (int i = 0; i < m_apps.size(); ++i)
        if (DocumentKey(m_apps.at(i).url) == key)
            return i;
    return -1;
}

void CJSDebugger::Connect(int index)
{
    if (IsConnected())
        throw CDebugError(CDebugError::Aborted, QStringLiteral("The debugger is already connected to an application"));
    if (index < 0 || index >= m_apps.size())
        throw CDebugError(CDebugError::InvalidArg, QStringLiteral("There is no such application"));
    // Only the browser this program started, on its own loopback port.
    const QUrl url(m_apps.at(index).webSocketDebuggerUrl);
    if (url.scheme() != QLatin1String("ws") || url.host() != QLatin1String("127.0.0.1") || m_port == 0 ||
        url.port() != int(m_port))
        throw CDebugError(CDebugError::Refused,
                          QStringLiteral("The debugger connects only to the browser it started on this computer"));
    // A session whose connection ended is not reported yet: it goes first.
    ResetSession();
    QString error;
    std::unique_ptr<IDebugChannel> channel = m_endpoint ? m_endpoint->Open(url, m_timeoutMs, error) : nullptr;
    if (!channel)
        throw CDebugError(CDebugError::Closed, error.isEmpty() ? QStringLiteral("The browser cannot be reached") : error);
    m_client = std::make_unique<CDevToolsClient>(std::move(channel));
    m_client->SetTimeout(m_timeoutMs);
    connect(m_client.get(), &CDevToolsClient::eventReceived, this, &CJSDebugger::OnEvent);
    // Queued: the connection's own signal is running when it reports its end.
    connect(m_client.get(), &CDevToolsClient::closed, this, &CJSDebugger::OnClosed, Qt::QueuedConnection);
    connect(m_client.get(), &CDevToolsClient::idle, this, &CJSDebugger::OnIdle);
    // The index and the emptied tables must be in place before the first call: script events
    // handled during Debugger.enable fill the tables, and clearing them afterwards would lose the
    // scripts already loaded.
    m_connected = index;
    m_scriptUrls.clear();
    m_scriptOrder.clear();
    m_latestScript.clear();
    m_inlineUrls.clear();
    m_loadedSources.clear();
    m_breakpoints.clear();
    m_frames.clear();
    m_atBreak = false;
    try {
        // The scripts the page has loaded already arrive as events before the answer.
        m_client->Call(QStringLiteral("Debugger.enable"));
    } catch (const CDebugError&) {
        // Without Debugger.enable there is no usable session, so the half-open one is torn down
        // before the error goes on to the caller.
        ResetSession();
        throw;
    }
    // A script error nobody catches stops the page where it was thrown.
    try {
        m_client->Call(QStringLiteral("Debugger.setPauseOnExceptions"), {{QStringLiteral("state"), QStringLiteral("uncaught")}});
    } catch (const CDebugError& error) {
        // A browser that refuses this request can still be debugged, so a Protocol error is
        // dropped. Other kinds, such as a lost connection, reach the caller.
        if (error.GetKind() != CDebugError::Protocol)
            throw;
    }
}

void CJSDebugger::Disconnect()
{
    // Tests the index and not IsConnected(), so a session whose connection has already dropped is
    // cleaned up too.
    if (m_connected < 0)
        return;
    // The browser drops this client's breakpoints and resumes the page when it goes.
    ResetSession();
}

// Brings the object back to "not connected" and can be called with no session. The script tables
// and the page list stay; Connect empties the tables. The break serials also run on, so a break of
// a new session never carries a number already delivered.
void CJSDebugger::ResetSession()
{
    if (m_client) {
        // Ownership is taken out of m_client first, and the signals are cut before Close, so
        // closing cannot call back into this object.
        CDevToolsClient* client = m_client.release();
        client->disconnect(this);
        client->Close();
        // A call of it may be waiting further up the stack.
        if (client->Depth() > 0)
            client->deleteLater();
        else
            delete client;
    }
    m_connected = -1;
    m_breakpoints.clear();
    m_frames.clear();
    m_atBreak = false;
    m_breakReason.clear();
    m_breakError.clear();
    m_breakPending = false;
}

// Turns false as soon as the connection drops, which can be earlier than OnClosed runs and
// m_connected goes back to -1.
bool CJSDebugger::IsConnected() const { return m_connected >= 0 && m_client && m_client->IsOpen(); }

CJSDebugger::State CJSDebugger::GetState() const
{
    if (!IsConnected())
        return NotConnected;
    return IsAtBreak() ? AtBreak : Running;
}

// True while a protocol call waits for its answer. Events are handled during that time, so
// DeliverBreak asks this before it announces a break.
bool CJSDebugger::IsBusy() const { return m_client && m_client->Depth() > 0; }

void CJSDebugger::RequireConnected() const
{
    if (!IsConnected())
        throw CDebugError(CDebugError::NotSupported, NotConnectedText());
}

// Checks the connection first, so a caller without a session gets the "not connected" message and
// not the one about the break.
void CJSDebugger::RequireBreak() const
{
    RequireConnected();
    if (!IsAtBreak())
        throw CDebugError(CDebugError::NotSupported, QStringLiteral("The application is not stopped at a break"));
}

// Turns a document's address into a file path: a file address directly, an address under the local
// server's base by swapping the base for the root folder. What fits neither comes back unchanged
// and can still be compared as text.
QString CJSDebugger::DocumentPath(const QString& address, const QString& serverBase, const QString& serverRoot)
{
    const QUrl url(address);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!serverBase.isEmpty() && !serverRoot.isEmpty() && url.scheme().startsWith(QLatin1String("http"))) {
        const QUrl base(serverBase);
        // The closing slash makes the base match whole folder names. With base path "/app" and
        // root "C:\site", "/app/js/a.js" becomes "C:/site/js/a.js", while "/apple/a.js" does not
        // match "/app/".
        const QString basePath = base.path().endsWith(QLatin1Char('/')) ? base.path() : base.path() + QLatin1Char('/');
        // Decoded, because names on disk hold a plain space where the address has "%20".
        const QString path = url.path(QUrl::FullyDecoded);
        // A port left out counts as 80 on both sides, so an address with ":80" and one without it
        // are equal.
        if (url.scheme() == base.scheme() && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
            url.port(80) == base.port(80) && path.startsWith(basePath)) {
            QString root = serverRoot;
            root.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!root.endsWith(QLatin1Char('/')))
                root += QLatin1Char('/');
            const QString rest = path.mid(basePath.size());
            // A ".." segment would leave the server's folder.
            if (!rest.split(QLatin1Char('/')).contains(QLatin1String("..")))
                return root + rest;
        }
    }
    return address;
}

QString CJSDebugger::DocumentKey(const QString& urlOrPath) const
{
    return NormalizePath(DocumentPath(urlOrPath, m_serverBase, m_serverRoot));
}

// Finds the address under which the browser knows a file, since breakpoints are set by address.
// Loaded scripts are tried first, then the page itself. An empty text means the file is not part
// of the session.
QString CJSDebugger::UrlOfDocument(const QString& path) const
{
    if (m_connected < 0)
        return QString();
    const QString key = NormalizePath(path);
    for (const QString& url : m_scriptOrder)
        if (!url.isEmpty() && DocumentKey(url) == key)
            return url;
    const QString page = m_apps.at(m_connected).url;
    if (DocumentKey(page) == key)
        return page;
    // The page is not loaded yet: its files will have their own addresses.
    if (page == QLatin1String("about:blank") && QFileInfo(path).isAbsolute())
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QString();
}

// Reads the line from a protocol location, counted from 0 as the protocol does. -1 means "leave
// the marker where it is". A script id not seen yet is taken to belong to url.
int CJSDebugger::ResolvedLine(const QJsonObject& location, const QString& url) const
{
    if (location.isEmpty())
        return -1;
    // Only a line of the same document moves the breakpoint's marker.
    if (m_scriptUrls.value(Str(location, "scriptId"), url) != url)
        return -1;
    return location.value(QLatin1String("lineNumber")).toInt(-1);
}

// Moves a breakpoint's record to the line the browser chose and tells listeners. An unknown id, a
// negative line or an unchanged line does nothing, so the same placement can be reported twice.
void CJSDebugger::OnBreakpointPlaced(const QString& breakpointId, int line)
{
    const int index = FindBreakpointById(breakpointId);
    if (index < 0 || line < 0 || m_breakpoints.at(index).line == line)
        return;
    const int from = m_breakpoints.at(index).line;
    // Remembers the first line asked for across several moves: asked at 10, placed at 12 and later
    // at 14, askedLine stays 10 while the second signal reports 12 to 14.
    if (m_breakpoints.at(index).askedLine < 0)
        m_breakpoints[index].askedLine = from;
    m_breakpoints[index].line = line;
    emit breakpointMoved(m_breakpoints.at(index).url, from, line);
}

int CJSDebugger::FindBreakpointById(const QString& breakpointId) const
{
    // Disabled breakpoints have an empty id, so an empty search text would otherwise match the
    // first of them.
    if (breakpointId.isEmpty())
        return -1;
    for (int i = 0; i < m_breakpoints.size(); ++i)
        if (m_breakpoints.at(i).breakpointId == breakpointId)
            return i;
    return -1;
}

void CJSDebugger::Navigate(const QUrl& url)
{
    RequireConnected();
    m_client->Call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}});
    // The record changes after the call has succeeded; a refused navigation keeps the old address.
    // UrlOfDocument relies on this address to recognise the page.
    CRemoteDebugApp& app = m_apps[m_connected];
    app.url = url.toString(QUrl::FullyEncoded);
    app.documents = QStringList{app.url};
}

// Returns the browser's id, or an empty text when there is no session, the file is not part of it
// or the browser refuses. Nothing is recorded in those cases.
QString CJSDebugger::SetBreakpoint(const QString& path, int line)
{
    if (!IsConnected())
        return QString();
    const QString url = UrlOfDocument(path);
    if (url.isEmpty())
        return QString();
    try {
        const QJsonObject result = m_client->Call(QStringLiteral("Debugger.setBreakpointByUrl"),
                                                  {{QStringLiteral("lineNumber"), line}, {QStringLiteral("url"), url}});
        BREAKPOINTSTATE bp;
        bp.url = url;
        bp.line = line;
        bp.breakpointId = Str(result, "breakpointId");
        // Added before OnBreakpointPlaced, which looks the breakpoint up in the list by its id.
        m_breakpoints << bp;
        // A line without code: the browser takes the next line that has some.
        OnBreakpointPlaced(bp.breakpointId,
                           ResolvedLine(result.value(QLatin1String("locations")).toArray().at(0).toObject(), url));
        return bp.breakpointId;
    } catch (const CDebugError&) {
        return QString();
    }
}

// Matches the line where the breakpoint sits now, enabled or not. One asked at 10 and placed at 12
// is found with 12; FindMovedBreakpoint finds it with 10.
int CJSDebugger::FindBreakpoint(const QString& path, int line) const
{
    const QString key = NormalizePath(path);
    for (int i = 0; i < m_breakpoints.size(); ++i)
        if (m_breakpoints.at(i).line == line && DocumentKey(m_breakpoints.at(i).url) == key)
            return i;
    return -1;
}

int CJSDebugger::FindMovedBreakpoint(const QString& path, int line) const
{
    // askedLine is negative for a breakpoint that has not moved, so a negative line must not be
    // searched for.
    if (line < 0)
        return -1;
    const QString key = NormalizePath(path);
    for (int i = 0; i < m_breakpoints.size(); ++i) {
        const BREAKPOINTSTATE& bp = m_breakpoints.at(i);
        if (bp.askedLine == line && bp.line != line && DocumentKey(bp.url) == key)
            return i;
    }
    return -1;
}

// Swallows the errors RemoveBreakpoint throws, so toggling without a session has no effect.
void CJSDebugger::ToggleBreakpoint(const QString& path, int line)
{
    try {
        const int index = FindBreakpoint(path, line);
        if (index < 0)
            SetBreakpoint(path, line);
        else
            RemoveBreakpoint(index);
    } catch (const CDebugError&) {
    }
}

void CJSDebugger::RemoveBreakpoint(int index)
{
    RequireConnected();
    if (index < 0 || index >= m_breakpoints.size())
        throw CDebugError(CDebugError::InvalidArg, QStringLiteral("There is no such breakpoint"));
    const BREAKPOINTSTATE& bp = m_breakpoints.at(index);
    // A disabled breakpoint exists in the local list alone, so the browser is not asked. When the
    // call throws, the entry stays in the list.
    if (!bp.breakpointId.isEmpty())
        m_client->Call(QStringLiteral("Debugger.removeBreakpoint"), {{QStringLiteral("breakpointId"), bp.breakpointId}});
    m_breakpoints.removeAt(index);
}

void CJSDebugger::EnableBreakpoint(int index, bool enable)
{
    RequireConnected();
    if (index < 0 || index >= m_breakpoints.size())
        throw CDebugError(CDebugError::InvalidArg, QStringLiteral("There is no such breakpoint"));
    // The protocol has no disabled breakpoint: disabling removes the browser's one.
    try {
        BREAKPOINTSTATE& bp = m_breakpoints[index];
        // An empty id means the browser has no breakpoint for this entry. Asking for the state it
        // already has therefore sends nothing.
        if (enable && bp.breakpointId.isEmpty()) {
            const QJsonObject result = m_client->Call(
                QStringLiteral("Debugger.setBreakpointByUrl"),
                {{QStringLiteral("lineNumber"), bp.line}, {QStringLiteral("url"), bp.url}});
            m_breakpoints[index].breakpointId = Str(result, "breakpointId");
        } else if (!enable && !bp.breakpointId.isEmpty()) {
            m_client->Call(QStringLiteral("Debugger.removeBreakpoint"), {{QStringLiteral("breakpointId"), bp.breakpointId}});
            // The entry keeps its address and line, from which it can be set again.
            m_breakpoints[index].breakpointId.clear();
        }
        // 2 is enabled, 1 is disabled. A refused call jumps past this, leaving the state as it
        // was.
        m_breakpoints[index].state = enable ? 2 : 1;
    } catch (const CDebugError&) {
    }
}

void CJSDebugger::RemoveAllBreakpoints()
{
    RequireConnected();
    // Takes the first entry each time because the list shrinks. An error ends the loop and leaves
    // the remaining breakpoints listed.
    while (!m_breakpoints.isEmpty())
        RemoveBreakpoint(0);
}

// Gives the address as title, not a file path. Needs no session of its own, but ResetSession
// empties the list, so every index is then out of range.
void CJSDebugger::GetBreakpoint(int index, QString& title, int& line, int& state) const
{
    if (index < 0 || index >= m_breakpoints.size())
        throw CDebugError(CDebugError::InvalidArg, QStringLiteral("There is no such breakpoint"));
    const BREAKPOINTSTATE& bp = m_breakpoints.at(index);
    title = bp.url;
    line = bp.line;
    state = bp.state;
}

// The frames outlive a resume, so the flag decides. A pause reported without frames does not count
// as a break, which lets GetBreakLocation rely on frame 0.
bool CJSDebugger::IsAtBreak() const { return IsConnected() && m_atBreak && !m_frames.isEmpty(); }

// Frame 0 is the innermost call, where the page stopped.
void CJSDebugger::GetBreakLocation(QString& title, int& line) const { GetStackFrameLocation(0, title, line); }

int CJSDebugger::GetStackFrameCount() const
{
    RequireBreak();
    return m_frames.size();
}

void CJSDebugger::GetStackFrameLocation(int index, QString& title, int& line) const
{
    const DebugStackFrame& frame = GetStackFrame(index);
    title = frame.url;
    line = frame.line;
}

// The reference points into m_frames, which the next pause or the end of the session clears, so
// callers should copy what they need before another call.
const CJSDebugger::DebugStackFrame& CJSDebugger::GetStackFrame(int index) const
{
    RequireBreak();
    if (index < 0 || index >= m_frames.size())
        throw CDebugError(CDebugError::InvalidArg, QStringLiteral("There is no such stack frame"));
    return m_frames.at(index);
}

void CJSDebugger::Break()
{
    RequireConnected();
    // The answer does not mean the page has stopped; that is reported by a later Debugger.paused
    // event.
    m_client->Call(QStringLiteral("Debugger.pause"));
}

// Shared by continue and the three steps, which differ in the protocol method alone. m_frames is
// left in place, so restoring the flag is enough to bring back the old break.
void CJSDebugger::Resume(const char* method)
{
    RequireBreak();
    // The next break may be reported before the answer (a short step): the state
    // changes first and goes back only when the browser refuses.
    const QString reason = m_breakReason;
    m_atBreak = false;
    m_breakReason.clear();
    const QString breakError = m_breakError;
    m_breakError.clear();
    const int serial = m_breakSerial;
    try {
        m_client->Call(QLatin1String(method));
    } catch (const CDebugError& error) {
        // The serial tells whether a new break came in meanwhile. If it was 5 and is now 6, the
        // stored reason and error belong to the newer break and must not be overwritten with the
        // old ones.
        if (error.GetKind() == CDebugError::Protocol && m_breakSerial == serial) {
            m_atBreak = true;
            m_breakReason = reason;
            m_breakError = breakError;
        }
        throw;
    }
}

void CJSDebugger::Continue() { Resume("Debugger.resume"); }
void CJSDebugger::StepInto() { Resume("Debugger.stepInto"); }
void CJSDebugger::StepOver() { Resume("Debugger.stepOver"); }
void CJSDebugger::StepOut() { Resume("Debugger.stepOut"); }

CJSDebugger::DebugValue CJSDebugger::Evaluate(const QString& expression, int frame)
{
    // GetStackFrame also checks that the page is stopped and the index is in range. The id is
    // copied because events during the call may replace the frames.
    const QString callFrameId = GetStackFrame(frame).callFrameId;
    const QJsonObject answer = m_client->Call(QStringLiteral("Debugger.evaluateOnCallFrame"),
                                              {{QStringLiteral("callFrameId"), callFrameId},
                                               {QStringLiteral("expression"), expression},
                                               {QStringLiteral("objectGroup"), QStringLiteral("quarn")},
                                               {QStringLiteral("silent"), true}});
    const QJsonObject result = answer.value(QLatin1String("result")).toObject();
    return DebugValue{Str(result, "type"), ValueText(result), Str(result, "objectId")};
}

QString CJSDebugger::GetNodeText(const QString& url)
{
    if (!IsConnected())
        return {};
    // Searches the table backwards, from address to script id; an address no script has gives an
    // empty text.
    const QString scriptId = m_scriptUrls.key(url);
    if (scriptId.isEmpty())
        return {};
    const QJsonObject answer = m_client->Call(QStringLiteral("Debugger.getScriptSource"),
                                              {{QStringLiteral("scriptId"), scriptId}});
    const QString source = Str(answer, "scriptSource");
    // Lines as the editor keeps them; a CR LF the document already has stays as it is.
    QString text;
    // Room for one added CR per LF, the most the loop can add. "a\nb" becomes "a\r\nb"; "a\r\nb"
    // is copied unchanged.
    text.reserve(source.size() + source.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == QLatin1Char('\n') && (i == 0 || source[i - 1] != QLatin1Char('\r')))
            text += QLatin1Char('\r');
        text += source[i];
    }
    return text;
}

// Gives the source the browser is running for a file, with its line ends untouched, unlike
// GetNodeText. Empty when the file is not loaded.
QString CJSDebugger::LoadedScriptText(const QString& path)
{
    if (!IsConnected())
        return {};
    const QString url = UrlOfDocument(path);
    const QString scriptId = m_latestScript.value(url);
    // A page's inline scripts share its address and each is just a piece of the file, so none of
    // them can stand for its text. Scripts without an address share the empty key, hence the test
    // of url.
    if (url.isEmpty() || scriptId.isEmpty() || m_inlineUrls.contains(url))
        return {};
    // Cached by script id and not by address: a reloaded script gets a new id, so its source is
    // fetched afresh.
    const auto cached = m_loadedSources.constFind(scriptId);
    if (cached != m_loadedSources.constEnd())
        return *cached;
    const QJsonObject answer = m_client->Call(QStringLiteral("Debugger.getScriptSource"),
                                              {{QStringLiteral("scriptId"), scriptId}});
    const QString source = Str(answer, "scriptSource");
    m_loadedSources.insert(scriptId, source);
    return source;
}

QList<CJSDebugger::DebugProperty> CJSDebugger::GetProperties(const QString& objectId)
{
    RequireConnected();
    const QJsonObject answer = m_client->Call(QStringLiteral("Runtime.getProperties"),
                                              {{QStringLiteral("objectId"), objectId},
                                               {QStringLiteral("ownProperties"), true}});
    QList<DebugProperty> properties;
    for (const QJsonValue& entry : answer.value(QLatin1String("result")).toArray()) {
        const QJsonObject descriptor = entry.toObject();
        // A property with a getter has no "value" here. The empty object then gives an empty type
        // and the text "undefined".
        const QJsonObject value = descriptor.value(QLatin1String("value")).toObject();
        properties << DebugProperty{Str(descriptor, "name"),
                                    DebugValue{Str(value, "type"), ValueText(value), Str(value, "objectId")}};
    }
    return properties;
}

// Turns a protocol value into one display text. The order of the tests matters: special cases come
// before the general description at the end.
QString CJSDebugger::ValueText(const QJsonObject& object)
{
    const QString type = Str(object, "type");
    const QJsonValue value = object.value(QLatin1String("value"));
    if (type.isEmpty() || type == QLatin1String("undefined"))
        return QStringLiteral("undefined");
    if (type == QLatin1String("string"))
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    // Numbers JSON cannot hold, such as NaN, Infinity and -0, and big integers arrive as text in
    // this field.
    if (object.contains(QLatin1String("unserializableValue")))
        return Str(object, "unserializableValue");
    // JavaScript gives null the type "object", so the subtype has to tell it apart.
    if (type == QLatin1String("object") && Str(object, "subtype") == QLatin1String("null"))
        return QStringLiteral("null");
    if (type == QLatin1String("boolean"))
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    QString text = Str(object, "description");
    // 17 significant digits are enough to tell any two doubles apart.
    if (text.isEmpty() && type == QLatin1String("number"))
        text = QString::number(value.toDouble(), 'g', 17);
    // A function's description is its whole source and an error's carries its stack:
    // the first line names either.
    const int newline = text.indexOf(QLatin1Char('\n'));
    if ((type == QLatin1String("function") || Str(object, "subtype") == QLatin1String("error")) && newline >= 0)
        text = text.left(newline);
    return text;
}

// Updates the local picture from the browser's events. It may run inside a waiting call, so it
// sends no requests itself and leaves the announcement of a break to DeliverBreak.
void CJSDebugger::OnEvent(const QString& method, const QJsonObject& params)
{
    if (method == QLatin1String("Debugger.scriptParsed")) {
        const QString url = Str(params, "url");
        m_scriptUrls.insert(Str(params, "scriptId"), url);
        // Keeps the order of first loading, without repeats; several scripts can have one address.
        if (!url.isEmpty() && !m_scriptOrder.contains(url))
            m_scriptOrder << url;
        // A script that does not start the document is one of a page's own.
        if (params.value(QLatin1String("startLine")).toInt() != 0 ||
            params.value(QLatin1String("startColumn")).toInt() != 0)
            m_inlineUrls.insert(url);
        // Overwrites the earlier id, so after a reload the address leads to the newest script.
        m_latestScript.insert(url, Str(params, "scriptId"));
    } else if (method == QLatin1String("Debugger.paused")) {
        m_frames.clear();
        for (const QJsonValue& value : params.value(QLatin1String("callFrames")).toArray()) {
            const QJsonObject callFrame = value.toObject();
            const QJsonObject location = callFrame.value(QLatin1String("location")).toObject();
            DebugStackFrame frame;
            frame.callFrameId = Str(callFrame, "callFrameId");
            frame.functionName = Str(callFrame, "functionName");
            frame.url = Str(callFrame, "url");
            // Some frames come without an address; the script id then leads to the one recorded
            // when the script was parsed.
            if (frame.url.isEmpty())
                frame.url = m_scriptUrls.value(Str(location, "scriptId"));
            frame.line = location.value(QLatin1String("lineNumber")).toInt();
            frame.column = location.value(QLatin1String("columnNumber")).toInt();
            for (const QJsonValue& s : callFrame.value(QLatin1String("scopeChain")).toArray()) {
                const QJsonObject scope = s.toObject();
                frame.scopes << DebugScope{Str(scope, "type"), Str(scope, "name"),
                                           Str(scope.value(QLatin1String("object")).toObject(), "objectId")};
            }
            m_frames << frame;
        }
        m_atBreak = true;
        m_breakReason = Str(params, "reason");
        m_breakError.clear();
        if (m_breakReason == QLatin1String("exception") || m_breakReason == QLatin1String("promiseRejection")) {
            const QJsonObject data = params.value(QLatin1String("data")).toObject();
            // For these two reasons the data is the thrown value itself. An error shows its first
            // line, and a value without a usable text gets the general message below.
            m_breakError = ValueText(data);
            if (m_breakError.isEmpty() || m_breakError == QLatin1String("undefined"))
                m_breakError = QStringLiteral("An exception was thrown");
        }
        // Numbers the break, for Resume to notice a newer one and DeliverBreak to announce it
        // once. The zero timer lets the current event handling finish first.
        ++m_breakSerial;
        QTimer::singleShot(0, this, &CJSDebugger::DeliverBreak);
    } else if (method == QLatin1String("Debugger.resumed")) {
        m_atBreak = false;
        m_breakReason.clear();
        m_breakError.clear();
    } else if (method == QLatin1String("Debugger.breakpointResolved")) {
        const QString id = Str(params, "breakpointId");
        const int index = FindBreakpointById(id);
        // Covers a breakpoint set before its script was loaded: the browser reports its place once
        // the code is there.
        if (index >= 0)
            OnBreakpointPlaced(id, ResolvedLine(params.value(QLatin1String("location")).toObject(),
                                                m_breakpoints.at(index).url));
    }
}

void CJSDebugger::DeliverBreak()
{
    // A break is handled outside any protocol call, once.
    if (IsBusy()) {
        // OnIdle picks this up when the client is free again.
        m_breakPending = true;
        return;
    }
    // The page may have resumed since the timer was set, or an earlier timer may have announced
    // this break; both cases end here.
    if (!IsAtBreak() || m_deliveredSerial == m_breakSerial)
        return;
    m_deliveredSerial = m_breakSerial;
    emit breakHit();
}

void CJSDebugger::OnIdle()
{
    if (!m_breakPending)
        return;
    m_breakPending = false;
    // Through a timer again, so listeners of breakHit do not run inside the client's own signal
    // and can make calls themselves.
    QTimer::singleShot(0, this, &CJSDebugger::DeliverBreak);
}

void CJSDebugger::OnClosed()
{
    // The signal is queued, so it may arrive after the session was reset or replaced. Comparing
    // the sender keeps an old connection's end from closing a new session.
    if (m_connected < 0 || !m_client || sender() != m_client.get())
        return;
    // Reset before the signal, so a listener already sees the debugger as not connected and may
    // connect again.
    ResetSession();
    emit sessionEnded(QStringLiteral("The browser closed the debugging connection"));
}
