// anaKorvel: the external solver program, run in its working folder.
#include <malloc.h>

#include <exception>
#include <filesystem>

#include "solver/solver_program.h"

int main()
{
    // Large blocks come from the heap and what is freed stays there, so that
    // each stage reuses the memory of the one before instead of having the
    // system map it afresh (each new page costs a fault).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    try {
        return korvel::solver::RunSolverProgram(std::filesystem::current_path());
    } catch (const std::exception&) {
        return korvel::solver::ExitNoErrorFile;
    }
}
