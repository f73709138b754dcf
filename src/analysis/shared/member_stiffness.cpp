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

template <typename T>
void FlexibilitiesOf(T lambdaI, T lambdaJ, T& b, T& a, T& f)
{
    if (lambdaI == 0 && lambdaJ == 0) {
        b = 2;
        a = 1;
        f = 2;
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
    return Divided(T(6.0) * EI * T(q.kappa) * (T(1.0) - T(q.lambdaI) - T(q.lambdaJ)),
                   T(q.L) * T(q.L) * T(q.G) * T(q.As));
}

template <typename T>
void EndStiffnessOf(const MemberQuantities& q, T& kii, T& kjj, T& kij)
{
    T b, a, f;
    FlexibilitiesOf(T(q.lambdaI), T(q.lambdaJ), b, a, f);
    const T beta = ShearTermOf<T>(q);
    const T delta = (b + beta) * (f + beta) - (a - beta) * (a - beta);
    kii = Divided(T(3.0) * (f + beta), delta);
    kjj = Divided(T(3.0) * (b + beta), delta);
    kij = Divided(T(3.0) * (a - beta), delta);
}

}  // namespace

EndFlexibilities EndRotationFlexibilities(double lambdaI, double lambdaJ)
{
    EndFlexibilities fl;
    FlexibilitiesOf(lambdaI, lambdaJ, fl.b, fl.a, fl.f);
    return fl;
}

double ShearTerm(const MemberQuantities& q) { return ShearTermOf<double>(q); }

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
    T kii, kjj, kij;
    EndStiffnessOf(q, kii, kjj, kij);
    const T EI = T(q.E) * T(q.I);
    const T L = T(q.L);
    if (PinnedAtIOnly(q) || PinnedAtJOnly(q)) {
        const T det2 = T(2.0) * (kii * kjj - kij * kij);
        const T t = PinnedAtIOnly(q) ? Divided(det2, kii) : Divided(det2, kjj);
        const T moment = Divided(t * EI, L);
        if (PinnedAtIOnly(q)) {
            m.jj = moment;
        } else {
            m.ii = moment;
        }
        return m;
    }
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
        const double det2 = 2.0 * (e.kii * e.kjj - e.kij * e.kij);
        const double t = PinnedAtIOnly(q) ? CheckedDivide(det2, e.kii) : CheckedDivide(det2, e.kjj);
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
