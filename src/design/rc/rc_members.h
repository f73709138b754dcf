// The per-member conditions of the RC design: one row per model element,
// entry e belonging to the element at position e of the analysed model's
// element table, with the member forces of every load case.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "design/common/design_tables.h"
#include "design/common/typed_values.h"

namespace korvel::design::rc {

// The marker of a numeric design value that was not given, shared with the
// steel design.
using korvel::design::BlankCaseValue;

// Components of one load case's forces, as FT031 holds them.
enum : int { kForceNI = 1, kForceQI = 2, kForceMI = 3, kForceNJ = 4, kForceQJ = 5, kForceMJ = 6, kForceMC = 7 };

struct RcMemberRec {
    std::int32_t ElemNo = 0;
    std::int16_t ISS = 0;   // 1 column, 0 girder, -1 not recognised
    std::int16_t Skip = 0;  // 0 designed in the next run, 1 left out
    double BB = 0;          // section width, cm
    double DD = 0;          // section depth, cm
    double XA = 0;          // face length at the I end, m
    double XB = 0;          // face length at the J end, m
    double SlabBars = 0;    // slab-bar area counted in a girder
    double AxialCorrection = BlankCaseValue;  // long-term corrected axial force
    double ZL = 0;                            // member length, m
    // Forces[lc][k]: load case 1..NLoad (row 0 unused), component 1..7.
    std::vector<std::array<double, 8>> Forces;
    std::int16_t LLA = -1;  // total main bars of a column; -1 not given
    std::array<std::int16_t, 3> IMECHA = {0, 1, 1};  // [1] compression, [2] tension; 1..4
    std::array<double, 3> YIELD1 = {0, BlankCaseValue, BlankCaseValue};  // column-head sums
    std::array<double, 3> YIELD2 = {0, BlankCaseValue, BlankCaseValue};  // column-foot sums
    std::array<double, 3> EAX = {0, BlankCaseValue, BlankCaseValue};     // additional axial force
    // Which of the row's values the user typed (by member-list column); kept
    // beside the member file, never in it.
    TypedMarks Typed;

    // The number of load cases the row holds forces of.
    int LoadCaseCount() const { return Forces.empty() ? 0 : static_cast<int>(Forces.size()) - 1; }
};

}  // namespace korvel::design::rc
