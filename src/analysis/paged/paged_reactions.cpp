// DREAC_C: support reactions of the paged path from the displacements and the
// element and spring records, written to FT022 and FT022A; deletes the last
// scratch files of the path (FT008, FT009, FT011).
#include <exception>
#include <vector>

#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_records.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/spring_reactions.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DREAC_C(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        const int NN = model.NodeCount;
        const int NEQ = 3 * NN;
        NumberMap positions("節点番号");
        for (int p = 1; p <= NN; ++p) positions.Assign(model.Nodes[p].Node, p);
        const int NLC = ReadFt008LoadCaseCount(run);
        const CaseMatrix U = ReadDisplacementFile(NLC, NEQ);

        // Element and support contributions, and the load entries of a
        // restrained node that no record reaches, which only FT008 holds.
        const std::vector<int> counts = ReadRecordCounts(NN);
        const auto loadValues = [&] {
            PagedNumberReader ft008("FT008");
            ft008.Integer();
            std::vector<double> values(static_cast<std::size_t>(NLC) * static_cast<std::size_t>(NEQ));
            for (double& f : values) f = ft008.Number();
            return values;
        };
        CaseMatrix R;
        {
            PagedNumberReader ft009("FT009");
            ft009.Integer();
            ft009.Integer();
            R = RecordReactions(
                model, NLC, U, counts, [&](PagedRecord& rec) { ReadPagedRecord(ft009, rec, NN, NLC); }, loadValues);
        }

        // Spring directions (code 2): the force of every spring card of the
        // node on the structure replaces what the records left there.
        run.FtNodeSpringCount = model.SpringCount;
        PutSpringReactions(model, positions, SpringDirections::CodeTwo, U, R);

        WriteReactionFiles(model, R);
        for (const char* name : {"FT008", "FT009", "FT011"}) DeleteWorkFile(name);
    } catch (const std::exception& e) {
        run.SetStageError("DREAC_C", e.what());
    }
}

}  // namespace korvel::analysis
