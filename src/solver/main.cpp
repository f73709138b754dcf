// anaKorvel: the external solver program, run in its working folder.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/process_memory.h"
#include "solver/heap_pages.h"
#include "solver/solver_program.h"

namespace {

// The heap that a run on a deck of this size touches (about eight times the
// deck: the stiffness matrix, the deck and its exact values, the residual's
// pieces and the refinement's tables) in huge pages, the run's tables
// starting at the first huge page boundary (`head`, freed by the caller when
// the run is over). A small deck needs no such help.
void PrepareHeap(std::uintmax_t deckBytes, void*& head)
{
    constexpr std::uintmax_t SmallDeck = 256 * 1024;
    if (deckBytes < SmallDeck) return;
    head = korvel::solver::PrepareHeapInHugePages(9 * deckBytes, true);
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
