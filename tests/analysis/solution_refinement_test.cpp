// RefineSolution on a solution spoilt by a known small error: which load
// cases the check of the first correction solves again, and that the error
// it states bounds the one put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/shared/accuracy.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/equilibrium_residual.h"
#include "analysis/shared/extended_factors.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/solution_refinement.h"
#include "core/model.h"
#include "solver_test_support.h"

namespace korvel::analysis {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace solution_refinement_test {
namespace {

using testing::ModelBuilder;

constexpr double E = 2.1e7;
constexpr double A = 0.01;
constexpr double I = 1.0e-4;

// A two-storey frame with a load on every node in every load case; the top
// beam of I `topBeamI`.
core::AnalysisModelRec Frame(int cases, double topBeamI = I)
{
    ModelBuilder b(1, cases);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 5, 0, 1, 1, 1).Node(3, 0, 3).Node(4, 5, 3).Node(5, 0, 6).Node(6, 5, 6);
    b.Element(1, 1, 3, 1).Element(2, 2, 4, 1).Element(3, 3, 4, 1).Element(4, 3, 5, 1).Element(5, 4, 6, 1);
    b.Element(6, 5, 6, 2).Section(1, A, I, 0.0, E).Section(2, A, topBeamI, 0.0, E);
    for (int lc = 1; lc <= cases; ++lc) {
        for (int n = 3; n <= 6; ++n) b.NodalLoad(lc, n, 0.3 * lc + 0.1 * n, -1.0 - 0.2 * n, 0.05 * n * lc);
    }
    return b.Model();
}

struct Refined {
    MeasuredError measured;
    std::vector<int> solvedCases;  // the load cases of each correction solve
    double putIn = 0.0;            // the largest relative error put in
    double left = 0.0;             // the largest relative error left
};

// The model's solution, each load case's free unknowns scaled by 1 + spoil[lc − 1],
// refined with long double factors.
Refined RefineSpoilt(const core::AnalysisModelRec& model, const std::vector<double>& spoil)
{
    const int cases = static_cast<int>(spoil.size());
    const int n = 3 * model.NodeCount;
    const EquilibriumResidual residual(model);
    const ExtendedFactors factors(model);
    EXPECT_TRUE(factors.Usable());
    CaseMatrix loads, exact;
    residual.Form(CaseMatrix(cases, n), loads);
    factors.Solve(loads, exact);
    const std::vector<bool> free = FreeUnknowns(model, LeftOutTurns(model));

    Refined out;
    CaseMatrix D = exact;
    for (int lc = 1; lc <= cases; ++lc) {
        for (int e = 1; e <= n; ++e) D(lc, e) *= 1.0 + spoil[static_cast<std::size_t>(lc - 1)];
    }
    out.measured = RefineSolution(model, residual, free, D, [&](const CaseMatrix& r, CaseMatrix& correction) {
        out.solvedCases.push_back(r.Cases());
        factors.Solve(r, correction);
    });
    for (int lc = 1; lc <= cases; ++lc) {
        double largest = 0.0, off = 0.0, put = 0.0;
        for (int e = 1; e <= n; ++e) {
            if (!free[static_cast<std::size_t>(e)]) continue;
            largest = std::max(largest, std::fabs(exact(lc, e)));
            off = std::max(off, std::fabs(D(lc, e) - exact(lc, e)));
            put = std::max(put, std::fabs(spoil[static_cast<std::size_t>(lc - 1)] * exact(lc, e)));
        }
        out.left = std::max(out.left, off / largest);
        out.putIn = std::max(out.putIn, put / largest);
    }
    return out;
}

TEST(SolutionRefinement, ASmallFirstCorrectionIsCheckedOnTheLoadCaseWhereItIsLargest)
{
    const core::AnalysisModelRec model = Frame(3);
    const Refined r = RefineSpoilt(model, {2e-11, -5e-11, 1e-11});
    EXPECT_EQ(r.solvedCases, (std::vector<int>{3, 1}));
    EXPECT_EQ(r.measured.corrections, 0);
    // Not added: the error stays, and the stated one bounds it.
    EXPECT_NEAR(r.left, 5e-11, 1e-12);
    EXPECT_GE(r.measured.error, r.left);
    EXPECT_LE(r.measured.error, 4.0 * r.putIn);
}

TEST(SolutionRefinement, ASingleLoadCaseIsCheckedAsBefore)
{
    const core::AnalysisModelRec model = Frame(1);
    const Refined r = RefineSpoilt(model, {-5e-11});
    EXPECT_EQ(r.solvedCases, (std::vector<int>{1, 1}));
    EXPECT_EQ(r.measured.corrections, 0);
    EXPECT_GE(r.measured.error, r.left);
}

TEST(SolutionRefinement, ALargeFirstCorrectionIsAddedForEveryLoadCase)
{
    const core::AnalysisModelRec model = Frame(3);
    const Refined r = RefineSpoilt(model, {2e-6, -5e-6, 1e-6});
    ASSERT_GE(r.solvedCases.size(), 2u);
    for (const int c : r.solvedCases) EXPECT_EQ(c, 3);
    EXPECT_GE(r.measured.corrections, 1);
    EXPECT_LT(r.left, 1e-12);
    EXPECT_GE(r.measured.error, r.left);
}

// RefineSolution of the frame's exact solution with a correction solver that
// gives `change` (by equation, 1..18) for load case 1 and 0 elsewhere, every time.
MeasuredError RefineWithChange(const core::AnalysisModelRec& model, const std::vector<std::pair<int, double>>& change)
{
    const int n = 3 * model.NodeCount;
    const EquilibriumResidual residual(model);
    const ExtendedFactors factors(model);
    CaseMatrix loads, D;
    residual.Form(CaseMatrix(residual.Cases(), n), loads);
    factors.Solve(loads, D);
    const std::vector<bool> free = FreeUnknowns(model, LeftOutTurns(model));
    return RefineSolution(model, residual, free, D, [&](const CaseMatrix& r, CaseMatrix& correction) {
        correction = CaseMatrix(r.Cases(), n);
        for (const auto& [e, v] : change) correction(1, e) = v;
    });
}

// What RefineSolution made of the one-case frame's solution (exact, or with
// its free unknowns scaled by 1 + spoil) with a correction solver whose k-th
// correction is sizes[k] (0 past the last) of the largest translation, at
// node 3's X.
struct Sequenced {
    MeasuredError measured;
    CaseMatrix solved;     // D as given
    CaseMatrix refined;    // D as RefineSolution left it
    CaseMatrix unrefined;  // what it handed out as D before its first correction
    int solves = 0;
};

Sequenced RefineWithSizes(double spoil, const std::vector<double>& sizes)
{
    const core::AnalysisModelRec model = Frame(1);
    const int n = 3 * model.NodeCount;
    const EquilibriumResidual residual(model);
    const ExtendedFactors factors(model);
    CaseMatrix loads;
    residual.Form(CaseMatrix(1, n), loads);
    Sequenced out;
    factors.Solve(loads, out.solved);
    const std::vector<bool> free = FreeUnknowns(model, LeftOutTurns(model));
    double largest = 0.0;
    for (int e = 1; e <= n; ++e) {
        if (free[static_cast<std::size_t>(e)]) out.solved(1, e) *= 1.0 + spoil;
        if (e % 3 != 0) largest = std::max(largest, std::fabs(out.solved(1, e)));
    }
    out.refined = out.solved;
    out.measured = RefineSolution(
        model, residual, free, out.refined,
        [&](const CaseMatrix& r, CaseMatrix& correction) {
            correction = CaseMatrix(r.Cases(), n);
            const std::size_t k = static_cast<std::size_t>(out.solves++);
            correction(1, 7) = k < sizes.size() ? sizes[k] * largest : 0.0;
        },
        &out.unrefined);
    return out;
}

// The largest relative change of D from `from` to `to`.
double Moved(const CaseMatrix& from, const CaseMatrix& to)
{
    double largest = 0.0, moved = 0.0;
    for (int e = 1; e <= from.Equations(); ++e) {
        largest = std::max(largest, std::fabs(from(1, e)));
        moved = std::max(moved, std::fabs(to(1, e) - from(1, e)));
    }
    return moved / largest;
}

TEST(SolutionRefinement, ASmallFirstCorrectionIsLeftOutWhereTheNextHalvesIt)
{
    // Sound factors: the first bounds the error, and the results stay as solved.
    const Sequenced r = RefineWithSizes(0.0, {1e-10, 4e-11});
    EXPECT_EQ(r.solves, 2);
    EXPECT_EQ(r.measured.corrections, 0);
    EXPECT_NEAR(r.measured.error, 2e-10, 1e-15);
    EXPECT_EQ(r.measured.position, 3);
    EXPECT_EQ(r.measured.direction, 1);
    EXPECT_EQ(Moved(r.solved, r.refined), 0.0);
    EXPECT_EQ(r.unrefined.Size(), 0u);
}

TEST(SolutionRefinement, ASmallFirstCorrectionOfTheValuesLastDigitsIsNoiseThoughTheNextDoesNotHalve)
{
    // Above the rounding level, within the values' own last digits.
    const Sequenced r = RefineWithSizes(1e-9, {5e-13, 4e-13});
    EXPECT_EQ(r.solves, 2);
    EXPECT_EQ(r.measured.corrections, 0);
    EXPECT_NEAR(r.measured.error, 2e-12, 1e-17);
    EXPECT_EQ(Moved(r.solved, r.refined), 0.0);
    EXPECT_EQ(r.unrefined.Size(), 0u);
}

TEST(SolutionRefinement, ASmallFirstCorrectionOfASolutionOffItsFloorIsAddedWhereTheNextDoesNotHalve)
{
    // Not sound: the refinement goes on from the corrected values, until the
    // corrections reach the rounding of the values ...
    const Sequenced on = RefineWithSizes(1e-9, {1e-10, 8e-11, 1e-16});
    EXPECT_EQ(on.solves, 3);
    EXPECT_EQ(on.measured.corrections, 2);
    EXPECT_LE(on.measured.error, 1e-13);
    EXPECT_NEAR(Moved(on.solved, on.refined), 1.8e-10, 1e-15);
    ASSERT_EQ(on.unrefined.Size(), on.solved.Size());
    EXPECT_EQ(Moved(on.solved, on.unrefined), 0.0);
    // ... or no longer shrink: the factors do not reach what remains.
    const Sequenced stuck = RefineWithSizes(1e-9, {1e-10, 8e-11, 7.9e-11});
    EXPECT_EQ(stuck.solves, 3);
    EXPECT_EQ(stuck.measured.corrections, 2);
    EXPECT_TRUE(std::isinf(stuck.measured.error));
    ASSERT_EQ(stuck.unrefined.Size(), stuck.solved.Size());
    EXPECT_EQ(Moved(stuck.solved, stuck.unrefined), 0.0);
}

TEST(SolutionRefinement, ACorrectionThatDoesNotGoAwayIsPlacedAtTheFirstEquationOfItsLargestChange)
{
    const core::AnalysisModelRec model = Frame(2);
    // Node 3's V (equation 8) and node 4's U (equation 10) change alike; node 2
    // is fixed (its U, equation 4, is no unknown).
    const MeasuredError m = RefineWithChange(model, {{10, 0.5}, {8, -0.5}, {11, 0.25}, {4, 9.0}});
    EXPECT_GT(m.error, 0.1);
    EXPECT_EQ(m.position, 3);
    EXPECT_EQ(m.direction, 2);
}

TEST(SolutionRefinement, TheLargestChangeIsPlacedAtItsFirstEquationWhereverItLies)
{
    // Five nodes (15 equations, a node beyond the last pair of nodes): fixed
    // bases 1 and 2, a floor 3–4, node 5 above node 3.
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 5, 0, 1, 1, 1).Node(3, 0, 3).Node(4, 5, 3).Node(5, 0, 6);
    b.Element(1, 1, 3, 1).Element(2, 2, 4, 1).Element(3, 3, 4, 1).Element(4, 3, 5, 1).Section(1, A, I, 0.0, E);
    b.NodalLoad(1, 5, 1.0, -2.0, 0.0);
    const core::AnalysisModelRec model = b.Model();
    struct Case {
        std::vector<std::pair<int, double>> change;
        int position, direction;
    };
    const Case cases[] = {
        {{{13, 0.5}, {7, -0.5}}, 3, 1},                // alike: the first, though the other lies beyond
        {{{13, 0.5}, {10, 0.5}, {1, 9.0}}, 4, 1},      // a fixed equation does not count
        {{{7, 0.5}, {13, -0.7}, {11, 0.6}}, 5, 1},     // the largest beyond the pairs
        {{{7, 0.25}, {11, 0.5}, {8, -0.5}}, 3, 2},     // alike in one direction
        {{{12, 0.5}, {15, 0.5}, {8, 1e-30}}, 4, 3},    // rotations only count against rotations
    };
    for (const Case& c : cases) {
        const MeasuredError m = RefineWithChange(model, c.change);
        EXPECT_GT(m.error, 0.0);
        EXPECT_EQ(m.position, c.position);
        EXPECT_EQ(m.direction, c.direction);
    }
}

TEST(SolutionRefinement, AChangeThatIsNotANumberIsPlacedAtTheFirstOfItsKind)
{
    const core::AnalysisModelRec model = Frame(2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<std::pair<int, double>> change;
        int position, direction;
    };
    const Case cases[] = {
        // A translation before a rotation, whatever comes first; a fixed equation does not count.
        {{{9, nan}, {14, inf}, {13, 1.0}, {17, nan}, {2, nan}}, 5, 2},
        {{{16, -inf}, {14, nan}, {7, 0.5}}, 5, 2},
        // Only rotations: the first of them, a finite translation change notwithstanding.
        {{{15, nan}, {9, -inf}, {7, 0.5}}, 3, 3},
    };
    for (const Case& c : cases) {
        const MeasuredError m = RefineWithChange(model, c.change);
        EXPECT_TRUE(std::isinf(m.error));
        EXPECT_EQ(m.position, c.position);
        EXPECT_EQ(m.direction, c.direction);
    }
}

// Where a path's own factors give a first correction that is not a number
// (from a solution that is none either, or from one that is), the long
// double factors refine it before anything is refused: the solution taken is
// theirs, to the accuracy they state. Where one member is far softer than
// the rest (a top beam of I ten million times less), the rounding of the
// model's values is judged through the factors that made the solution taken,
// not through the path's factors that gave no number.
TEST(SolutionRefinement, FactorsThatGiveNoNumberAreFollowedByTheLongDoubleOnes)
{
    const struct {
        const char* name;
        double topBeamI;
        double stated;  // the most error the refined solution may state
    } frames[] = {{"members alike", I, 1e-12}, {"a top beam far softer than the rest", 1e-7 * I, 1e-10}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.name);
        const core::AnalysisModelRec model = Frame(2, frame.topBeamI);
        const int n = 3 * model.NodeCount;
        const EquilibriumResidual residual(model);
        const ExtendedFactors factors(model);
        ASSERT_TRUE(factors.Usable());
        CaseMatrix loads, exact;
        residual.Form(CaseMatrix(2, n), loads);
        factors.Solve(loads, exact);
        const std::vector<bool> free = FreeUnknowns(model, LeftOutTurns(model));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const bool solvedToNumbers : {true, false}) {
            SCOPED_TRACE(solvedToNumbers ? "solution of numbers" : "solution of no numbers");
            CaseMatrix D = exact;
            for (int e = 1; e <= n; ++e) D(1, e) = solvedToNumbers ? 1.001 * exact(1, e) : nan;
            SolutionAccuracy accuracy;
            RefineAndTake(accuracy, model, free, D, [&](const CaseMatrix& r, CaseMatrix& correction) {
                correction = CaseMatrix(r.Cases(), r.Equations());
                for (std::size_t i = 0; i < correction.Size(); ++i) correction.Data()[i] = nan;
            });
            EXPECT_LT(accuracy.worst, frame.stated);
            double off = 0.0, largest = 0.0;
            for (int lc = 1; lc <= 2; ++lc) {
                for (int e = 1; e <= n; ++e) {
                    if (!free[static_cast<std::size_t>(e)]) continue;
                    largest = std::max(largest, std::fabs(exact(lc, e)));
                    off = std::max(off, std::fabs(D(lc, e) - exact(lc, e)));
                }
            }
            EXPECT_LE(off / largest, std::fmax(accuracy.worst, 1e-14));
        }
    }
    EXPECT_GT(EquilibriumResidual(Frame(2, 1e-7 * I)).StiffnessRatio(), 1e6) << "the soft beam is checked for rounding";
}

// A frame of four storeys eight hundred bays wide, its nodes numbered floor by
// floor (a band of a whole floor), each floor moving in groups of a hundred
// nodes: the long double factors hold it (in the order of its narrowest
// band, a group's X beside its last node), and what they solve balances the
// loads, equation by equation and group by group.
TEST(SolutionRefinement, LongDoubleFactorsHoldAWideFrameOfFloorGroups)
{
    constexpr int kBays = 800, kStoreys = 4;
    ModelBuilder b(2, 1);
    b.Section(1, 0.0256, 0.000546, 0.0, E).Section(2, 0.0134, 0.000721, 0.0, E);
    const auto at = [](int level, int column) { return 10000 * level + column + 1; };
    for (int level = 0; level <= kStoreys; ++level) {
        for (int c = 0; c <= kBays; ++c) {
            const int base = level == 0 ? 1 : 0;
            b.Node(at(level, c), 6.0 * c, 3.5 * level, base, base, base);
        }
    }
    int e = 0;
    for (int level = 1; level <= kStoreys; ++level) {
        for (int c = 0; c <= kBays; ++c) b.Element(++e, at(level - 1, c), at(level, c), 1);
        for (int c = 0; c < kBays; ++c) b.Element(++e, at(level, c), at(level, c + 1), 2);
    }
    std::vector<std::vector<int>> groups;
    for (int level = 1; level <= kStoreys; ++level) {
        for (int c0 = 0; c0 <= kBays; c0 += 100) {
            std::vector<int> nodes;
            for (int c = c0; c <= std::min(kBays, c0 + 99); ++c) nodes.push_back(at(level, c));
            b.Group(static_cast<int>(groups.size()) + 1, nodes);
            groups.push_back(nodes);
        }
        b.NodalLoad(1, at(level, 0), 10.0 * level, 0.0, 0.0);
        for (int c = 0; c <= kBays; c += 7) b.NodalLoad(1, at(level, c), 0.0, -5.0, 0.3);
    }
    const core::AnalysisModelRec model = b.Model();
    ASSERT_GT(model.NodeCount, 4000);

    const EquilibriumResidual residual(model);
    const ExtendedFactors factors(model);
    ASSERT_TRUE(factors.Usable());
    const int n = 3 * model.NodeCount;
    CaseMatrix loads, D, r;
    residual.Form(CaseMatrix(1, n), loads);
    factors.Solve(loads, D);
    residual.Form(D, r);
    double load = 0.0;
    for (int k = 1; k <= n; ++k) load = std::max(load, std::fabs(loads(1, k)));
    std::vector<int> position(static_cast<std::size_t>(at(kStoreys, kBays)) + 1, 0);
    for (int p = 1; p <= model.NodeCount; ++p) position[static_cast<std::size_t>(model.Nodes[p].Node)] = p;
    for (int p = 1; p <= model.NodeCount; ++p) {
        if (model.Nodes[p].CodeV == 1) continue;
        EXPECT_LE(std::fabs(r(1, 3 * p - 1)), 1e-10 * load) << "node " << model.Nodes[p].Node << " Y";
        EXPECT_LE(std::fabs(r(1, 3 * p)), 1e-10 * load) << "node " << model.Nodes[p].Node << " turn";
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        double sum = 0.0;
        for (const int node : groups[g]) sum += r(1, 3 * position[static_cast<std::size_t>(node)] - 2);
        EXPECT_LE(std::fabs(sum), 1e-10 * load) << "group " << g + 1;
        const auto x = [&](int node) { return D(1, 3 * position[static_cast<std::size_t>(node)] - 2); };
        for (const int node : groups[g]) EXPECT_EQ(x(node), x(groups[g][0])) << "group " << g + 1;
    }
}

}  // namespace
}  // namespace solution_refinement_test
}  // namespace korvel::analysis
