// The stiffness records that the solution stages assemble: one per element
// (its member stiffness in global axes) and one per node spring, each with the
// frame factor of its nodes. Shared by both solver paths.
#pragma once

#include <array>
#include <vector>

#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

struct StiffnessRecord {
    int posI = 0;        // node position of rows 1-3
    int posJ = 0;        // node position of rows 4-6 (a spring: its node again)
    Matrix6 K;           // global axes, unscaled
    double alpha = 1.0;  // frame magnification factor
};

// The element at `row`; a failure raises KorvelError naming the element.
StiffnessRecord ElementStiffnessRecord(const core::AnalysisModelRec& model, const SolverTables& tables, int row);

// The constants of a spring card in solver units, by direction of its node:
// 100·K1 (t/cm to t/m), 100·K2 on frames or 0.01·K2 on grids (a rotation
// there), 0.01·K3 (t·cm/rad to t·m/rad).
std::array<double, 3> SpringConstants(const core::AnalysisModelRec& model, const core::SpringRec& spring);

// The spring card `k`: its SpringConstants on the diagonal of rows 1-3,
// acting along the global directions of its node.
StiffnessRecord SpringStiffnessRecord(const core::AnalysisModelRec& model, const SolverTables& tables, int k);

// The node steps of the paged path's records: an element belongs to the step
// of its lower end position, a spring to its node's, both in table order
// (entries 1..NodeCount, entry 0 unused). The node band is the largest
// distance of end positions within an element, plus 1.
struct RecordSteps {
    std::vector<std::vector<int>> elementsAt;
    std::vector<std::vector<int>> springsAt;
    int bandNodes = 0;
};
RecordSteps StepsOfRecords(const core::AnalysisModelRec& model, const SolverTables& tables);

}  // namespace korvel::analysis
