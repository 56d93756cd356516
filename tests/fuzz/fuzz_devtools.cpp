// What the script debugger reads from the browser's debugging protocol. The input's
// lines are, in turn: the target list, then what the browser sends whenever the
// debugger calls it: events (objects with a "method") as they come, then the
// answer, which is sent at once, or later ("@" first), or the connection ends
// instead ("~"). Any such browser leaves the debugger in a sound state; a document
// address mapped onto the local server's folder stays inside that folder.
#include "langtools/jsdebugger.h"
#include "fuzzcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace {
constexpr quint16 kPort = 9222;

struct Script {
    QList<QByteArray> lines;
    int next = 1;
    bool More() const { return next < lines.size(); }
};

class Channel : public IDebugChannel {
public:
    explicit Channel(Script& script) : m_script(script) {}
    ~Channel() override { *m_alive = false; }
    void Send(const QByteArray& message) override
    {
        const int id = QJsonDocument::fromJson(message).object().value(QLatin1String("id")).toInt();
        while (m_script.More()) {
            const QJsonObject event = QJsonDocument::fromJson(m_script.lines[m_script.next]).object();
            if (!event.contains(QLatin1String("method")))
                break;
            ++m_script.next;
            Deliver(m_script.lines[m_script.next - 1]);
        }
        QByteArray answer = m_script.More() ? m_script.lines[m_script.next++] : QByteArray("{}");
        if (answer.startsWith('~')) {
            if (onClosed)
                onClosed();
            return;
        }
        const bool later = answer.startsWith('@');
        if (later)
            answer.remove(0, 1);
        QJsonObject object = QJsonDocument::fromJson(answer).object();
        if (object.isEmpty()) {
            Deliver(answer); // not an answer: the client ignores it
            object.insert(QStringLiteral("result"), QJsonObject());
        }
        object.insert(QStringLiteral("id"), id);
        const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
        if (!later) {
            Deliver(text);
            return;
        }
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(0, [this, alive, text] {
            if (alive.lock() && *alive.lock())
                Deliver(text);
        });
    }
    void Close() override {}

private:
    void Deliver(const QByteArray& text)
    {
        if (onMessage)
            onMessage(text);
    }
    Script& m_script;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class Endpoint : public IDebugEndpoint {
public:
    explicit Endpoint(Script& script) : m_script(script) {}
    bool FetchTargetList(quint16 port, int, QByteArray& body, QString&) override
    {
        FUZZ_CHECK(port == kPort);
        body = m_script.lines.value(0);
        return true;
    }
    std::unique_ptr<IDebugChannel> Open(const QUrl& url, int, QString&) override
    {
        FUZZ_CHECK(url.host() == QLatin1String("127.0.0.1") && url.port() == kPort);
        return std::make_unique<Channel>(m_script);
    }

private:
    Script& m_script;
};

// Runs what is queued, as the program's event loop would, objects left for later
// deletion included (processEvents alone leaves those to a loop that never runs here).
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

template <typename F>
void Try(F step)
{
    try {
        step();
    } catch (const CDebugError&) {
    }
    Settle();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_devtools";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // Addresses on the local server map below its folder and never above it.
    const QString root = QStringLiteral("/srv/site/");
    const QString path = CJSDebugger::DocumentPath(QString::fromUtf8(input.left(input.indexOf('\n'))),
                                                   QStringLiteral("http://127.0.0.1:8080/base/"), root);
    // cleanPath drops the folder's own trailing slash: the root itself is inside.
    if (path.startsWith(root))
        FUZZ_CHECK((QDir::cleanPath(path) + QLatin1Char('/')).startsWith(root));

    Script script;
    script.lines = input.split('\n');
    Endpoint endpoint(script);
    {
        CJSDebugger debugger(&endpoint);
        debugger.SetPort(kPort);
        debugger.SetCallTimeout(2000);
        debugger.RefreshApplications();
        Try([&] { debugger.Connect(0); });
        if (debugger.IsConnected()) {
            Try([&] { debugger.RefreshDocumentNodes(0); });
            const CJSDebugger::CRemoteDebugApp app = debugger.GetApplication(0);
            for (const QString& document : app.documents.mid(0, 4)) {
                debugger.ToggleBreakpoint(CJSDebugger::DocumentPath(document), 3);
                Try([&] { debugger.EnableBreakpoint(0, false); });
                Try([&] { debugger.EnableBreakpoint(0, true); });
            }
            Try([&] { debugger.Break(); });
            for (int round = 0; round < 2 && debugger.IsAtBreak(); ++round) {
                Try([&] {
                    const int frames = debugger.GetStackFrameCount();
                    FUZZ_CHECK(frames > 0);
                    for (int f = 0; f < frames && f < 4; ++f) {
                        const CJSDebugger::DebugStackFrame frame = debugger.GetStackFrame(f);
                        const CJSDebugger::DebugValue value = debugger.Evaluate(QStringLiteral("this"), f);
                        if (!value.objectId.isEmpty())
                            debugger.GetProperties(value.objectId);
                        for (const CJSDebugger::DebugScope& scope : frame.scopes.mid(0, 2))
                            debugger.GetProperties(scope.objectId);
                    }
                });
                Try([&] { debugger.StepOver(); });
            }
            Try([&] { debugger.RemoveAllBreakpoints(); });
            Try([&] { debugger.Continue(); });
        }
        debugger.Disconnect();
        FUZZ_CHECK(debugger.GetState() == CJSDebugger::NotConnected);
    }
    Settle();
    return 0;
}
