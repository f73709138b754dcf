// What DMATRIX sets the paged path up with, shared by the path on files and
// the path run in memory.
#pragma once

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
#include "core/model.h"

namespace korvel::analysis {

// The solver tables (SetUpSolution, which sets the solver work counts), the
// steps of the element and spring records, the shared numbering of the
// nodes' X, and whether the model is a frame with same-displacement groups.
struct PagedSetUp {
    SolverTables tables;
    RecordSteps steps;
    SharedUNumbering groups;
    bool withGroups = false;
};

PagedSetUp SetUpPaged(AnalysisRun& run, const core::AnalysisModelRec& model);

// Multiplies each node's entries of the load vectors by the node's frame
// factor α.
void ApplyFrameFactors(const core::AnalysisModelRec& model, CaseMatrix& loads);

}  // namespace korvel::analysis
