// DBACK_B: back substitution of the paged path with same-displacement groups.
// Takes the group displacements that DFORWARB left in FT021, reads the rows of
// STIFF from the last to the first for V and θ of every node, writes FT021 as
// the displacement file and deletes STIFF, SAKUIN and FT013.
#include <exception>
#include <functional>
#include <vector>

#include "analysis/groups/group_equations.h"
#include "analysis/groups/group_stages.h"
#include "analysis/groups/grouped_solution.h"
#include "analysis/paged/back_stage.h"
#include "analysis/paged/paged_files.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/solution_refinement.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DBACK_B(AnalysisRun& run, PagedFactors& LastPagedFactors)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        const int NN = model.NodeCount;
        BackStage stage(run, 2);
        const int NLC = stage.Cases();
        const int S = stage.Slots();

        std::vector<int> group(static_cast<std::size_t>(NN) + 1, 0);
        int NG = 0;
        {
            PagedNumberReader ft013("FT013");
            for (int p = 1; p <= NN; ++p) group[static_cast<std::size_t>(p)] = ft013.Integer();
            NG = ft013.Integer();
        }
        if (NG < 0) throw KorvelError("ファイル FT013 の変数の数が正しくありません");
        for (int p = 1; p <= NN; ++p) {
            if (group[static_cast<std::size_t>(p)] < 0 || group[static_cast<std::size_t>(p)] > NG) {
                throw KorvelError("ファイル FT013 の同一変形番号が範囲外です");
            }
        }
        const int L = S + 3 + 2 * S + NG + NLC;

        CaseMatrix u(NLC, NG);
        {
            PagedNumberReader ft021("FT021");
            for (int lc = 1; lc <= NLC; ++lc) {
                for (int g = 1; g <= NG; ++g) u(lc, g) = ft021.Number();
            }
        }

        const int rows = 2 * NN;
        const std::function<void(int, std::vector<double>&)>& rowOf = stage.Rows(rows, L);
        CaseMatrix displacements = SubstituteGroupedBack(NN, S, NG, group, u, rowOf);
        // The structure found stable: the solution is measured, and refined
        // with the rows of STIFF read back and the group equations as
        // DFORWARB reduced them.
        const PagedFactors& factors = LastPagedFactors;
        if (run.StructureFoundStable && static_cast<int>(factors.rows.size()) == rows && factors.groups.Size() == NG) {
            const std::vector<int> anchors = HeldGroupAnchors(model, group, NG);
            const std::vector<bool> free = GroupedFreeUnknowns(model, LeftOutTurnsOf(run, model), group, anchors);
            RefineAndTake(
                run, model, free, displacements, [&](const CaseMatrix& r, CaseMatrix& correction) {
                    const int NLC = r.Cases();
                    DoubleValues b(static_cast<std::size_t>(rows) * NLC, 0.0);
                    CaseMatrix onGroups(NLC, NG);
                    for (int p = 1; p <= NN; ++p) {
                        const int g = group[static_cast<std::size_t>(p)];
                        for (int lc = 1; lc <= NLC; ++lc) {
                            if (g != 0) onGroups(lc, g) += r(lc, 3 * p - 2);
                            b[static_cast<std::size_t>(2 * p - 2) * NLC + (lc - 1)] = r(lc, 3 * p - 1);
                            b[static_cast<std::size_t>(2 * p - 1) * NLC + (lc - 1)] = r(lc, 3 * p);
                        }
                    }
                    ReduceAgain(NN, S, 2, NG, NLC, factors.rows, rowOf, b, &onGroups);
                    const CaseMatrix again =
                        SolveGroupEquationsAgain(factors.groups, factors.groupReductions, std::move(onGroups));
                    correction = SubstituteGroupedBack(NN, S, NG, group, again,
                                                       WithRightHandSides(rowOf, S + 3 + 2 * S + NG, NLC, b));
                });
        }
        stage.Finish(LastPagedFactors, displacements);
    } catch (const std::exception& e) {
        run.SetStageError("DBACK_B", e.what());
    }
}

}  // namespace korvel::analysis
