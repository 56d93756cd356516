// The per-user profile file: any file reads; a write changes what the key and name
// written read and nothing else, and every kind of value reads back as written
// (one kind an input).
#include "platform/profilestore.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <QMap>
#include <cstdint>

using namespace platform;

namespace {
using Snapshot = QMap<QString, QMap<QString, QByteArray>>;

// Every read reads the whole file: the names looked at are capped, so that an
// input's cost stays near its size rather than its size squared.
constexpr int kNamesPerKey = 8;

// What the store answers for every key named in the file (as written and as the
// reader would meet it) and the first names it lists there.
Snapshot Take(const CProfileStore& store, const QStringList& keys)
{
    Snapshot s;
    for (const QString& key : keys) {
        if (NormalizeProfileKey(key) == QLatin1String("Fuzz/Key"))
            continue;
        auto& values = s[key];
        for (const QString& name : store.ValueNames(key).mid(0, kNamesPerKey)) {
            ProfileValue v;
            FUZZ_CHECK(store.Read(key, name, v));
            values[name] = QByteArray::number(v.type) + ':' + v.data;
        }
        values[QStringLiteral("\x01subkeys")] = store.SubKeys(key).join(QLatin1Char('\n')).toUtf8();
    }
    return s;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = WriteFuzzFile(QStringLiteral("Profile.ini"), input);
    CProfileStore store(path);

    QStringList keys{QString()};
    for (QByteArray line : input.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[') && line.endsWith(']') && keys.size() < 8)
            keys << QString::fromUtf8(line.mid(1, line.size() - 2));
    }
    const Snapshot before = Take(store, keys);

    // Each kind of value, its bytes taken from the input.
    const QByteArray bytes = input.left(64);
    QString text = QString::fromUtf8(bytes);
    text.truncate(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    std::uint32_t number = 0;
    for (int i = 0; i < 4 && i < bytes.size(); ++i)
        number |= std::uint32_t(std::uint8_t(bytes[i])) << (8 * i);
    const QString key = QStringLiteral("Fuzz\\Key");
    // One kind of value an input (each write is a locked rewrite of the whole file),
    // chosen by the input's size so that every kind meets every file.
    switch (size % 3) {
    case 0: {
        FUZZ_CHECK(store.WriteString(key, QStringLiteral("s"), text));
        QString textBack;
        FUZZ_CHECK(store.ReadString(key, QStringLiteral("s"), textBack) && textBack == text);
        break;
    }
    case 1: {
        FUZZ_CHECK(store.WriteDword(key, QStringLiteral("d"), number));
        std::uint32_t numberBack = 0;
        FUZZ_CHECK(store.ReadDword(key, QStringLiteral("d"), numberBack) && numberBack == number);
        // A deleted value reads no more.
        FUZZ_CHECK(store.DeleteValue(key, QStringLiteral("d")));
        ProfileValue gone;
        FUZZ_CHECK(!store.Read(key, QStringLiteral("d"), gone));
        break;
    }
    default: {
        FUZZ_CHECK(store.WriteBinary(key, QStringLiteral("b"), bytes));
        QByteArray bytesBack;
        FUZZ_CHECK(store.ReadBinary(key, QStringLiteral("b"), bytesBack) && bytesBack == bytes);
        break;
    }
    }

    Snapshot after = Take(store, keys);
    // The new key shows among the subkeys of the keys above it.
    for (auto it = after.begin(); it != after.end(); ++it) {
        const QString k = NormalizeProfileKey(it.key());
        if (k.isEmpty() || k == QLatin1String("Fuzz"))
            it.value()[QStringLiteral("\x01subkeys")] = before.value(it.key()).value(QStringLiteral("\x01subkeys"));
    }
    FUZZ_CHECK(after == before);
    FUZZ_CHECK(store.DeleteKey(key));
    FUZZ_CHECK(!store.KeyExists(key));
    return 0;
}
