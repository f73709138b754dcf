#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/steel/steel_records.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace steeltest {

// The steel design the tests of one program hand to the run and the list;
// the fixtures that use it set it up afresh.
inline korvel::steel::SteelDesign TestSteel;

using korvel::testsupport::ReadBytes;
using korvel::testsupport::TempFolder;
using korvel::testsupport::WriteBytes;

// The expected file: the lines in CP932, each ended by CR LF.
inline std::string Cp932Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += korvel::textfile::Utf8ToCp932(l) + "\r\n";
    return s;
}

inline std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A designed model with the output unit system (0 engineering, 1 SI), the
// small-unit flag and the unit factor (kN per t).
inline korvel::core::ModelUnits OutputUnitsOf(int system, int small, double factor = 9.80665) {
    korvel::core::ModelUnits m;
    m.OutputUnits = static_cast<std::int16_t>(system);
    m.SmallForceUnit = static_cast<std::int16_t>(small);
    m.UnitFactor = factor;
    return m;
}

}  // namespace steeltest
