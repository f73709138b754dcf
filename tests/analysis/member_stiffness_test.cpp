// Member stiffness: classical frame and grid terms, pins, rigid zones, shear
// deformation and the turn into global axes, against textbook matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/shared/member_stiffness.h"
#include "platform/error.h"

using namespace korvel::analysis;

namespace {

MemberQuantities Member(double L, double EI, double EA = 0.0, bool grid = false)
{
    MemberQuantities q;
    q.grid = grid;
    q.L = L;
    q.c = 1.0;
    q.s = 0.0;
    q.E = 1.0;
    q.I = EI;
    q.A = EA;
    return q;
}

void ExpectSymmetric(const Matrix6& k)
{
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_DOUBLE_EQ(k(r, c), k(c, r)) << r << "," << c;
}

// Textbook Timoshenko beam (Φ = 12·EI·κ/(G·As·l²)) seen through rigid arms of
// lengths a at I and b at J: node dofs (v_I, θ_I, v_J, θ_J), in the
// precision T.
template <typename T>
void ReferenceBeam(T L, T EI, T GAs, T lambdaI, T lambdaJ, T out[4][4])
{
    // The ratios are fractions of the full length L, and only the rest, l, bends. l must stay
    // above zero, because its cube divides EI below.
    const T a = lambdaI * L;
    const T b = lambdaJ * L;
    const T l = L - a - b;
    // A GAs of 0 stands for no shear deformation, not for infinite flexibility, so Phi is 0 and
    // the division is skipped. κ is taken as 1, so a member compared with this beam needs a kappa
    // of 1 too.
    const T Phi = GAs > 0 ? 12 * EI / (GAs * l * l) : T(0);
    const T f = EI / (l * l * l * (1 + Phi));
    const T k[4][4] = {
        {12 * f, 6 * l * f, -12 * f, 6 * l * f},
        {6 * l * f, (4 + Phi) * l * l * f, -6 * l * f, (2 - Phi) * l * l * f},
        {-12 * f, -6 * l * f, 12 * f, -6 * l * f},
        {6 * l * f, (2 - Phi) * l * l * f, -6 * l * f, (4 + Phi) * l * l * f},
    };
    // Flexible-part end dofs from node dofs: v' = v + a·θ at I, v' = v − b·θ at J.
    const T H[4][4] = {{1, a, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -b}, {0, 0, 0, 1}};
    // This is the product Hᵀ·k·H: H takes node movements to the ends of the flexible part, and its
    // transpose takes the end forces back to the nodes. Using the same H on both sides keeps the
    // result symmetric.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            T sum = 0;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) sum += H[i][r] * k[i][j] * H[j][c];
            out[r][c] = sum;
        }
}

}  // namespace

TEST(MemberStiffness, FrameMemberRigidAtBothEndsHasTheClassicalTerms)
{
    const double L = 3.0, E = 2.1e7, A = 0.01, I = 1.0e-4;
    MemberQuantities q = Member(L, I, A);
    q.E = E;
    const Matrix6 k = MemberStiffness(q);
    const double EI = E * I;
    EXPECT_DOUBLE_EQ(k(1, 1), E * A / L);
    EXPECT_DOUBLE_EQ(k(1, 4), -E * A / L);
    EXPECT_DOUBLE_EQ(k(4, 4), E * A / L);
    EXPECT_NEAR(k(2, 2), 12 * EI / (L * L * L), 1e-9);
    EXPECT_NEAR(k(2, 5), -12 * EI / (L * L * L), 1e-9);
    EXPECT_NEAR(k(2, 3), 6 * EI / (L * L), 1e-9);
    EXPECT_NEAR(k(2, 6), 6 * EI / (L * L), 1e-9);
    EXPECT_NEAR(k(3, 5), -6 * EI / (L * L), 1e-9);
    EXPECT_NEAR(k(5, 6), -6 * EI / (L * L), 1e-9);
    EXPECT_NEAR(k(3, 3), 4 * EI / L, 1e-9);
    EXPECT_NEAR(k(6, 6), 4 * EI / L, 1e-9);
    EXPECT_NEAR(k(3, 6), 2 * EI / L, 1e-9);
    // In the member's own axes stretching and bending do not couple; they mix only after the turn
    // into global axes.
    EXPECT_DOUBLE_EQ(k(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(k(1, 3), 0.0);
    ExpectSymmetric(k);
}

TEST(MemberStiffness, OnePinnedEndGivesThePropedCantileverTermsAndAZeroRotationRow)
{
    struct Case { int condI, condJ, zeroRow, keptRot; } cases[] = {{1, 0, 3, 6}, {0, 1, 6, 3}};
    for (const Case& c : cases) {
        MemberQuantities q = Member(2.0, 5.0, 7.0);
        q.endCondI = c.condI;
        q.endCondJ = c.condJ;
        const Matrix6 k = MemberStiffness(q);
        const double EI = 5.0, L = 2.0;
        EXPECT_NEAR(k(2, 2), 3 * EI / (L * L * L), 1e-12);
        EXPECT_NEAR(k(5, 5), 3 * EI / (L * L * L), 1e-12);
        EXPECT_NEAR(k(c.keptRot, c.keptRot), 3 * EI / L, 1e-12);
        EXPECT_NEAR(std::fabs(k(2, c.keptRot)), 3 * EI / (L * L), 1e-12);
        EXPECT_NEAR(k(1, 1), 7.0 / L, 1e-12);
        for (int j = 1; j <= 6; ++j) {
            // The zeros are compared exactly: the pinned row and column must hold true zeros, not
            // the small remainders that a subtraction could leave.
            EXPECT_EQ(k(c.zeroRow, j), 0.0);
            EXPECT_EQ(k(j, c.zeroRow), 0.0);
        }
    }
}

// Two different causes must give the same matrix: two pins on a member that has EI 3, and rigid
// ends on a member whose EI is 0. What remains is EA/L = 8/4 = 2.
TEST(MemberStiffness, BothEndsPinnedOrNoBendingStiffnessLeavesTheAxialTermsOnly)
{
    MemberQuantities pinned = Member(4.0, 3.0, 8.0);
    pinned.endCondI = 1;
    pinned.endCondJ = 1;
    MemberQuantities noI = Member(4.0, 0.0, 8.0);
    for (const MemberQuantities& q : {pinned, noI}) {
        const Matrix6 k = MemberStiffness(q);
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) {
                const bool axial = (r == 1 || r == 4) && (c == 1 || c == 4);
                if (!axial) {
                    EXPECT_EQ(k(r, c), 0.0);
                }
            }
        EXPECT_DOUBLE_EQ(k(1, 1), 2.0);
        EXPECT_DOUBLE_EQ(k(1, 4), -2.0);
    }
    // A grid member has no axial term either, so with both ends pinned the whole matrix is zero
    // although EA is still 8.
    MemberQuantities gridPinned = pinned;
    gridPinned.grid = true;
    const Matrix6 g = MemberStiffness(gridPinned);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(g(r, c), 0.0);
}

// The expected values are six times the integrals of (1−x)², x(1−x) and x² over the part that
// bends, x from 0.1 to 1. For instance 6 · 0.9³/3 = 1.458 and 6 · (1 − 0.1³)/3 = 1.998. Without
// rigid zones they become 2, 1 and 2, which must come out exactly.
TEST(MemberStiffness, RigidZoneFlexibilitiesForLambdaOneTenth)
{
    const EndFlexibilities fl = EndRotationFlexibilities(0.1, 0.0);
    EXPECT_NEAR(fl.b, 1.458, 1e-12);
    EXPECT_NEAR(fl.a, 0.972, 1e-12);
    EXPECT_NEAR(fl.f, 1.998, 1e-12);
    const EndFlexibilities none = EndRotationFlexibilities(0.0, 0.0);
    EXPECT_EQ(none.b, 2.0);
    EXPECT_EQ(none.a, 1.0);
    EXPECT_EQ(none.f, 2.0);
}

// The term is 6·EI·κ/(G·As·L²), half of the Φ used in the reference beam. A zero G or As switches
// shear deformation off instead of dividing by zero. The last case gives 7.2/8 = 0.9.
TEST(MemberStiffness, ShearTermIsOffWithoutShearModulusOrShearArea)
{
    MemberQuantities q = Member(2.0, 1.0);
    q.G = 0.0;
    q.As = 1.0;
    EXPECT_EQ(ShearTerm(q), 0.0);
    q.G = 1.0;
    q.As = 0.0;
    EXPECT_EQ(ShearTerm(q), 0.0);
    q.As = 2.0;
    q.kappa = 1.2;
    EXPECT_NEAR(ShearTerm(q), 6.0 * 1.0 * 1.2 / (4.0 * 1.0 * 2.0), 1e-15);
}

TEST(MemberStiffness, ShearTermHalfGivesTheShearFlexibleEndMoments)
{
    // EI = 1, L = 1, κ = 1, G·As = 12: β = 0.5; a unit θ_I gives M(I) 2.5, M(J) 0.5, Q(I) 3.
    MemberQuantities q = Member(1.0, 1.0);
    q.G = 12.0;
    q.As = 1.0;
    ASSERT_DOUBLE_EQ(ShearTerm(q), 0.5);
    const EndStiffness e = EndRotationStiffness(q);
    // In these units the end stiffnesses are half the matrix terms: kii = 2.5/2 = 1.25 becomes
    // 2.5, and kij = 0.5/2 = 0.25 becomes 0.5. Their sum over L gives the shear of 3.
    EXPECT_NEAR(e.kii, (2 + 0.5) / (1 + 2 * 0.5), 1e-14);
    EXPECT_NEAR(e.kij, (1 - 0.5) / (1 + 2 * 0.5), 1e-14);
    const Matrix6 k = MemberStiffness(q);
    EXPECT_NEAR(k(3, 3), 2.5, 1e-14);
    EXPECT_NEAR(k(3, 6), 0.5, 1e-14);
    EXPECT_NEAR(k(2, 3), 3.0, 1e-14);
}

TEST(MemberStiffness, RigidZonesWithAUnitRotationGiveTheNodePointForces)
{
    // The clear length is 0.8, so EI/l³ = 1.953125. The node moment is the inner end moment plus
    // the shear acting over the arm: 5 + 2·0.1·9.375 + 0.01·23.4375 = 7.109375. Equilibrium over L
    // = 1 then ties the shear to the two moments: 7.109375 + 4.609375 = 11.71875.
    MemberQuantities q = Member(1.0, 1.0);
    q.lambdaI = 0.1;
    q.lambdaJ = 0.1;
    const Matrix6 k = MemberStiffness(q);
    EXPECT_NEAR(k(3, 3), 7.109375, 1e-12);
    EXPECT_NEAR(k(3, 6), 4.609375, 1e-12);
    EXPECT_NEAR(k(2, 3), 11.71875, 1e-12);
    EXPECT_NEAR(k(3, 5), -11.71875, 1e-12);
}

TEST(MemberStiffness, AgreesWithATimoshenkoBeamBetweenRigidArms)
{
    struct Case { double L, EI, GAs, li, lj; int ci, cj; } cases[] = {
        {5.0, 2.0e3, 0.0, 0.0, 0.0, 0, 0},   {5.0, 2.0e3, 0.0, 0.1, 0.0, 0, 0},
        {5.0, 2.0e3, 0.0, 0.15, 0.2, 0, 0},  {5.0, 2.0e3, 4.0e3, 0.0, 0.0, 0, 0},
        {4.0, 3.0e3, 5.0e3, 0.1, 0.25, 0, 0}, {4.0, 3.0e3, 5.0e3, 0.1, 0.25, 1, 0},
        {4.0, 3.0e3, 5.0e3, 0.1, 0.25, 0, 1},
    };
    for (const Case& c : cases) {
        MemberQuantities q = Member(c.L, c.EI);
        // Only the product G·As matters, so G is 1 and As carries the whole value; a G of 0 marks
        // the cases without shear deformation.
        q.G = c.GAs > 0 ? 1.0 : 0.0;
        q.As = c.GAs;
        q.lambdaI = c.li;
        q.lambdaJ = c.lj;
        q.endCondI = c.ci;
        q.endCondJ = c.cj;
        double ref[4][4];
        ReferenceBeam<double>(c.L, c.EI, c.GAs, c.li, c.lj, ref);
        if (c.ci == 1 || c.cj == 1) {
            // Condense the pinned rotation out of the reference.
            const int p = c.ci == 1 ? 1 : 3;
            double cond[4][4];
            // Condensing sets the moment at the pinned node to zero and eliminates its rotation,
            // so the pin sits at the node, outside the rigid arm. The result goes to a separate
            // array because each term reads row and column p of the uncondensed matrix.
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s) cond[r][s] = ref[r][s] - ref[r][p] * ref[p][s] / ref[p][p];
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s) ref[r][s] = cond[r][s];
        }
        const Matrix6 k = MemberStiffness(q);
        // The tolerance follows the largest term, because the condensed row of the reference may
        // hold rounding remainders where the member has zeros.
        double scale = 0.0;
        for (int r = 0; r < 4; ++r)
            for (int s = 0; s < 4; ++s) scale = std::max(scale, std::fabs(ref[r][s]));
        const int dof[4] = {2, 3, 5, 6};
        for (int r = 0; r < 4; ++r)
            for (int s = 0; s < 4; ++s)
                EXPECT_NEAR(k(dof[r], dof[s]), ref[r][s], 1e-9 * scale)
                    << "L=" << c.L << " λ=" << c.li << "," << c.lj << " ends " << c.ci << c.cj << " at "
                    << dof[r] << "," << dof[s];
    }
}

// Rigid zones that leave a member little to bend: its terms grow as the clear
// length's cube shrinks, and the textbook cubes cancel to it. The terms stay
// those of a Timoshenko beam between rigid arms (in quadruple precision, the
// ratios' sum and the clear length taken as the doubles make them) to the
// last digits, down to a thousandth of the member, pinned ends and shear
// deformation included.
TEST(MemberStiffness, AShortClearLengthBetweenRigidZonesKeepsItsDigits)
{
    using Quad = __float128;
    struct Case { double li, lj; double GAs; int ci, cj; } cases[] = {
        {0.25, 0.3, 0.0, 0, 0},    {0.5, 0.49, 0.0, 0, 0},    {0.5, 0.499, 0.0, 0, 0},  {0.3, 0.6995, 0.0, 0, 0},
        {0.0, 0.999, 0.0, 0, 0},   {0.999, 0.0, 0.0, 0, 0},   {0.45, 0.5499, 0.0, 1, 0}, {0.45, 0.5499, 0.0, 0, 1},
        {0.5, 0.499, 4.0e3, 0, 0}, {0.1, 0.8995, 4.0e3, 1, 0}, {0.6, 0.399, 4.0e3, 0, 1},
    };
    const double L = 6.0, EI = 2.0e3;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "λ=" << c.li << "," << c.lj << " G·As " << c.GAs << " ends " << c.ci << c.cj);
        MemberQuantities q = Member(L, EI);
        q.G = c.GAs > 0 ? 1.0 : 0.0;
        q.As = c.GAs;
        q.lambdaI = c.li;
        q.lambdaJ = c.lj;
        q.endCondI = c.ci;
        q.endCondJ = c.cj;
        // The clear length as the member's terms take it: 1 − λi − λj in double.
        const Quad clear = Quad(1.0 - c.li - c.lj);
        Quad ref[4][4];
        // J's ratio is worked back from the rounded clear length, so that both sides bend over the
        // same length. With c.lj itself, the tiny rounding of 1 − λi − λj would be divided by a
        // very small length and tripled by the cube, which could use up the tolerance.
        ReferenceBeam<Quad>(L, EI, c.GAs, c.li, 1 - Quad(c.li) - clear, ref);
        if (c.ci == 1 || c.cj == 1) {
            const int p = c.ci == 1 ? 1 : 3;
            Quad cond[4][4];
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s) cond[r][s] = ref[r][s] - ref[r][p] * ref[p][s] / ref[p][p];
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s) ref[r][s] = cond[r][s];
        }
        const Matrix6 k = MemberStiffness(q);
        const int dof[4] = {2, 3, 5, 6};
        for (int r = 0; r < 4; ++r)
            for (int s = 0; s < 4; ++s) {
                const double want = static_cast<double>(ref[r][s]);
                // Unlike the test above, the tolerance is relative to each term, so a small term
                // cannot hide its error behind a large one.
                EXPECT_NEAR(k(dof[r], dof[s]), want, 1e-12 * std::fabs(want) + 1e-300) << dof[r] << "," << dof[s];
            }
    }
}

// The local grid matrix is packed: deflection and rotation at I, the same at J, then two empty
// rows. With L 2.5 and EI 4, k(1,2) is −24/6.25 = −3.84, where the frame's matching k(2,3) is
// positive. The EA of 100 must not show up anywhere.
TEST(MemberStiffness, GridMemberHasBendingOnlyWithTheOppositeRotationSense)
{
    const double L = 2.5, EI = 4.0;
    MemberQuantities q = Member(L, EI, 100.0, true);
    const Matrix6 k = MemberStiffness(q);
    EXPECT_NEAR(k(1, 1), 12 * EI / (L * L * L), 1e-12);
    EXPECT_NEAR(k(1, 3), -12 * EI / (L * L * L), 1e-12);
    EXPECT_NEAR(k(1, 2), -6 * EI / (L * L), 1e-12);
    EXPECT_NEAR(k(1, 4), -6 * EI / (L * L), 1e-12);
    EXPECT_NEAR(k(2, 3), 6 * EI / (L * L), 1e-12);
    EXPECT_NEAR(k(2, 2), 4 * EI / L, 1e-12);
    EXPECT_NEAR(k(2, 4), 2 * EI / L, 1e-12);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(k(5, j), 0.0);
        EXPECT_EQ(k(6, j), 0.0);
    }
}

// The 0.6 and 0.8 direction keeps c² and s² distinct, and the pin at J makes the two ends differ,
// so swapped factors or ends show up. For example EA/L = 8000 and k(2,2) = 9000/125 = 72 give
// K(1,1) = 0.36·8000 + 0.64·72 = 2926.08.
TEST(MemberStiffness, GlobalFrameMatrixFollowsTheExplicitTransformFormulas)
{
    MemberQuantities q = Member(5.0, 3.0e3, 4.0e4);
    q.c = 0.6;
    q.s = 0.8;
    q.endCondJ = 1;
    const Matrix6 k = MemberStiffness(q);
    const Matrix6 K = FrameToGlobal(k, q.c, q.s);
    const double c = q.c, s = q.s;
    EXPECT_NEAR(K(1, 1), c * c * k(1, 1) + s * s * k(2, 2), 1e-9);
    EXPECT_NEAR(K(1, 2), c * s * (k(1, 1) - k(2, 2)), 1e-9);
    EXPECT_NEAR(K(1, 3), -s * k(2, 3), 1e-9);
    EXPECT_NEAR(K(1, 4), -c * c * k(1, 1) + s * s * k(2, 5), 1e-9);
    EXPECT_NEAR(K(1, 5), -c * s * (k(1, 1) + k(2, 5)), 1e-9);
    EXPECT_NEAR(K(2, 2), s * s * k(1, 1) + c * c * k(2, 2), 1e-9);
    EXPECT_NEAR(K(2, 3), c * k(2, 3), 1e-9);
    EXPECT_NEAR(K(2, 5), -s * s * k(1, 1) + c * c * k(2, 5), 1e-9);
    EXPECT_NEAR(K(3, 4), -s * k(3, 5), 1e-9);
    EXPECT_NEAR(K(3, 5), c * k(3, 5), 1e-9);
    EXPECT_NEAR(K(4, 5), c * s * (k(1, 1) - k(5, 5)), 1e-9);
    EXPECT_NEAR(K(5, 5), s * s * k(1, 1) + c * c * k(5, 5), 1e-9);
    ExpectSymmetric(K);
}

// On a vertical member the roles swap: global X meets the bending stiffness and global Y the axial
// stiffness EA/L.
TEST(MemberStiffness, VerticalFrameMemberAndGridMemberAlongX)
{
    const double L = 3.0, EI = 2.0, EA = 50.0;
    MemberQuantities q = Member(L, EI, EA);
    q.c = 0.0;
    q.s = 1.0;
    const Matrix6 K = ToGlobal(MemberStiffness(q), q);
    EXPECT_NEAR(K(1, 1), 12 * EI / (L * L * L), 1e-12);
    EXPECT_NEAR(K(2, 2), EA / L, 1e-12);
    EXPECT_NEAR(K(1, 3), -6 * EI / (L * L), 1e-12);
    EXPECT_NEAR(K(2, 3), 0.0, 1e-12);

    // For the grid member the turn also unpacks the local order into deflection, θx and θy per
    // node, so the bending rotation moves from local row 2 to global row 3.
    MemberQuantities g = Member(L, EI, EA, true);
    const Matrix6 G = ToGlobal(MemberStiffness(g), g);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(G(2, j), 0.0);  // θx of both nodes: no torsional stiffness
        EXPECT_EQ(G(5, j), 0.0);
    }
    EXPECT_NEAR(G(3, 3), 4 * EI / L, 1e-12);  // θy carries the bending rotation
}

// Dividing a double by zero normally yields infinity or NaN without stopping, so a zero length has
// to be caught explicitly and raised as KorvelError before such values reach a matrix.
TEST(MemberStiffness, DivisionByZeroRaisesTheProjectError)
{
    MemberQuantities q = Member(0.0, 1.0, 1.0);
    EXPECT_THROW(MemberStiffness(q), korvel::KorvelError);
}
