// The external solver's input deck "FT999.INP": one load case of the solver's
// model (or several that share their stiffness) renumbered into deck nodes,
// materials, section sets, fixed-end sets, beam pieces, boundary elements and
// nodal loads, written in fixed columns.
#pragma once

#include <string>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"

namespace korvel::analysis {

inline constexpr const char* SolverInputFileName = "FT999.INP";

// Builds the tables of the load case's deck anew in `deck` and writes
// "FT999.INP" in AnalysisWorkFolder, and beside it the deck's companion of exact values
// "FT999.EXV" (the values whose digits the deck's fields do not hold, for
// that deck only; solver/deck_companion.h). For a plane frame with same-displacement groups it frees
// the fixed X restraints of the group nodes that do not hold their group, in
// the model passed in. A model the deck cannot carry (a plane grid, a count
// that does not fit the deck's fields, an element load that cannot be
// evaluated) or a file that cannot be written sets AnalysisErrorText
// ("エラー発生（IN WriteSolverInput）") and AnalysisErrorDetail; no deck or
// companion is then left behind.
void WriteSolverInput(AnalysisRun& run, core::AnalysisModelRec& model, int loadCase, DeckTables& deck);

// The same for several load cases in one deck (`loadCases`, in the order the
// deck holds them), whose supports and forced displacements are the same
// (those of the first are written): one stiffness, and the loads of each
// case (deck_tables.h). One case gives the deck WriteSolverInput above writes.
void WriteSolverInput(AnalysisRun& run, core::AnalysisModelRec& model, const std::vector<int>& loadCases,
                      DeckTables& deck);

// The deck's lines as written to the file (UTF-8 in memory), from the tables
// as they stand.
std::vector<std::string> SolverInputLines(const DeckTables& deck);

}  // namespace korvel::analysis
