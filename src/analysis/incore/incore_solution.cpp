// DSOLVE_2A: assembly of the stiffness records into the full structure matrix,
// solution of every load case, displacements and support reactions.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "analysis/incore/incore_stages.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solution_refinement.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

// Adds every record of FT009 (elements, then springs) into the matrix: rows
// 1-3 of a record belong to its first node, rows 4-6 to its second.
void AssembleStiffnessRecords(const AnalysisRun& run, DenseMatrix& a, int nodeCount)
{
    ScratchReader in("FT009");
    const int elements = in.Integer();
    in.Integer();  // band width: not used here
    const int records = elements + run.FtNodeSpringCount;
    for (int rec = 0; rec < records; ++rec) {
        const int pos[2] = {in.Integer(), in.Integer()};
        in.Integer();  // shared-U numbers: not used without groups
        in.Integer();
        for (const int p : pos) {
            if (p < 1 || p > nodeCount) throw KorvelError("ファイル FT009 の節点位置が範囲外です");
        }
        double k[6][6];
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c <= r; ++c) {
                k[r][c] = in.Number();
                k[c][r] = k[r][c];
            }
        }
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                const int row = 3 * pos[r / 3] - 3 + r % 3 + 1;
                const int col = 3 * pos[c / 3] - 3 + c % 3 + 1;
                a(row, col) += k[r][c];
            }
        }
    }
}

}  // namespace

void DSOLVE_2A(AnalysisRun& run)
{
    const core::AnalysisModelRec& model = run.Model();
    std::optional<std::string> unstable;
    try {
        run.FtNodeSpringCount = model.SpringCount;
        const int N = model.NodeCount;
        const int n = 3 * N;
        EquationSetup setup;
        setup.codes.assign(static_cast<std::size_t>(n) + 1, 0);
        setup.rotation.assign(static_cast<std::size_t>(n) + 1, false);
        setup.secondRotation.assign(static_cast<std::size_t>(n) + 1, false);
        for (int p = 1; p <= N; ++p) {
            setup.codes[3 * p - 2] = model.Nodes[p].CodeU;
            setup.codes[3 * p - 1] = model.Nodes[p].CodeV;
            setup.codes[3 * p] = model.Nodes[p].CodeR;
            // Frames: θ; grids: θx and θy, a pair.
            setup.rotation[3 * p] = true;
            if (IsGrid(model)) {
                setup.rotation[3 * p - 1] = true;
                setup.secondRotation[3 * p] = true;
            }
        }
        setup.pivotLimit = 1e-18;
        setup.flushTolerance = run.PivotTolerance;
        setup.stable = run.StructureFoundStable;
        if (setup.stable) {
            setup.leftOut = LeftOutTurnsOf(run, model);
            setup.loadedTurns = LoadedTurns(model, setup.leftOut);
        }

        ScratchReader loadsIn("FT008");
        const int L = TakeLoadCaseCount(run, loadsIn.Integer());
        CaseMatrix f(L, n);
        for (int lc = 1; lc <= L; ++lc) {
            for (int eq = 1; eq <= n; ++eq) f(lc, eq) = loadsIn.Number();
        }
        DenseMatrix a(n);
        AssembleStiffnessRecords(run, a, N);
        const DenseMatrix assembled = a;
        const CaseMatrix loads = f;

        DenseReductions reductions;
        CaseMatrix d = EliminateAndSolve(a, f, setup, &reductions);
        if (setup.stable) {
            RefineAndTake(
                run, model, FreeUnknowns(model, setup.leftOut), d,
                [&](const CaseMatrix& r, CaseMatrix& correction) { correction = SolveAgain(a, reductions, r); });
        }

        // Reactions from the assembled matrix: a support's end forces minus its
        // loads (a residual of equilibrium for equations solved as free); the
        // force of a spring direction (code 2) follows in DREAC_A.
        CaseMatrix r(L, n);
        for (int i = 1; i <= n; ++i) {
            if (setup.codes[i] == 0 || setup.codes[i] == 2) continue;
            for (int lc = 1; lc <= L; ++lc) {
                double sum = -loads(lc, i);
                for (int k = 1; k <= n; ++k) sum += assembled(i, k) * d(lc, k);
                r(lc, i) = CheckedFinite(sum);
            }
        }
        WriteDisplacementFile(d);
        WriteReactionFiles(model, r);
        if (!std::filesystem::remove(WorkFile("FT013"))) throw KorvelError("ファイル FT013 がありません");
    } catch (const UnstableEquation& e) {
        unstable = InstabilityText(model, e.Equation());
    } catch (const LostPivot& e) {
        const int position = (e.Equation() + 2) / 3;
        unstable = LostPivotText(model, position, e.Equation() - 3 * (position - 1));
    } catch (const std::exception& e) {
        run.SetStageError("DSOLVE_2A", e.what());
        return;
    }
    if (unstable) ReportInstability(run, "DSOLVE_2A", *unstable);
}

}  // namespace korvel::analysis
