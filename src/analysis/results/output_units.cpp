// Output unit conversion of forces and moments and of their captions.
#include "analysis/results/output_units.h"

#include <array>
#include <string_view>

namespace korvel::analysis {

namespace {

struct LabelRow {
    std::string_view Label;
    std::array<std::string_view, 4> Captions;  // t, kg, kN, N
};

// The middle dot of the moment captions is the half-width katakana "･".
constexpr std::array<LabelRow, 6> kLabels{{
    {"(t･m)", {"(t･m)  ", "(kg･m) ", "(kN･m) ", "(N･m)  "}},
    {"(t/m)", {"(t/m)  ", "(kg/m) ", "(kN/m) ", "(N/m)  "}},
    {"(t/m2)", {"(t/m2) ", "(kg/m2)", "(kN/m2)", "(N/m2) "}},
    {"(t)", {"(t)    ", "(kg)   ", "(kN)   ", "(N)    "}},
    {"(t/cm2)", {"(t/cm2)", "(kg/cm2)", "(kN/cm2)", "(N/cm2)"}},
    {"(kg/cm2)", {"(kg/cm2)", "(kg/cm2)", "(N/cm2)", "(N/cm2)"}},
}};

}  // namespace

std::int16_t SmallUnitFlag(std::int16_t flag) { return flag != 0 ? 1 : 0; }

double ToOutputForce(const core::ModelUnits& units, double value)
{
    const bool small = SmallUnitFlag(units.SmallForceUnit) != 0;
    switch (units.OutputUnits) {
    case 0:
        return small ? value * 1000.0 : value;
    case 1:
        // The product with the unit factor first, then the thousand.
        return small ? (value * units.UnitFactor) * 1000.0 : value * units.UnitFactor;
    default:
        return 0.0;
    }
}

std::string ToOutputUnitLabel(const std::string& label, int unitSystem, int smallUnit)
{
    const int small = smallUnit != 0 ? 1 : 0;
    if (unitSystem != 0 && unitSystem != 1) return {};
    for (const LabelRow& row : kLabels) {
        if (row.Label == label) return std::string(row.Captions[static_cast<std::size_t>(unitSystem * 2 + small)]);
    }
    return label;
}

}  // namespace korvel::analysis
