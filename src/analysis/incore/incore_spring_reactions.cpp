// DREAC_A: the reactions of spring directions are the spring forces.
#include <exception>

#include "analysis/incore/incore_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/spring_reactions.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DREAC_A(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        run.FtLoadCaseCount = model.LoadCaseCount;
        const int L = run.FtLoadCaseCount;
        const int n = 3 * model.NodeCount;
        const SolverTables tables = BuildSolverTables(model);
        run.FtNodeSpringCount = model.SpringCount;

        const CaseMatrix D = ReadDisplacementFile(L, n);
        CaseMatrix R = ReadReactionFile(model, L);

        // A sprung direction's reaction is replaced by the force of all its cards.
        PutSpringReactions(model, tables.nodePosition, SpringDirections::CodeAboveOne, D, R);
        WriteReactionFiles(model, R);
    } catch (const std::exception& e) {
        run.SetStageError("DREAC_A", e.what());
    }
}

}  // namespace korvel::analysis
