// The deck's ten columns and its companion of exact values: a structure whose
// coordinates have more digits than the columns hold is carried by the
// companion and solved to its closed form; only a member whose written ends
// fall together (which the companion cannot correct) is refused, by its own
// number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "external_chain.h"

namespace korvel::analysis {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace external_deck_digits_test {
namespace {

using namespace testing;

constexpr double E = 2e7, A = 0.01, I = 0.001, EI = E * I;

struct Chain {
    double degrees;  // direction of the chain
    double x0, y0;   // its fixed end
    int pieces;      // members of 0.5 m
};

// A cantilever of `pieces` members of 0.5 m in a straight line, fixed at its
// first node, under a load P across its line at the tip.
core::AnalysisModelRec Cantilever(const Chain& c, double P)
{
    ModelBuilder b(1, 1);
    const double t = c.degrees * M_PI / 180;
    b.Node(1, c.x0, c.y0, 1, 1, 1).Section(1, A, I, 0, E);
    for (int k = 1; k <= c.pieces; ++k) {
        b.Node(k + 1, c.x0 + k * 0.5 * std::cos(t), c.y0 + k * 0.5 * std::sin(t)).Element(k, k, k + 1, 1);
    }
    b.NodalLoad(1, c.pieces + 1, -P * std::sin(t), P * std::cos(t), 0);
    return b.Model();
}

// Chains of 0.5 m pieces past 10 m (where the columns keep seven decimals),
// some from (0, 0), some far from it, in directions whose sines and cosines
// no decimal holds: each is solved, and its tip moves across the line by
// PL³/3EI and turns by PL²/2EI; the wall holds PL against the load.
TEST(ExternalDeckDigits, ChainsOfHalfMetrePiecesPastTenMetresAreSolvedToTheirClosedForm)
{
    const Chain chains[] = {{30, 0, 0, 24}, {190.0, 0, 0, 22}, {94.5, 0, 0, 41},  {173.75, 2.27407, 9.02497, 23},
                            {249.85, -308.054, 859.056, 30}, {337.55, -102.348, -230.701, 43}};
    for (const Chain& c : chains) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees from (" + std::to_string(c.x0) + ", " + std::to_string(c.y0) + ")");
        ExternalFolders folders;
        const double P = 0.01;
        const core::AnalysisModelRec m = Cantilever(c, P);
        // The model's own length: the distance between its end nodes.
        const core::NodeRec& tipNode = m.Nodes[c.pieces + 1];
        const double L = std::hypot(tipNode.X - c.x0, tipNode.Y - c.y0);
        CaseStore store;
        SolveExternally(m, {1}, store);
        const double t = c.degrees * M_PI / 180;
        const double delta = P * L * L * L / (3 * EI), theta = P * L * L / (2 * EI);
        const double tol = 1e-6;
        const CaseDispRec tip = store.CaseDisplacements(1, c.pieces + 1);
        ExpectClose(delta, -std::sin(t) * tip.U + std::cos(t) * tip.V, tol, delta, "tip across the line");
        ExpectClose(0.0, std::cos(t) * tip.U + std::sin(t) * tip.V, tol, delta, "tip along the line");
        ExpectClose(theta, tip.Theta, tol, theta, "tip rotation");
        ExpectClose(-P * L, StoredReaction(store, 1, 1).M, tol, P * L, "wall moment against the load");
    }
}

// A member of a tenth of a nanometre a kilometre from the rest of the
// structure: the columns write both its ends alike, and the solver, which
// starts from the written digits, would meet a member of no length. The
// refusal names that member by its number (not the first member, nor the
// one at the origin).
TEST(ExternalDeckDigits, AMemberWhoseWrittenEndsFallTogetherIsRefusedByItsNumber)
{
    ExternalFolders folders;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 999.5, 0).Node(3, 999.5 + 1e-10, 0).Node(4, 1000.5, 0).Section(1, A, I, 0, E);
    b.Element(5, 1, 2, 1).Element(7, 2, 3, 1).Element(9, 3, 4, 1).NodalLoad(1, 4, 0, -1, 0);
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    AnalysisRun run;
    WriteSolverInput(run, m, 1, deck);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN WriteSolverInput）");
    EXPECT_EQ(run.AnalysisErrorDetail, "部材(7)の長さが入力デッキの座標の桁数では表せません（外部ソルバーでは解析できません）");
    EXPECT_FALSE(std::filesystem::exists(folders.An(SolverInputFileName)));
}

}  // namespace
}  // namespace external_deck_digits_test
}  // namespace korvel::analysis
