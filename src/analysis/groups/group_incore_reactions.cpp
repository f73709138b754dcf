// DREAC_B: support reactions of the in-core path with same-displacement
// groups, rebuilt element by element from FT009, the loads of FT008 and the
// displacements of FT021; writes FT022 and FT022A.
#include <exception>
#include <vector>

#include "analysis/groups/group_reactions.h"
#include "analysis/groups/group_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/spring_reactions.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

void DREAC_B(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        run.FtLoadCaseCount = model.LoadCaseCount;
        const int N = model.NodeCount;
        const int n = 3 * N;
        const SolverTables tables = BuildSolverTables(model);
        CheckElementsAndSprings(model, tables);
        std::vector<int> code(static_cast<std::size_t>(n) + 1, 0);
        for (int p = 1; p <= N; ++p) {
            code[static_cast<std::size_t>(3 * p - 2)] = model.Nodes[p].CodeU;
            code[static_cast<std::size_t>(3 * p - 1)] = model.Nodes[p].CodeV;
            code[static_cast<std::size_t>(3 * p)] = model.Nodes[p].CodeR;
        }
        run.FtNodeSpringCount = model.SpringCount;

        CaseMatrix P;
        {
            ScratchReader ft008("FT008");
            TakeLoadCaseCount(run, ft008.Integer());
            P = CaseMatrix(run.FtLoadCaseCount, n);
            for (int lc = 1; lc <= run.FtLoadCaseCount; ++lc) {
                for (int e = 1; e <= n; ++e) P(lc, e) = ft008.Number();
            }
        }
        const int NLC = run.FtLoadCaseCount;
        const CaseMatrix D = ReadDisplacementFile(NLC, n);
        CaseMatrix R(NLC, n);

        // Element terms of the fixed directions: the element's end force there.
        {
            ScratchReader ft009("FT009");
            const int elements = ft009.Integer();
            ft009.Integer();  // band width: not used here
            for (int rec = 0; rec < elements; ++rec) {
                const int posI = ft009.Integer();
                const int posJ = ft009.Integer();
                ft009.Integer();  // shared-U numbers: the held groups come from the model
                ft009.Integer();
                if (posI < 1 || posI > N || posJ < 1 || posJ > N) {
                    throw KorvelError("ファイル FT009 の節点位置が範囲外です");
                }
                double K[6][6];
                for (int r = 0; r < 6; ++r) {
                    for (int q = 0; q <= r; ++q) {
                        K[r][q] = ft009.Number();
                        K[q][r] = K[r][q];
                    }
                }
                const int base[2] = {3 * posI - 3, 3 * posJ - 3};
                for (int r = 0; r < 6; ++r) {
                    const int e = base[r / 3] + r % 3 + 1;
                    if (code[static_cast<std::size_t>(e)] != 1) continue;
                    for (int lc = 1; lc <= NLC; ++lc) {
                        double force = 0.0;
                        for (int q = 0; q < 6; ++q) force += K[r][q] * D(lc, base[q / 3] + q % 3 + 1);
                        R(lc, e) += force;
                    }
                }
            }
        }

        // Loads on every restrained direction.
        for (int e = 1; e <= n; ++e) {
            if (code[static_cast<std::size_t>(e)] == 0) continue;
            for (int lc = 1; lc <= NLC; ++lc) R(lc, e) = CheckedFinite(R(lc, e) - P(lc, e));
        }

        // Sprung directions: the force of all the node's spring cards.
        PutSpringReactions(model, tables.nodePosition, SpringDirections::CodeAboveOne, D, R);

        // A held group's X reaction: the whole group's, at its first node fixed in X.
        PlaceHeldGroupReactions(model, tables, FindHeldGroups(model, tables), D, R);

        WriteReactionFiles(model, R);
    } catch (const std::exception& e) {
        run.SetStageError("DREAC_B", e.what());
    }
}

}  // namespace korvel::analysis
