// DFORWARA: forward elimination of the paged path. Reads the records of FT009
// node step by node step into the node band, reduces the three equations of
// each node once all its records are in, and writes every reduced row to
// STIFF with its index SAKUIN.
#include <exception>
#include <optional>
#include <string>

#include "analysis/paged/forward_stage.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/instability.h"
#include "core/model.h"

namespace korvel::analysis {

void DFORWARA(AnalysisRun& run, PagedFactors& LastPagedFactors)
{
    const core::AnalysisModelRec& model = run.Model();
    std::optional<std::string> unstable;
    try {
        ForwardStage stage(run, 3);
        const int NLC = stage.Cases();
        const int S = stage.Slots();
        const int W = 3 * S;
        stage.BeginRows(S + 3 + W + NLC, LastPagedFactors);
        unstable = stage.EndRows(EliminateForward(run, model, S, NLC, stage.Counts(), stage.Records(), stage.Rows(),
                                                  &LastPagedFactors.rows));
    } catch (const std::exception& e) {
        run.SetStageError("DFORWARA", e.what());
        return;
    }
    if (unstable) ReportInstability(run, "DFORWARA", *unstable);
}

}  // namespace korvel::analysis
