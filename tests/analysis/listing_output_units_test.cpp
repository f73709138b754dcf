// Output units: forces in t and t·m turned into t, kg, kN and N, and the
// blank-padded captions that keep printed columns aligned.
#include <gtest/gtest.h>

#include <string>

#include "analysis/results/output_units.h"
#include "core/model.h"

using namespace korvel;
using analysis::ToOutputForce;
using analysis::ToOutputUnitLabel;

namespace {

// Sets the unit state of the model read last for the test's lifetime.
class UnitState {
public:
    UnitState(std::int16_t system, std::int16_t small, double factor = 9.80665)
        : m_system(core::OutputUnitSystem), m_small(core::OutputSmallUnit), m_factor(core::OutputUnitFactor)
    {
        core::OutputUnitSystem = system;
        core::OutputSmallUnit = small;
        core::OutputUnitFactor = factor;
    }
    ~UnitState()
    {
        core::OutputUnitSystem = m_system;
        core::OutputSmallUnit = m_small;
        core::OutputUnitFactor = m_factor;
    }

private:
    std::int16_t m_system, m_small;
    double m_factor;
};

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
        const UnitState state(c.system, c.small, c.factor);
        EXPECT_EQ(ToOutputForce(c.value), c.expected) << c.system << "," << c.small;
    }
    const UnitState si(1, 1);
    EXPECT_DOUBLE_EQ(ToOutputForce(1.0), 9806.65);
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

TEST(OutputUnits, CaptionsDefaultToTheSameUnitStateAsTheValues)
{
    // The model being edited says engineering units; the model read last
    // says N: captions and values both follow the model read last.
    const auto saved = core::CurrentModel;
    core::CurrentModel.OutputUnits = 0;
    core::CurrentModel.SmallForceUnit = 0;
    {
        const UnitState state(1, 1);
        EXPECT_EQ(ToOutputUnitLabel("(t)"), "(N)    ");
        EXPECT_EQ(ToOutputUnitLabel("(t･m)"), "(N･m)  ");
        EXPECT_DOUBLE_EQ(ToOutputForce(2.0), 2.0 * 9.80665 * 1000.0);
    }
    {
        const UnitState state(0, 2);
        EXPECT_EQ(ToOutputUnitLabel("(t/m)"), "(kg/m) ");
    }
    core::CurrentModel = saved;
}

TEST(OutputUnits, ExplicitArgumentsOverrideTheDefaults)
{
    const UnitState state(0, 0);
    EXPECT_EQ(ToOutputUnitLabel("(t/m)", 1, 0), "(kN/m) ");
    EXPECT_EQ(ToOutputUnitLabel("(t/m)", 1), "(kN/m) ");
    EXPECT_EQ(ToOutputUnitLabel("(t/m)", std::nullopt, 1), "(kg/m) ");
}

}  // namespace
