// The table of external-solver calls and the program's own entries.
#include "analysis/driver_external.h"

#include <utility>

#include "analysis/external/solver_input.h"
#include "analysis/external/solver_results.h"
#include "analysis/external/solver_run.h"

namespace korvel::analysis {

namespace {

// The deck writer, the run of anaKorvel and the result reader of the
// external-solver interface.
const ExternalSolverCalls& ProgramCalls()
{
    static const ExternalSolverCalls calls{
        [](AnalysisRun& run, core::AnalysisModelRec& model, const std::vector<int>& loadCases, DeckTables& deck) {
            WriteSolverInput(run, model, loadCases, deck);
        },
        [](AnalysisRun& run, const std::string& programFolder, const DeckTables& deck) {
            std::string folder = programFolder;
            RunExternalSolver(run, folder, deck);
        },
        [](AnalysisRun& run, core::AnalysisModelRec& model, const DeckTables& deck, SolverResultTables& results,
           CaseStore& store, int nodeCount, int loadCaseCount, int supportCount, int elementCount,
           const std::vector<int>& loadCases) {
            ReadExternalSolverResults(run, model, deck, results, store, nodeCount, loadCaseCount, supportCount,
                                      elementCount, loadCases);
        },
        [](AnalysisRun& run, const core::AnalysisModelRec& model) { RewriteStressFile(run, model); },
        [](AnalysisRun& run, const std::string& programFolder) {
            std::string folder = programFolder;
            return StartExternalSolver(run, folder);
        },
        [](AnalysisRun& run, int solverRun, const DeckTables& deck) { FinishExternalSolver(run, solverRun, deck); },
    };
    return calls;
}

const ExternalSolverCalls* g_registered = nullptr;

}  // namespace

const ExternalSolverCalls& TheExternalSolver() { return g_registered != nullptr ? *g_registered : ProgramCalls(); }

const ExternalSolverCalls* RegisterExternalSolver(const ExternalSolverCalls* calls)
{
    return std::exchange(g_registered, calls);
}

}  // namespace korvel::analysis
