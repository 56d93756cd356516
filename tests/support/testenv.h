#pragma once
// Shared test helpers: a private environment per test process and small file utilities.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testenv {
// Called once by the test mains: private XDG_RUNTIME_DIR and XDG_CONFIG_HOME,
// offscreen platform when unset, and a private program folder (QUARN_APP_FOLDER)
// that starts empty.
void SetUpProcessEnvironment();

// The private program folder of this test process, ending in '/'.
QString AppFolder();

// Reads / writes whole files as bytes.
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

// A fixture file's path (tests/fixtures/<name>).
QString Fixture(const QString& name);
}
