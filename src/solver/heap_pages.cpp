// Huge pages for the heap.
#include "solver/heap_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

#include "platform/process_memory.h"

namespace korvel::solver {

void* PrepareHeapInHugePages(std::uintmax_t bytes, bool holdHead)
{
    constexpr std::uintmax_t LargestBlock = process::HeapBlockLimit - (std::uintmax_t{2} << 20);
    const std::size_t size = static_cast<std::size_t>(std::min(bytes, LargestBlock));
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) return nullptr;
    const std::uintptr_t huge = std::uintptr_t{2} << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (start + size) & ~(huge - 1);
    if (last <= first) {
        std::free(block);
        return nullptr;
    }
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    std::free(block);
    // Less a little for the allocator's own words around the blocks.
    constexpr std::uintptr_t Words = 64;
    if (!holdHead || first - start <= Words) return nullptr;
    return std::malloc(first - start - Words);
}

}  // namespace korvel::solver
