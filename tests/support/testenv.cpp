/*
 * Gives the test process a temporary folder tree of its own, and reads and writes files for the
 * tests. SetUpProcessEnvironment points the runtime, config and application folders there through
 * environment variables. It must run before the application object is made, because a GUI
 * application picks its platform plugin at that point.
 */
#include "support/testenv.h"

#include "platform/appfolder.h"
#include "platform/profilestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <memory>

namespace testenv {
namespace {
std::unique_ptr<QTemporaryDir>& Root()
{
    // As a static, the folder lasts until the process exits normally, when QTemporaryDir deletes
    // it.
    static std::unique_ptr<QTemporaryDir> root;
    return root;
}
}

void SetUpProcessEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Root() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quarn-test-XXXXXX"));
    const QString root = Root()->path();
    for (const char* sub : {"runtime", "config", "app"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The XDG rules want a runtime folder that only its owner can enter.
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("QUARN_APP_FOLDER", QFile::encodeName(root + QStringLiteral("/app")));
    platform::ResetExecutableFolder();
    platform::ResetUserProfile();
}

QString AppFolder() { return platform::ExecutableFolder(); }

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure.
    return f.write(bytes) == bytes.size();
}

QString Fixture(const QString& name) { return QStringLiteral(QUARN_FIXTURES "/") + name; }
}
