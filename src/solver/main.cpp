// anaKorvel: the external solver program, run in its working folder.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/process_memory.h"
#include "solver/solver_program.h"

namespace {

// Maps at once, in one call, the heap that a run on a deck of this size
// touches (about four times the deck), instead of taking a page fault for
// every page on its first touch: on some machines those faults cost more than
// all the arithmetic. A small deck needs no such help.
void PrepareHeap(std::uintmax_t deckBytes)
{
    constexpr std::uintmax_t SmallDeck = 256 * 1024;
    if (deckBytes < SmallDeck) return;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uintmax_t>(4 * deckBytes, korvel::process::HeapBlockLimit / 2));
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) return;
    const std::uintptr_t page = 4096;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
    // A system without MADV_POPULATE_WRITE refuses it; the run then faults as usual.
#ifdef MADV_POPULATE_WRITE
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
    std::free(block);
}

}  // namespace

int main()
{
    korvel::process::KeepFreedMemoryForReuse();
    try {
        return korvel::solver::RunSolverProgram(std::filesystem::current_path(), PrepareHeap);
    } catch (const std::exception&) {
        return korvel::solver::ExitNoErrorFile;
    }
}
