// Big blocks are advised to be backed by huge pages; small ones are left alone.
#include "platform/hugepages.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

using namespace platform;

namespace {
// The "VmFlags" of the mapping holding the address, from /proc/self/smaps.
QByteArray FlagsOfMapping(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return QByteArray();
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool ok1 = false, ok2 = false;
            const auto from = line.left(dash).toULongLong(&ok1, 16);
            const auto to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) {
                inside = at >= from && at < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:"))
            return line.mid(8).trimmed();
    }
    return QByteArray();
}

bool HasHugeAdvice(const void* address)
{
    return FlagsOfMapping(address).split(' ').contains("hg");
}

TEST(HugePages, WholeHugePagesOfABigBlockAreAdvisedAndItsBytesKept)
{
    const std::size_t bytes = std::size_t(16) << 20;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    AdviseHugePages(block, bytes);
    std::memset(block, 0x5a, bytes);
    const std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto firstWhole = (reinterpret_cast<std::uintptr_t>(block) + huge - 1) & ~(huge - 1);
    EXPECT_TRUE(HasHugeAdvice(reinterpret_cast<void*>(firstWhole)));
    EXPECT_TRUE(HasHugeAdvice(block + bytes - huge - 1));
    EXPECT_EQ(block[0], 0x5a);
    EXPECT_EQ(block[bytes - 1], 0x5a);
    std::free(block);
}

TEST(HugePages, BlocksHoldingNoWholeHugePageAreLeftAlone)
{
    // A fresh mapping of its own: heap memory may sit in a region that other
    // tests of this program advised already.
    const std::size_t huge = std::size_t(2) << 20;
    void* mapped = mmap(nullptr, 4 * huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* block = reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(mapped) + huge - 1) & ~(huge - 1));
    unsigned char* inner = block + huge / 2;
    AdviseHugePages(inner, huge);                 // 1 MiB .. 3 MiB: no whole page
    AdviseHugePages(nullptr, 8 * huge);           // nothing to advise
    EXPECT_FALSE(HasHugeAdvice(block + huge + 4096));
    munmap(mapped, 4 * huge);
}
} // namespace
