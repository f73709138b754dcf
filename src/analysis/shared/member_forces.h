// The member-force stages that both solver paths run after the displacements:
// end forces from the displacements (DSTRESS1) and the effects of member, CMQ
// and temperature loads with the centre moment (DSTRESS2, DSTRESS2_LC).
#pragma once

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"

namespace korvel::analysis {

// Writes FT031 from FT021: k·u of every element in member axes (frames N, Q,
// M at I and J; grids 0, Q, −M′ as the file holds them) and M(C) = 0; writes
// FT021 back unchanged. Failure: "エラー発生（IN DSTRESS1）".
void DSTRESS1(AnalysisRun& run);

// Adds the fixed-end forces of the element loads to FT031 and forms M(C).
// Failure: "エラー発生（IN DSTRESS2）".
void DSTRESS2(AnalysisRun& run);

// DSTRESS1 and DSTRESS2 one after the other with FT031 written once: the end
// forces go from the first to the second in memory, at the precision FT031
// gives them back (KeepMemberForcePrecision). The files, the texts and the failures
// are those of the two stages run one after the other.
void DSTRESS1And2(AnalysisRun& run);

// DSTRESS2 on end forces F as FT031 would hold them: adds the element-load
// effects and writes FT031, F's storage becoming what is remembered of the
// file (F is left empty). Failure: "エラー発生（IN DSTRESS2）".
// With `asFiled` false, F holds the end forces as worked out: each value is
// brought to the precision FT031 gives it back where a load effect or the
// centre moment uses it, and the others go to FT031 as they are (their lines
// are those of the values FT031 gives back, see WritesItsOwnLine).
void AddMemberLoadEffects(AnalysisRun& run, CaseMatrix&& F, bool asFiled = true);

// Rebuilds only M(C) of FT031 (the end values are final): the simple-beam
// centre moments of member and CMQ loads minus (M(I) − M(J))/2.
// Failure: "エラー発生（IN DSTRESS2）".
void DSTRESS2_LC(AnalysisRun& run);
// DSTRESS2_LC on member forces F as FT031 would hold them, writing FT031.
void RebuildCentreMoments(AnalysisRun& run, CaseMatrix& F);

}  // namespace korvel::analysis
