#pragma once
// The inter-program link: each program registers its program path and its link
// endpoint ("window") under its application id in the per-user profile; a sender
// looks the target up and sends it a code and a text, starting the program first
// when asked to. Only the same user, the known codes and texts up to 1 MiB pass.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class CLocalMessageServer;
}

// The number that stands for a program's main window: it names the program's link
// endpoint in the runtime folder.
using LinkWindow = quint32;

// Whether the link carries this code at all.
bool IsKnownLinkCode(quint32 code);
// The endpoint files are this prefix followed by the window (the process id).
inline constexpr char kLinkEndpointPrefix[] = "ostrany-link-";
// The endpoint path a window number names; empty without a safe runtime folder.
QString LinkEndpointPath(LinkWindow window);
// Whether the window is an existing one (its endpoint answers).
bool IsLinkWindow(LinkWindow window);

bool RegisterAppLink(const QString& appId, const QString& programPath, LinkWindow window);
// False when the path value is missing; window is 0 when its value is missing or not a number.
bool LookupAppLink(const QString& appId, QString& path, LinkWindow& window);
// Removes the program's values, only while they still name this window (a newer
// copy of the program may have registered since).
bool UnregisterAppLink(const QString& appId, LinkWindow window);

// True when the target answered nonzero.
bool SendAppCommand(LinkWindow sender, LinkWindow target, quint32 code, const QString& text);
// failMessageId: string-table id shown on failure, 0 for none.
bool SendToApp(const QString& appId, LinkWindow sender, quint32 code, const QString& text, bool startIfMissing,
               int failMessageId);

// How long SendToApp waits for a program it started to register afresh.
void SetAppLinkStartWait(int milliseconds);

// A program's receiving end: listens at the endpoint of its window number, accepts
// only the known codes and hands each message's text (as received) to the handler.
class CAppLink : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<quint32(quint32 code, const QByteArray& text, LinkWindow sender)>;

    explicit CAppLink(QObject* parent = nullptr);
    ~CAppLink() override;

    // window 0 takes the process id. False when the endpoint cannot be opened.
    bool Open(Handler handler, LinkWindow window = 0);
    // Registers the open endpoint under appId; Close removes the values again.
    bool Register(const QString& appId, const QString& programPath);
    void Close();

    LinkWindow Window() const { return m_window; }
    bool IsOpen() const;

private:
    std::unique_ptr<platform::CLocalMessageServer> m_server;
    LinkWindow m_window = 0;
    QString m_registeredId;
};
