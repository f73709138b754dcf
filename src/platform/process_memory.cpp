// The allocator settings of the program's processes.
#include "platform/process_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace korvel::process {

void KeepFreedMemoryForReuse()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // HeapBlockLimit is the largest threshold the allocator accepts on 64-bit machines.
    constexpr int kKeptAtEnd = 256 * 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(HeapBlockLimit));
    ::mallopt(M_TRIM_THRESHOLD, kKeptAtEnd);
#endif
}

}  // namespace korvel::process
