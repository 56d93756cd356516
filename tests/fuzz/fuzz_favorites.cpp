// Favorites' shortcut files: any file gives an address or none; an address is a
// value of the file, and a folder of shortcuts builds a menu whose commands each
// have the address of their file.
#include "browser/favorites.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        QDir().mkpath(FuzzFolder() + QStringLiteral("fav/sub"));
        return true;
    }();
    (void)ready;
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = WriteFuzzFile(QStringLiteral("fav/a.url"), input);
    WriteFuzzFile(QStringLiteral("fav/sub/b.URL"), input);
    const QString address = ReadShortcutAddress(file);
    FUZZ_CHECK(!address.contains(QLatin1Char('\n')));
    FUZZ_CHECK(address == address.trimmed() || address.isEmpty());
    if (!address.isEmpty())
        FUZZ_CHECK(QString::fromUtf8(input).contains(address));

    QList<FavoriteItem> menu;
    QStringList addresses;
    FUZZ_CHECK(BuildFavorites(FuzzFolder() + QStringLiteral("fav"), 1000, 0, menu, addresses) == 2);
    FUZZ_CHECK(menu.size() == 2 && menu[0].IsSubMenu() && menu[0].name == QLatin1String("sub"));
    FUZZ_CHECK(menu[1].name == QLatin1String("a") && addresses.size() == 2);
    FUZZ_CHECK(addresses[menu[1].command - 1000] == address);
    FUZZ_CHECK(addresses[menu[0].children.value(0).command - 1000] == address);
    return 0;
}
