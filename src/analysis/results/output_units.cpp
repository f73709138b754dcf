// Output unit conversion of forces and moments and of their captions.
#include "analysis/results/output_units.h"

#include <array>
#include <string_view>

#include "core/model.h"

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

double ToOutputForce(double value)
{
    const bool small = SmallUnitFlag(core::OutputSmallUnit) != 0;
    switch (core::OutputUnitSystem) {
    case 0:
        return small ? value * 1000.0 : value;
    case 1:
        // The product with the unit factor first, then the thousand.
        return small ? (value * core::OutputUnitFactor) * 1000.0 : value * core::OutputUnitFactor;
    default:
        return 0.0;
    }
}

std::string ToOutputUnitLabel(const std::string& label, std::optional<int> unitSystem, std::optional<int> smallUnit)
{
    const int system = unitSystem.value_or(core::OutputUnitSystem);
    const int small = smallUnit.value_or(core::OutputSmallUnit) != 0 ? 1 : 0;
    if (system != 0 && system != 1) return {};
    for (const LabelRow& row : kLabels) {
        if (row.Label == label) return std::string(row.Captions[static_cast<std::size_t>(system * 2 + small)]);
    }
    return label;
}

}  // namespace korvel::analysis
