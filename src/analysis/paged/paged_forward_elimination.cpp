// DFORWARA: forward elimination of the paged path. Reads the records of FT009
// node step by node step into the node band, reduces the three equations of
// each node once all its records are in, and writes every reduced row to
// STIFF with its index SAKUIN.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_records.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/paged/stiff_file.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DFORWARA(AnalysisRun& run, PagedFactors& LastPagedFactors)
{
    const core::AnalysisModelRec& model = run.Model();
    std::optional<std::string> unstable;
    try {
        const int NLC = model.LoadCaseCount;
        run.FtLoadCaseCount = NLC;
        const int NN = model.NodeCount;
        if (NLC < 0) throw KorvelError("荷重ケース数(" + NumberText(NLC) + ")が正しくありません");

        PagedNumberReader ft009("FT009");
        const int S = ReadBandSlots(ft009, 3);
        const int W = 3 * S;
        CheckBandSlots(S);
        const int L = S + 3 + W + NLC;

        const std::vector<int> counts = ReadRecordCounts(NN);

        // STIFF and SAKUIN start empty; SAKUIN stays empty when the stage fails.
        PagedTextWriter("SAKUIN").Close();
        StiffWriter stiff;
        std::vector<SakuinEntry> index;
        index.reserve(static_cast<std::size_t>(3 * NN));

        LastPagedFactors = {};
        unstable = EliminateForward(
            run, model, S, NLC, counts, [&](PagedRecord& record) { ReadPagedRecord(ft009, record, NN, NLC); },
            [&](const std::vector<double>& row) { index.push_back(stiff.WriteRow(row.data(), L)); },
            &LastPagedFactors.rows);
        stiff.Close();
        if (!unstable) WriteSakuin(index);
    } catch (const std::exception& e) {
        run.SetStageError("DFORWARA", e.what());
        return;
    }
    if (unstable) ReportInstability(run, "DFORWARA", *unstable);
}

}  // namespace korvel::analysis
