// The solver stages for plane frames with same-displacement groups (analysis
// type 2 with groups): all nodes of a group share one horizontal displacement.
// In-core (up to 29 nodes): DSOLVE_2B and DREAC_B after DSOLVE_1. Paged (30
// nodes and more): DFORWARB and DBACK_B after DMATRIX, then DREAC_C and
// HeldGroupReactions. A group is held in X when any of its nodes is fixed in
// X; its horizontal reaction is reported at its first such node.
#pragma once

#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

struct PagedFactors;

// The most group degrees of freedom the paged path's group equations, held
// whole in memory, may have: in the stages the groups plus the nodes free in
// X outside every group; in the path run in memory, whose band holds the X
// of a node that alone carries its shared variable, the shared variables of
// several nodes.
constexpr int MaxPagedGroupDofs = 2000;

// Solves the grouped system of FT013, FT008 and FT009 (short form) in memory:
// two equations per node (V, θ) and one per shared horizontal variable.
// Writes FT021 and deletes FT013. An unstable structure is shown in a
// message box first. Failure: "エラー発生（IN DSOLVE_2B）".
void DSOLVE_2B(AnalysisRun& run);

// Support reactions of the in-core grouped path from FT008, FT009 and FT021;
// writes FT022 and FT022A. Failure: "エラー発生（IN DREAC_B）".
void DREAC_B(AnalysisRun& run);

// Forward elimination of the paged grouped path: assembles FT009 node step
// by node step into a band of two equations per node, keeps the group
// equations whole in memory, writes the reduced rows to STIFF with the index
// SAKUIN, solves the group equations and writes their displacements to FT021;
// how the rows and the group equations were reduced goes to LastPagedFactors
// for DBACK_B. An unstable structure is shown in a message box first.
// Failure: "エラー発生（IN DFORWARB）".
void DFORWARB(AnalysisRun& run, PagedFactors& LastPagedFactors);

// Back substitution of the paged grouped path: reads the rows of STIFF from
// the last to the first with the group displacements of FT021, writes the
// displacement file FT021 (refined with LastPagedFactors, which DFORWARB left
// and which it empties) and deletes STIFF, SAKUIN and FT013.
// Failure: "エラー発生（IN DBACK_B）".
void DBACK_B(AnalysisRun& run, PagedFactors& LastPagedFactors);

// Completes the reactions that DREAC_C wrote for a grouped model: the X
// reaction of every held group becomes the sum over its nodes of the element
// end forces minus the loads, at its first node fixed in X, and 0 at its
// other nodes. Rewrites FT022 and FT022A; does nothing when no group is held.
// Failure: "エラー発生（IN DREAC_C）".
void HeldGroupReactions(AnalysisRun& run);

}  // namespace korvel::analysis
