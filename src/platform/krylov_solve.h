// The solutions x of K·x = b of several right-hand sides by conjugate
// gradients preconditioned by the factors M at hand, K applied to a vector
// carried in two long doubles, for the checks of a solution that the factors
// may have made wrong (both the analysis and the external solver program
// check their solutions with it).
//
// Factors that hold a few soft motions of a structure far too stiff (a member
// far stiffer than the rest turned as a whole) leave M⁻¹K the identity but
// for those few, which a handful of steps find. The right-hand sides take
// their steps side by side, each as if alone (the same arithmetic, to the
// bit), every pass through the factors serving all of them.
//
// The steps of a right-hand side end by the first of its rules (below) that
// holds. They reach their end where what the factors see of the residual has
// fallen to 1e-12 of what they saw of b (squared: it is a product of the two)
// or to what they see of its `level` (what rounding leaves in forming a
// residual, by equation: the steps go no further than that). What the
// factors see of a residual is least along the motions they hold too stiff:
// a residual at the rounding level may still move such a motion by far more
// than the rounding of the solution. So where the steps reach their end (or b
// is already there), two more are looked at: one that goes more than a
// thousand times as far as the factors alone would have gone is along such a
// motion, and the looking starts afresh (at most ten steps). Steps that run
// away on rounding (what the factors see of the residual grows past what they
// saw of b) found nothing, and x is taken back to where the end was reached.
// Where the residual carried from step to step is lost in rounding no higher
// than the end, after a step that showed the factors holding a motion stiffer
// than K does, it is formed again from x and the steps go on from it (once).
// At the end the residual of x is formed again and its correction through the
// factors added.
//
// Where the steps stop short of their end (sixty steps taken, K not positive
// along a step, the residual lost in rounding above the end, factors that see
// less than nothing of b), x is as far as they went and bounds nothing: the
// outcome is not `reached`, and a check states its error as unbounded. Steps
// that stop while they look past an end they reached keep it reached, with
// the furthest step they took: FactorsHold then tells whether they met a
// motion the factors hold too stiff.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace korvel {

using LongValues = std::vector<long double>;

// A vector held as the unevaluated sum hi + lo of two long doubles a value.
struct TwofoldValues {
    LongValues hi, lo;
};

class KrylovSolve {
public:
    // K·v into out (as many values as v has).
    using ApplyK = std::function<void(const TwofoldValues& v, LongValues& out)>;
    // M⁻¹ of several vectors at once, in[k] into out[k]: one pass through the
    // factors for all of them.
    using ApplyM = std::function<void(const std::vector<const LongValues*>& in, const std::vector<LongValues*>& out)>;

    // A step that goes further than this share of what the factors alone
    // would have gone is along a motion they hold stiffer than K does.
    static constexpr long double Agreeing = 2.0L;

    // Right-hand side k (from 0): b, and, where `level` is given, the level
    // its residuals cannot go below (left empty, or all 0: none). It is asked
    // for b again each time its residual is formed afresh, and must give the
    // same values every time.
    using RightHandSide = std::function<void(std::size_t k, LongValues& b, LongValues* level)>;

    // What the steps of a right-hand side came to.
    struct Outcome {
        const LongValues& solution;  // x
        bool reached;                // the steps reached their end (false: x bounds nothing)
        long double furthest;        // the furthest step over what the factors alone would have gone (1 at least)

        // No step went further than Agreeing times as far as the factors
        // alone would have, and the steps reached their end: the factors
        // hold no motion they met stiffer than K does.
        bool FactorsHold() const { return reached && furthest <= Agreeing; }
    };
    // Takes the outcome of right-hand side k as soon as its steps are done.
    using Take = std::function<void(std::size_t k, const Outcome& outcome)>;

    // sideBySide: how many bytes the vectors of the right-hand sides taking
    // their steps side by side hold at most (at least one takes them).
    KrylovSolve(ApplyK applyK, ApplyM applyM, std::size_t sideBySide);

    // The bytes the vectors of a right-hand side of n values hold while it
    // takes its steps.
    static std::size_t BytesPerColumn(std::size_t n);

    // Solves the `count` right-hand sides, as many side by side as
    // SideBySideBytes holds, each made as its turn comes.
    void Run(std::size_t count, const RightHandSide& rightHandSide, const Take& take);

private:
    enum class Stage { Step, Again, Restart, Done };
    struct Column {
        LongValues level, rest, z;  // z: M⁻¹ of rest
        TwofoldValues x, p, atEnd;     // atEnd: x where the end was reached
        std::size_t number = 0;
        Stage stage = Stage::Step;
        bool reached = false;
        long double seen = 0, first = 0, end = 0;
        // Whether no step so far went much further than the factors alone would
        // have gone (agreeing): the factors then hold nothing the steps have seen
        // stiffer than K does. (A step that goes less far is one along which K is
        // the stiffer: the factors of stiffnesses far apart are off both ways by
        // their rounding, and a correction through them that goes too far is
        // taken back by the next steps, where one along a motion they hold too
        // stiff falls short and hides the rest.)
        bool agreeing = true, restarted = false;
        long double furthest = 0;  // the furthest step of all, over what the factors alone would have gone
        // Past the end: the steps still to be looked at (looks) and the steps
        // taken there (looked).
        int looks = 0, looked = 0, step = 0;
    };

    void RunColumns();
    void Start();
    void Advance(Column& c, LongValues& q);
    void Judge(Column& c);
    void Finish(Column& c, LongValues solution);

    // The rules that end a column's steps (after a step: now, what the
    // factors see of its residual).
    static bool RunsAway(const Column& c, long double now);
    static bool Lost(long double now);
    static bool MayRestart(const Column& c, long double now);
    static bool LostAtItsEnd(const Column& c, long double now);
    static bool LookedEnough(Column& c);
    static bool AtEnd(const Column& c, long double now);
    static bool OutOfSteps(const Column& c);

    ApplyK m_applyK;
    ApplyM m_applyM;
    std::size_t m_sideBySide;
    const RightHandSide* m_rightHandSide = nullptr;
    Take m_take;
    LongValues m_b;  // b of the column whose residual is formed afresh
    std::vector<Column> m_columns;  // those taking their steps side by side
};

}  // namespace korvel
