// Huge pages for the part of the heap that a large run is about to touch.
#pragma once

#include <cstdint>

namespace korvel::solver {

// The most of the heap that PrepareHeapInHugePages sets in huge pages: well
// within the free memory the heap keeps at its end (256 MiB, see
// process::KeepFreedMemoryForReuse), so that the block stays in the heap
// when it is freed.
inline constexpr std::uintmax_t LargestHugePagedHeap = std::uintmax_t{192} << 20;

// Sets the next `bytes` of the process's heap (at most LargestHugePagedHeap;
// where the C library cannot be told to take a block beyond the heap's
// largest from the heap, at most that largest less 2 MiB) in huge pages:
// every page's first touch costs a fault, and on virtual machines that fault
// (10 to 40 µs) costs more than the arithmetic done in the page; a huge page
// takes one fault for 512 small ones. A block is allocated, marked and freed at once: the heap keeps it
// (process::KeepFreedMemoryForReuse, which the process must have called) and
// the tables allocated next are carved from it; a part of it that is never
// touched costs nothing. Its head, before the first huge page boundary,
// cannot be a huge page: with `holdHead` it is taken and returned untouched
// (the caller frees it when its run is over), so that the next tables start
// at that boundary; else it is left free and nullptr is returned. A system
// without huge pages ignores the advice, and the pages fault as usual.
void* PrepareHeapInHugePages(std::uintmax_t bytes, bool holdHead);

}  // namespace korvel::solver
