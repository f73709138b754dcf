// The fixed-end formulas of the member-load types.
#include "analysis/shared/member_load_cmq.h"

#include <cmath>
#include <string>

#include "core/member_load_kinds.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::analysis {

namespace {

// The table values before orientation, releases and the axial split.
struct TableValues {
    // For a positive P placed within the span, Ci, Mo and both shears come out negative and Cj
    // positive. The orientation, release and axial steps of CalcMemberLoadCMQ rely on these signs.
    double Ci = 0.0, Cj = 0.0, Mo = 0.0, Qi = 0.0, Qj = 0.0;
};

TableValues EqualPointLoads(int n, double P, double l, bool moments)
{
    TableValues t;
    // Widened before adding 1, so that the largest int does not overflow.
    const long long k = static_cast<long long>(n) + 1;  // n loads at the spacing l/(n + 1)
    const double kd = static_cast<double>(k);
    if (moments) {
        // One load P = 2 on l = 4 gives k = 2 and (4 − 1) · (−8) / 12 / 2 = −1, the familiar
        // −Pl/8.
        t.Ci = ((kd * kd - 1.0) * (-P * l) / 12.0) / kd;
        t.Cj = -t.Ci;
    }
    // An odd k means an even number of loads and none at mid-span: n = 2 gives −Pl/3. An even k
    // has a load at the centre: n = 1 gives −Pl/4.
    if (k % 2 != 0) {
        t.Mo = ((kd * kd - 1.0) * (-P * l) / 8.0) / kd;
    } else {
        t.Mo = (-P * l) * kd / 8.0;
    }
    t.Qi = -0.5 * (kd - 1.0) * P;
    t.Qj = t.Qi;
    return t;
}

TableValues TypeFormulas(int type, double P, double a, double l, bool moments)
{
    TableValues t;
    const double l2 = l * l;
    const double l3 = l2 * l;
    switch (type) {
    case core::kUniformLoad:
        if (moments) { t.Ci = -P * l2 / 12.0; t.Cj = -t.Ci; }
        t.Mo = -P * l2 / 8.0;
        t.Qi = -P * l / 2.0;
        t.Qj = t.Qi;
        break;
    case core::kOnePointLoad:
        // The loaded length is a projection and can be 0, as for an upright member under MG 1. The
        // end moments and shears then stay 0 here, while the kinds that use CheckedDivide raise an
        // error.
        if (l != 0.0) {
            if (moments) {
                t.Ci = -P * a * (l - a) * (l - a) / l2;
                t.Cj = P * a * a * (l - a) / l2;
            }
            t.Qi = -P * (l - a) / l;
            t.Qj = -P * a / l;
        }
        // The centre moment follows from the distance to the nearer end: with l = 10 and P = 2,
        // both a = 3 and a = 7 give −3.
        t.Mo = (0.5 * l < a) ? -0.5 * P * (l - a) : -0.5 * P * a;
        break;
    case core::kTwoPointLoads:
        if (moments) { t.Ci = -CheckedDivide(P * a * (l - a), l); t.Cj = -t.Ci; }
        t.Mo = -P * a;
        // P is the value of each of the two loads, so each end carries a whole P.
        t.Qi = -P;
        t.Qj = -P;
        break;
    case core::kTrapezoidLoad:
        if (moments) {
            t.Ci = -P * (l2 * a / 24.0 - a * a * a / 48.0 + CheckedDivide(a * a * a * a, 192.0 * l));
            t.Cj = -t.Ci;
        }
        t.Mo = -P * (l2 * a / 16.0 - a * a * a / 48.0);
        t.Qi = -P * (l * a / 4.0 - a * a / 8.0);
        t.Qj = t.Qi;
        break;
    case core::kTwoPanelLoad:
        if (moments) { t.Ci = -P * (l2 * a / 32.0 + 5.0 * l3 / 1536.0); t.Cj = -t.Ci; }
        t.Mo = -P * a * l2 / 16.0;
        t.Qi = -P * (l2 / 32.0 + l * a / 8.0);
        t.Qj = t.Qi;
        break;
    case core::kThreePanelLoad:
        if (moments) { t.Ci = -P * (l2 * a / 27.0 + 5.0 * l3 / 5184.0); t.Cj = -t.Ci; }
        t.Mo = -P * (l2 * a / 18.0 + l3 / 648.0);
        t.Qi = -P * (l2 / 72.0 + l * a / 6.0);
        t.Qj = t.Qi;
        break;
    case core::kFourPanelLoad:
        if (moments) { t.Ci = -P * (5.0 * a * l2 / 128.0 + 5.0 * l3 / 12288.0); t.Cj = -t.Ci; }
        t.Mo = -P * a * l2 / 16.0;
        t.Qi = -P * (l2 / 128.0 + 3.0 * a * l / 16.0);
        t.Qj = t.Qi;
        break;
    case core::kCentralPartLoad:
        if (moments) { t.Ci = -CheckedDivide(P * a * (3.0 * l2 - a * a), 24.0 * l); t.Cj = -t.Ci; }
        t.Mo = -0.25 * P * a * (l - 0.5 * a);
        t.Qi = -0.5 * P * a;
        t.Qj = t.Qi;
        break;
    case core::kEndPartsLoad:
        if (moments) { t.Ci = -CheckedDivide(P * a * a * (3.0 * l - 2.0 * a), 6.0 * l); t.Cj = -t.Ci; }
        t.Mo = -0.5 * P * a * a;
        t.Qi = -P * a;
        t.Qj = t.Qi;
        break;
    case core::kTriangleToJLoad:
        // The decimal constants are the program's own (not 1/30).
        if (moments) { t.Ci = -0.0333333 * P * a * l2; t.Cj = 0.05 * P * a * l2; }
        t.Mo = -P * a * l2 / 16.0;
        t.Qi = -P * a * l / 6.0;
        t.Qj = -P * a * l / 3.0;
        break;
    case core::kTriangleToILoad:
        if (moments) { t.Ci = -0.05 * P * a * l2; t.Cj = 0.033333 * P * a * l2; }
        t.Mo = -P * a * l2 / 16.0;
        t.Qi = -P * a * l / 3.0;
        t.Qj = -P * a * l / 6.0;
        break;
    case core::kCentralTriangleLoad:
        if (moments) { t.Ci = -5.0 * P * a * l2 / 96.0; t.Cj = -t.Ci; }
        t.Mo = -P * a * l2 / 12.0;
        t.Qi = -0.25 * P * a * l;
        t.Qj = t.Qi;
        break;
    default:
        break;
    }
    return t;
}

}  // namespace

MemberLoadCmq CalcMemberLoadCMQ(const MemberLoadInput& in)
{
    MemberLoadCmq r;
    const double L = in.Length;
    // Returns zeros before the cosines and the end-moment shear divide by L.
    if (L == 0.0) return r;
    if (in.MG > 2) {
        throw KorvelError("部材荷重の荷重方向(MG=" + numtext::ShortForm(in.MG) + ")は 0～2 で入力してください");
    }

    // Loaded length and direction cosines.
    double l = L;
    double c = 1.0;
    double s = 0.0;
    if (in.MG == 1 || in.MG == 2) {
        c = (in.XJ - in.XI) / L;
        s = (in.YJ - in.YI) / L;
        l = (in.MG == 1) ? std::fabs(in.XJ - in.XI) : std::fabs(in.YJ - in.YI);
    }

    // End moments are skipped only if both ends are pinned or P2 is 0. With one pinned end they
    // are still needed, because the release step below carries half of the released moment to the
    // other end.
    const bool moments = (in.EndCondI != 1 || in.EndCondJ != 1) && in.P2 != 0.0;
    const double a = in.Ly;
    TableValues t;
    if (in.LoadType <= core::kUniformLoad) {
        t = TypeFormulas(core::kUniformLoad, in.P, a, l, moments);
    } else if (core::IsLoadWithLength(in.LoadType) && a != 0.0) {
        t = TypeFormulas(in.LoadType, in.P, a, l, moments);
    } else if (core::IsPlacedPointLoadKind(in.LoadType) && a != 0.0) {
        t = TypeFormulas(in.LoadType, in.P, a, l, moments);
    } else {
        // The other point loads, the kinds with a length but no Ly, and any
        // number above the kinds: that many equal point loads.
        t = EqualPointLoads(in.LoadType, in.P, l, moments);
    }

    // Orientation: the table runs from the end with the smaller X (MG 1) or Y (MG 2).
    if ((c < 0.0 || in.MG >= 2) && (s < 0.0 || in.MG != 2)) {
        zentil::Swap(t.Ci, t.Cj);
        zentil::Swap(t.Qi, t.Qj);
    }
    if (in.MG == 2) {
        t.Ci = -t.Ci;
        t.Cj = -t.Cj;
        t.Mo = -t.Mo;
        t.Qi = -t.Qi;
        t.Qj = -t.Qj;
    }

    // End releases.
    if (in.EndCondI == 1 && in.EndCondJ == 0) {
        // The released moment goes to 0 and half of it, with its sign reversed, joins the far end.
        // A uniform P = 4 on a length of 6 has Ci = −12 and Cj = 12, which become 0 and 18. Cj
        // must be changed first, while Ci still has its value.
        t.Cj = t.Cj - 0.5 * t.Ci;
        t.Ci = 0.0;
    } else if (!((in.EndCondI == 0 && in.EndCondJ == 0) || (in.EndCondI == 1 && in.EndCondJ == 1))) {
        t.Ci = t.Ci - 0.5 * t.Cj;
        t.Cj = 0.0;
    }

    // Axial components and final shears, from the simple-beam shears.
    const double moment = (t.Ci + t.Cj) / L;
    if (in.MG == 2) {
        // The minus sign offsets the reversal made above for MG 2, which the shears across the
        // member keep.
        r.Ni = -c * t.Qi;
        r.Nj = -c * t.Qj;
        r.Qi = s * t.Qi + moment;
        r.Qj = s * t.Qj - moment;
    } else {
        r.Ni = s * t.Qi;
        r.Nj = s * t.Qj;
        r.Qi = c * t.Qi + moment;
        r.Qj = c * t.Qj - moment;
    }
    r.Ci = t.Ci;
    r.Cj = t.Cj;
    r.Mo = t.Mo;
    // The results are tested after all steps, since the products above can overflow without any
    // division; the calls serve only as tests, and their return values are dropped.
    CheckedFinite(r.Ci);
    CheckedFinite(r.Cj);
    CheckedFinite(r.Mo);
    CheckedFinite(r.Qi);
    CheckedFinite(r.Qj);
    CheckedFinite(r.Ni);
    CheckedFinite(r.Nj);
    return r;
}

}  // namespace korvel::analysis
