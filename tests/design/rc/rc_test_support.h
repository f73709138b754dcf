// Temporary folders, byte-exact file helpers, the units of the analysed model
// and the design value of the RC design tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/model_units.h"
#include "design/rc/rc_design.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace rctest {

// The RC design a test hands to the functions under test; the fixtures set
// it up afresh.
inline korvel::design::rc::RcDesign TestRc;

using korvel::testsupport::ReadBytes;
using korvel::testsupport::TempFolder;
using korvel::testsupport::WriteBytes;

// The units of an analysed model that states its results in t and t·m (0) or
// in kN and kN·m (1), `unitFactor` kN a tonne; every other field as a model
// of nothing.
inline korvel::core::ModelUnits AnalysedUnits(int outputUnits, double unitFactor = 9.80665) {
    korvel::core::ModelUnits units;
    units.OutputUnits = static_cast<std::int16_t>(outputUnits);
    units.UnitFactor = unitFactor;
    return units;
}

// The expected file: the lines in CP932, each ended by CR LF.
inline std::string Cp932Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += korvel::textfile::Utf8ToCp932(l) + "\r\n";
    return s;
}

// The error block of the design listings for a member.
inline std::string ErrorBlock(const std::string& member, const std::string& message, const std::string& detail) {
    const std::string rule = " " + std::string(74, '#');
    std::vector<std::string> lines{" ", rule, "   部材番号 " + member + " の断面算定中にエラーが発生しました。",
                                   "   " + message};
    if (!detail.empty()) lines.push_back("   " + detail);
    lines.push_back(rule);
    lines.push_back(" ");
    return Cp932Lines(lines);
}

}  // namespace rctest
