// The four calls through which the static-analysis driver solves a load case
// with the external solver program, gathered in one table so that tests can
// put a fake solver in the program's place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_results.h"
#include "analysis/results/case_store.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"

namespace korvel::analysis {

// The tables of the deck written for a load case go with that case through
// the run to the reading of its results; the solver's tables are read into
// the tables the driver passes. A call that fails sets the run's
// AnalysisErrorText (and AnalysisErrorDetail) or raises KorvelError; the
// driver tests both after every call; the external cases' accuracy is taken
// into the run's AnalysisAccuracy.
struct ExternalSolverCalls {
    // Writes the external solver's input deck for load cases that share
    // their stiffness (one or more, in the order the deck holds them), its
    // tables in `deck`.
    std::function<void(AnalysisRun& run, core::AnalysisModelRec& model, const std::vector<int>& loadCases,
                       DeckTables& deck)>
        WriteSolverInput;
    // Runs the external solver program from the program folder on the deck in
    // the analysis work folder, whose tables `deck` holds, and waits for its end.
    std::function<void(AnalysisRun& run, const std::string& programFolder, const DeckTables& deck)> RunExternalSolver;
    // Reads the solver's output for the deck's load cases into `results` and
    // the store.
    std::function<void(AnalysisRun& run, core::AnalysisModelRec& model, const DeckTables& deck,
                       SolverResultTables& results, CaseStore& store, int nodeCount, int loadCaseCount,
                       int supportCount, int elementCount, const std::vector<int>& loadCases)>
        ReadExternalSolverResults;
    // Applies the external path's per-element correction to FT031 of all
    // load cases.
    std::function<void(AnalysisRun& run, const core::AnalysisModelRec& model)> RewriteStressFile;
    // RunExternalSolver in two halves (both given, or neither): the start,
    // giving the run (0 when it failed), and the wait for that run's end with
    // the tests of what it left. With them the driver starts the solver on
    // the first load case it treats before the built-in run and waits for it
    // after; without them every case runs in turn.
    std::function<int(AnalysisRun& run, const std::string& programFolder)> StartExternalSolver;
    std::function<void(AnalysisRun& run, int solverRun, const DeckTables& deck)> FinishExternalSolver;
};

// The calls in force: the program's own external solver unless a table has
// been registered. RegisterExternalSolver returns the table registered before
// (nullptr for the program's own); registering nullptr returns to it.
const ExternalSolverCalls& TheExternalSolver();
const ExternalSolverCalls* RegisterExternalSolver(const ExternalSolverCalls* calls);

}  // namespace korvel::analysis
