// What a designed RC member must hold to be built as designed: a column's
// design axial forces within its axial capacity, the main bars of each face
// in at most two layers across the width, and a required shear
// reinforcement ratio of at most 1.2 %. A member beyond any of them is not
// satisfied; its result block states what is short.
#pragma once

#include <cstdint>

#include "design/rc/rc_design_forces.h"

namespace korvel::design::rc {

// The axial capacity of a column section (t, compression positive): the
// concrete and the bars at the strength factor in compression, the bars
// alone in tension.
struct RcAxialCapacity {
    double Nmax = 0;  // 0.001·(BB·DD·Fc + ag·factor·σy)
    double Nmin = 0;  // −0.001·ag·factor·σy
    // Above Nmax, or at or below Nmin.
    bool Outside(double N) const { return N > Nmax || N <= Nmin; }
};

// BB, DD in cm; Fc and σy in kg/cm2; ag the total main-bar area, cm2.
RcAxialCapacity RcColumnAxialCapacity(double BB, double DD, double Fc, double ag, double factor, double sigmaY);

// The total main-bar area the axial capacity of a column takes, cm2. Where
// the shear design takes the ultimate moments (NEND not 1, ICOL not 1), the
// total those take: ag, the count entered in LLA or else the 0.8 % minimum
// count. Otherwise the larger of that count and the bars of the two bending
// faces (twice the larger of the foot's and the head's, each face at most
// the bars it holds), times the bar area. After RcBarCounts and
// RcSetBarsPerFaceLimit.
double RcCapacityBarArea(const RcMemberWork& work);

// Sets AxialCapacityShort of a column whose design axial force at either
// end, in any stress kind its stress combination designs (long-term; long-
// term ± seismic), lies outside RcColumnAxialCapacity with
// RcCapacityBarArea; a girder's stays false. After RcBarCounts and
// RcSetBarsPerFaceLimit.
void RcCheckAxialCapacity(RcMemberWork& work);

// The clear spacing of main bars of nominal size db (mm): max(25, 1.5·db), mm.
double RcMainBarClearSpacing(int db);

// The cover of the main bars' hoop or stirrup, mm.
inline constexpr double kRcHoopCover = 40;

// The most main bars of nominal size db (mm) that one face of width BB (cm)
// holds in two layers: each layer within BB less the cover and the hoop or
// stirrup (nominal size dh, mm) on both sides, its bars at the clear spacing.
std::int32_t RcBarsPerFaceLimit(double BB, int db, int dh);

// The nominal size (mm) of the hoop or stirrup of a size code: 1..3 D10,
// D13, D16; 4..6 U9, U11, U13.
int RcShearBarNominalSizeOf(int sizeCode);

// Sets BarsPerFaceLimit of the member from its width, main bar and own hoop
// (a column) or stirrup (a girder). After RcBarCounts.
void RcSetBarsPerFaceLimit(RcMemberWork& work);

// Whether a face of `count` main bars holds them (count within the limit).
inline bool RcBarsFit(std::int32_t count, std::int32_t limit) { return count <= limit; }

// The highest shear reinforcement ratio the allowable-shear formula counts,
// in per cent.
inline constexpr double kRcShearBarPercentLimit = 1.2;

// A required pw (a plain ratio) in per cent as the listing prints it, to
// three decimals.
double RcPrintedShearBarPercent(double pw);

// Whether a required pw lies above 1.2 %, judged as printed.
bool RcShearBarRatioBeyondLimit(double pw);

}  // namespace korvel::design::rc
