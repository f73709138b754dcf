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

// Sets the heap that a run on a deck of this size touches (about eight times
// the deck: the stiffness matrix, the deck and its exact values, the
// residual's pieces and the refinement's tables) in huge pages: every page's first touch costs a fault,
// and on virtual machines that fault (10 to 40 µs) costs more than all the
// arithmetic; a huge page takes one fault for 512 small ones. The block is
// allocated, marked and freed at once: the heap keeps it
// (KeepFreedMemoryForReuse) and the run's tables are carved from it; a
// part of it that the run never touches costs nothing. It stays below the
// size from which the allocator maps blocks of their own. Its head, before
// the first huge page boundary, cannot be a huge page: it is taken at once
// and left untouched (`head`, freed by the caller when the run is over), so
// that the run's tables start at that boundary. A small deck needs no such
// help; a system without huge pages ignores the advice and the run faults as
// usual.
void PrepareHeap(std::uintmax_t deckBytes, void*& head)
{
    constexpr std::uintmax_t SmallDeck = 256 * 1024;
    constexpr std::uintmax_t LargestBlock = korvel::process::HeapBlockLimit - (std::uintmax_t{2} << 20);
    if (deckBytes < SmallDeck) return;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uintmax_t>(9 * deckBytes, LargestBlock));
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) return;
    const std::uintptr_t huge = std::uintptr_t{2} << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (start + size) & ~(huge - 1);
    if (last <= first) {
        std::free(block);
        return;
    }
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    std::free(block);
    // Less a little for the allocator's own words around the blocks.
    constexpr std::uintptr_t Words = 64;
    if (first - start > Words) head = std::malloc(first - start - Words);
}

}  // namespace

int main()
{
    korvel::process::KeepFreedMemoryForReuse();
    void* head = nullptr;
    int status = korvel::solver::ExitNoErrorFile;
    try {
        status = korvel::solver::RunSolverProgram(std::filesystem::current_path(),
                                                  [&head](std::uintmax_t deckBytes) { PrepareHeap(deckBytes, head); });
    } catch (const std::exception&) {
    }
    std::free(head);
    return status;
}
