// Member stiffness of plane frames and plane grids.
#include "analysis/shared/member_stiffness.h"

#include "platform/error.h"

namespace korvel::analysis {

namespace {

bool BothPinned(const MemberQuantities& q) { return q.endCondI == 1 && q.endCondJ == 1; }
bool PinnedAtIOnly(const MemberQuantities& q) { return q.endCondI == 1 && q.endCondJ == 0; }
bool PinnedAtJOnly(const MemberQuantities& q) { return q.endCondI == 0 && q.endCondJ == 1; }

double Cube(double x) { return x * x * x; }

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

EndFlexibilities EndRotationFlexibilities(double lambdaI, double lambdaJ)
{
    if (lambdaI == 0.0 && lambdaJ == 0.0) return {2.0, 1.0, 2.0};
    EndFlexibilities fl;
    fl.b = 2.0 * (Cube(1.0 - lambdaI) - Cube(lambdaJ));
    fl.a = 1.0 - 3.0 * (lambdaI * lambdaI + lambdaJ * lambdaJ) + 2.0 * (Cube(lambdaI) + Cube(lambdaJ));
    fl.f = 2.0 * (Cube(1.0 - lambdaJ) - Cube(lambdaI));
    return fl;
}

double ShearTerm(const MemberQuantities& q)
{
    if (!(q.G > 0.0 && q.As > 0.0)) return 0.0;
    const double EI = q.E * q.I;
    return CheckedDivide(6.0 * EI * q.kappa * (1.0 - q.lambdaI - q.lambdaJ), q.L * q.L * q.G * q.As);
}

EndStiffness EndRotationStiffness(const MemberQuantities& q)
{
    const EndFlexibilities fl = EndRotationFlexibilities(q.lambdaI, q.lambdaJ);
    const double beta = ShearTerm(q);
    const double delta = (fl.b + beta) * (fl.f + beta) - (fl.a - beta) * (fl.a - beta);
    EndStiffness e;
    e.kii = CheckedDivide(3.0 * (fl.f + beta), delta);
    e.kjj = CheckedDivide(3.0 * (fl.b + beta), delta);
    e.kij = CheckedDivide(3.0 * (fl.a - beta), delta);
    return e;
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
