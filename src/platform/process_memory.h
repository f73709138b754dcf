// How the process's allocator deals with memory that is freed.
#pragma once

#include <cstddef>

namespace korvel::process {

// The largest block that comes from the heap once KeepFreedMemoryForReuse
// has run; larger ones are mapped on their own.
inline constexpr std::size_t HeapBlockLimit = 32 * 1024 * 1024;

// Keeps freed memory in the process for the next allocations instead of
// handing it back to the system at once: blocks up to 32 MiB come from the
// process's heap, and up to 256 MiB left free at the heap's end stay there.
// An analysis allocates and frees tens of megabytes of tables and texts;
// memory taken back from the system costs a page fault for every 4 KiB
// touched again, which on some machines is as slow as the analysis's own
// arithmetic. Called once at the start of a program; does nothing where the
// C library has no such setting.
void KeepFreedMemoryForReuse();

}  // namespace korvel::process
