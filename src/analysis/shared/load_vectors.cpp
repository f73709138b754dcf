// Load vectors from the four load tables, in the order nodal, member, CMQ,
// temperature loads.
#include "analysis/shared/load_vectors.h"

#include <cmath>

#include "analysis/shared/element_loads.h"

namespace korvel::analysis {

namespace {

// Each nodal load card of a case in range, on a node that exists: take(load
// case, first equation of its node, card).
template <typename Take>
void ForEachNodalLoad(const core::AnalysisModelRec& model, const SolverTables& tables, Take take)
{
    for (int k = 1; k <= model.NodalLoadCount; ++k) {
        const core::NodalLoadRec& load = model.NodalLoads[k];
        const int p = tables.nodePosition.Find(load.Node);
        // Position 0 stands for a node that is not in the tables; it would give equation −2,
        // outside the matrix.
        if (!LoadCaseInRange(model, load.LoadCase) || p == 0) continue;
        take(load.LoadCase, 3 * p - 2, load);
    }
}

}  // namespace

CaseMatrix BuildLoadVectors(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    CaseMatrix F(model.LoadCaseCount, 3 * model.NodeCount);

    // Cards on the same node and case accumulate. BuildLoadRounding repeats these additions in the
    // same card order to find their rounding, so a change of order or grouping here must be made
    // there too.
    ForEachNodalLoad(model, tables, [&](int lc, int e, const core::NodalLoadRec& load) {
        F(lc, e) += load.P1;
        F(lc, e + 1) += load.P2;
        F(lc, e + 2) += load.P3;
    });
    ForEachElementLoad(model, tables,
                       [&](ElementLoadKind, int loadCase, int, const LoadedElement& e, const EndForces& f) {
                           SubtractEndForces(F, loadCase, e, f);
                       });
    return F;
}

CaseMatrix BuildLoadMagnitudes(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    CaseMatrix F(model.LoadCaseCount, 3 * model.NodeCount);
    ForEachNodalLoad(model, tables, [&](int lc, int e, const core::NodalLoadRec& load) {
        F(lc, e) += std::fabs(load.P1);
        F(lc, e + 1) += std::fabs(load.P2);
        F(lc, e + 2) += std::fabs(load.P3);
    });
    ForEachElementLoad(model, tables,
                       [&](ElementLoadKind, int loadCase, int, const LoadedElement& e, const EndForces& f) {
                           // Each end's forces by their magnitude, turned by the magnitudes of c and s.
                           const double c = std::fabs(e.ends.c), s = std::fabs(e.ends.s);
                           const double end[2][3] = {{std::fabs(f.Ni), std::fabs(f.Qi), std::fabs(f.Mi)},
                                                     {std::fabs(f.Nj), std::fabs(f.Qj), std::fabs(f.Mj)}};
                           const int base[2] = {3 * e.ends.posI - 3, 3 * e.ends.posJ - 3};
                           for (int k = 0; k < 2; ++k) {
                               const double* t = end[k];
                               // Taking each product by magnitude leaves no room for cancelling: c
                               // = 0.6, s = −0.8, N = 10 and Q = 5 give 6 + 4 = 10, while the
                               // signed terms may sum to 2. On a grid the shear passes unturned,
                               // and only the moment is split between the two rotations, by s and
                               // c.
                               const double along = e.grid ? t[1] : c * t[0] + s * t[1];
                               const double across = e.grid ? s * t[2] : s * t[0] + c * t[1];
                               const double turn = e.grid ? c * t[2] : t[2];
                               F(loadCase, base[k] + 1) += along;
                               F(loadCase, base[k] + 2) += across;
                               F(loadCase, base[k] + 3) += turn;
                           }
                       });
    return F;
}

CaseMatrix BuildLoadRounding(const core::AnalysisModelRec& model, const SolverTables& tables,
                             const CaseMatrix& magnitudes)
{
    CaseMatrix rounding(model.LoadCaseCount, 3 * model.NodeCount);
    // Each nodal sum as BuildLoadVectors adds it, with what every addition rounds off.
    CaseMatrix sum(model.LoadCaseCount, 3 * model.NodeCount);
    const auto add = [&](int lc, int e, double v) {
        // Splits the addition so that its error can be recovered exactly: back is the part of v
        // that reached t, and t − back the part of s. With s = 1 and v = 2⁻⁶⁰, t is 1 and back is
        // 0, so the next line adds 2⁻⁶⁰. The order of operations matters: simplified as ordinary
        // algebra, the expression would be 0.
        const double s = sum(lc, e), t = s + v, back = t - s;
        rounding(lc, e) += std::fabs((s - (t - back)) + (v - back));
        sum(lc, e) = t;
    };
    ForEachNodalLoad(model, tables, [&](int lc, int e, const core::NodalLoadRec& load) {
        add(lc, e, load.P1);
        add(lc, e + 1, load.P2);
        add(lc, e + 2, load.P3);
    });
    // The equations whose terms carry a rounding of their own.
    const bool converted = model.InputUnits == 1;
    // Used as a flag for each case and equation: 1 where an element load puts an end force, 0
    // elsewhere. The forces themselves are not needed, only the equations they reach.
    CaseMatrix worked(model.LoadCaseCount, 3 * model.NodeCount);
    ForEachElementLoad(model, tables, [&](ElementLoadKind, int loadCase, int, const LoadedElement& e, const EndForces&) {
        for (const int base : {3 * e.ends.posI - 3, 3 * e.ends.posJ - 3}) {
            for (int d = 1; d <= 3; ++d) worked(loadCase, base + d) = 1.0;
        }
    });
    for (int lc = 1; lc <= rounding.Cases(); ++lc) {
        for (int e = 1; e <= rounding.Equations(); ++e) {
            // Replaces the nodal rounding gathered above instead of adding to it, so this loop has
            // to come after the nodal pass. Terms whose magnitudes sum to 8 give 8 · 2⁻⁵², about
            // 1.8e-15, even if the terms themselves cancel to 0.
            if (converted || worked(lc, e) != 0.0) rounding(lc, e) = 0x1p-52 * magnitudes(lc, e);
        }
    }
    return rounding;
}

}  // namespace korvel::analysis
