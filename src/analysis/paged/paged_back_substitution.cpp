// DBACK_A: back substitution of the paged path. Reads the reduced rows of
// STIFF from the last equation to the first, writes the displacements FT021
// and deletes STIFF, SAKUIN and FT013.
#include <exception>
#include <functional>
#include <vector>

#include "analysis/paged/back_stage.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/paged/row_solve.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/solution_refinement.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DBACK_A(AnalysisRun& run, PagedFactors& LastPagedFactors)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        const int NN = model.NodeCount;
        const int NEQ = 3 * NN;
        BackStage stage(run, 3);
        const int NLC = stage.Cases();
        const int S = stage.Slots();
        const int W = 3 * S;
        const int L = S + 3 + W + NLC;

        // X(e, lc) at (e − 1)·NLC + (lc − 1).
        const std::function<void(int, std::vector<double>&)>& rowOf = stage.Rows(NEQ, L);
        CaseMatrix displacements = ByLoadCase(SubstituteBack(NN, S, NLC, rowOf), NLC, NEQ);
        // The structure found stable: the solution is measured, and refined
        // with the rows of STIFF read back.
        if (run.StructureFoundStable && static_cast<int>(LastPagedFactors.rows.size()) == NEQ) {
            RefineAndTake(run, model, FreeUnknowns(model, LeftOutTurnsOf(run, model)), displacements,
                          [&](const CaseMatrix& r, CaseMatrix& correction) {
                              const int cases = r.Cases();
                              DoubleValues b = ByEquation(r);
                              ReduceAgain(NN, S, 3, 0, cases, LastPagedFactors.rows, rowOf, b, nullptr);
                              correction = ByLoadCase(
                                  SubstituteBack(NN, S, cases, WithRightHandSides(rowOf, S + 3 + W, cases, b)), cases,
                                  NEQ);
                          });
        }
        stage.Finish(LastPagedFactors, displacements);
    } catch (const std::exception& e) {
        run.SetStageError("DBACK_A", e.what());
    }
}

}  // namespace korvel::analysis
