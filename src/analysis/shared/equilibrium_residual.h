// The residual of the equilibrium equations of a solution, formed from the
// model's own values instead of the assembled matrix (which has lost the
// digits that rounding took when the member terms were turned into global
// axes and summed): each member's end forces from its deformations (the
// elongation, and the end rotations less the chord rotation), worked out from
// the end displacements in double-double and multiplied by the member's
// stiffness in long double (MemberDeformationStiffness: rigid zones, end
// conditions and shear terms as the element stiffness routine has them),
// times its frame factor; the springs; the loads times the nodes' frame
// factors. A rigid motion of a member, however stiff, gives it no force.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "analysis/shared/case_matrix.h"
#include "platform/double_double.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

class EquilibriumResidual {
public:
    // The members, springs and loads of `model` (its node table in the order
    // the equations follow it). `loads` gives α·F (by load case and equation
    // 3p − 3 + d) at full precision when the caller has it (and keeps it
    // while the residual lives); else it is built here. `checked`: the
    // model's tables where the caller has them checked (CheckedTables). A
    // model fault raises KorvelError.
    explicit EquilibriumResidual(const core::AnalysisModelRec& model, const CaseMatrix* loads = nullptr,
                                 const SolverTables* checked = nullptr);

    int Cases() const { return Loads().Cases(); }
    int Equations() const { return Loads().Equations(); }

    // r = α·F − K·D for every load case and equation (fixed ones too: there
    // −r is the support's reaction). `floor`, when given, receives for every
    // equation what the rounding of the long double arithmetic may have left
    // in it: a residual within it is as small as it can be worked out.
    void Form(const CaseMatrix& D, CaseMatrix& r, CaseMatrix* floor = nullptr) const;

    // The floor of a residual (Form) times this share is, per equation, the
    // force by which that residual may be off for the rounding of the
    // members' and springs' stiffness values to Doubles: their end forces at
    // D, each at 2⁻⁵² of itself, summed by magnitude.
    static double ValueRoundingShare();

    // The largest over the smallest stiffness of the members, of each kind
    // (the translation terms, axial and in bending, and the turning terms),
    // the larger of the two; 1 where there is no member.
    double StiffnessRatio() const;

    // K·v for the displacements v given as the sum of `parts` (each by
    // equation, 3p − 3 + d at e − 1; v is wider than any of them): the
    // members' and springs' forces of each part worked out as the residual's
    // are, summed in long double into out (as many as there are equations).
    void Product(std::span<const double* const> parts, long double* out) const;

    // r = α·F − K·D for some load cases only: D and r hold the load cases
    // numbered in `cases` (from 1), in that order.
    void FormCases(const CaseMatrix& D, const std::vector<int>& cases, CaseMatrix& r) const;

private:
    struct Member {
        int baseI = 0;  // equation of end I's first direction, less 1
        int baseJ = 0;
        bool grid = false;
        bool bends = false;  // some of ii, ij, jj not 0
        int aligned = 0;     // 1: along X (s = 0), 2: along Y (c = 0), 0: inclined
        bool forward = false;  // aligned, and its c (1) or s (2) is 1, not −1
        DoubleDouble c, s, invL;
        Halves cHalves, sHalves, invLHalves;  // of c.hi, s.hi and invL.hi, for the products
        long double cl = 0, sl = 0, invLl = 0;
        long double alpha = 1;
        long double axial = 0, ii = 0, ij = 0, jj = 0;
    };
    struct Spring {
        int base = 0;
        long double k[3] = {0, 0, 0};
    };

    // The long double sums of the equations, kept from one load case to the next.
    struct Sums {
        std::vector<long double> sum, size;
    };
    // The residual of load case `lc` of the displacements d into out (and,
    // WithLow, what rounding may have left of it into low).
    template <bool WithLow>
    void FormCase(const double* d, int lc, double* out, double* low, Sums& sums) const;
    // Subtracts from `at` the members' and springs' forces at the
    // displacements d (and, WithLow, adds their sizes to `size`).
    template <bool WithLow>
    [[gnu::always_inline]] inline void TakeForces(const double* d, long double* at, long double* size) const;

    std::vector<Member> m_members;
    std::vector<Spring> m_springs;
    // α·F: the caller's (which outlive the residual), else built here.
    const CaseMatrix& Loads() const { return m_givenLoads != nullptr ? *m_givenLoads : m_builtLoads; }

    const CaseMatrix* m_givenLoads = nullptr;
    CaseMatrix m_builtLoads;
};

}  // namespace korvel::analysis
