// The plane beam: stiffness terms, shear deformation, condensation of
// released ends with their fixed-end forces, and the turn into plane axes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "solver/beam_element.h"

namespace korvel::solver {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace beam_element_test {
namespace {

constexpr double E = 2e7, A = 0.01, I = 0.001, L = 4.0;

TEST(BeamElement, BernoulliTermsWithoutShear)
{
    const Matrix6 k = LocalStiffness({E, 0.0, A, 0.0, I, L});
    const double EI = E * I;
    EXPECT_DOUBLE_EQ(E * A / L, k[0][0]);
    EXPECT_DOUBLE_EQ(-E * A / L, k[0][3]);
    EXPECT_DOUBLE_EQ(12 * EI / (L * L * L), k[1][1]);
    EXPECT_DOUBLE_EQ(6 * EI / (L * L), k[1][2]);
    EXPECT_DOUBLE_EQ(4 * EI / L, k[2][2]);
    EXPECT_DOUBLE_EQ(2 * EI / L, k[2][5]);
    EXPECT_DOUBLE_EQ(-6 * EI / (L * L), k[4][5]);
}

TEST(BeamElement, ShearTermsMatchTheRotationCoefficientsOfTheBuiltInSolver)
{
    // With β = 6EI/(L²·G·As) the built-in stiffness has kii = (2+β)/(1+2β) and
    // kij = (1−β)/(1+2β), times 2EI/L.
    const double G = 8e6, As = 0.002;
    const Matrix6 k = LocalStiffness({E, G, A, As, I, L});
    const double EI = E * I;
    const double beta = 6 * EI / (L * L * G * As);
    EXPECT_NEAR(2 * EI / L * (2 + beta) / (1 + 2 * beta), k[2][2], 1e-9 * k[2][2]);
    EXPECT_NEAR(2 * EI / L * (1 - beta) / (1 + 2 * beta), k[2][5], 1e-9 * std::fabs(k[2][5]));
}

TEST(BeamElement, PinAtIMovesHalfTheFixedEndMomentToJ)
{
    const double w = 1.0;
    Matrix6 k = LocalStiffness({E, 0.0, A, 0.0, I, L});
    // Fixed-end forces of an upward uniform load, in the member-force convention.
    Vector6 f{0, -w * L / 2, -w * L * L / 12, 0, -w * L / 2, w * L * L / 12};
    CondenseReleases(k, f, {false, false, true, false, false, false});
    EXPECT_NEAR(0.0, f[2], 1e-12);
    EXPECT_NEAR(w * L * L / 8, f[5], 1e-12);
    EXPECT_NEAR(-3 * w * L / 8, f[1], 1e-12);
    EXPECT_NEAR(-5 * w * L / 8, f[4], 1e-12);
    EXPECT_NEAR(3 * E * I / L, k[5][5], 1e-6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(0.0, k[2][i]);
        EXPECT_EQ(0.0, k[i][2]);
    }
}

// A pinned end is condensed however small the member's bending stiffness is
// beside its axial one (I of 1e-16 m⁴ beside an area of 1 m²: 4EI/L is
// 1e-17 of EA/L): what is left at the other end is 3EI/L, with the fixed-end
// moment of the pinned end handed on, in double and in long double alike.
template <typename T>
void ExpectPinAtICondensed(T area, T inertia)
{
    SCOPED_TRACE(static_cast<double>(inertia));
    const T w = 1, l = L, EI = T(E) * inertia;
    Matrix6T<T> k = LocalStiffness(BeamPropertiesT<T>{T(E), 0, area, 0, inertia, l});
    Vector6T<T> f{0, -w * l / 2, -w * l * l / 12, 0, -w * l / 2, w * l * l / 12};
    CondenseReleases(k, f, {false, false, true, false, false, false});
    const auto near = [](T expected, T got) { EXPECT_NEAR(1.0, static_cast<double>(got / expected), 1e-12); };
    near(3 * EI / l, k[5][5]);
    near(3 * EI / (l * l * l), k[1][1]);
    near(-3 * EI / (l * l), k[4][5]);
    near(T(E) * area / l, k[0][0]);
    near(w * l * l / 8, f[5]);
    near(-3 * w * l / 8, f[1]);
    near(-5 * w * l / 8, f[4]);
    EXPECT_EQ(0, static_cast<double>(f[2]));
}

TEST(BeamElement, APinnedEndOfLittleBendingBesideALargeAreaKeepsOnlyThreeEIOverL)
{
    for (const double inertia : {I, 1e-12, 1e-16, 1e-24}) {
        ExpectPinAtICondensed<double>(1.0, inertia);
        ExpectPinAtICondensed<long double>(1.0L, inertia);
    }
}

TEST(BeamElement, BothEndsPinnedLeaveTheAxialTermsOnly)
{
    Matrix6 k = LocalStiffness({E, 0.0, A, 0.0, I, L});
    Vector6 f{};
    CondenseReleases(k, f, {false, false, true, false, false, true});
    EXPECT_NEAR(0.0, k[1][1], 1e-6);
    EXPECT_NEAR(0.0, k[1][4], 1e-6);
    EXPECT_DOUBLE_EQ(E * A / L, k[0][0]);
}

TEST(BeamElement, VerticalMemberTurnsXIntoItsTransverseDirection)
{
    const Vector6 local = ToLocal({1, 2, 3, 0, 0, 0}, 0.0, 1.0);  // from I up to J
    EXPECT_DOUBLE_EQ(2.0, local[0]);
    EXPECT_DOUBLE_EQ(-1.0, local[1]);
    EXPECT_DOUBLE_EQ(3.0, local[2]);
    const Vector6 back = ToPlane(local, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(1.0, back[0]);
    EXPECT_DOUBLE_EQ(2.0, back[1]);
    const Matrix6 K = StiffnessToPlane(LocalStiffness({E, 0.0, A, 0.0, I, L}), 0.0, 1.0);
    EXPECT_NEAR(12 * E * I / (L * L * L), K[0][0], 1e-6);
    EXPECT_NEAR(E * A / L, K[1][1], 1e-6);
    EXPECT_NEAR(-6 * E * I / (L * L), K[0][2], 1e-6);
}

// Tᵀ k T as the full products of 6×6 matrices, each sum over all six terms
// in order.
Matrix6 FullProductTurn(const Matrix6& k, double c, double s)
{
    Matrix6 T{};
    for (const int o : {0, 3}) {
        T[o][o] = T[o + 1][o + 1] = c;
        T[o][o + 1] = s;
        T[o + 1][o] = -s;
        T[o + 2][o + 2] = 1.0;
    }
    Matrix6 kT{}, K{};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int m = 0; m < 6; ++m) kT[i][j] += k[i][m] * T[m][j];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int m = 0; m < 6; ++m) K[i][j] += T[m][i] * kT[m][j];
    return K;
}

// The turn into plane axes gives the full products' values to the bit, with
// zeros of either sign among the terms, terms so large that k·T overflows,
// and terms that are not finite.
TEST(BeamElement, TurnIntoThePlaneEqualsTheFullProductsBitForBit)
{
    Matrix6 released = LocalStiffness({E, 0.0, A, 0.0, I, L});
    Vector6 f{};
    CondenseReleases(released, f, {false, false, true, false, false, false});
    Matrix6 signedZeros = released;
    signedZeros[0][1] = -0.0;
    signedZeros[4][2] = -0.0;
    Matrix6 huge = released;
    huge[1][1] = huge[1][0] = 1.5e308;
    Matrix6 notFinite = released;
    notFinite[2][2] = std::numeric_limits<double>::infinity();
    const std::pair<double, double> turns[] = {{1.0, 0.0}, {0.0, 1.0}, {-0.0, -1.0}, {-1.0, 0.0}, {0.6, -0.8}};
    for (const Matrix6& k : {released, signedZeros, huge, notFinite}) {
        for (const auto& [c, s] : turns) {
            const Matrix6 expected = FullProductTurn(k, c, s);
            const Matrix6 K = StiffnessToPlane(k, c, s);
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    if (std::isnan(expected[i][j])) {
                        EXPECT_TRUE(std::isnan(K[i][j])) << i << "," << j;
                    } else {
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(expected[i][j]), std::bit_cast<std::uint64_t>(K[i][j]))
                            << i << "," << j << " c " << c << " s " << s;
                    }
                }
        }
    }
}

}  // namespace
}  // namespace beam_element_test
}  // namespace korvel::solver
