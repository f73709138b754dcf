// The steel design records: the design conditions, one member row per
// element and the ratio array, held together as one design that the windows
// hand to the run. Arrays are indexed as the engine indexes them (entry 0
// unused) and read through checked access: an index out of range raises
// KorvelError 9.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model_units.h"
#include "design/common/design_tables.h"
#include "design/common/typed_values.h"

namespace korvel::steel {

using design::BlankCaseValue;
using design::Item;
using design::Table2;
using design::ThrowSubscript;

// The design conditions with the load-combination factors.
struct SteelCondRec {
    std::int16_t NLoad = 0;
    std::int16_t NEND = 0;
    std::int16_t IWELD = 0;
    std::int16_t IHABA = 0;
    std::int16_t JFace = 0;
    double SCARAP = 0;
    Table2<double> Factor;              // (combination j, load case i), 1-based
    std::vector<std::int16_t> FaceFlag;  // (load case i), 1-based
    std::int16_t KWEB = 0;
    std::int16_t CHUU = 0;
    double GAS1 = 0;
    double GAS2 = 0;
    double FCH = 0;
    std::int32_t StdYear = 0;
    std::int16_t AllCasePrint = 0;

    // Sizes Factor to (0..nEnd, 0..nLoad) and FaceFlag to 0..nLoad, all 0,
    // and sets NLoad and NEND.
    void SizeFor(int nLoad, int nEnd);
};

// One member row.
struct SteelMemberRec {
    std::int32_t ElemNo = 0;
    std::int16_t ISS = 0;
    std::int16_t Skip = 0;
    std::int16_t IsMy = 0;
    std::int16_t IsN = 0;
    std::int16_t CHUU = 0;
    double XA = 0;
    double XB = 0;
    std::int16_t KWELD = 0;
    std::vector<double> AxialCorr;  // (load case i), 1-based
    Table2<double> Forces;          // (load case i, component 1..10)
    std::int16_t NN = 0;
    double GAS1 = 0;
    double GAS2 = 0;
    double FCH = 0;
    std::array<double, 4> NA{};
    std::array<double, 4> NB{};
    std::array<double, 4> XC{};
    std::array<double, 4> XD{};
    std::array<double, 4> RR{};
    double SCARAP = 0;
    double XL = 0;
    double YL = 0;
    std::int16_t KOB = 0;
    std::int16_t ISYM = 0;
    std::array<double, 7> XLB{};
    double CCC = 0;
    double LB = 0;
    double ZL = 0;
    std::int16_t MomentState = 0;
    std::int16_t MomentCurvature = 0;
    // Which of the row's values the user typed (by member-list column); kept
    // beside the member file, never in it.
    design::TypedMarks Typed;

    // Sizes AxialCorr to 0..nLoad (blank) and Forces to (0..nLoad, 0..10)
    // with components 7 and 9 blank and the others 0.
    void SizeFor(int nLoad);
};

// One steel design: what the wizard's dialogs and member list fill, the run
// reads and the run's ratios.
struct SteelDesign {
    SteelCondRec SteelCond;
    // Member rows from index 1; entry 0 is never used.
    std::vector<SteelMemberRec> SteelMembers = std::vector<SteelMemberRec>(1);
    // (check position 0..3, element index 0..ElementCount); -1 where not designed.
    Table2<double> SteelRatio;
    // The units and counts of the analysed model, set when the member list is
    // loaded; the run and its member checks take them from here.
    core::ModelUnits Model;
};

// Carriage return and line feed: the derivation texts end their lines with it.
inline constexpr std::string_view CrLf = "\r\n";

// The upper bound of the member rows (their number, entry 0 not counted).
int SteelMemberCount(const std::vector<SteelMemberRec>& members);

}  // namespace korvel::steel
