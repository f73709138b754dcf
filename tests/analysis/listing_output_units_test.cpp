// Output units: forces in t and t·m turned into t, kg, kN and N, and the
// blank-padded captions that keep printed columns aligned.
#include <gtest/gtest.h>

#include <string>

#include "analysis/results/output_units.h"
#include "core/model_units.h"

using namespace korvel;
using analysis::ToOutputForce;
using analysis::ToOutputUnitLabel;

namespace {

// The units of a model whose output unit system, small-unit flag and unit
// factor are given.
core::ModelUnits Units(std::int16_t system, std::int16_t small, double factor = 9.80665)
{
    core::ModelUnits units;
    units.OutputUnits = system;
    units.SmallForceUnit = small;
    units.UnitFactor = factor;
    return units;
}

struct ForceCase {
    std::int16_t system, small;
    double factor, value, expected;
};

TEST(OutputUnits, ForceIsConvertedByUnitSystemAndSmallUnitFlag)
{
    const ForceCase cases[] = {
        {0, 0, 9.80665, 2.5, 2.5},
        {0, 1, 9.80665, 2.5, 2500.0},
        {0, 2, 9.80665, 2.5, 2500.0},  // any non-zero flag is the small unit
        {1, 0, 9.80665, 1.0, 9.80665},
        {1, 0, 10.0, -3.0, -30.0},
        {1, 1, 9.80665, 1.0, (1.0 * 9.80665) * 1000.0},
        {2, 0, 9.80665, 1.0, 0.0},
        {-1, 1, 9.80665, 1.0, 0.0},
    };
    for (const ForceCase& c : cases) {
        EXPECT_EQ(ToOutputForce(Units(c.system, c.small, c.factor), c.value), c.expected)
            << c.system << "," << c.small;
    }
    EXPECT_DOUBLE_EQ(ToOutputForce(Units(1, 1), 1.0), 9806.65);
}

TEST(OutputUnits, LabelsFollowTheTableForEveryUnit)
{
    struct Row {
        const char* label;
        const char* captions[4];  // t, kg, kN, N
    };
    const Row rows[] = {
        {"(t･m)", {"(t･m)  ", "(kg･m) ", "(kN･m) ", "(N･m)  "}},
        {"(t/m)", {"(t/m)  ", "(kg/m) ", "(kN/m) ", "(N/m)  "}},
        {"(t/m2)", {"(t/m2) ", "(kg/m2)", "(kN/m2)", "(N/m2) "}},
        {"(t)", {"(t)    ", "(kg)   ", "(kN)   ", "(N)    "}},
        {"(t/cm2)", {"(t/cm2)", "(kg/cm2)", "(kN/cm2)", "(N/cm2)"}},
        {"(kg/cm2)", {"(kg/cm2)", "(kg/cm2)", "(N/cm2)", "(N/cm2)"}},
    };
    for (const Row& row : rows) {
        for (int u = 0; u < 4; ++u) {
            EXPECT_EQ(ToOutputUnitLabel(row.label, u / 2, u % 2), row.captions[u]) << row.label << " u=" << u;
        }
    }
}

TEST(OutputUnits, CaptionWidthsKeepColumnsAligned)
{
    // Seven characters, except the eight of "(kg/cm2)" and "(kN/cm2)"; the
    // moment dot is the half-width "･" (one character, three UTF-8 bytes).
    EXPECT_EQ(ToOutputUnitLabel("(t･m)", 0, 1), "(kg\xEF\xBD\xA5m) ");
    EXPECT_EQ(ToOutputUnitLabel("(t)", 1, 0).size(), 7u);
    EXPECT_EQ(ToOutputUnitLabel("(t/cm2)", 1, 0).size(), 8u);
}

TEST(OutputUnits, UnknownLabelComesBackUnchangedInEveryUnitSystem)
{
    for (int system : {0, 1}) {
        for (int small : {0, 1}) {
            EXPECT_EQ(ToOutputUnitLabel("(t*m)", system, small), "(t*m)");
            EXPECT_EQ(ToOutputUnitLabel("(T)", system, small), "(T)");
        }
    }
}

TEST(OutputUnits, UnitSystemOutsideZeroAndOneGivesEmptyCaption)
{
    EXPECT_EQ(ToOutputUnitLabel("(t)", 2, 0), "");
    EXPECT_EQ(ToOutputUnitLabel("anything", -1, 1), "");
}

TEST(OutputUnits, TheCaptionOfAModelsUnitsNamesTheUnitItsValuesAreIn)
{
    // One tonne-force in each output unit, and the caption of that unit.
    struct Case {
        std::int16_t system, small;
        double factor, oneTonne;
        const char* caption;
    };
    for (const Case& c : {Case{0, 0, 9.80665, 1.0, "(t)    "}, Case{0, 1, 9.80665, 1000.0, "(kg)   "},
                          Case{1, 0, 10.0, 10.0, "(kN)   "}, Case{1, 1, 10.0, 10000.0, "(N)    "}}) {
        const core::ModelUnits units = Units(c.system, c.small, c.factor);
        EXPECT_EQ(ToOutputForce(units, 1.0), c.oneTonne) << c.caption;
        EXPECT_EQ(ToOutputUnitLabel("(t)", units.OutputUnits, units.SmallForceUnit), c.caption);
    }
}

}  // namespace
