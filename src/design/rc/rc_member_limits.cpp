/*
 * Works out how much axial force a column can take and how many main bars fit one face, and tests
 * printed shear bar percentages against their limit. RcSetBarsPerFaceLimit has to run before
 * RcCheckAxialCapacity, because RcCapacityBarArea caps the bars of a face with the limit stored in
 * the work. The bar size must be in the work before that.
 */
#include "design/rc/rc_member_limits.h"

#include <cmath>

#include "design/rc/rc_ultimate.h"
#include "design/rc/rebar_tables.h"
#include "platform/numtext.h"

namespace korvel::design::rc {

RcAxialCapacity RcColumnAxialCapacity(double BB, double DD, double Fc, double ag, double factor, double sigmaY) {
    RcAxialCapacity c;
    // Compression is positive. Concrete counts only there; in tension the bars stand alone. With
    // 3000000 from the concrete and 1000000 from the bars, Nmax is 4000 and Nmin -1000.
    c.Nmax = 0.001 * (BB * DD * Fc + ag * factor * sigmaY);
    c.Nmin = -0.001 * ag * factor * sigmaY;
    return c;
}

double RcCapacityBarArea(const RcMemberWork& w) {
    const RcCondRec& c = w.Cond;
    if (c.NEND != 1 && c.ICOL != 1) return w.ag;
    // LLA is -1 when the cell was empty, so anything not above 0 falls back to the minimum count.
    const std::int64_t total = w.LLA > 0 ? w.LLA : w.MinimumBarCount;
    std::int64_t face = w.BarCount[1][1] > w.BarCount[3][1] ? w.BarCount[1][1] : w.BarCount[3][1];
    if (face > w.BarsPerFaceLimit) face = w.BarsPerFaceLimit;
    // Both faces get the larger count: faces of 5 and 3 with a total of 8 give 10. The 64 bits are
    // needed as a limit of 2000000000 doubled overflows 32.
    const std::int64_t count = 2 * face > total ? 2 * face : total;
    return static_cast<double>(count) * w.MainBarArea;
}

void RcCheckAxialCapacity(RcMemberWork& w) {
    // Cleared before the kind test, so a girder never keeps an old result.
    w.AxialCapacityShort = false;
    if (w.ISS != 1) return;
    const RcCondRec& c = w.Cond;
    const RcAxialCapacity capacity = RcColumnAxialCapacity(w.Member.BB, w.Member.DD, w.FCCA, RcCapacityBarArea(w),
                                                           c.GCWARI, RcYieldStrength(c.I11));
    auto outside = [&](int kind) {
        const double* F = w.DesignForces[kind];
        return capacity.Outside(F[kNI]) || capacity.Outside(F[kNJ]);
    };
    if (c.NEND == 1 || c.NEND == 3) w.AxialCapacityShort = w.AxialCapacityShort || outside(kLongTerm);
    if (c.NEND == 2 || c.NEND == 3)
        w.AxialCapacityShort = w.AxialCapacityShort || outside(kShortTermPlus) || outside(kShortTermMinus);
}

double RcMainBarClearSpacing(int db) {
    const double s = 1.5 * db;
    // The 25 mm floor governs small bars: 16 gives 24 and so 25, 19 gives 28.5.
    return s > 25 ? s : 25.0;
}

std::int32_t RcBarsPerFaceLimit(double BB, int db, int dh) {
    const double width = 10 * BB - 2 * (kRcHoopCover + dh);  // room of one layer, mm
    // Written as a negation so that a width that is not a number also gives 0.
    if (!(width >= db)) return 0;
    const double s = RcMainBarClearSpacing(db);
    // n bars take n·db + (n − 1)·s; the 1e-9 keeps a whole quotient whole.
    const double perLayer = std::floor((width + s) / (db + s) + 1e-9);
    // Keeps the cast and the doubling within 32 bits.
    if (perLayer > 1e9) return 2000000000;
    return 2 * static_cast<std::int32_t>(perLayer);
}

int RcShearBarNominalSizeOf(int sizeCode) {
    double area = 0;
    std::int16_t size = 0;
    if (sizeCode >= 4 && sizeCode <= 6)
        ShearBarSize(sizeCode - 3, area, size);
    else
        MainBarSize(sizeCode, area, size);
    return size;
}

void RcSetBarsPerFaceLimit(RcMemberWork& w) {
    const bool column = w.ISS == 1;
    const int hoop = RcShearBarNominalSizeOf(column ? w.Cond.I4 : w.Cond.I8);
    w.BarsPerFaceLimit = RcBarsPerFaceLimit(w.Member.BB, w.MainBarSize, hoop);
}

// Going through the printed text makes the limit test agree with the listing: 0.012004 prints as
// 1.200 and is compared as 1.2.
double RcPrintedShearBarPercent(double pw) { return numtext::Val(numtext::FormatMask(100 * pw, "0.000")); }

bool RcShearBarRatioBeyondLimit(double pw) { return RcPrintedShearBarPercent(pw) > kRcShearBarPercentLimit; }

}  // namespace korvel::design::rc
