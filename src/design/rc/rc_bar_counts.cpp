#include "design/rc/rc_bar_counts.h"

#include <algorithm>
#include <cmath>

#include "design/rc/rebar_tables.h"

namespace korvel::design::rc {

namespace {

// Int(x) + 1, the whole number of bars that fits into x bars, and one more.
std::int32_t BarsFor(double bars) {
    RcFinite(bars, "BarCount");
    if (bars > 2e9) throw RcMemberFault("計算中に数値エラーが発生しました.", "BarCount");
    return static_cast<std::int32_t>(std::floor(bars)) + 1;
}

}  // namespace

void RcBarCounts(RcMemberWork& w) {
    const RcCondRec& c = w.Cond;
    const bool column = w.ISS == 1;
    double a = 0;
    std::int16_t size = 0;
    MainBarSize((column ? c.I22 : c.I66) + 2, a, size);
    w.MainBarArea = a;
    w.MainBarSize = size;
    for (auto& row : w.BarCount)
        for (auto& v : row) v = 0;
    for (int position = 1; position <= 3; ++position) {
        for (int side = 1; side <= 2; ++side) {
            if (column && (position == 2 || side == 2)) continue;
            std::int32_t count = BarsFor(w.RequiredBarArea[position][side] / a);
            if (count < 2) count = 2;
            w.BarCount[position][side] = count;
        }
    }
    w.MinimumBarCount = BarsFor(0.008 * w.Member.BB * w.Member.DD / a);
    w.MinimumBarArea = w.MinimumBarCount * a;
    w.LLA = w.Member.LLA;
    w.ag = 0;
    w.BarCountNote.clear();
    if (!column || c.NEND == 1 || c.ICOL == 1) return;

    // The bars of the two bending faces (twice the count of one face, at the
    // foot or at the head) against the total count: short only where the
    // total is below them; at equality the total is those bars.
    auto facesExceed = [&](int total) {
        return 2 * static_cast<std::int64_t>(w.BarCount[1][1]) > total ||
               2 * static_cast<std::int64_t>(w.BarCount[3][1]) > total;
    };
    if (w.LLA == 0) {
        // A rectangular column has a bar at each corner: the count assumed
        // for it is never below four, however few bars 0.8 % of a small
        // section asks.
        w.LLA = std::max(w.MinimumBarCount, kRcColumnCornerBars);
        w.ag = w.LLA * a;
        if (facesExceed(w.LLA)) w.BarCountNote = kRcMinimumBarsShort;
    } else {
        w.ag = w.LLA * a;
        if (w.ag < w.MinimumBarArea)
            w.BarCountNote = kRcEnteredBarsBelowMinimum;
        else if (facesExceed(w.LLA))
            w.BarCountNote = kRcEnteredBarsShort;
    }
    if (c.ICWARI == 1) {
        w.Member.EAX[1] = RcSeismicAdditionalAxialForce(w);
        w.Member.EAX[2] = -w.Member.EAX[1];
    }
}

double RcSeismicAdditionalAxialForce(const RcMemberWork& w) {
    const double* L = w.DesignForces[kLongTerm];
    const double* S = w.DesignForces[kShortTermPlus];
    const double head = std::fabs(S[kNJ] - L[kNJ]);
    const double foot = std::fabs(S[kNI] - L[kNI]);
    return w.Cond.CWARI * (head > foot ? head : foot);
}

}  // namespace korvel::design::rc
