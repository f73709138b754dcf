// Huge pages for the heap.
#include "solver/heap_pages.h"

#include <sys/mman.h>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "platform/process_memory.h"

namespace korvel::solver {

namespace {

// A block of `size` bytes from the heap itself. One beyond the largest the
// heap gives is taken there too, the allocator being told for that one call
// to map no block on its own (and then to map as many as it did before);
// without that setting the block is the largest the heap gives (`size` is
// then made its size).
char* HeapBlock(std::size_t& size)
{
    constexpr std::size_t LargestBlock = process::HeapBlockLimit - (std::size_t{2} << 20);
    if (size <= LargestBlock) return static_cast<char*>(std::malloc(size));
#if defined(M_MMAP_MAX)
    constexpr int MappedBlocks = 65536;  // the C library's own count
    ::mallopt(M_MMAP_MAX, 0);
    char* block = static_cast<char*>(std::malloc(size));
    ::mallopt(M_MMAP_MAX, MappedBlocks);
    return block;
#else
    size = LargestBlock;
    return static_cast<char*>(std::malloc(size));
#endif
}

}  // namespace

void* PrepareHeapInHugePages(std::uintmax_t bytes, bool holdHead)
{
    std::size_t size = static_cast<std::size_t>(std::min(bytes, LargestHugePagedHeap));
    char* block = HeapBlock(size);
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
