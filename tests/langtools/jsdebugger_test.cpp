// The debugger's session logic against a scripted protocol peer: the loopback rule,
// one session at a time, time limits, a dropped connection, break delivery, the
// breakpoint records and value texts. The real browser is driven in the shell's
// debugger tests.
#include "langtools/debugcommandstate.h"
#include "langtools/debugwatchlist.h"
#include "langtools/jsdebugger.h"
#include "langtools/langtools_ids.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <gtest/gtest.h>

using namespace langtools;

namespace {
// Plays the browser's end of the connection. Send records each request and queues a reply made by
// answer, while Deliver, Event and Drop call the debugger's handlers directly, before they return.
// Tests can therefore place an event exactly before, during or after a call.
class ScriptedChannel : public IDebugChannel {
public:
    // Answers a request (method, params) with a result, or returns false to stay silent.
    std::function<bool(const QString&, const QJsonObject&, QJsonObject&)> answer;
    // Method names in the order they were sent, including those left without an answer, because
    // the name is added before answer is asked.
    QStringList sent;
    bool closedHere = false;

    void Send(const QByteArray& message) override
    {
        const QJsonObject request = QJsonDocument::fromJson(message).object();
        const QString method = request.value("method").toString();
        sent << method;
        QJsonObject result;
        // With no answer function set, a request still gets a reply with an empty result. Only a
        // function that returns false keeps the channel silent and lets the caller run into its
        // time limit.
        if (answer && !answer(method, request.value("params").toObject(), result))
            return;
        // The reply carries the request's id, which is how the protocol matches an answer to its
        // call.
        const QJsonObject reply{{"id", request.value("id")}, {"result", result}};
        // Answers arrive later, as from a socket.
        QTimer::singleShot(0, [this, reply] { Deliver(reply); });
    }
    void Close() override { closedHere = true; }
    void Deliver(const QJsonObject& message)
    {
        if (onMessage)
            onMessage(QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    void Event(const QString& method, const QJsonObject& params) { Deliver({{"method", method}, {"params", params}}); }
    // Reports the connection as ended from the other side, in contrast to Close, which the
    // debugger calls itself.
    void Drop()
    {
        if (onClosed)
            onClosed();
    }
};

// Serves a fixed target list and opens scripted channels instead of sockets. The opened channel
// belongs to the caller, so the channel pointer here is good only as long as the debugger keeps
// that channel.
class ScriptedEndpoint : public IDebugEndpoint {
public:
    QByteArray list;
    ScriptedChannel* channel = nullptr; // the latest one opened
    // Copied into each channel when it is opened. Replacing it later does not affect an open
    // channel, so tests assign to channel->answer instead.
    std::function<bool(const QString&, const QJsonObject&, QJsonObject&)> answer;
    int opened = 0;

    bool FetchTargetList(quint16, int, QByteArray& body, QString&) override
    {
        body = list;
        // An empty list counts as a failed fetch, as when no browser is listening.
        return !list.isEmpty();
    }
    std::unique_ptr<IDebugChannel> Open(const QUrl&, int, QString&) override
    {
        auto c = std::make_unique<ScriptedChannel>();
        c->answer = answer;
        channel = c.get();
        ++opened;
        return c;
    }
};

// Lists one page and one service worker. Only the page counts as an application, which is why the
// tests expect a count of 1. Host and port go into the page's socket address alone, so a test can
// offer an address that does not match the session.
QByteArray TargetList(const QString& wsHost, int port)
{
    return QString("[{\"id\":\"A1\",\"type\":\"page\",\"title\":\"Page\",\"url\":\"file:///srv/Site/Page.html\","
                   "\"webSocketDebuggerUrl\":\"ws://%1:%2/devtools/page/A1\"},"
                   "{\"id\":\"W\",\"type\":\"service_worker\",\"url\":\"x\"}]")
        .arg(wsHost)
        .arg(port)
        .toUtf8();
}

// Runs the event loop for at least ms milliseconds, so that queued replies and notifications
// arrive. The loop body runs once even for a time of 0.
void Pump(int ms = 20)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (t.elapsed() < ms);
}

// The parameters of a pause with a single stack frame in function tick. The line is zero-based, as
// in the protocol, and comes back unchanged from GetBreakLocation.
QJsonObject Paused(const QString& url, int line)
{
    return {{"reason", "other"},
            {"callFrames",
             QJsonArray{QJsonObject{{"callFrameId", "F0"},
                                    {"functionName", "tick"},
                                    {"url", url},
                                    {"location", QJsonObject{{"scriptId", "7"}, {"lineNumber", line}}}}}}};
}

// Joins a debugger to the scripted endpoint. Tests normally call ConnectWithScript first, then
// change the channel's answers or send events, and call Pump before they check anything that
// arrives through the queue.
class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        endpoint.list = TargetList("127.0.0.1", 9333);
        endpoint.answer = [this](const QString& method, const QJsonObject& params, QJsonObject& result) {
            if (method == "Debugger.setBreakpointByUrl")
                result = {{"breakpointId", QString("bp%1").arg(params.value("lineNumber").toInt())}};
            // The list is looked up at each request, so a method added to silent after connecting
            // goes unanswered from then on.
            return !silent.contains(method);
        };
        // Must equal the port in the target list above, or Connect refuses the page.
        debugger.SetPort(9333);
        // Short enough that a test waiting for the time limit ends quickly.
        debugger.SetCallTimeout(300);
    }
    // Fills the application list before connecting, because Connect takes an index into it. The
    // script event is queued before Connect and delivered while Connect waits for its answers,
    // when the channel already exists.
    void ConnectWithScript()
    {
        ASSERT_TRUE(debugger.RefreshApplications());
        ASSERT_EQ(debugger.GetApplicationCount(), 1);
        // The page's scripts arrive while the debugger is being enabled.
        QTimer::singleShot(0, [this] {
            endpoint.channel->Event("Debugger.scriptParsed", {{"scriptId", "7"}, {"url", "file:///srv/Site/lib.js"}});
        });
        debugger.Connect(0);
    }

    // Declared before the debugger, which keeps its address: members are destroyed in reverse
    // order, so the endpoint outlives the debugger.
    ScriptedEndpoint endpoint;
    CJSDebugger debugger{&endpoint};
    QStringList silent;
};
}

TEST(DebugCommandState, EnableMatrixOverTheThreeStates)
{
    using S = DebugSessionState;
    // The columns are the three session states. Break stays available at a break, whereas Stop
    // Debugging is offered only while the page runs. Stepping and inspecting need a break, and
    // breakpoint editing and the debugger windows work in all three states.
    const struct {
        int id;
        bool notConnected, running, atBreak;
    } cases[] = {
        {kIdStartDebug, true, false, false},     {kIdConnectDebugger, true, false, false},
        {kIdBreak, false, true, true},           {kIdStopDebugging, false, true, false},
        {kIdContinue, false, false, true},       {kIdStepInto, false, false, true},
        {kIdStepOver, false, false, true},       {kIdStepOut, false, false, true},
        {kIdRunToCursor, false, false, true},    {kIdInspectVariable, false, false, true},
        {kIdToggleBreakpoint, true, true, true}, {kIdClearAllBreakpoints, true, true, true},
        {kIdAddToWatch, true, true, true},       {kIdBreakpoints, true, true, true},
        {kIdWatch, true, true, true},            {kIdViewLocals, true, true, true},
        {kIdViewStackFrames, true, true, true},  {kIdDebuggerHelp, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDebugCommandEnabled(c.id, S::NotConnected), c.notConnected) << c.id;
        EXPECT_EQ(IsDebugCommandEnabled(c.id, S::Running), c.running) << c.id;
        EXPECT_EQ(IsDebugCommandEnabled(c.id, S::AtBreak), c.atBreak) << c.id;
    }
}

TEST(DebugCommandState, BreakpointEntriesSplitIntoPathAndZeroBasedLine)
{
    // The number in the text counts from 1 and the parsed line from 0, so [3] gives 2 and [0] is
    // rejected. Only the bracket at the end is the line number; brackets inside the path stay part
    // of it, and the spaces before the last one are dropped.
    const struct {
        const char* text;
        bool ok;
        const char* path;
        int line;
    } cases[] = {
        {"/srv/site/lib.js [3]", true, "/srv/site/lib.js", 2},
        {"/srv/site/lib.js   [12]", true, "/srv/site/lib.js", 11},
        {"/srv/a [old]/lib.js [7]", true, "/srv/a [old]/lib.js", 6},
        {"/srv/a [2]/x.js [1]", true, "/srv/a [2]/x.js", 0},
        {"/srv/site/lib.js", false, "", 0},
        {"/srv/site/lib.js [x]", false, "", 0},
        {"/srv/site/lib.js [0]", false, "", 0},
        {"/srv/site/lib.js [4", false, "", 0},
    };
    for (const auto& c : cases) {
        QString path;
        int line = -1;
        ASSERT_EQ(ParseBreakpointEntry(c.text, path, line), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(path, c.path) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        // An item made from the parts parses back to them.
        QString again;
        int againLine = -1;
        // Compares the parts and not the text, since an entry written with several spaces before
        // the bracket need not be formatted that way again.
        ASSERT_TRUE(ParseBreakpointEntry(FormatBreakpointEntry(path, line), again, againLine));
        EXPECT_EQ(again, path);
        EXPECT_EQ(againLine, line);
    }
}

TEST(JSDebuggerText, DocumentPathsAndValueTexts)
{
    // File addresses are decoded and lose their fragment. Addresses under the given root map into
    // its folder, so /sub/Lib.js becomes /var/www/sub/Lib.js. A path with .. and an address with
    // another host or port come back unchanged, so nothing outside the folder is named.
    const struct {
        const char* url;
        const char* path;
    } paths[] = {
        {"file:///srv/My%20Site/Lib.js", "/srv/My Site/Lib.js"},
        {"file:///srv/Site/page.html#part", "/srv/Site/page.html"},
        {"http://localhost/sub/Lib.js", "/var/www/sub/Lib.js"},
        {"http://localhost/a%20b.js", "/var/www/a b.js"},
        {"http://localhost/../etc/passwd", "http://localhost/../etc/passwd"},
        {"http://example.com/lib.js", "http://example.com/lib.js"},
        {"http://localhost:8080/lib.js", "http://localhost:8080/lib.js"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(CJSDebugger::DocumentPath(p.url, "http://localhost/", "/var/www"), p.path) << p.url;

    // Strings are shown in quotes to tell them from numbers and names. JSON has no NaN, so the
    // protocol sends it in unserializableValue. A description of several lines is cut after the
    // first, which leaves the head of a function or the message of an error without its stack.
    const struct {
        const char* json;
        const char* text;
    } values[] = {
        {R"({"type":"number","value":5,"description":"5"})", "5"},
        {R"({"type":"string","value":"a b"})", "\"a b\""},
        {R"({"type":"boolean","value":false})", "false"},
        {R"({"type":"undefined"})", "undefined"},
        {R"({"type":"object","subtype":"null","value":null})", "null"},
        {R"({"type":"number","unserializableValue":"NaN","description":"NaN"})", "NaN"},
        {R"({"type":"object","className":"Object","description":"Object","objectId":"1"})", "Object"},
        {R"({"type":"function","description":"function tick(n) {\n  x++;\n}"})", "function tick(n) {"},
        {R"({"type":"object","subtype":"error","className":"ReferenceError","objectId":"2",)"
         R"x("description":"ReferenceError: q is not defined\n    at eval (<anonymous>:1:1)\n    at tick (lib.js:3:5)"})x",
         "ReferenceError: q is not defined"},
    };
    for (const auto& v : values)
        EXPECT_EQ(CJSDebugger::ValueText(QJsonDocument::fromJson(v.json).object()), v.text) << v.json;
}

TEST_F(Session, OnlyTheSessionsOwnLoopbackEndpointIsAccepted)
{
    // Three addresses that fail the rule: another machine, the right machine with another port,
    // and the name localhost in place of the numeric address.
    for (const QByteArray& list : {TargetList("192.168.1.5", 9333), TargetList("127.0.0.1", 9444),
                                   TargetList("localhost", 9333)}) {
        endpoint.list = list;
        // Refreshing still succeeds and lists the page; the address is judged only when
        // connecting.
        ASSERT_TRUE(debugger.RefreshApplications());
        ASSERT_EQ(debugger.GetApplicationCount(), 1);
        try {
            debugger.Connect(0);
            // Reached only when Connect did not throw.
            FAIL() << list.constData();
        } catch (const CDebugError& e) {
            EXPECT_EQ(e.GetKind(), CDebugError::Refused);
        }
        // The refusal comes before a channel is opened, so nothing was sent to that address.
        EXPECT_EQ(endpoint.opened, 0);
    }
    // No browser answering: an empty list, no error.
    endpoint.list.clear();
    EXPECT_TRUE(debugger.RefreshApplications());
    EXPECT_EQ(debugger.GetApplicationCount(), 0);
}

TEST_F(Session, ASecondConnectIsRefusedAndTheFirstSessionSurvives)
{
    ConnectWithScript();
    ASSERT_TRUE(debugger.IsConnected());
    EXPECT_EQ(debugger.FindApplicationForFile("/srv/Site/Page.html"), 0);
    ASSERT_TRUE(debugger.RefreshDocumentNodes(0));
    // The page's own address comes first, followed by the script reported during connecting.
    EXPECT_EQ(debugger.GetApplication(0).documents,
              (QStringList{"file:///srv/Site/Page.html", "file:///srv/Site/lib.js"}));
    // Refreshing the list during a session must not disturb it: the next Connect is still refused.
    ASSERT_TRUE(debugger.RefreshApplications());
    try {
        debugger.Connect(0);
        FAIL();
    } catch (const CDebugError& e) {
        // A different kind from the one for a foreign address, so callers can tell a busy debugger
        // from a refused endpoint.
        EXPECT_EQ(e.GetKind(), CDebugError::Aborted);
    }
    EXPECT_EQ(endpoint.opened, 1);
    EXPECT_TRUE(debugger.IsConnected());
    // Needs an answer through the first channel, so it shows that the old session still works and
    // is not merely flagged as connected.
    debugger.SetBreakpoint("/srv/Site/lib.js", 2);
    EXPECT_EQ(debugger.GetBreakpointCount(), 1);
}

TEST_F(Session, BreakpointsFollowTheDocumentsOfThePage)
{
    ConnectWithScript();
    // Another letter case finds the document; a file the page does not load gets nothing.
    debugger.SetBreakpoint("/srv/site/LIB.js", 2);
    debugger.SetBreakpoint("/srv/Site/other.js", 4);
    ASSERT_EQ(debugger.GetBreakpointCount(), 1);
    QString title;
    int line = -1, state = 0;
    debugger.GetBreakpoint(0, title, line, state);
    // The record holds the address as the page reported it, not the path in the letter case the
    // caller used.
    EXPECT_EQ(title, "file:///srv/Site/lib.js");
    EXPECT_EQ(line, 2);
    // State 2 is an enabled breakpoint and state 1 a disabled one.
    EXPECT_EQ(state, 2);
    EXPECT_EQ(debugger.FindBreakpoint("/srv/Site/lib.js", 2), 0);

    debugger.EnableBreakpoint(0, false);
    debugger.GetBreakpoint(0, title, line, state);
    EXPECT_EQ(state, 1);
    // Disabling takes the breakpoint out of the browser but keeps the record here, so it can still
    // be read at index 0.
    EXPECT_EQ(endpoint.channel->sent.count("Debugger.removeBreakpoint"), 1);

    // The breakpoint is disabled at this point, and toggling deletes it instead of enabling it
    // again.
    debugger.ToggleBreakpoint("/srv/Site/lib.js", 2); // removes it
    EXPECT_EQ(debugger.GetBreakpointCount(), 0);
    debugger.ToggleBreakpoint("/srv/Site/lib.js", 2); // sets it again
    debugger.ToggleBreakpoint("/srv/Site/Page.html", 5);
    EXPECT_EQ(debugger.GetBreakpointCount(), 2);
    debugger.RemoveAllBreakpoints();
    EXPECT_EQ(debugger.GetBreakpointCount(), 0);
    // The list is empty, so index 0 is out of range and is reported by an exception.
    EXPECT_THROW(debugger.RemoveBreakpoint(0), CDebugError);
}

TEST_F(Session, BreakpointsMoveToTheLineTheBrowserChoseAndErrorsStopThePage)
{
    ConnectWithScript();
    QList<QList<QVariant>> moves;
    QObject::connect(&debugger, &CJSDebugger::breakpointMoved, [&](const QString& url, int from, int to) {
        moves << QList<QVariant>{url, from, to};
    });
    // A blank line: the browser places the breakpoint on the next line with code, at
    // once for a loaded script, later (when it is parsed) for one that is not.
    endpoint.channel->answer = [](const QString& method, const QJsonObject& params, QJsonObject& result) {
        if (method == "Debugger.setBreakpointByUrl") {
            const int line = params.value("lineNumber").toInt();
            result = {{"breakpointId", QString("bp%1").arg(line)}};
            if (line == 4)
                result.insert("locations", QJsonArray{QJsonObject{{"scriptId", "7"}, {"lineNumber", 6}}});
        }
        return true;
    };
    EXPECT_EQ(debugger.SetBreakpoint("/srv/Site/lib.js", 4), "bp4");
    debugger.SetBreakpoint("/srv/Site/Page.html", 9);
    endpoint.channel->Event("Debugger.breakpointResolved",
                            {{"breakpointId", "bp9"}, {"location", QJsonObject{{"scriptId", "8"}, {"lineNumber", 11}}}});
    // Makes script 9 known as other.js, so that the next event points to a document different from
    // the breakpoint's own.
    endpoint.channel->Event("Debugger.scriptParsed", {{"scriptId", "9"}, {"url", "file:///srv/Site/other.js"}});
    // A place in another document moves nothing.
    endpoint.channel->Event("Debugger.breakpointResolved",
                            {{"breakpointId", "bp9"}, {"location", QJsonObject{{"scriptId", "9"}, {"lineNumber", 2}}}});
    Pump();
    EXPECT_EQ(moves, (QList<QList<QVariant>>{{"file:///srv/Site/lib.js", 4, 6}, {"file:///srv/Site/Page.html", 9, 11}}));
    // The record is now found under the new line and no longer under the old one, which gives -1.
    // An editor has to follow breakpointMoved to keep its marks in step.
    EXPECT_EQ(debugger.FindBreakpoint("/srv/Site/lib.js", 6), 0);
    EXPECT_EQ(debugger.FindBreakpoint("/srv/Site/lib.js", 4), -1);
    EXPECT_EQ(debugger.FindBreakpointById("bp9"), 1);

    // Uncaught errors stop the page; the break carries the error's one-line message.
    EXPECT_TRUE(endpoint.channel->sent.contains("Debugger.setPauseOnExceptions"));
    QJsonObject paused = Paused("file:///srv/Site/lib.js", 7);
    paused.insert("reason", "exception");
    paused.insert("data", QJsonObject{{"type", "object"}, {"subtype", "error"},
                                      {"description", "TypeError: x.boom is not a function\n    at lib.js:8:3"}});
    endpoint.channel->Event("Debugger.paused", paused);
    Pump();
    ASSERT_TRUE(debugger.IsAtBreak());
    EXPECT_EQ(debugger.GetBreakError(), "TypeError: x.boom is not a function");
    // Continuing clears the error text, so the next break, which has an ordinary reason, does not
    // show the old message.
    debugger.Continue();
    EXPECT_EQ(debugger.GetBreakError(), "");
    endpoint.channel->Event("Debugger.paused", Paused("file:///srv/Site/lib.js", 7));
    Pump();
    EXPECT_EQ(debugger.GetBreakError(), "");
}

TEST_F(Session, TheTextOfADocumentOfThePage)
{
    // Without a session the text is empty; no exception is thrown.
    EXPECT_EQ(debugger.GetNodeText("file:///srv/Site/lib.js"), ""); // no session yet
    ConnectWithScript();
    endpoint.channel->answer = [](const QString& method, const QJsonObject& params, QJsonObject& result) {
        if (method == "Debugger.getScriptSource" && params.value("scriptId").toString() == "7")
            result = {{"scriptSource", "var a;\nvar b;\r\nvar c;\n"}};
        return true;
    };
    // Line ends are unified to CR LF. The second line already had one and must not get a second
    // CR, while the bare LF after the first and third lines is extended.
    EXPECT_EQ(debugger.GetNodeText("file:///srv/Site/lib.js"), "var a;\r\nvar b;\r\nvar c;\r\n");
    EXPECT_EQ(debugger.GetNodeText("file:///srv/Site/none.js"), "");
}

TEST_F(Session, ACallWithoutAnswerTimesOutAndASilentSetLeavesNoBreakpoint)
{
    ConnectWithScript();
    // Both methods are left without an answer, but they fail differently: Break throws, while
    // SetBreakpoint returns and simply records nothing.
    silent << "Debugger.pause" << "Debugger.setBreakpointByUrl";
    endpoint.channel->answer = endpoint.answer;
    QElapsedTimer t;
    t.start();
    try {
        debugger.Break();
        FAIL();
    } catch (const CDebugError& e) {
        EXPECT_EQ(e.GetKind(), CDebugError::Timeout);
    }
    // The limit is 300 ms; the lower bound leaves some room for coarse timers.
    EXPECT_GE(t.elapsed(), 250);
    debugger.SetBreakpoint("/srv/Site/lib.js", 2);
    EXPECT_EQ(debugger.GetBreakpointCount(), 0);
    // A call that ran out of time does not end the session.
    EXPECT_TRUE(debugger.IsConnected());
}

TEST_F(Session, BreaksAreDeliveredOnceAndOutsideProtocolCalls)
{
    ConnectWithScript();
    int breaks = 0;
    QObject::connect(&debugger, &CJSDebugger::breakHit, [&] { ++breaks; });
    endpoint.channel->Event("Debugger.paused", Paused("file:///srv/Site/lib.js", 2));
    // The state changes as soon as the event arrives, but the notification waits for the event
    // loop, so a handler cannot run in the middle of a protocol call.
    EXPECT_EQ(breaks, 0); // queued
    ASSERT_TRUE(debugger.IsAtBreak());
    // A second report of the same break (and a call in between) gives one notification.
    debugger.SetBreakpoint("/srv/Site/lib.js", 5);
    Pump();
    EXPECT_EQ(breaks, 1);
    QString title;
    int line = -1;
    debugger.GetBreakLocation(title, line);
    EXPECT_EQ(title, "file:///srv/Site/lib.js");
    EXPECT_EQ(line, 2);
    EXPECT_EQ(debugger.GetStackFrame(0).functionName, "tick");
    EXPECT_EQ(debugger.GetState(), CJSDebugger::AtBreak);

    debugger.StepOver();
    // Leaving the break makes its location invalid, so the calls below that need a break throw
    // until the next one is reported.
    EXPECT_EQ(debugger.GetState(), CJSDebugger::Running);
    EXPECT_THROW(debugger.GetBreakLocation(title, line), CDebugError);
    EXPECT_THROW(debugger.Continue(), CDebugError);
    // The refused Continue must not have led to another step.
    EXPECT_EQ(endpoint.channel->sent.count("Debugger.stepOver"), 1);
}

TEST_F(Session, AStepWhoseBreakIsReportedBeforeItsAnswerStaysAtTheBreak)
{
    ConnectWithScript();
    endpoint.channel->Event("Debugger.paused", Paused("file:///srv/Site/lib.js", 2));
    ScriptedChannel* channel = endpoint.channel;
    // Both events are delivered inside Send, before the reply is even queued. StepOver therefore
    // sees the new break first and its own answer afterwards, and that late answer must not set
    // the state back to running.
    channel->answer = [channel](const QString& method, const QJsonObject&, QJsonObject&) {
        if (method == "Debugger.stepOver") {
            channel->Event("Debugger.resumed", {});
            channel->Event("Debugger.paused", Paused("file:///srv/Site/lib.js", 3));
        }
        return true;
    };
    int breaks = 0;
    QObject::connect(&debugger, &CJSDebugger::breakHit, [&] { ++breaks; });
    // Delivers the notification of the first break, still queued from the event above, so that the
    // step's own break can be counted separately.
    Pump();
    ASSERT_EQ(breaks, 1);
    debugger.StepOver();
    ASSERT_TRUE(debugger.IsAtBreak());
    Pump();
    EXPECT_EQ(breaks, 2);
    QString title;
    int line = -1;
    debugger.GetBreakLocation(title, line);
    EXPECT_EQ(line, 3);
}

TEST_F(Session, ADroppedConnectionEndsTheSessionAndFailsTheWaitingCall)
{
    ConnectWithScript();
    silent << "Debugger.pause";
    endpoint.channel->answer = endpoint.answer;
    // Far above the 5 seconds checked below, so an early failure can only come from the dropped
    // connection and not from the time limit.
    debugger.SetCallTimeout(20000);
    int ended = 0;
    QObject::connect(&debugger, &CJSDebugger::sessionEnded, [&] { ++ended; });
    ScriptedChannel* channel = endpoint.channel;
    // Fires while Break is waiting, since that wait keeps the event loop running.
    QTimer::singleShot(50, [channel] { channel->Drop(); });
    QElapsedTimer t;
    t.start();
    try {
        debugger.Break();
        FAIL();
    } catch (const CDebugError& e) {
        // Closed and not Timeout: the waiting call learns of the drop at once.
        EXPECT_EQ(e.GetKind(), CDebugError::Closed);
    }
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(debugger.IsConnected());
    EXPECT_EQ(debugger.GetState(), CJSDebugger::NotConnected);
    Pump();
    // The end is announced exactly once, even though a call was failing at the same moment.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(debugger.GetBreakpointCount(), 0);
    // A new session can start.
    ConnectWithScript();
    EXPECT_TRUE(debugger.IsConnected());
}

TEST(DebugWatchList, ValuesComeFromBreaksAndFailuresShowTheirText)
{
    CDebugWatchList watches;
    watches.AddWatch("n");
    watches.AddWatch("missing");
    // A new watch has no value until a refresh at a break.
    EXPECT_EQ(watches.GetWatch(0).value, "");
    // Refresh calls the given function with each watch's expression. An exception from it does not
    // leave Refresh; its text becomes the value of that one watch, so a bad expression does not
    // cost the others their values.
    watches.Refresh([](const QString& e) -> QString {
        if (e == "n")
            return "3";
        throw CDebugError(CDebugError::Protocol, "missing is not defined");
    });
    EXPECT_EQ(watches.GetWatch(0).value, "3");
    EXPECT_EQ(watches.GetWatch(1).value, "missing is not defined");
    watches.ClearValues();
    // Only the values are cleared; the watch itself is still at index 0 for the next break.
    EXPECT_EQ(watches.GetWatch(0).value, "");
}
