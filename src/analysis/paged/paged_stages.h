// The stages of the paged band solver path for models of 30 nodes and more
// without same-displacement groups: element and spring records with the load
// vectors (DMATRIX), forward elimination into STIFF (DFORWARA), back
// substitution (DBACK_A) and reactions (DREAC_C). Each reads the run's model and
// the files of the stages before it, writes its own files into
// AnalysisWorkFolder and reports failure through AnalysisErrorText.
#pragma once

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/node_renumbering.h"  // MaxPagedBandNodes

namespace korvel::analysis {

struct PagedFactors;

// Writes FT008 (load vectors times the nodes' frame factors), FT009 (the
// element and spring records node step by node step, each with its share of
// the load vectors), FT011 (records per node step) and FT013 (group numbers);
// sets the solver work counts. Failure: "エラー発生（IN DMATRIX）".
void DMATRIX(AnalysisRun& run);

// Assembles FT009 node step by node step into the node band, reduces each
// node's equations and writes them as row records to STIFF with the index
// SAKUIN; how each row was reduced goes to LastPagedFactors for DBACK_A. An
// unstable structure is shown in a message box first.
// Failure: "エラー発生（IN DFORWARA）".
void DFORWARA(AnalysisRun& run, PagedFactors& LastPagedFactors);

// Reads the rows of STIFF from the last to the first, writes the
// displacements FT021 (refined with LastPagedFactors, which DFORWARA left and
// which it empties) and deletes STIFF, SAKUIN and FT013.
// Failure: "エラー発生（IN DBACK_A）".
void DBACK_A(AnalysisRun& run, PagedFactors& LastPagedFactors);

// Support reactions from FT021 and the records of FT009 (spring directions:
// the force of all the node's spring cards); writes FT022 and FT022A and
// deletes FT008, FT009 and FT011. Failure: "エラー発生（IN DREAC_C）".
void DREAC_C(AnalysisRun& run);

}  // namespace korvel::analysis
