// DBACK_A: back substitution of the paged path. Reads the reduced rows of
// STIFF from the last equation to the first, writes the displacements FT021
// and deletes STIFF, SAKUIN and FT013.
#include <exception>
#include <vector>

#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_records.h"
#include "analysis/paged/paged_solution.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/paged/stiff_file.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/engine_state.h"
#include "analysis/shared/scratch_files.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DBACK_A()
{
    try {
        const core::AnalysisModelRec& model = core::SolveModel;
        const int NN = model.NodeCount;
        const int NEQ = 3 * NN;
        const int NLC = ReadFt008LoadCaseCount();
        int S = 0;
        {
            PagedNumberReader ft009("FT009");
            S = ReadBandSlots(ft009, 3);
        }
        const int W = 3 * S;
        const int L = S + 3 + W + NLC;

        const std::vector<SakuinEntry> index = ReadSakuinRows(NEQ);

        // X(e, lc) at (e − 1)·NLC + (lc − 1).
        StiffReader stiff;
        const std::vector<double> X = SubstituteBack(
            NN, S, NLC, [&](int i, std::vector<double>& row) { ReadStiffRow(stiff, index, i, L, row); });
        const auto x = [&](int e) { return &X[static_cast<std::size_t>(e - 1) * NLC]; };
        stiff.Close();
        DeleteWorkFile("SAKUIN");
        DeleteWorkFile("STIFF");

        CaseMatrix displacements(NLC, NEQ);
        for (int lc = 1; lc <= NLC; ++lc) {
            for (int e = 1; e <= NEQ; ++e) displacements(lc, e) = x(e)[lc - 1];
        }
        WriteDisplacementFile(displacements);
        DeleteWorkFile("FT013");
    } catch (const std::exception& e) {
        SetStageError("DBACK_A", e.what());
    }
}

}  // namespace korvel::analysis
