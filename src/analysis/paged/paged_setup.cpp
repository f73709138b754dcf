// DMATRIX: the first stage of the paged path. Numbers the equations in node
// table order, finds the band, and streams the load vectors and the element and
// spring records, node step by node step, into FT008, FT009, FT011 and FT013.
#include <exception>
#include <vector>

#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_setup.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
#include "core/model.h"
#include "platform/plain_line.h"

namespace korvel::analysis {

namespace {

// One FT009 record: the head line (end positions, the restraint codes of both
// ends, their group numbers), the 21 values of α·K column by column, and the
// load entries of its six degrees of freedom for every load case. Each load
// entry is handed out once: it is set to 0 once written.
void WriteRecord(PagedTextWriter& out, const core::AnalysisModelRec& model, const StiffnessRecord& r,
                 const SharedUNumbering& groups, CaseMatrix& loads)
{
    const core::NodeRec& nodeI = model.Nodes[r.posI];
    const core::NodeRec& nodeJ = model.Nodes[r.posJ];
    textfile::PlainLine head;
    head.ZoneNum(r.posI).ZoneNum(r.posJ);
    head.ZoneNum(nodeI.CodeU).ZoneNum(nodeI.CodeV).ZoneNum(nodeI.CodeR);
    head.ZoneNum(nodeJ.CodeU).ZoneNum(nodeJ.CodeV).ZoneNum(nodeJ.CodeR);
    head.ZoneNum(groups.numbers[r.posI]).ZoneNum(groups.numbers[r.posJ]);
    out.Line(head.str());
    for (int c = 1; c <= 6; ++c) {
        for (int row = 1; row <= c; ++row) out.Value(r.alpha * r.K(row, c));
    }
    for (int d = 1; d <= 6; ++d) {
        const int eq = d <= 3 ? 3 * r.posI - 3 + d : 3 * r.posJ - 6 + d;
        for (int lc = 1; lc <= loads.Cases(); ++lc) {
            out.Value(loads(lc, eq));
            loads(lc, eq) = 0.0;
        }
    }
}

}  // namespace

PagedSetUp SetUpPaged(AnalysisRun& run, const core::AnalysisModelRec& model)
{
    PagedSetUp s;
    s.tables = SetUpSolution(run, model);
    s.steps = StepsOfRecords(model, s.tables);
    s.groups = NumberSharedU(model, s.tables);
    s.withGroups = model.AnalysisType == 2 && model.SameDispCount > 0;
    return s;
}

void ApplyFrameFactors(const core::AnalysisModelRec& model, CaseMatrix& loads)
{
    for (int p = 1; p <= model.NodeCount; ++p) {
        const double alpha = FrameFactor(model, {model.Nodes[p].X});
        for (int lc = 1; lc <= loads.Cases(); ++lc) {
            for (int eq = 3 * p - 2; eq <= 3 * p; ++eq) loads(lc, eq) *= alpha;
        }
    }
}

void DMATRIX(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        const int NN = model.NodeCount;
        const PagedSetUp setUp = SetUpPaged(run, model);
        const SolverTables& tables = setUp.tables;
        const RecordSteps& steps = setUp.steps;
        const SharedUNumbering& groups = setUp.groups;
        const int band = (setUp.withGroups ? 2 : 3) * steps.bandNodes;

        CaseMatrix loads = BuildLoadVectors(model, tables);
        WriteLoadFile(model, loads);
        ApplyFrameFactors(model, loads);

        PagedTextWriter ft009("FT009");
        PagedTextWriter ft011("FT011");
        ft009.Line(textfile::PlainLine().ZoneNum(model.ElementCount).ZoneNum(band).str());
        for (int p = 1; p <= NN; ++p) {
            int count = 0;
            if (p < NN) {
                for (const int e : steps.elementsAt[static_cast<std::size_t>(p)]) {
                    WriteRecord(ft009, model, ElementStiffnessRecord(model, tables, e), groups, loads);
                    ++count;
                }
            }
            for (const int k : steps.springsAt[static_cast<std::size_t>(p)]) {
                WriteRecord(ft009, model, SpringStiffnessRecord(model, tables, k), groups, loads);
                ++count;
            }
            ft011.Value(count);
        }
        ft009.Close();
        ft011.Close();

        PagedTextWriter ft013("FT013");
        for (int p = 1; p <= NN; ++p) ft013.Value(groups.numbers[static_cast<std::size_t>(p)]);
        ft013.Value(groups.count);
        ft013.Close();
    } catch (const std::exception& e) {
        run.SetStageError("DMATRIX", e.what());
    }
}

}  // namespace korvel::analysis
