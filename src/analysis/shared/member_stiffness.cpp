// Member stiffness of plane frames and plane grids.
#include "analysis/shared/member_stiffness.h"

#include <cmath>
#include <type_traits>

#include "platform/error.h"

namespace korvel::analysis {

namespace {

bool BothPinned(const MemberQuantities& q) { return q.endCondI == 1 && q.endCondJ == 1; }
bool PinnedAtIOnly(const MemberQuantities& q) { return q.endCondI == 1 && q.endCondJ == 0; }
bool PinnedAtJOnly(const MemberQuantities& q) { return q.endCondI == 0 && q.endCondJ == 1; }

void Mirror(Matrix6& k)
{
    for (int r = 1; r <= 6; ++r) {
        for (int c = r + 1; c <= 6; ++c) k(c, r) = k(r, c);
    }
}

// Tᵀ·k·T for a transformation given row by row: local dof r = Σ_g T(r, g)·global dof g.
Matrix6 Transform(const Matrix6& k, const double T[6][6], int localCount)
{
    Matrix6 K;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            double sum = 0.0;
            for (int a = 0; a < localCount; ++a) {
                if (T[a][r] == 0.0) continue;
                for (int b = 0; b < localCount; ++b) sum += T[a][r] * k.v[a][b] * T[b][c];
            }
            K.v[r][c] = sum;
        }
    }
    return K;
}

}  // namespace

namespace {

// The formulas below in double (as the stiffness records use them) and in
// long double (as the residual of a solution uses them), the same steps.
template <typename T>
T Divided(T numerator, T denominator)
{
    if constexpr (std::is_same_v<T, double>) {
        return CheckedDivide(numerator, denominator);
    } else {
        if (denominator == 0) throw KorvelError("0 で除算しました", 11);
        const T v = numerator / denominator;
        if (!std::isfinite(v)) throw KorvelError("数値が範囲を超えました", 6);
        return v;
    }
}

template <typename T>
T CubeOf(T x)
{
    return x * x * x;
}

// The clear length μ = 1 − λi − λj, in the order the shear term forms it.
template <typename T>
T ClearLengthOf(T lambdaI, T lambdaJ)
{
    return T(1.0) - lambdaI - lambdaJ;
}

// Where the rigid zones leave less than half of a member to bend, the cubes
// of the textbook flexibilities cancel down to that part, and their
// determinant to its fourth power: they lose about the digits of μ³. There
// the flexibilities are worked out from the clear part itself.
template <typename T>
bool ShortClearLength(T mu)
{
    return mu < T(0.5);
}

// The flexibilities are the integrals over the clear part [λi, 1 − λj] of
// the products of the unit end moments' diagrams (1 − t)² (b), t·(1 − t) (a)
// and t² (f), times 6. About the middle m of the clear part they are exact
// sums of positive terms: b = 6μ((1 − m)² + μ²/12), a = 6μ(m(1 − m) − μ²/12),
// f = 6μ(m² + μ²/12), with m and 1 − m each formed from the ratios directly.
template <typename T>
void FlexibilitiesOf(T lambdaI, T lambdaJ, T& b, T& a, T& f)
{
    if (lambdaI == 0 && lambdaJ == 0) {
        b = 2;
        a = 1;
        f = 2;
        return;
    }
    const T mu = ClearLengthOf(lambdaI, lambdaJ);
    if (ShortClearLength(mu)) {
        const T m = (T(1.0) - lambdaJ + lambdaI) / T(2.0);
        const T rest = (T(1.0) - lambdaI + lambdaJ) / T(2.0);  // 1 − m
        const T spread = mu * mu / T(12.0);
        b = T(6.0) * mu * (rest * rest + spread);
        a = T(6.0) * mu * (m * rest - spread);
        f = T(6.0) * mu * (m * m + spread);
        return;
    }
    b = T(2.0) * (CubeOf(T(1.0) - lambdaI) - CubeOf(lambdaJ));
    a = T(1.0) - T(3.0) * (lambdaI * lambdaI + lambdaJ * lambdaJ) + T(2.0) * (CubeOf(lambdaI) + CubeOf(lambdaJ));
    f = T(2.0) * (CubeOf(T(1.0) - lambdaJ) - CubeOf(lambdaI));
}

template <typename T>
T ShearTermOf(const MemberQuantities& q)
{
    if (!(q.G > 0.0 && q.As > 0.0)) return 0;
    const T EI = T(q.E) * T(q.I);
    return Divided(T(6.0) * EI * T(q.kappa) * ClearLengthOf(T(q.lambdaI), T(q.lambdaJ)),
                   T(q.L) * T(q.L) * T(q.G) * T(q.As));
}

// The end stiffness coefficients and Δ = (b + β)(f + β) − (a − β)². For a
// short clear length Δ is formed from what it is, 3μ⁴ + 6μβ (b·f − a² = 3μ⁴
// and b + f + 2a = 6μ exactly), not from the products that cancel to it.
// Whether the member's rigid zones leave it a short clear length.
bool ShortlyClear(const MemberQuantities& q)
{
    return !(q.lambdaI == 0.0 && q.lambdaJ == 0.0) && ShortClearLength(ClearLengthOf(q.lambdaI, q.lambdaJ));
}

template <typename T>
void EndStiffnessOf(const MemberQuantities& q, T& kii, T& kjj, T& kij)
{
    T b, a, f;
    FlexibilitiesOf(T(q.lambdaI), T(q.lambdaJ), b, a, f);
    const T beta = ShearTermOf<T>(q);
    const T mu = ClearLengthOf(T(q.lambdaI), T(q.lambdaJ));
    const T delta = ShortlyClear(q) ? T(3.0) * mu * mu * mu * mu + T(6.0) * mu * beta
                                    : (b + beta) * (f + beta) - (a - beta) * (a - beta);
    kii = Divided(T(3.0) * (f + beta), delta);
    kjj = Divided(T(3.0) * (b + beta), delta);
    kij = Divided(T(3.0) * (a - beta), delta);
}

// The factor t of a member pinned at one end: 2(kii·kjj − kij²)/kii (pinned
// at I) or /kjj (at J). For a short clear length the difference cancels to
// 9/Δ, and t is what it comes to, 6/(f + β) or 6/(b + β).
template <typename T>
T PinnedFactorOf(const MemberQuantities& q, bool pinnedAtI)
{
    if (ShortlyClear(q)) {
        T b, a, f;
        FlexibilitiesOf(T(q.lambdaI), T(q.lambdaJ), b, a, f);
        const T beta = ShearTermOf<T>(q);
        return Divided(T(6.0), pinnedAtI ? f + beta : b + beta);
    }
    T kii, kjj, kij;
    EndStiffnessOf(q, kii, kjj, kij);
    const T det2 = T(2.0) * (kii * kjj - kij * kij);
    return pinnedAtI ? Divided(det2, kii) : Divided(det2, kjj);
}

}  // namespace

EndFlexibilities EndRotationFlexibilities(double lambdaI, double lambdaJ)
{
    EndFlexibilities fl;
    FlexibilitiesOf(lambdaI, lambdaJ, fl.b, fl.a, fl.f);
    return fl;
}

double ShearTerm(const MemberQuantities& q) { return ShearTermOf<double>(q); }

double RigidZoneClearLength(double lambdaI, double lambdaJ) { return ClearLengthOf(lambdaI, lambdaJ); }

EndStiffness EndRotationStiffness(const MemberQuantities& q)
{
    EndStiffness e;
    EndStiffnessOf(q, e.kii, e.kjj, e.kij);
    return e;
}

MemberDeformationStiffness DeformationStiffness(const MemberQuantities& q)
{
    using T = long double;
    MemberDeformationStiffness m;
    if (!q.grid) m.axial = Divided(T(q.A) * T(q.E), T(q.L));
    if (q.I == 0.0 || BothPinned(q)) return m;
    const T EI = T(q.E) * T(q.I);
    const T L = T(q.L);
    if (PinnedAtIOnly(q) || PinnedAtJOnly(q)) {
        const T t = PinnedFactorOf<T>(q, PinnedAtIOnly(q));
        const T moment = Divided(t * EI, L);
        if (PinnedAtIOnly(q)) {
            m.jj = moment;
        } else {
            m.ii = moment;
        }
        return m;
    }
    T kii, kjj, kij;
    EndStiffnessOf(q, kii, kjj, kij);
    m.ii = Divided(T(2.0) * EI * kii, L);
    m.ij = Divided(T(2.0) * EI * kij, L);
    m.jj = Divided(T(2.0) * EI * kjj, L);
    return m;
}

Matrix6 MemberStiffness(const MemberQuantities& q)
{
    Matrix6 k;
    const double L = q.L;
    if (!q.grid) {
        const double axial = CheckedDivide(q.A * q.E, L);  // EA/L, without φ and rigid zones
        k(1, 1) = axial;
        k(4, 4) = axial;
        k(1, 4) = -axial;
    }
    if (q.I == 0.0 || BothPinned(q)) {
        Mirror(k);
        return k;
    }

    const EndStiffness e = EndRotationStiffness(q);
    const double EI = q.E * q.I;
    const double L2 = L * L;
    const double L3 = L2 * L;

    if (PinnedAtIOnly(q) || PinnedAtJOnly(q)) {
        const double t = PinnedFactorOf<double>(q, PinnedAtIOnly(q));
        const double shear = CheckedDivide(t * EI, L3);
        const double couple = CheckedDivide(t * EI, L2);
        const double moment = CheckedDivide(t * EI, L);
        if (!q.grid) {
            k(2, 2) = shear;
            k(5, 5) = shear;
            k(2, 5) = -shear;
            if (PinnedAtIOnly(q)) {
                k(2, 6) = couple;
                k(5, 6) = -couple;
                k(6, 6) = moment;
            } else {
                k(2, 3) = couple;
                k(3, 5) = -couple;
                k(3, 3) = moment;
            }
        } else {
            k(1, 1) = shear;
            k(3, 3) = shear;
            k(1, 3) = -shear;
            if (PinnedAtIOnly(q)) {
                k(1, 4) = -couple;
                k(3, 4) = couple;
                k(4, 4) = moment;
            } else {
                k(1, 2) = -couple;
                k(2, 3) = couple;
                k(2, 2) = moment;
            }
        }
    } else {
        // Rigidly connected at both ends (every pair but (1, 0), (0, 1) and (1, 1)).
        const double shear = CheckedDivide(2.0 * EI * (e.kii + e.kjj + 2.0 * e.kij), L3);
        const double coupleI = CheckedDivide(2.0 * EI * (e.kii + e.kij), L2);
        const double coupleJ = CheckedDivide(2.0 * EI * (e.kjj + e.kij), L2);
        const double mii = CheckedDivide(2.0 * EI * e.kii, L);
        const double mij = CheckedDivide(2.0 * EI * e.kij, L);
        const double mjj = CheckedDivide(2.0 * EI * e.kjj, L);
        if (!q.grid) {
            k(2, 2) = shear;
            k(5, 5) = shear;
            k(2, 5) = -shear;
            k(2, 3) = coupleI;
            k(3, 5) = -coupleI;
            k(2, 6) = coupleJ;
            k(5, 6) = -coupleJ;
            k(3, 3) = mii;
            k(3, 6) = mij;
            k(6, 6) = mjj;
        } else {
            // The grid's bending rotation has the opposite sense to the frame's θ.
            k(1, 1) = shear;
            k(3, 3) = shear;
            k(1, 3) = -shear;
            k(1, 2) = -coupleI;
            k(2, 3) = coupleI;
            k(1, 4) = -coupleJ;
            k(3, 4) = coupleJ;
            k(2, 2) = mii;
            k(2, 4) = mij;
            k(4, 4) = mjj;
        }
    }
    Mirror(k);
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) CheckedFinite(k(r, c));
    }
    return k;
}

Matrix6 FrameToGlobal(const Matrix6& k, double c, double s)
{
    const double T[6][6] = {
        {c, s, 0, 0, 0, 0},  {-s, c, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
        {0, 0, 0, c, s, 0},  {0, 0, 0, -s, c, 0}, {0, 0, 0, 0, 0, 1},
    };
    return Transform(k, T, 6);
}

Matrix6 GridToGlobal(const Matrix6& k, double c, double s)
{
    // Local w_I, φ_I, w_J, φ_J from global W, θx, θy at I and J.
    const double T[6][6] = {
        {1, 0, 0, 0, 0, 0}, {0, -s, c, 0, 0, 0}, {0, 0, 0, 1, 0, 0},
        {0, 0, 0, 0, -s, c}, {0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},
    };
    return Transform(k, T, 4);
}

Matrix6 ToGlobal(const Matrix6& k, const MemberQuantities& q)
{
    return q.grid ? GridToGlobal(k, q.c, q.s) : FrameToGlobal(k, q.c, q.s);
}

}  // namespace korvel::analysis
