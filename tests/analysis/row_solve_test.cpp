// The sweeps over reduced band rows (back substitution, second reduction):
// each load case's value as the one-at-a-time arithmetic gives it, whatever
// the number of load cases, and a value that is not finite refused in every
// load case.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "analysis/paged/row_solve.h"
#include "platform/error.h"
#include "support/register_widths.h"

namespace korvel::analysis {
namespace {

// The three reduced rows of one node (one slot): row i holds the slot list
// {1}, its head (1, i, code), its couplings with equations 1..3 and its
// right-hand sides by load case.
struct NodeRows {
    // Also sets the spacing of the rows in values, so it has to stay as the constructor set it.
    int cases = 0;
    std::vector<double> values;
    // One slot number, three head entries and three couplings come before the right-hand sides, 7
    // values in all. With 3 load cases a row takes 10 values and row 2 starts at values[10].
    static constexpr int kWidth = 1 + 3 + 3;

    // Every entry of rhs must hold at least loadCases values, since that many are copied from its
    // start. The default fixedRow of 0 matches no row, as rows count from 1, so no equation is
    // fixed.
    NodeRows(int loadCases, const double (&couplings)[3][3], const std::vector<std::vector<double>>& rhs,
             int fixedRow = 0)
        : cases(loadCases)
    {
        for (int i = 1; i <= 3; ++i) {
            // The last of these four is the code: 1 marks the equation as fixed, 0 leaves it free.
            // A fixed row still keeps its couplings and right-hand side.
            values.insert(values.end(), {1.0, 1.0, static_cast<double>(i), i == fixedRow ? 1.0 : 0.0});
            for (int t = 0; t < 3; ++t) values.push_back(couplings[i - 1][t]);
            const std::vector<double>& r = rhs[static_cast<std::size_t>(i - 1)];
            values.insert(values.end(), r.begin(), r.begin() + cases);
        }
    }
    // Takes i from 1. The pointer leads into values, so it holds only while the vector is neither
    // resized nor destroyed; the rows must outlive any sweep reading them.
    const double* Row(int i) const { return &values[static_cast<std::size_t>(i - 1) * (kWidth + cases)]; }
    const double* Rhs(int i) const { return Row(i) + kWidth; }
};

// Only terms right of the diagonal are filled: equation 1 couples with 2 and 3, equation 2 with 3,
// and equation 3 with none.
constexpr double kCouplings[3][3] = {{0.0, -0.75, 1.5}, {0.0, 0.0, -2.25}, {0.0, 0.0, 0.0}};

std::vector<std::vector<double>> RightHandSides(int cases)
{
    std::vector<std::vector<double>> rhs(3);
    for (int i = 0; i < 3; ++i) {
        // Within a row the term 1 / (lc + 3) differs for each load case, so values swapped between
        // load cases show up. Row 1 starts 0.1 + 1/3 = 0.4333, then 0.1 + 1/4 = 0.35.
        for (int lc = 0; lc < cases; ++lc) rhs[static_cast<std::size_t>(i)].push_back(0.1 * (i + 1) + 1.0 / (lc + 3));
    }
    return rhs;
}

// Runs check in both widths of registers.
template <class Check>
void InBothRegisterWidths(const Check& check)
{
    test::InBothRegisterWidths(UseWideRegisters, check);
}

// Both sources of rows: read in place, and read once.
DoubleValues SubstituteBothWays(const NodeRows& rows, int cases)
{
    const auto rowAt = [&](int i) { return rows.Row(i); };
    const auto rhsAt = [&](int i) { return rows.Rhs(i); };
    const DoubleValues inPlace = SubstituteRowsBack(1, 1, cases, rowAt, rhsAt);
    BandRowTerms terms(1, 1, 3, rowAt);
    const DoubleValues once = SubstituteBandBack(1, cases, terms, rhsAt);
    // Compared without tolerance: both ways must round alike. The caller then need only check the
    // one result returned.
    EXPECT_EQ(inPlace, once);
    return once;
}

TEST(RowSolve, BackSubstitutionGivesEveryLoadCaseAsOneAtATime)
{
    InBothRegisterWidths([&] {
        // The counts cover fewer than four load cases, whole groups of four and eight, and
        // remainders: 13 leaves one over after groups of four, 20 leaves four over after groups of
        // eight.
        for (const int cases : {1, 3, 4, 8, 13, 20}) {
            const std::vector<std::vector<double>> rhs = RightHandSides(cases);
            const NodeRows rows(cases, kCouplings, rhs);
            const DoubleValues X = SubstituteBothWays(rows, cases);
            // An assertion that stops the test, because the indexing below would run past the end
            // of a shorter result.
            ASSERT_EQ(X.size(), static_cast<std::size_t>(3 * cases));
            for (int lc = 0; lc < cases; ++lc) {
                const auto c = static_cast<std::size_t>(lc);
                const double x3 = rhs[2][c];
                double x2 = rhs[1][c];
                // Equations are solved from the last up, and terms are subtracted in ascending
                // order of equation; another order could round differently and fail the exact
                // comparison. For the first load case x3 = 0.6333, x2 = 0.5333 + 2.25 · 0.6333 =
                // 1.9583 and x1 = 0.4333 + 1.4688 − 0.95 = 0.9521.
                x2 -= kCouplings[1][2] * x3;
                double x1 = rhs[0][c];
                x1 -= kCouplings[0][1] * x2;
                x1 -= kCouplings[0][2] * x3;
                // X is laid out by equation: all load cases of equation 1, then those of equation
                // 2, then those of equation 3.
                EXPECT_EQ(X[c], x1) << cases << " load cases, " << lc;
                EXPECT_EQ(X[static_cast<std::size_t>(cases) + c], x2);
                EXPECT_EQ(X[static_cast<std::size_t>(2 * cases) + c], x3);
            }
        }
    });
}

TEST(RowSolve, AFixedEquationStaysZeroAndAddsNothing)
{
    InBothRegisterWidths([&] {
        const int cases = 9;
        const std::vector<std::vector<double>> rhs = RightHandSides(cases);
        // Equation 2 is fixed but keeps a nonzero right-hand side and its coupling with equation
        // 3, so the zero expected below can come only from its code.
        const NodeRows rows(cases, kCouplings, rhs, 2);
        const DoubleValues X = SubstituteBothWays(rows, cases);
        for (int lc = 0; lc < cases; ++lc) {
            const auto c = static_cast<std::size_t>(lc);
            EXPECT_EQ(X[static_cast<std::size_t>(cases) + c], 0.0);
            double x1 = rhs[0][c];
            x1 -= kCouplings[0][1] * 0.0;
            x1 -= kCouplings[0][2] * rhs[2][c];
            EXPECT_EQ(X[c], x1);
        }
    });
}

TEST(RowSolve, BackSubstitutionRefusesAValueThatIsNotFiniteInAnyLoadCase)
{
    InBothRegisterWidths([&] {
        for (const int cases : {1, 5, 13, 20}) {
            // The bad value visits every load case in turn while the others stay finite, so a
            // check that skipped one position in a group or in the remainder would be caught.
            for (int bad = 0; bad < cases; ++bad) {
                std::vector<std::vector<double>> rhs = RightHandSides(cases);
                // X3 = 1e308 passes; X2 = r2 + 2.25e308 overflows in that load case alone.
                rhs[2][static_cast<std::size_t>(bad)] = 1e308;
                const NodeRows rows(cases, kCouplings, rhs);
                const auto rowAt = [&](int i) { return rows.Row(i); };
                const auto rhsAt = [&](int i) { return rows.Rhs(i); };
                EXPECT_THROW(SubstituteRowsBack(1, 1, cases, rowAt, rhsAt), KorvelError) << cases << ", " << bad;
                BandRowTerms terms(1, 1, 3, rowAt);
                EXPECT_THROW(SubstituteBandBack(1, cases, terms, rhsAt), KorvelError) << cases << ", " << bad;
            }
        }
        // A NaN right-hand side as well.
        std::vector<std::vector<double>> rhs = RightHandSides(6);
        // Equation 2, fifth of six load cases, which lies past the first group of four.
        rhs[1][4] = std::numeric_limits<double>::quiet_NaN();
        const NodeRows rows(6, kCouplings, rhs);
        const auto rowAt = [&](int i) { return rows.Row(i); };
        EXPECT_THROW(SubstituteRowsBack(1, 1, 6, rowAt, [&](int i) { return rows.Rhs(i); }), KorvelError);
    });
}

TEST(RowSolve, SecondReductionGivesEveryLoadCaseAsOneAtATime)
{
    InBothRegisterWidths([&] {
        // The pivots of equations 1 to 3, by which the sweep divides once the couplings have been
        // taken off.
        const std::vector<RowReduction> reductions = {
            {PivotOutcome::Reduced, 4.0}, {PivotOutcome::Reduced, -3.0}, {PivotOutcome::Reduced, 0.5}};
        for (const int cases : {1, 4, 7, 12, 20}) {
            const NodeRows rows(cases, kCouplings, RightHandSides(cases));
            const std::vector<std::vector<double>> start = RightHandSides(cases);
            DoubleValues b;
            for (int e = 0; e < 3; ++e) {
                // The factors 2, 3 and 4 make b differ from the right-hand sides held in the rows,
                // so a sweep that used those instead would fail.
                for (const double v : start[static_cast<std::size_t>(e)]) b.push_back(v * (e + 2));
            }
            // The sweeps overwrite their vector, so the starting values are kept for the expected
            // results.
            const DoubleValues given = b;
            const auto rowAt = [&](int i) { return rows.Row(i); };
            DoubleValues once = b;
            ReduceRowsAgain(1, 1, 3, 0, cases, reductions, rowAt, b, nullptr);
            BandRowTerms terms(1, 1, 3, rowAt);
            ReduceBandAgain(1, 1, 3, 0, cases, reductions, terms, once, nullptr);
            EXPECT_EQ(b, once);
            for (int lc = 0; lc < cases; ++lc) {
                const auto c = static_cast<std::size_t>(lc);
                const auto n = static_cast<std::size_t>(cases);
                const double b1 = given[c];
                double b2 = given[n + c];
                double b3 = given[2 * n + c];
                b2 -= kCouplings[0][1] * b1;
                b3 -= kCouplings[0][2] * b1;
                // Equation 3 needs b2 before its division by the pivot. In the first load case b2
                // = 1.6 + 0.65 = 2.25 and b3 = 2.5333 − 1.3 + 2.25 · 2.25 = 6.2958; the divided
                // −0.75 would give −0.4542 instead.
                const double b2Before = b2;
                b3 -= kCouplings[1][2] * b2Before;
                EXPECT_EQ(b[c], b1 / 4.0);
                EXPECT_EQ(b[n + c], b2Before / -3.0);
                EXPECT_EQ(b[2 * n + c], b3 / 0.5);
            }
        }
    });
}

TEST(RowSolve, SecondReductionRefusesAQuotientThatIsNotFiniteInAnyLoadCase)
{
    InBothRegisterWidths([&] {
        const std::vector<RowReduction> reductions = {
            {PivotOutcome::Reduced, 1e-300}, {PivotOutcome::Reduced, 1.0}, {PivotOutcome::Reduced, 1.0}};
        for (const int cases : {1, 6, 13}) {
            for (int bad = 0; bad < cases; ++bad) {
                const NodeRows rows(cases, kCouplings, RightHandSides(cases));
                // The other load cases give 1e-290 / 1e-300 = 1e10 in equation 1, which is finite,
                // so only the bad one can cause the refusal.
                DoubleValues b(static_cast<std::size_t>(3 * cases), 1e-290);
                b[static_cast<std::size_t>(bad)] = 1e300;  // over 1e-300: too large for a Double
                // The second sweep gets its own copy, since the first works in place and may have
                // changed b before it throws.
                DoubleValues again = b;
                const auto rowAt = [&](int i) { return rows.Row(i); };
                EXPECT_THROW(ReduceRowsAgain(1, 1, 3, 0, cases, reductions, rowAt, b, nullptr), KorvelError);
                BandRowTerms terms(1, 1, 3, rowAt);
                EXPECT_THROW(ReduceBandAgain(1, 1, 3, 0, cases, reductions, terms, again, nullptr), KorvelError);
            }
        }
    });
}

TEST(RowSolve, SecondReductionRefusesARowThatIsNotItsEquation)
{
    const std::vector<RowReduction> reductions = {
        {PivotOutcome::Reduced, 4.0}, {PivotOutcome::Reduced, -3.0}, {PivotOutcome::Reduced, 0.5}};
    NodeRows rows(3, kCouplings, RightHandSides(3));
    // The first row takes kWidth + 3 = 10 values, and the direction is at offset 2 of a row, after
    // the slot and the first head entry: values[12].
    rows.values[static_cast<std::size_t>(NodeRows::kWidth + 3 + 2)] = 3.0;  // row 2 says it is direction 3
    DoubleValues b(9, 1.0);
    const auto rowAt = [&](int i) { return rows.Row(i); };
    EXPECT_THROW(ReduceRowsAgain(1, 1, 3, 0, 3, reductions, rowAt, b, nullptr), KorvelError);
    // Nor does the back substitution take it for another equation's.
    const auto rhsAt = [&](int i) { return rows.Rhs(i); };
    EXPECT_THROW(SubstituteRowsBack(1, 1, 3, rowAt, rhsAt), KorvelError);
}

TEST(RowSolve, ChangingLayoutKeepsEveryValue)
{
    for (const int cases : {1, 2, 3, 5}) {
        for (const int equations : {1, 2, 7}) {
            CaseMatrix m(cases, equations);
            for (int lc = 1; lc <= cases; ++lc) {
                // Each value names its own place: 203 is load case 2, equation 3. An exchange of
                // the two indices therefore cannot go unnoticed.
                for (int e = 1; e <= equations; ++e) m(lc, e) = 100.0 * lc + e;
            }
            const DoubleValues X = ByEquation(m);
            for (int lc = 1; lc <= cases; ++lc) {
                for (int e = 1; e <= equations; ++e) {
                    // Both indices count from 1. With 3 load cases, load case 2 of equation 3 is
                    // at (3 − 1) · 3 + 2 − 1 = 7.
                    EXPECT_EQ(X[static_cast<std::size_t>((e - 1) * cases + lc - 1)], m(lc, e));
                }
            }
            const CaseMatrix back = ByLoadCase(X, cases, equations);
            // Comparing the two matrices' raw storage checks the way back without relying on how
            // CaseMatrix orders its values.
            EXPECT_EQ(std::vector<double>(back.Data(), back.Data() + back.Size()),
                      std::vector<double>(m.Data(), m.Data() + m.Size()));
        }
    }
}

}  // namespace
}  // namespace korvel::analysis
