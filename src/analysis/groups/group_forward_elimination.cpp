// DFORWARB: forward elimination of the paged path with same-displacement
// groups. Reads the records of FT009 node step by node step into the grouped
// band, reduces the V and θ equations of each node and writes them to STIFF
// with the index SAKUIN, then solves the condensed group equations in memory
// and leaves their displacements in FT021 for the back substitution.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "analysis/groups/group_band.h"
#include "analysis/groups/group_equations.h"
#include "analysis/groups/group_stages.h"
#include "analysis/groups/grouped_solution.h"
#include "analysis/paged/forward_stage.h"
#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DFORWARB(AnalysisRun& run, PagedFactors& LastPagedFactors)
{
    const core::AnalysisModelRec& model = run.Model();
    std::optional<std::string> unstable;
    try {
        ForwardStage stage(run, 2);
        const int NLC = stage.Cases();
        const int NN = model.NodeCount;
        const int S = stage.Slots();
        const int W = 2 * S;

        std::vector<int> numbers(static_cast<std::size_t>(NN) + 1, 0);
        int NG = 0;
        {
            PagedNumberReader ft013("FT013");
            for (int p = 1; p <= NN; ++p) numbers[static_cast<std::size_t>(p)] = ft013.Integer();
            NG = ft013.Integer();
        }
        if (NG > MaxPagedGroupDofs) {
            throw KorvelError("同一変形の変数（グループと、グループ外でＸ方向が自由な節点）が多すぎます（" + NumberText(NG) +
                              "、上限 " + NumberText(MaxPagedGroupDofs) + "）");
        }
        const std::vector<int> anchors = HeldGroupAnchors(model, numbers, NG);

        stage.BeginRows(S + 3 + W + NG + NLC, LastPagedFactors);
        GroupBand band(S, anchors, NLC, run.StructureFoundStable);
        unstable = stage.EndRows(EliminateGroupedForward(run, model, band, stage.Counts(), numbers, stage.Records(),
                                                         stage.Rows(), &LastPagedFactors.rows));
        if (!unstable) {
            DenseMatrix G = band.GroupMatrix();
            CaseMatrix B = band.GroupLoads();
            try {
                const CaseMatrix u = SolveGroupEquations(G, B, anchors, band.GroupRounding(), run.PivotTolerance,
                                                         run.StructureFoundStable, &LastPagedFactors.groupReductions);
                LastPagedFactors.groups = std::move(G);
                PagedTextWriter ft021("FT021");
                for (int lc = 1; lc <= NLC; ++lc) {
                    for (int g = 1; g <= NG; ++g) ft021.Value(u(lc, g));
                }
                ft021.Close();
            } catch (const UnstableEquation& e) {
                unstable = StoreyInstabilityText(e.Equation());
            } catch (const LostPivot& e) {
                unstable = LostStoreyPivotText(e.Equation());
            }
        }
        if (unstable) LastPagedFactors = {};
    } catch (const std::exception& e) {
        run.SetStageError("DFORWARB", e.what());
        return;
    }
    if (unstable) ReportInstability(run, "DFORWARB", *unstable);
}

}  // namespace korvel::analysis
