// DSOLVE_2B: the in-core solution with same-displacement groups. Assembles the
// records of FT009 with one horizontal variable per shared-U number, solves
// every load case and writes FT021 in node order.
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/groups/group_equations.h"
#include "analysis/groups/group_stages.h"
#include "analysis/groups/grouped_solution.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/extended_factors.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solution_refinement.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

// Adds the records of FT009 (elements, then springs): rows 1-6 of a record are
// U, V, θ of its first node and U, V, θ of its second; U goes to the node's
// shared variable 2N + s, and is dropped when s is 0.
void AssembleGroupedRecords(const AnalysisRun& run, DenseMatrix& K, int N, int S)
{
    ScratchReader in("FT009");
    const int elements = in.Integer();
    in.Integer();  // band width: not used here
    if (elements < 0) throw KorvelError("ファイル FT009 の要素数が正しくありません");
    // The spring count comes from `run`, so it must be set before this function is called. With 10
    // elements and 2 springs, 12 records are read.
    const int records = elements + run.FtNodeSpringCount;
    for (int rec = 0; rec < records; ++rec) {
        const int a = in.Integer();
        const int b = in.Integer();
        const int c = in.Integer();
        const int d = in.Integer();
        if (a < 1 || a > N || b < 1 || b > N) throw KorvelError("ファイル FT009 の節点位置が範囲外です");
        // 0 is allowed and means no shared variable; anything outside 0..S would index beyond the
        // shared equations of K.
        if (c < 0 || c > S || d < 0 || d > S) throw KorvelError("ファイル FT009 の同一変形番号が範囲外です");
        double k[6][6];
        for (int r = 0; r < 6; ++r) {
            // Only the lower triangle is stored, 21 numbers per record, and is mirrored here into
            // the full matrix.
            for (int q = 0; q <= r; ++q) {
                k[r][q] = in.Number();
                k[q][r] = k[r][q];
            }
        }
        // Example with N = 3, a = 1, b = 3, c = 2, d = 0: the six rows go to equations 8, 1, 2, 0,
        // 5 and 6, where 0 means dropped.
        const int eq[6] = {c == 0 ? 0 : 2 * N + c, 2 * a - 1, 2 * a, d == 0 ? 0 : 2 * N + d, 2 * b - 1, 2 * b};
        for (int r = 0; r < 6; ++r) {
            if (eq[r] == 0) continue;
            for (int q = 0; q < 6; ++q) {
                if (eq[q] == 0) continue;
                // Terms must be added, as several records meet in one equation. If both ends share
                // one variable, all four U terms land on its diagonal: an axial stiffness of 100
                // gives 100 − 100 − 100 + 100 = 0, so the member does not resist the common
                // movement.
                K(eq[r], eq[q]) += k[r][q];
            }
        }
    }
}

}  // namespace

// Numbering and loads are read before the stiffness is assembled and solved, and a stable
// structure's result is refined before it is written. Instability is turned into text in the
// handlers and reported after the try block, while other exceptions become the stage's error.
void DSOLVE_2B(AnalysisRun& run)
{
    const core::AnalysisModelRec& model = run.Model();
    std::optional<std::string> unstable;
    try {
        // A displacement file of an earlier run must not outlive a failure here.
        std::error_code ec;
        // The overload with an error code does not throw when the file is absent, which is no
        // reason to stop.
        std::filesystem::remove(WorkFile("FT021"), ec);

        const int N = model.NodeCount;
        std::vector<int> s(static_cast<std::size_t>(N) + 1, 0);
        int S = 0;
        {
            ScratchReader ft013("FT013");
            // FT013 holds one shared number per node position and then their count S, so the
            // reading order matters. Entry 0 of `s` stays unused.
            for (int p = 1; p <= N; ++p) s[static_cast<std::size_t>(p)] = ft013.Integer();
            S = ft013.Integer();
        }
        GroupedSystem system;
        system.nodes = N;
        system.groups = S;
        system.anchors = HeldGroupAnchors(model, s, S);
        system.codes.assign(static_cast<std::size_t>(2 * N) + 1, 0);
        for (int p = 1; p <= N; ++p) {
            // CodeU is not copied: horizontal restraint enters through the anchors of the shared
            // variables.
            system.codes[static_cast<std::size_t>(2 * p - 1)] = model.Nodes[p].CodeV;
            system.codes[static_cast<std::size_t>(2 * p)] = model.Nodes[p].CodeR;
        }
        system.pivotTolerance = run.PivotTolerance;
        system.stable = run.StructureFoundStable;
        std::vector<bool> leftOut;
        std::vector<bool> loaded;  // the left-out turns that loads act on, by node equation
        if (system.stable) {
            leftOut = LeftOutTurnsOf(run, model);
            loaded = LoadedTurns(model, leftOut);
            system.leftOut.assign(static_cast<std::size_t>(2 * N) + 1, false);
            system.loadedTurns.assign(static_cast<std::size_t>(2 * N) + 1, false);
            for (int p = 1; p <= N; ++p) {
                // Turns move from three equations per node to two: for position 4, entry 12 of the
                // node numbering becomes entry 8 here.
                system.leftOut[static_cast<std::size_t>(2 * p)] = leftOut[static_cast<std::size_t>(3 * p)];
                system.loadedTurns[static_cast<std::size_t>(2 * p)] = loaded[static_cast<std::size_t>(3 * p)];
            }
        }
        // AssembleGroupedRecords uses this count to know how many spring records follow the
        // elements.
        run.FtNodeSpringCount = model.SpringCount;
        const int n = 2 * N + S;

        ScratchReader ft008("FT008");
        const int L = TakeLoadCaseCount(run, ft008.Integer());
        CaseMatrix F(L, n);
        for (int lc = 1; lc <= L; ++lc) {
            for (int p = 1; p <= N; ++p) {
                const int t = s[static_cast<std::size_t>(p)];
                // Read even when the node has no shared variable, because skipping it would shift
                // every later number of the file.
                const double horizontal = ft008.Number();
                // Added, not assigned: horizontal loads of 3 and 5 on two nodes of one group load
                // their variable with 8.
                if (t != 0) F(lc, 2 * N + t) += horizontal;
                F(lc, 2 * p - 1) = ft008.Number();
                F(lc, 2 * p) = ft008.Number();
            }
        }

        DenseMatrix K(n);
        AssembleGroupedRecords(run, K, N, S);

        // A node's X is its own where its shared variable is not held.
        const std::vector<bool> free =
            system.stable ? GroupedFreeUnknowns(model, leftOut, s, system.anchors) : std::vector<bool>();
        // The grouped unknowns by node equation 3p − 3 + d, and back.
        const auto byNode = [&](const CaseMatrix& grouped) {
            CaseMatrix D(grouped.Cases(), 3 * N);
            for (int lc = 1; lc <= grouped.Cases(); ++lc) {
                for (int p = 1; p <= N; ++p) {
                    const int t = s[static_cast<std::size_t>(p)];
                    // Nodes of one group all receive the same X; a node without a shared variable
                    // gets 0.
                    D(lc, 3 * p - 2) = t == 0 ? 0.0 : grouped(lc, 2 * N + t);
                    D(lc, 3 * p - 1) = grouped(lc, 2 * p - 1);
                    D(lc, 3 * p) = grouped(lc, 2 * p);
                }
            }
            return D;
        };

        CaseMatrix D;
        GroupedReductions reductions;
        try {
            // K and F are reduced in place. From here K holds factors, not stiffness, and together
            // with `reductions` it must stay unchanged for the refinement below.
            D = byNode(SolveGroupedSystem(K, F, system, &reductions));
        } catch (const LostPivot&) {
            // A lost pivot in a stable structure gets a second attempt with extended factors. Its
            // result is already in node order, so it is written without `byNode` and without the
            // refinement.
            std::optional<CaseMatrix> afresh =
                SolveAfreshWithExtendedFactors(run, model, L, free, loaded);
            // Rethrowing reaches the outer LostPivot handler, which words the message.
            if (!afresh) throw;
            WriteDisplacementFile(*afresh);
            DeleteWorkFile("FT013");
            return;
        }
        if (system.stable) {
            // The callback takes a residual by node equation, gathers it like the loads, with X
            // parts summed per shared variable, and solves with the existing factors instead of
            // eliminating again.
            RefineAndTake(run, model, free, D, [&](const CaseMatrix& r, CaseMatrix& correction) {
                CaseMatrix grouped(r.Cases(), n);
                for (int lc = 1; lc <= r.Cases(); ++lc) {
                    for (int p = 1; p <= N; ++p) {
                        const int t = s[static_cast<std::size_t>(p)];
                        if (t != 0) grouped(lc, 2 * N + t) += r(lc, 3 * p - 2);
                        grouped(lc, 2 * p - 1) = r(lc, 3 * p - 1);
                        grouped(lc, 2 * p) = r(lc, 3 * p);
                    }
                }
                correction = byNode(SolveGroupedSystemAgain(K, reductions, system, std::move(grouped)));
            });
        }
        WriteDisplacementFile(D);
        // The numbering file is removed only after the displacements have been written.
        DeleteWorkFile("FT013");
    } catch (const UnstableEquation& e) {
        const int N2 = 2 * model.NodeCount;
        const int eq = e.Equation();
        // With 3 nodes, equation 8 lies beyond the 6 node equations and is storey 2. Equations 5
        // and 6 both give position 3 through the integer division (eq + 1) / 2, with directions 2
        // and 3.
        if (eq > N2) {
            unstable = StoreyInstabilityText(eq - N2);
        } else {
            // Equation 2p − 1 is V (direction 2), 2p is θ (direction 3).
            unstable = InstabilityText(model, eq, (eq + 1) / 2, eq % 2 == 1 ? 2 : 3);
        }
    } catch (const LostPivot& e) {
        const int N2 = 2 * model.NodeCount;
        const int eq = e.Equation();
        // Uses the same split of equation numbers as the handler above, but with the texts for a
        // lost pivot.
        unstable = eq > N2 ? LostStoreyPivotText(eq - N2) : LostPivotText(model, (eq + 1) / 2, eq % 2 == 1 ? 2 : 3);
    } catch (const std::exception& e) {
        run.SetStageError("DSOLVE_2B", e.what());
        return;
    }
    if (unstable) ReportInstability(run, "DSOLVE_2B", *unstable);
}

}  // namespace korvel::analysis
