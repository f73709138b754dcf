// The in-core solution of the assembled equations: a dense matrix held whole,
// every load case carried as a right-hand side through one elimination pass.
// Storage and assembly live with the stage that reads the element records.
#pragma once

#include <vector>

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

// A pivot at `equation` of a structure found stable that is exactly 0 or not
// a number: rounding has wiped out the stiffness there.
class LostPivot : public KorvelError {
public:
    explicit LostPivot(int equation);
    int Equation() const { return m_equation; }

private:
    int m_equation;
};

// The pivot rules of a structure whose stability has not been established
// (a mechanism, or a model the structure check could not read). A pivot
// counts as zero below its path's own absolute limit, and also when it lies
// within the rounding that the elimination can have left in it: then the
// structure has no stiffness there and the value is noise.
//
// The rounding is bounded equation by equation, in the units of its diagonal:
// ρ = ε·|d| for its assembled diagonal d, plus m²·ρ_i for every equation i
// eliminated from it with the multiplier m (the coupling divided by i's
// pivot), m² being what an error in i's pivot turns into in this one's
// diagonal. An exact mechanism (an inclined bar whose axial stiffness was
// eliminated before the transverse direction it cannot carry) leaves a pivot
// below it. A structure found stable is never judged by these rules: its
// only zero pivots are the free turns that it leaves (LeftOutTurns).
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
    // The structure was found stable: no pivot counts as zero by a limit or a
    // rounding test. The rotations `leftOut` (by equation; empty: none) are
    // its free turns, passed over as zero pivots are; any other pivot that is
    // exactly 0 or not a number raises LostPivot.
    bool stable = false;
    std::vector<bool> leftOut;
    // The left-out turns that loads act on (LoadedTurns; empty: none): their
    // zero pivot is the instability.
    std::vector<bool> loadedTurns;
    double pivotLimit = 1e-18;   // a pivot below this magnitude counts as zero
    double flushTolerance = 1e-20;  // reduced entries at or below this magnitude become 0 (not when stable)
    // A right-hand side or coupling of a zero-pivot rotation counts as nothing
    // when it lies within this fraction of its load case's (its row's) largest
    // original value: rounding left over from the elimination.
    double relativeZero = RelativeRounding;
};

// What happened to each equation of an elimination.
enum class Reduction : unsigned char {
    Fixed,    // code 1: never reduced, value 0
    Reduced,  // divided by its pivot and eliminated from the equations after it
    Skipped,  // a zero pivot passed over: value 0
    Paired,   // a second rotation given FreeTurnFactor times its first
};

// What solves another right-hand side with the factors of an elimination:
// by equation (entry 0 unused) how it was reduced and its pivot (Reduced) or
// factor (Paired). The reduced matrix keeps, below its diagonal, the
// multiplier each reduced equation was eliminated with (0 where none).
struct DenseReductions {
    std::vector<Reduction> how;
    std::vector<double> value;
};

// Solves a·d = f for every load case. a and f are reduced in place. A zero
// pivot (below the limit, or a RoundingPivot against the equation's rounding
// bound; when `stable`, a left-out turn) of a translation stops with
// UnstableEquation; that of a rotation is passed over when nothing loads it
// (its right-hand sides and remaining couplings are zero but for rounding),
// else it stops the same way. A rotation passed over gets 0, except a second
// rotation whose first was reduced: it gets the value that gives its node no
// free turn (FreeTurnFactor). Fixed equations get 0. `reductions`, when
// given, receives what SolveAgain needs besides the reduced a.
CaseMatrix EliminateAndSolve(DenseMatrix& a, CaseMatrix& f, const EquationSetup& setup,
                             DenseReductions* reductions = nullptr);

// Solves the equations that EliminateAndSolve reduced into `a` once more, for
// the right-hand sides f.
CaseMatrix SolveAgain(const DenseMatrix& a, const DenseReductions& reductions, CaseMatrix f);

}  // namespace korvel::analysis
