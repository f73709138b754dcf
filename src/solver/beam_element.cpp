// Plane beam element.
#include "solver/beam_element.h"

#include <cmath>

#include "platform/error.h"

namespace korvel::solver {

namespace {

// A quotient of the solution's values (checked: a fault is the deck's), or of
// the measurement's, whose values the solution has passed already.
double Quotient(double a, double b) { return CheckedDivide(a, b); }
long double Quotient(long double a, long double b) { return a / b; }

}  // namespace

template <typename T>
Matrix6T<T> LocalStiffness(const BeamPropertiesT<T>& p)
{
    Matrix6T<T> k{};
    const T L = p.L;
    const T axial = Quotient(p.E * p.A, L);
    k[0][0] = k[3][3] = axial;
    k[0][3] = k[3][0] = -axial;

    const T EI = p.E * p.I;
    if (EI != 0) {
        const T phi = (p.G > 0 && p.As > 0) ? T(12) * EI / (p.G * p.As * L * L) : T(0);
        const T f = 1 + phi;
        const T k22 = T(12) * EI / (f * L * L * L);
        const T k23 = T(6) * EI / (f * L * L);
        const T k33 = (4 + phi) * EI / (f * L);
        const T k36 = (2 - phi) * EI / (f * L);
        k[1][1] = k[4][4] = k22;
        k[1][4] = k[4][1] = -k22;
        k[1][2] = k[2][1] = k23;
        k[1][5] = k[5][1] = k23;
        k[2][4] = k[4][2] = -k23;
        k[4][5] = k[5][4] = -k23;
        k[2][2] = k[5][5] = k33;
        k[2][5] = k[5][2] = k36;
    }
    return k;
}

template <typename T>
void CondenseReleases(Matrix6T<T>& k, Vector6T<T>& fixedEnd, const std::array<bool, 6>& released)
{
    // Gauss-Jordan on the released components one at a time: each pivot
    // eliminates its component from every other row and from the forces. A
    // pivot is what is left of the component's own stiffness once the
    // released components before it have taken their share: it is judged
    // against that stiffness alone. (Against the member's largest term, a
    // pinned end of small I beside a large E·A/L would keep its full
    // bending stiffness at the other end: 4EI/L where 3EI/L is left.)
    std::array<T, 6> own{};
    for (int i = 0; i < 6; ++i) own[i] = std::fabs(k[i][i]);
    for (int r = 0; r < 6; ++r) {
        if (!released[r]) continue;
        const T pivot = k[r][r];
        if (std::fabs(pivot) > T(1e-14) * own[r] && pivot != 0) {
            for (int i = 0; i < 6; ++i) {
                if (i == r) continue;
                const T m = k[i][r] / pivot;
                if (m == 0) continue;
                for (int j = 0; j < 6; ++j) k[i][j] -= m * k[r][j];
                fixedEnd[i] -= m * fixedEnd[r];
            }
        }
        for (int i = 0; i < 6; ++i) {
            k[r][i] = 0;
            k[i][r] = 0;
        }
        fixedEnd[r] = 0;
    }
}

template <typename T>
Vector6T<T> ToLocal(const Vector6T<T>& g, T c, T s)
{
    return {c * g[0] + s * g[1], -s * g[0] + c * g[1], g[2], c * g[3] + s * g[4], -s * g[3] + c * g[4], g[5]};
}

template <typename T>
Vector6T<T> ToPlane(const Vector6T<T>& l, T c, T s)
{
    return {c * l[0] - s * l[1], s * l[0] + c * l[1], l[2], c * l[3] - s * l[4], s * l[3] + c * l[4], l[5]};
}

template <typename Real>
Matrix6T<Real> StiffnessToPlane(const Matrix6T<Real>& k, Real c, Real s)
{
    // T maps plane to local; the plane stiffness is Tᵀ k T, each sum over m
    // from +0 in increasing m. Where every term of k is finite and below
    // 1e307 (so that k·T is finite too: |c|, |s| ≤ 1), the products with the
    // entries of T that its form makes 0 are ±0, and a sum that starts at +0
    // and adds ±0 is unchanged (under round to nearest it is never −0): the
    // sums take T's other entries only, in the same order.
    bool moderate = true;
    for (const auto& row : k)
        for (const Real v : row) moderate &= std::fabs(v) <= Real(1e307);
    Matrix6T<Real> kT{};
    Matrix6T<Real> K{};
    if (moderate) {
        // T at each end: rows u, v of columns X, Z are (c, s), (−s, c); θ is 1.
        for (int i = 0; i < 6; ++i)
            for (const int o : {0, 3}) {
                kT[i][o] = Real(0) + k[i][o] * c + k[i][o + 1] * -s;
                kT[i][o + 1] = Real(0) + k[i][o] * s + k[i][o + 1] * c;
                kT[i][o + 2] = Real(0) + k[i][o + 2] * Real(1);
            }
        for (const int o : {0, 3})
            for (int j = 0; j < 6; ++j) {
                K[o][j] = Real(0) + c * kT[o][j] + -s * kT[o + 1][j];
                K[o + 1][j] = Real(0) + s * kT[o][j] + c * kT[o + 1][j];
                K[o + 2][j] = Real(0) + Real(1) * kT[o + 2][j];
            }
        return K;
    }
    Matrix6T<Real> T{};
    for (const int o : {0, 3}) {
        T[o][o] = c;
        T[o][o + 1] = s;
        T[o + 1][o] = -s;
        T[o + 1][o + 1] = c;
        T[o + 2][o + 2] = 1;
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            Real sum = 0;
            for (int m = 0; m < 6; ++m) sum += k[i][m] * T[m][j];
            kT[i][j] = sum;
        }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            Real sum = 0;
            for (int m = 0; m < 6; ++m) sum += T[m][i] * kT[m][j];
            K[i][j] = sum;
        }
    return K;
}

template Matrix6T<double> LocalStiffness(const BeamPropertiesT<double>&);
template Matrix6T<long double> LocalStiffness(const BeamPropertiesT<long double>&);
template void CondenseReleases(Matrix6T<double>&, Vector6T<double>&, const std::array<bool, 6>&);
template void CondenseReleases(Matrix6T<long double>&, Vector6T<long double>&, const std::array<bool, 6>&);
template Vector6T<double> ToLocal(const Vector6T<double>&, double, double);
template Vector6T<long double> ToLocal(const Vector6T<long double>&, long double, long double);
template Vector6T<double> ToPlane(const Vector6T<double>&, double, double);
template Vector6T<long double> ToPlane(const Vector6T<long double>&, long double, long double);
template Matrix6T<double> StiffnessToPlane(const Matrix6T<double>&, double, double);
template Matrix6T<long double> StiffnessToPlane(const Matrix6T<long double>&, long double, long double);

}  // namespace korvel::solver
