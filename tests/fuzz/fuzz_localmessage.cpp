// The local-message header, over a real local socket: whatever bytes a peer of the
// same user sends, the server answers at most one message, whose text is the
// framed length of bytes after the header, and refuses texts above the limit.
#include "platform/localmessage.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <cstdint>

using namespace platform;

namespace {
struct Seen {
    int calls = 0;
    quint32 code = 0;
    QByteArray text;
    quint64 sender = 0;
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_localmessage";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static Seen seen;
    static CLocalMessageServer* server = [] {
        auto* s = new CLocalMessageServer;
        FUZZ_CHECK(s->Listen(FuzzFolder() + QStringLiteral("endpoint")));
        s->SetHandler([](quint32 code, const QByteArray& text, quint64 sender) {
            ++seen.calls;
            seen.code = code;
            seen.text = text;
            seen.sender = sender;
            return code ^ 0x5a5a5a5au;
        });
        // Odd codes are refused, as a program's filter refuses codes it does not serve.
        s->SetCodeFilter([](quint32 code) { return (code & 1) == 0; });
        return s;
    }();
    if (size > 4096)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    seen = Seen();

    QLocalSocket peer;
    peer.connectToServer(server->EndpointPath());
    FUZZ_CHECK(peer.waitForConnected(1000));
    peer.write(bytes);
    peer.flush();
    quint64 sender = 0;
    quint32 code = 0, length = 0;
    {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_6_4);
        in >> sender >> code >> length;
    }
    const bool header = bytes.size() >= 16;
    const quint32 textLength = length == 0xFFFFFFFFu ? 0 : length;
    const bool refused = header && ((code & 1) || textLength > quint32(kMaxLocalMessageText));
    const bool whole = header && !refused && quint64(bytes.size()) >= 16 + quint64(textLength);

    // The server answers a whole message (or a refusal) with one number and hangs
    // up; an incomplete one gets nothing: a few turns of the loop let it read.
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    const int limit = refused || whole ? 2000 : 0;
    for (int turn = 0; turn < 4 || (clock.elapsed() < limit && answer.size() < 4); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += peer.readAll();
    }
    peer.abort();
    // The server's side of the connection goes as in the program's event loop.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FUZZ_CHECK(seen.calls == (whole ? 1 : 0));
    if (whole) {
        FUZZ_CHECK(seen.code == code && seen.sender == sender && seen.text == bytes.mid(16, textLength));
    }
    if (refused || whole) {
        QDataStream in(answer);
        quint32 result = 0xFFFFFFFFu;
        in >> result;
        FUZZ_CHECK(answer.size() == 4);
        FUZZ_CHECK(result == (whole ? (code ^ 0x5a5a5a5au) : 0u));
    }
    return 0;
}
