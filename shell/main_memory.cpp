// The program's operator new: as the standard one, but a big block (the editing
// component's text and style buffers of a large file) is backed by huge pages
// before anything is written to it. Only the program is built with this; the test
// programs and the sanitizer build keep the library's own.
#include "platform/hugepages.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    for (;;) {
        if (void* block = std::malloc(bytes)) {
            if (bytes >= platform::kHugePageBlockBytes)
                platform::AdviseHugePages(block, bytes);
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
