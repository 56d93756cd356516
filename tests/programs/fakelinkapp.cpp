// A stand-in for a program of the inter-program link. Started without arguments,
// as the link starts programs; the environment says what to do:
//   FAKE_LINK_APPID    id to register under (default "PVL")
//   FAKE_LINK_DELAY_MS wait before registering (default 0)
//   FAKE_LINK_EXIT     "1": end at once without registering
//   FAKE_LINK_LOG      file that receives one line "<code>:<text>" per message
// It ends after its first message, or after 20 s.
#include "foundation/app/applink.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qgetenv("FAKE_LINK_EXIT") == "1")
        return 0;
    QThread::msleep(qEnvironmentVariableIntValue("FAKE_LINK_DELAY_MS"));
    QString id = qEnvironmentVariable("FAKE_LINK_APPID");
    if (id.isEmpty())
        id = QStringLiteral("PVL");
    const QString log = qEnvironmentVariable("FAKE_LINK_LOG");
    CAppLink link;
    const bool open = link.Open([&](quint32 code, const QByteArray& text, LinkWindow) -> quint32 {
        QFile f(log);
        if (f.open(QIODevice::Append))
            f.write(QByteArray::number(code) + ':' + text + '\n');
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return 1;
    });
    if (!open || !link.Register(id, QCoreApplication::applicationFilePath()))
        return 2;
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
