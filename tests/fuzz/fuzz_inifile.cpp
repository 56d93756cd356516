// Settings text: any file loads; what is saved loads back to the same store.
#include "foundation/settings/inifile.h"
#include "fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cstdint>
#include <unistd.h>

namespace {
using Store = QMap<QByteArray, QMap<QByteArray, QByteArray>>;

// Reads the written form (header lines and key=value lines), independent of CIniFile.
Store ReadWrittenForm(const QByteArray& bytes)
{
    Store s;
    QByteArray section;
    bool have = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            s[section];
            have = true;
            continue;
        }
        FUZZ_CHECK(have);
        const int eq = line.indexOf('=');
        FUZZ_CHECK(eq >= 0);
        s[section][line.left(eq)] = line.mid(eq + 1);
    }
    return s;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TempPath(const char* name)
{
    // Memory-backed when possible: every save syncs its file to disk.
    static const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return folder + QStringLiteral("/quarn-fuzz-%1-%2").arg(getpid()).arg(QLatin1String(name));
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString in = TempPath("in.ini"), out1 = TempPath("out1.ini"), out2 = TempPath("out2.ini");
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CIniFile a;
    FUZZ_CHECK(a.Load(in));
    a.SetString(QStringLiteral("Fuzz"), QStringLiteral("Marker"), QStringLiteral("1")); // make it dirty
    FUZZ_CHECK(a.SaveAs(out1));

    CIniFile b;
    FUZZ_CHECK(b.Load(out1));
    b.SetString(QStringLiteral("Fuzz"), QStringLiteral("Marker"), QStringLiteral("1"));
    FUZZ_CHECK(b.SaveAs(out2));

    // By design a load drops the keys under an empty section name, and a header
    // line alone creates no section; compare what holds keys.
    auto comparable = [](Store s) {
        s.remove(QByteArray());
        for (auto it = s.begin(); it != s.end();)
            it = it->isEmpty() ? s.erase(it) : std::next(it);
        return s;
    };
    FUZZ_CHECK(comparable(ReadWrittenForm(ReadAll(out1))) == comparable(ReadWrittenForm(ReadAll(out2))));

    QFile::remove(in);
    QFile::remove(out1);
    QFile::remove(out2);
    return 0;
}
