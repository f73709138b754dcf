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

// Sets the heap that a run on a deck of this size touches (about seven times
// the deck: the stiffness matrix, the deck and its exact values, the
// residual's tables) in huge pages: every page's first touch costs a fault,
// and on virtual machines that fault (10 to 40 µs) costs more than all the
// arithmetic; a huge page takes one fault for 512 small ones. The block is
// allocated, marked and freed at once: the heap keeps it
// (KeepFreedMemoryForReuse) and the run's tables are carved from it; a
// part of it that the run never touches costs nothing. It stays below the
// size from which the allocator maps blocks of their own. A small deck needs
// no such help; a system without huge pages ignores the advice and the run
// faults as usual.
void PrepareHeap(std::uintmax_t deckBytes)
{
    constexpr std::uintmax_t SmallDeck = 256 * 1024;
    constexpr std::uintmax_t LargestBlock = korvel::process::HeapBlockLimit - (std::uintmax_t{2} << 20);
    if (deckBytes < SmallDeck) return;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uintmax_t>(8 * deckBytes, LargestBlock));
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) return;
    const std::uintptr_t huge = std::uintptr_t{2} << 20;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(huge - 1);
#ifdef MADV_HUGEPAGE
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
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
