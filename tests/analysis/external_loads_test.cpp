// Member, CMQ and temperature loads as the deck's fixed-end forces: the
// member fixed at both ends, with the built-in solver's signs.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/external/deck_loads.h"
#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_input.h"
#include "solver_test_support.h"

namespace korvel::analysis {
namespace {

using testing::ModelBuilder;
using testing::WorkFolderGuard;

// Writes the deck (which builds the section sets) and returns the loads of element 1.
int LoadsOf(analysis::AnalysisRun& run, ModelBuilder& b, EndForces& f, int loadCase = 1)
{
    // The guard, the model and the deck last for this call only; the caller keeps just the run and
    // the end forces in f.
    WorkFolderGuard work;
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, loadCase, deck);
    // Reads the deck that WriteSolverInput has just filled, so the write has to come first. The
    // count returned is 1 for a loaded element and 0 for one without loads.
    return ElementDeckLoads(1, loadCase, m, deck, f);
}

// One member from the origin to (x2, y2), so the arguments set both its length and its slope. Both
// nodes are fully fixed; a pin is given on the element through condI and condJ, not on the node.
ModelBuilder Beam(double x2, double y2, double I = 0.001, int condI = 0, int condJ = 0)
{
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, x2, y2, 1, 1, 1).Section(1, 0.01, I, 0, 2e7).Element(1, 1, 2, 1, condI, condJ);
    return b;
}

TEST(ExternalLoads, UniformLoadOnASixMetreMember)
{
    analysis::AnalysisRun run;
    ModelBuilder b = Beam(6, 0);
    b.MemberLoad(1, 1, 1, 0);
    EndForces f;
    ASSERT_EQ(1, LoadsOf(run, b, f));
    // With w = 1 and L = 6 the moments are wL²/12 = 3, opposite in sign at the two ends, and the
    // shears wL/2 = 3, of the same sign.
    EXPECT_DOUBLE_EQ(-3.0, f.Mi);
    EXPECT_DOUBLE_EQ(3.0, f.Mj);
    EXPECT_DOUBLE_EQ(-3.0, f.Qi);
    EXPECT_DOUBLE_EQ(-3.0, f.Qj);
    EXPECT_EQ(0.0, f.Ni);
}

TEST(ExternalLoads, PinnedEndsAreLeftToTheDeckReleases)
{
    analysis::AnalysisRun run;
    ModelBuilder b = Beam(6, 0, 0.001, 1, 0);
    b.MemberLoad(1, 1, 1, 0).Cmq(1, 1, 2, 0, -2, 1, 1);
    EndForces f;
    ASSERT_EQ(1, LoadsOf(run, b, f));
    EXPECT_DOUBLE_EQ(-3.0 - 2.0, f.Mi);
    EXPECT_DOUBLE_EQ(3.0 + 2.0, f.Mj);
}

TEST(ExternalLoads, CardsAddAndOtherLoadCasesAreIgnored)
{
    analysis::AnalysisRun run;
    ModelBuilder b = Beam(6, 0);
    b.MemberLoad(1, 1, 1, 0).MemberLoad(1, 1, 1, 0).MemberLoad(2, 1, 50, 0);
    EndForces f;
    ASSERT_EQ(1, LoadsOf(run, b, f));
    // Two cards of 3 each add up to 6. The card of 50 in load case 2 would add another 150 if it
    // were counted.
    EXPECT_DOUBLE_EQ(-6.0, f.Mi);
    EndForces none;
    ModelBuilder unloaded = Beam(6, 0);
    EXPECT_EQ(0, LoadsOf(run, unloaded, none));
    EXPECT_EQ(0.0, none.Mi);
    EXPECT_EQ(0.0, none.Qj);
}

TEST(ExternalLoads, GlobalVerticalLoadOnARisingMemberSplitsIntoAxialAndShear)
{
    analysis::AnalysisRun run;
    ModelBuilder b = Beam(4, 4);
    b.MemberLoad(1, 1, 1, 0, 0, 1);
    EndForces f;
    ASSERT_EQ(1, LoadsOf(run, b, f));
    // The load of 1 acts per metre of the 4 m projection, which gives −2 at each end; taken over
    // the sloping length it would be about −2.83. At 45° each end force splits into equal parts of
    // about −1.41.
    const double V = -1.0 * 4 / 2;  // over the horizontal projection
    const double s = std::sqrt(0.5);
    EXPECT_NEAR(s * V, f.Ni, 1e-12);
    EXPECT_NEAR(s * V, f.Qi, 1e-12);
    EXPECT_NEAR(s * V, f.Qj, 1e-12);
}

TEST(ExternalLoads, MemberWithoutInertiaGetsShearsButNoMoments)
{
    analysis::AnalysisRun run;
    ModelBuilder b = Beam(6, 0, 0.0);
    b.MemberLoad(1, 1, 1, 0).Cmq(1, 1, 2, 0, -2, 1, 1);
    EndForces f;
    ASSERT_EQ(1, LoadsOf(run, b, f));
    EXPECT_EQ(0.0, f.Mi);
    EXPECT_EQ(0.0, f.Mj);
    // The shears of both cards remain, 3 from the uniform load and 1 from the CMQ card.
    EXPECT_DOUBLE_EQ(-3.0 - 1.0, f.Qi);
}

TEST(ExternalLoads, TemperatureWithoutAxialForceOrDifference)
{
    analysis::AnalysisRun run;
    ModelBuilder b = Beam(6, 0);
    b.Temp(1, 1, 10, 30, 30, 1.2e-5, 20, 1);
    EndForces f;
    // A temperature card counts as a load even when all the forces checked below are zero.
    ASSERT_EQ(1, LoadsOf(run, b, f));
    EXPECT_EQ(0.0, f.Ni);
    EXPECT_EQ(0.0, f.Mi);

    ModelBuilder heated = Beam(6, 0);
    heated.Temp(1, 1, 10, 40, 20, 1.2e-5, 20, 0);
    ASSERT_EQ(1, LoadsOf(run, heated, f));
    // Here EA·α·10 = 24, and below EI·α·20/0.2 = 24 from the difference between 40 and 20 over a
    // depth of 0.2.
    EXPECT_NEAR(0.01 * 2e7 * 1.2e-5 * 10, f.Ni, 1e-9);
    EXPECT_NEAR(-2e7 * 0.001 * 1.2e-5 * 20 / 0.2, f.Mi, 1e-9);
    EXPECT_NEAR(-f.Mi, f.Mj, 1e-12);
}

}  // namespace
}  // namespace korvel::analysis
