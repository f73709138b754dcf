// The in-core solution of the assembled equations: a dense matrix held whole,
// every load case carried as a right-hand side through one elimination pass.
// Storage and assembly live with the stage that reads the element records.
#pragma once

#include <vector>

#include "analysis/shared/accuracy.h"
#include "analysis/shared/case_matrix.h"
#include "platform/error.h"

namespace korvel::analysis {

// A square matrix of Doubles indexed from 1, held in full (both triangles).
class DenseMatrix {
public:
    DenseMatrix() = default;
    explicit DenseMatrix(int n) : m_n(n), m_values(static_cast<std::size_t>(n) * n, 0.0) {}
    int Size() const { return m_n; }
    double& operator()(int r, int c) { return m_values[static_cast<std::size_t>(r - 1) * m_n + (c - 1)]; }
    double operator()(int r, int c) const { return m_values[static_cast<std::size_t>(r - 1) * m_n + (c - 1)]; }

private:
    int m_n = 0;
    std::vector<double> m_values;
};

// A pivot at `equation` that the structure cannot carry.
class UnstableEquation : public KorvelError {
public:
    explicit UnstableEquation(int equation);
    int Equation() const { return m_equation; }

private:
    int m_equation;
};

// The pivot rules that every solution path shares. A pivot counts as zero
// below its path's own absolute limit, and also when it lies within the
// rounding that the elimination can have left in it: then the structure has
// no stiffness there and the value is noise.
//
// The rounding is bounded equation by equation, in the units of its diagonal:
// ρ = ε·|d| for its assembled diagonal d, plus m²·ρ_i for every equation i
// eliminated from it with the multiplier m (the coupling divided by i's
// pivot), m² being what an error in i's pivot turns into in this one's
// diagonal. So ρ follows the rounding that the eliminations before it have
// fed into the pivot, whatever the member angles and the stiffness ratios
// that fed it: an exact mechanism (an inclined bar whose axial stiffness was
// eliminated before the transverse direction it cannot carry) leaves a pivot
// below it, while a stiff-and-flexible mix that the structure really carries
// keeps the flexible part's own stiffness as pivot, far above it.
constexpr double RoundingUnit = 2.220446049250313e-16;  // ε of a Double
// A pivot counts as zero at or below this multiple of its rounding bound ρ.
constexpr double RoundingPivotFactor = 16.0;
// A right-hand side or coupling left over at a zero pivot counts as nothing
// when it lies within this fraction of the magnitudes it came from (its load
// case's loads, the stiffness of the equations it couples).
constexpr double RelativeRounding = 1e-10;

// ρ of an equation that no elimination has reached: ε·|assembled diagonal|.
double InitialRounding(double assembledDiagonal);

// True when |pivot| is no more than RoundingPivotFactor × ρ.
bool RoundingPivot(double pivot, double rounding);

// The value of a second rotation whose pivot is zero and that nothing loads,
// when the first rotation of its node was reduced before it with `coupling`
// (u, the first rotation's reduced coefficient of the second): the node may
// turn freely about the direction (−u, 1) of the pair, and the second rotation
// is `factor` × (the first rotation's value with the second left out), which
// makes the pair's rotation perpendicular to that free direction, i.e. gives
// the free turn 0. The factor is u / (1 + u²); 0 when u is 0 (the free
// direction is the second rotation itself).
double FreeTurnFactor(double coupling);

// How the elimination treats each equation (vectors indexed 1..n).
struct EquationSetup {
    std::vector<int> codes;      // restraint code; 1 = fixed (displacement 0, never reduced)
    std::vector<bool> rotation;  // rotational unknown
    // Equation i is the second rotation of a node whose first rotation is
    // equation i − 1 (θy after θx on plane grids); empty: no such pairs.
    std::vector<bool> secondRotation;
    double pivotLimit = 1e-18;   // a pivot below this magnitude counts as zero
    double flushTolerance = 1e-20;  // reduced entries at or below this magnitude become 0
    // A right-hand side or coupling of a zero-pivot rotation counts as nothing
    // when it lies within this fraction of its load case's (its row's) largest
    // original value: rounding left over from the elimination.
    double relativeZero = RelativeRounding;
    // When given, every pivot divided by is noted with its rounding bound.
    PivotAccuracy* accuracy = nullptr;
};

// Solves a·d = f for every load case. a and f are reduced in place. A zero
// pivot (below the limit, or a RoundingPivot against the equation's rounding
// bound) of a translation stops with UnstableEquation; that
// of a rotation is passed over when nothing loads it (its right-hand sides and
// remaining couplings are zero but for rounding), else it stops the same way.
// A rotation passed over gets 0, except a second rotation whose first was
// reduced: it gets the value that gives its node no free turn (FreeTurnFactor).
// Fixed equations get 0.
CaseMatrix EliminateAndSolve(DenseMatrix& a, CaseMatrix& f, const EquationSetup& setup);

}  // namespace korvel::analysis
