// DSOLVE_1: element and spring stiffness records, load vectors and the shared
// horizontal displacement numbers of the in-core path.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "analysis/incore/incore_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
#include "core/model.h"
#include "platform/textfile.h"

namespace korvel::analysis {

namespace {

// A record of the short form: head line (positions and shared-U numbers in
// four print zones), then the lower triangle of α·K row by row.
void AppendRecord(std::vector<std::string>& lines, const StiffnessRecord& r, const SharedUNumbering& shared)
{
    textfile::PlainLine head;
    head.ZoneNum(r.posI).ZoneNum(r.posJ).ZoneNum(shared.numbers[r.posI]).ZoneNum(shared.numbers[r.posJ]);
    lines.push_back(head.str());
    // Row lengths 1 to 6 give 21 value lines per record. DSOLVE_2A reads them back in this same
    // order and mirrors them across the diagonal; it applies no factor of its own, so α has to be
    // in the values here.
    for (int row = 1; row <= 6; ++row) {
        for (int col = 1; col <= row; ++col) lines.push_back(ValueLine(r.alpha * r.K(row, col)));
    }
}

}  // namespace

void DSOLVE_1(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        const SolverTables tables = SetUpSolution(run, model);
        const SharedUNumbering shared = NumberSharedU(model, tables);

        WriteLoadFile(model, BuildLoadVectors(model, tables));

        int bandNodes = 0;
        std::vector<std::string> records;
        for (int row = 1; row <= model.ElementCount; ++row) {
            const StiffnessRecord r = ElementStiffnessRecord(model, tables, row);
            // Widest span of node positions over the elements, both ends counted: positions 4 and
            // 9 give |4 − 9| + 1 = 6, and so 3 · 6 = 18 in the head line.
            bandNodes = std::max(bandNodes, std::abs(r.posI - r.posJ) + 1);
            AppendRecord(records, r, shared);
        }
        // Springs must follow the elements: the head line holds only the element count, and
        // DSOLVE_2A reads the spring records as the run's spring count more after those.
        for (int k = 1; k <= run.FtNodeSpringCount; ++k)
            AppendRecord(records, SpringStiffnessRecord(model, tables, k), shared);
        std::vector<std::string> lines;
        lines.reserve(records.size() + 1);
        // The head line comes first in the file but needs the final band width, so the records are
        // gathered in memory before it is made.
        lines.push_back(textfile::PlainLine().ZoneNum(model.ElementCount).ZoneNum(3 * bandNodes).str());
        lines.insert(lines.end(), records.begin(), records.end());
        ReplaceOrdinaryFile(WorkFile("FT009"), lines);

        std::vector<std::string> numbering;
        // One line per node position, then the count as the last line. DSOLVE_2A doesn't read this
        // file but deletes it, and fails when it is missing.
        for (int p = 1; p <= model.NodeCount; ++p) numbering.push_back(ValueLine(shared.numbers[p]));
        numbering.push_back(ValueLine(shared.count));
        ReplaceOrdinaryFile(WorkFile("FT013"), numbering);
    } catch (const std::exception& e) {
        // FT008 may already be written when a later step throws; nothing here removes it.
        run.SetStageError("DSOLVE_1", e.what());
    }
}

}  // namespace korvel::analysis
