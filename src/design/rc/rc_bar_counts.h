// The main-bar counts of an RC member from its required areas, the 0.8 %
// minimum, and for a column whose shear design uses its ultimate moments the
// total bar count and area, the bar-count note and the additional axial
// forces.
#pragma once

#include "design/rc/rc_design_forces.h"

namespace korvel::design::rc {

// The three texts of the bar-count note.
inline constexpr const char* kRcMinimumBarsShort =
    "柱の最小鉄筋断面積(0.8%)が、曲げ断面算定から決まる主筋本数を満足していません";
inline constexpr const char* kRcEnteredBarsBelowMinimum =
    "せん断設計用の柱全主筋本数（入力値）が,最小鉄筋断面積(0.8%)より不足しています";
inline constexpr const char* kRcEnteredBarsShort =
    "柱全主筋本数（入力値）が、曲げ断面算定から決まる主筋本数を満足していません";

// The bars of a rectangular column at least: one at each corner.
inline constexpr int kRcColumnCornerBars = 4;

// Counts after the last bending design: Int(area / a) + 1, at least 2 (a
// column's foot and head, a girder's three positions on both sides); the
// minimum count Int(0.008·BB·DD / a) + 1. For a column with NEND not 1 and
// ICOL not 1 also LLA (when none was entered the minimum, and never below
// kRcColumnCornerBars), ag = LLA·a, the
// member's BarCountNote (an entered total below the minimum, or a total
// below twice the bars of one face), and with ICWARI 1 EAX(1) = CWARI × the
// larger seismic axial force of kind 2, EAX(2) = -EAX(1). Any other member's
// BarCountNote is empty.
void RcBarCounts(RcMemberWork& work);

// EAX(1) of a column with ICWARI 1: CWARI × the larger change of the axial
// force at the foot and the head from kind 1 to kind 2 (t).
double RcSeismicAdditionalAxialForce(const RcMemberWork& work);

}  // namespace korvel::design::rc
