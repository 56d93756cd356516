#pragma once
#include <cstddef>

namespace platform {
// Blocks from this size on are worth backing by huge pages.
constexpr std::size_t kHugePageBlockBytes = std::size_t(4) << 20;

// Asks the kernel to back the whole 2 MiB pages inside a block not yet written to
// by huge pages. Filling a file's worth of memory page by page is slow (one fault
// every 4 KiB, dear on virtual machines); with huge pages it is one fault every
// 2 MiB. Does nothing where the kernel has no such pages or the block is small.
void AdviseHugePages(void* block, std::size_t bytes);
}
