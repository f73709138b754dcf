// The plane solution against closed-form beams and frames: cantilevers,
// settlements, inclined rollers, springs, released ends with fixed-end forces,
// shear deformation, and the instability and support checks.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/plane_solution.h"
#include "solver/deck_builder.h"

namespace korvel::solver {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace plane_solution_test {
namespace {

using testing::DeckBuilder;

constexpr double E = 2e7;    // t/m²
constexpr double I = 1e-3;   // m⁴
constexpr double A = 1e-2;   // m²
constexpr double EI = E * I;

// Member end forces in the built-in solver's convention from the deck's
// components: N = 1, Q = −3, M = 5 at I; 7, −9, 11 at J.
double Ni(const PlaneResults& r, int beam) { return r.beamForces[beam - 1][0]; }
double Qi(const PlaneResults& r, int beam) { return -r.beamForces[beam - 1][2]; }
double Mi(const PlaneResults& r, int beam) { return r.beamForces[beam - 1][4]; }
double Nj(const PlaneResults& r, int beam) { return r.beamForces[beam - 1][6]; }
double Qj(const PlaneResults& r, int beam) { return -r.beamForces[beam - 1][8]; }
double Mj(const PlaneResults& r, int beam) { return r.beamForces[beam - 1][10]; }
double U(const PlaneResults& r, int node) { return r.displacements[node - 1][0]; }
double V(const PlaneResults& r, int node) { return r.displacements[node - 1][2]; }
double Theta(const PlaneResults& r, int node) { return -r.displacements[node - 1][4]; }

void ExpectNear(double expected, double actual, double relative = 1e-10)
{
    EXPECT_NEAR(expected, actual, relative * std::fmax(1.0, std::fabs(expected)));
}

TEST(PlaneSolution, CantileverUnderTipLoadBendsAndCarriesTheWallMoment)
{
    const double L = 4.0, P = 3.0;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(L, 0).Material(E).Section(A, I).Beam(1, 2).Load(2, 0, -P, 0);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(-P * L * L * L / (3 * EI), V(r, 2));
    ExpectNear(-P * L * L / (2 * EI), Theta(r, 2));
    ExpectNear(P, Qi(r, 1));
    ExpectNear(P * L, Mi(r, 1));
    ExpectNear(-P, Qj(r, 1));
    ExpectNear(0.0, Mj(r, 1));
    EXPECT_EQ(0.0, r.displacements[1][1]);
}

TEST(PlaneSolution, AxialBarStretchesByPLOverEA)
{
    const double L = 5.0, P = 10.0;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(0, L, false, false, true).Material(E).Section(A, I).Beam(1, 2).Load(2, 0, P, 0);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(P * L / (E * A), V(r, 2));
    ExpectNear(-P, Ni(r, 1));  // tension: N(I) negative, N(J) positive
    ExpectNear(P, Nj(r, 1));
}

TEST(PlaneSolution, ProppedCantileverWithASettledPropGivesThreeEIDeltaOverLCubed)
{
    const double L = 6.0, delta = 0.01;
    DeckBuilder d;
    // The prop: a rigid boundary element pointing down that moves the node by δ along it.
    d.Node(0, 0, true, true, true).Node(L, 0, true).Material(E).Section(A, I).Beam(1, 2).Boundary(2, 0, 0, -1, delta);
    const PlaneResults r = SolvePlane(d.Get());
    const double F = 3 * EI * delta / (L * L * L);
    ExpectNear(-delta, V(r, 2));
    ExpectNear(3 * EI * delta / (L * L), Mi(r, 1));  // counter-clockwise at the wall
    ExpectNear(F, Qi(r, 1));
    ExpectNear(0.0, Mj(r, 1));
    // The prop pulls the beam down: along its own downward direction, +F.
    ExpectNear(F, r.boundaryForces[0][0]);
    ExpectNear(-F, r.boundaryForces[0][3]);
    ExpectNear(delta, r.boundaryForces[0][5]);  // the node moved δ along the prop's direction
}

TEST(PlaneSolution, BeamOnAnInclinedRollerHasReactionsByStatics)
{
    const double L = 8.0, P = 12.0;
    for (const double degrees : {0.0, 30.0, -45.0}) {
        SCOPED_TRACE(degrees);
        const double t = degrees * M_PI / 180;
        const double phi = t + M_PI / 2;
        DeckBuilder d;
        d.Node(0, 0, true, true).Node(L / 2, 0).Node(L, 0).Material(E).Section(A, I).Beam(1, 2).Beam(2, 3);
        d.Boundary(3, std::cos(phi), 0, std::sin(phi)).Load(2, 0, -P, 0);
        const PlaneResults r = SolvePlane(d.Get());
        // Roller force λ along its normal n = (−sin θ, cos θ): λ cos θ = P/2.
        const double lambda = P / 2 / std::cos(t);
        ExpectNear(lambda, r.boundaryForces[0][0]);
        ExpectNear(-lambda * std::sin(t), r.boundaryForces[0][1]);
        ExpectNear(lambda * std::cos(t), r.boundaryForces[0][3]);
        // The node moves only along the roller's surface.
        ExpectNear(0.0, -std::sin(t) * U(r, 3) + std::cos(t) * V(r, 3), 1e-12);
        // Beam 1 carries the pin's reaction: horizontal P·tanθ/2, vertical P/2.
        ExpectNear(P / 2, Qi(r, 1));
        ExpectNear(P / 2 * std::tan(t), Ni(r, 1));
    }
}

TEST(PlaneSolution, SpringUnderACantileverTipShares)
{
    const double L = 3.0, P = 5.0, k = 4000.0;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(L, 0).Material(E).Section(A, I).Beam(1, 2).Boundary(2, 0, 0, -1, 0, 0, k);
    d.Load(2, 0, -P, 0);
    const PlaneResults r = SolvePlane(d.Get());
    const double v = -P / (k + 3 * EI / (L * L * L));
    ExpectNear(v, V(r, 2));
    ExpectNear(k * v, r.boundaryForces[0][0]);  // along the downward direction: −k·(−v)·(−1)
}

TEST(PlaneSolution, SpringWithASettlementPushesByKTimesTheSettlement)
{
    // A free bar on one axial spring whose base moves by d: the bar moves by d.
    DeckBuilder d;
    d.Node(0, 0, false, true, true).Node(2, 0, false, true, true).Material(E).Section(A, I).Beam(1, 2);
    d.Boundary(1, -1, 0, 0, -0.002, 0, 1e5);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(0.002, U(r, 1));
    ExpectNear(0.002, U(r, 2));
    ExpectNear(0.0, r.boundaryForces[0][0]);
}

TEST(PlaneSolution, PinnedEndTakesTheFixedEndMomentOverByCondensation)
{
    // Uniform load w downward on a beam fixed at I and pinned at J (by its
    // release) on a roller: M(I) = wL²/8, reactions 5wL/8 and 3wL/8.
    const double L = 6.0, w = 2.0;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(L, 0, false, true).Material(E).Section(A, I);
    d.FixedEnd(0, w * L / 2, w * L * L / 12, 0, w * L / 2, -w * L * L / 12).Beam(1, 2, 1, 1, 1, false, true);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(w * L * L / 8, Mi(r, 1));
    ExpectNear(0.0, Mj(r, 1));
    ExpectNear(5 * w * L / 8, Qi(r, 1));
    ExpectNear(3 * w * L / 8, Qj(r, 1));
    ExpectNear(0.0, V(r, 2), 1e-14);
}

TEST(PlaneSolution, FixedEndForcesOnAFixedBeamStayAsGiven)
{
    const double L = 5.0, w = 1.5;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(L, 0, true, true, true).Material(E).Section(A, I);
    d.FixedEnd(0.3, w * L / 2, w * L * L / 12, -0.3, w * L / 2, -w * L * L / 12).Beam(1, 2, 1, 1, 1);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(w * L * L / 12, Mi(r, 1));
    ExpectNear(-w * L * L / 12, Mj(r, 1));
    ExpectNear(w * L / 2, Qi(r, 1));
    ExpectNear(0.3, Ni(r, 1));
}

TEST(PlaneSolution, ShearDeformationAddsPLOverGAs)
{
    const double L = 2.0, P = 8.0, nu = 0.25, As = 0.005;
    const double G = E / (2 * (1 + nu));
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(L, 0).Material(E, nu).Section(A, I, As).Beam(1, 2).Load(2, 0, -P, 0);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(-(P * L * L * L / (3 * EI) + P * L / (G * As)), V(r, 2));
}

TEST(PlaneSolution, MemberCutIntoPiecesGivesTheMomentAtTheCut)
{
    // A fixed beam with a settled end, cut at mid-span: the moment there is 0.
    const double L = 4.0, delta = 0.004;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(L, 0, true, false, true).Node(L / 2, 0);
    d.Material(E).Section(A, I).Beam(1, 3).Beam(3, 2).Boundary(2, 0, 0, -1, delta);
    const PlaneResults r = SolvePlane(d.Get());
    ExpectNear(6 * EI * delta / (L * L), Mi(r, 1));
    ExpectNear(0.0, Mj(r, 1), 1e-9);
    ExpectNear(6 * EI * delta / (L * L), Mj(r, 2));
}

TEST(PlaneSolution, UnloadedHingeNodeGetsNoRotation)
{
    // Two members pinned into a middle node that nothing turns: tolerated.
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(3, 0).Node(6, 0, true, true, true).Material(E).Section(A, I);
    d.Beam(1, 2, 1, 1, 0, false, true).Beam(2, 3, 1, 1, 0, true, false).Load(2, 0, -4, 0);
    const PlaneResults r = SolvePlane(d.Get());
    EXPECT_EQ(0.0, Theta(r, 2));
    ExpectNear(-4 * 27 / (3 * EI) / 2, V(r, 2));  // two propped cantilevers in parallel
}

TEST(PlaneSolution, MomentOnAHingeNodeIsUnstable)
{
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(3, 0).Node(6, 0, true, true, true).Material(E).Section(A, I);
    d.Beam(1, 2, 1, 1, 0, false, true).Beam(2, 3, 1, 1, 0, true, false).Load(2, 0, 0, 1.0);
    try {
        SolvePlane(d.Get());
        FAIL() << "no instability reported";
    } catch (const UnstableNode& e) {
        EXPECT_EQ(2, e.DeckNode());
        EXPECT_EQ("RY", e.Direction());
    }
}

TEST(PlaneSolution, RefusesWhatThePlaneCannotHold)
{
    DeckBuilder free;
    free.Node(0, 0, true, true, true).Node(1, 0).Material(E).Section(A, I).Beam(1, 2);
    Deck deck = free.Get();
    deck.nodes[1].restraint[1] = 0;  // free along Y
    EXPECT_THROW(SolvePlane(deck), KorvelError);

    DeckBuilder contradicting;
    contradicting.Node(0, 0, true, true, true).Node(1, 0).Material(E).Section(A, I).Beam(1, 2);
    contradicting.Boundary(2, 1, 0, 0, 0.01).Boundary(2, -1, 0, 0, 0.01);
    EXPECT_THROW(SolvePlane(contradicting.Get()), KorvelError);

    DeckBuilder outOfPlaneRelease;
    outOfPlaneRelease.Node(0, 0, true, true, true).Node(1, 0).Material(E).Section(A, I).Beam(1, 2);
    deck = outOfPlaneRelease.Get();
    deck.beams[0].released[5] = true;
    EXPECT_THROW(SolvePlane(deck), KorvelError);
}

TEST(PlaneSolution, TwoSupportsInOneDirectionShareTheReaction)
{
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(2, 0).Material(E).Section(A, I).Beam(1, 2);
    d.Boundary(2, 0, 0, 1).Boundary(2, 0, 0, -1).Load(2, 0, -6, 0);
    const PlaneResults r = SolvePlane(d.Get());
    // The force on the node along each direction: +3 up the first, −3 along the second.
    ExpectNear(3.0, r.boundaryForces[0][0]);
    ExpectNear(-3.0, r.boundaryForces[1][0]);
    ExpectNear(6.0, r.boundaryForces[0][3] + r.boundaryForces[1][3]);
}

// Two cantilever columns of 3 m and 6 m tied at their tops by a link (the
// rigid material and section, the last of the deck, pinned at both ends):
// the tops move together in X, the link adds no stiffness along its sloping
// line and nothing vertical. Free: a load P at the short column's top is
// shared by the columns' stiffnesses 3EI/h³. Held at the tall column's top in
// X: nothing moves and that support takes all of P. The link's end forces,
// turned by its direction, carry the tie force in X and nothing in Z.
TEST(PlaneSolution, LinkTiesTheXOfNodesAtDifferentHeightsExactly)
{
    const double P = 2.0, hA = 3.0, hB = 6.0;
    const double kA = 3 * EI / (hA * hA * hA), kB = 3 * EI / (hB * hB * hB);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        DeckBuilder d;
        d.Node(0, 0, true, true, true).Node(0, hA).Node(5, 0, true, true, true).Node(5, hB);
        d.Material(E).Material(7e12, 0.3).Section(A, I).Section(0.25, 0.0052);
        d.Beam(1, 2).Beam(3, 4).Beam(2, 4, 2, 2, 0, true, true).Load(2, P, 0, 0);
        if (held) d.Boundary(4, -1, 0, 0);
        const PlaneResults r = SolvePlane(d.Get());
        const double u = held ? 0.0 : P / (kA + kB);
        ExpectNear(u, U(r, 2), 1e-12);
        ExpectNear(u, U(r, 4), 1e-12);
        EXPECT_EQ(U(r, 2), U(r, 4));
        // No vertical force anywhere: the tops stay level but for nothing.
        EXPECT_EQ(0.0, V(r, 2));
        EXPECT_EQ(0.0, V(r, 4));
        // The link carries what the tall column (or the support) takes.
        const double tie = held ? P : kB * u;
        const double L = std::hypot(5.0, hB - hA), c = 5.0 / L, s = (hB - hA) / L;
        const double xJ = c * Nj(r, 3) - s * Qj(r, 3), zJ = s * Nj(r, 3) + c * Qj(r, 3);
        const double xI = c * Ni(r, 3) - s * Qi(r, 3), zI = s * Ni(r, 3) + c * Qi(r, 3);
        ExpectNear(-tie, xJ, 1e-10);  // node 4 takes the tie force from the link
        ExpectNear(tie, xI, 1e-10);
        ExpectNear(0.0, zI, 1e-12);
        ExpectNear(0.0, zJ, 1e-12);
        ExpectNear(held ? 0.0 : kB * u, Qi(r, 2), 1e-10);
        // The support pushes along its direction (−X) with P.
        if (held) ExpectNear(P, r.boundaryForces[0][0], 1e-10);
    }
}

// A mechanism never reaches the solver from the program (its structure
// check refuses it first); one that does is never passed off as solved: the
// solver refuses it where its arithmetic fails, or measures an error beyond
// use. A frame on two rollers pushed sideways; a bar on a pin and a free node
// between two collinear bars pinned at both ends, at any angle, loaded across.
void ExpectNeverSolved(const Deck& deck)
{
    try {
        const PlaneResults r = SolvePlane(deck);
        EXPECT_GT(r.accuracy.error, 1e-2);
    } catch (const LostStiffnessNode&) {
    } catch (const UnstableNode&) {
    }
}

TEST(PlaneSolution, MechanismsThatReachTheSolverAreNeverPassedOffAsSolved)
{
    DeckBuilder frame;
    frame.Node(0, 0, false, true).Node(0, 3).Node(4, 3).Node(4, 0, false, true).Material(E).Section(A, I);
    frame.Beam(1, 2).Beam(2, 3).Beam(3, 4).Load(2, 1.0, 0, 0);
    ExpectNeverSolved(frame.Get());
    for (const double degrees : {0.0, 15.0, 30.0, 45.0, 60.0, 90.0, 135.0}) {
        SCOPED_TRACE(degrees);
        const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
        DeckBuilder bar;
        bar.Node(0, 0).Node(6 * c, 6 * s, true, true, true).Material(E).Section(A, 1e-6);
        bar.Beam(1, 2, 1, 1, 0, false, true).Load(1, -s, c, 0);
        ExpectNeverSolved(bar.Get());
        DeckBuilder chain;
        chain.Node(0, 0, true, true, true).Node(4 * c, 4 * s).Node(8 * c, 8 * s, true, true, true);
        chain.Material(E).Section(A, 1e-6).Beam(1, 2, 1, 1, 0, true, true).Beam(2, 3, 1, 1, 0, true, true);
        chain.Load(2, -s, c, 0);
        ExpectNeverSolved(chain.Get());
    }
}

// A stiff arm (10¹² times the column's I) on a column still solves: the tip
// falls by P·a²·h/EI + P·a³/3EI_arm + P·h/EA.
TEST(PlaneSolution, StiffnessRatioOfOneTrillionSolves)
{
    const double P = 2.0, h = 4.0, a = 3.0;
    DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(0, h).Node(a, h).Material(E).Section(A, I).Section(A, I * 1e12);
    d.Beam(1, 2).Beam(2, 3, 1, 2).Load(3, 0, -P, 0);
    const PlaneResults r = SolvePlane(d.Get());
    const double expected = -(P * a * a * h / EI + P * a * a * a / (3 * EI * 1e12) + P * h / (E * A));
    EXPECT_NEAR(expected, V(r, 3), 1e-2 * std::fabs(expected));
}

}  // namespace
}  // namespace plane_solution_test
}  // namespace korvel::solver
