/*
 * Checks the F values offered for steel in engineering units (t/cm²) and SI units (N/mm²), the
 * default grade, and the correction of an F that belongs to the other system. The lists are first
 * pinned as texts, then turned into numbers to compare the two systems through one conversion
 * factor. A tolerance of 1 % absorbs the rounding between the grades.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/steel/steel_grades.h"
#include "platform/numtext.h"

using namespace korvel;
using namespace korvel::steel;

namespace {

constexpr double kNmm2PerTcm2 = 98.0665;  // 1 t/cm² = 1000 kgf/cm² = 98.0665 N/mm²

std::vector<double> Values(const std::vector<std::string>& texts) {
    std::vector<double> v;
    for (const std::string& t : texts) v.push_back(numtext::Val(t));
    return v;
}

TEST(SteelFValues, EachDialogOffersItsListInEachUnitSystem) {
    const std::vector<std::string> engineering{"2.4", "2.8", "3.3", "3.6", "3.8", "4.1"};
    const std::vector<std::string> wide{"215", "235", "255", "275", "295", "325", "355", "375", "400"};
    const std::vector<std::string> beam{"235", "255", "275", "295", "325", "370", "400"};
    struct Case {
        FValueList list;
        bool si;
        // A reference, so the expected lists above must outlive the table.
        const std::vector<std::string>& expected;
    };
    const Case cases[] = {
        {FValueList::Conditions, false, engineering}, {FValueList::Conditions, true, wide},
        {FValueList::Column, false, engineering},     {FValueList::Column, true, wide},
        {FValueList::Beam, false, engineering},       {FValueList::Beam, true, beam},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FValueTexts(c.list, c.si), c.expected) << static_cast<int>(c.list) << " si " << c.si;
    EXPECT_EQ(FUnitCaption(false), "t/cm2");
    EXPECT_EQ(FUnitCaption(true), "N/mm2");
}

// Sorting is checked on numbers, not texts. Equal neighbours or an empty list would pass here; the
// test above fixes the contents.
TEST(SteelFValues, ListsAscendAndTheWideSiListHoldsEveryEngineeringStrength) {
    for (FValueList list : {FValueList::Conditions, FValueList::Column, FValueList::Beam}) {
        const std::vector<double> si = Values(FValueTexts(list, true));
        const std::vector<double> engineering = Values(FValueTexts(list, false));
        EXPECT_TRUE(std::is_sorted(si.begin(), si.end()));
        EXPECT_TRUE(std::is_sorted(engineering.begin(), engineering.end()));
    }
    // The beam list has no 355: only the conditions and column lists match
    // every t/cm² value.
    for (FValueList list : {FValueList::Conditions, FValueList::Column}) {
        const std::vector<double> si = Values(FValueTexts(list, true));
        for (double f : Values(FValueTexts(list, false))) {
            const double nmm2 = f * kNmm2PerTcm2;
            // The 1 % is needed because the SI grades are rounded: 4.1 t/cm² is 402.07 N/mm², 2.07
            // from 400 where 4 is allowed. For 3.6 it is 353.04, which matches 355 but nothing in
            // the beam list.
            const bool near = std::any_of(si.begin(), si.end(), [&](double s) { return std::fabs(s - nmm2) < 0.01 * s; });
            EXPECT_TRUE(near) << f << " t/cm2 in list " << static_cast<int>(list);
        }
    }
}

TEST(SteelFValues, DefaultIsTheSameGradeInBothUnitSystems) {
    EXPECT_EQ(DefaultF(false), 2.4);
    EXPECT_EQ(DefaultF(true), 235);
    EXPECT_EQ(DefaultFText(false), "2.4");
    EXPECT_EQ(DefaultFText(true), "235");
    // 2.4 t/cm² is 235.36 N/mm², 0.36 away from 235 with 2.35 allowed.
    EXPECT_NEAR(DefaultF(false) * kNmm2PerTcm2, DefaultF(true), 0.01 * DefaultF(true));
}

// The limit is 100. In t/cm², 0 and values from 100 up become 2.4, while 99.9 and even -1 stay; in
// SI, the values below 100 become 235 and 100 itself stays. The value need not be in the list.
TEST(SteelFValues, AnFThatDoesNotSuitTheUnitsBecomesTheDefault) {
    struct Case {
        double f;
        bool si;
        double corrected;
    };
    const Case cases[] = {
        {0, false, 2.4},     {3.3, false, 3.3}, {99.9, false, 99.9}, {100, false, 2.4},  {235, false, 2.4},
        {-1, false, -1},     {0, true, 235},    {2.4, true, 235},    {99.99, true, 235}, {100, true, 100},
        {325, true, 325},
    };
    for (const Case& c : cases) EXPECT_EQ(CorrectedF(c.f, c.si), c.corrected) << c.f << " si " << c.si;
}

}  // namespace
