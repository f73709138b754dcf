// The stages of the in-core solver path for models of at most 29 nodes
// without same-displacement groups: element stiffness and load vectors
// (DSOLVE_1), assembly and solution (DSOLVE_2A), spring reactions (DREAC_A).
// Each reads the run's model and the files of the stages before it, writes its own
// files into AnalysisWorkFolder and reports failure through AnalysisErrorText.
#pragma once

#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

// Writes FT008 (load vectors), FT009 (element and spring stiffness records,
// short form) and FT013 (shared horizontal displacement numbers); sets the
// solver work counts. Failure: "エラー発生（IN DSOLVE_1）".
void DSOLVE_1(AnalysisRun& run);

// Assembles FT009, solves every load case of FT008, writes FT021, FT022 and
// FT022A and deletes FT013. An unstable structure is shown in a message box
// first. Failure: "エラー発生（IN DSOLVE_2A）".
void DSOLVE_2A(AnalysisRun& run);

// Replaces the reactions of sprung equations in FT022 by the spring forces
// −k × displacement (all cards of a node added) and writes FT022A again.
// Failure: "エラー発生（IN DREAC_A）".
void DREAC_A(AnalysisRun& run);

}  // namespace korvel::analysis
