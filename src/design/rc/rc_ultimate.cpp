/*
 * Derives the largest shear a member can receive once its ends, or the members joined to them,
 * reach their ultimate moments. Columns and girders take separate paths from one entry point, and
 * both end by storing Qmu in the work record. Each path finds face moments, divides a pair of end
 * moments by the length between the hinges, and carries the moments on to the nodes with that
 * shear. Bar counts, the axial forces and the face distances XA and XB must be set beforehand.
 * Moments are in t·m, lengths along the member in m.
 */
#include "design/rc/rc_ultimate.h"

#include "design/rc/rc_member_limits.h"
#include "design/rc/rebar_tables.h"
#include "platform/numtext.h"

namespace korvel::design::rc {

namespace {

// The divisor of a mechanism shear; a clear length that is not positive ends
// the member.
double Span(double length, const RcMemberWork& w) {
    // Written so that a NaN length also fails and reaches the throw.
    if (length > 0) return length;
    throw RcMemberFault("フェース長が材長に対して大きすぎます.", "ZL = " + numtext::ShortForm(w.Member.ZL) +
                                                                    "  XA = " + numtext::ShortForm(w.XA) +
                                                                    "  XB = " + numtext::ShortForm(w.XB));
}

// Runs once for each of the two additional axial forces EAX[j] and keeps the larger mechanism
// shear. IMECHA[j] tells whether each end hinges at the column's own face or at the node, where
// the sums YIELD1 and YIELD2 govern.
void ColumnMoments(RcMemberWork& w) {
    const RcCondRec& c = w.Cond;
    const double BB = w.Member.BB;
    const double DD = w.Member.DD;
    const double Fc = w.FCCA;
    const double sigmaY = RcYieldStrength(c.I11);
    const double a = w.MainBarArea;
    const double GC = c.GCWARI;
    const double ZL = w.Member.ZL;
    const double XA = w.XA;
    const double XB = w.XB;
    for (int j = 1; j <= 2; ++j) {
        w.FootFaceMu[j] = w.HeadFaceMu[j] = w.FootNodeMu[j] = w.HeadNodeMu[j] = 0;
        // Each end's long-term axial force plus the additional force, t: the
        // head's for the head, the foot's for the foot, as the listing prints them.
        const double NHead = w.DesignForces[kLongTerm][kNJ] + w.Member.EAX[j];
        const double NFoot = w.DesignForces[kLongTerm][kNI] + w.Member.EAX[j];
        const RcAxialCapacity capacity = RcColumnAxialCapacity(BB, DD, Fc, w.ag, GC, sigmaY);
        const auto outside = [&](double N) { return capacity.Outside(N); };
        double MuFoot = 0;
        double MuHead = 0;
        if (outside(NHead) || outside(NFoot)) {
            // One end outside the capacity is enough to leave both face moments at 0. The
            // mechanism below is still evaluated with these zeros, so case 1 gives Q = 0, and the
            // status stays 2 whatever the other axial state gives.
            w.ShearDesignStatus = 2;
        } else if (c.MultiLayerFlag == 0) {
            MuFoot = RcColumnUltimateMoment(NFoot, BB, DD, Fc, sigmaY, GC, w.BarCount[1][1] * a, w.ag, false, 0);
            MuHead = RcColumnUltimateMoment(NHead, BB, DD, Fc, sigmaY, GC, w.BarCount[3][1] * a, w.ag, false, 0);
        } else {
            const double foot = w.BarCount[1][1] * a;
            const double head = w.BarCount[3][1] * a;
            // The multi-layer formula takes the larger of the two faces' bar areas for both ends.
            const double at = head > foot ? head : foot;
            MuFoot = RcColumnUltimateMoment(NFoot, BB, DD, Fc, sigmaY, GC, at, w.ag, true, c.ZHASHII);
            MuHead = RcColumnUltimateMoment(NHead, BB, DD, Fc, sigmaY, GC, at, w.ag, true, c.ZHASHII);
        }
        // ΣMb: YIELD1 holds the sums at the column head, YIELD2 at the foot.
        const double sumHead = w.Member.YIELD1[j];
        const double sumFoot = w.Member.YIELD2[j];
        double Q = 0;
        double footNode = 0;
        double headNode = 0;
        switch (w.Member.IMECHA[j]) {
        case 1:
            // Both hinges lie at the faces, so only the clear length divides. Moments of 20 and 25
            // with ZL = 3.5 and XA = XB = 0.25 give Q = 45 / 3 = 15 and a foot node moment of 20 +
            // 15 · 0.25 = 23.75.
            Q = (MuFoot + MuHead) / Span(ZL - XA - XB, w);
            footNode = MuFoot + Q * XA;
            headNode = MuHead + Q * XB;
            break;
        case 2:
            // The foot hinges at its face and the head at its node, so only XA is taken off the
            // length. MuFoot = 20, sumHead = 32, ZL = 3.5 and XA = XB = 0.25 give Q = 52 / 3.25 =
            // 16.
            Q = (MuFoot + sumHead) / Span(ZL - XA, w);
            footNode = MuFoot + Q * XA;
            headNode = sumHead;
            // The head does not reach its own capacity here, so its face moment is replaced by the
            // one in balance with the node: 32 - 16 · 0.25 = 28 in that example.
            MuHead = headNode - Q * XB;
            break;
        case 3:
            Q = (MuHead + sumFoot) / Span(ZL - XB, w);
            headNode = MuHead + Q * XB;
            footNode = sumFoot;
            MuFoot = footNode - Q * XA;
            break;
        default:
            Q = (sumFoot + sumHead) / Span(ZL, w);
            footNode = sumFoot;
            headNode = sumHead;
            MuFoot = footNode - Q * XA;
            MuHead = headNode - Q * XB;
            break;
        }
        w.FootFaceMu[j] = RcFinite(MuFoot, "Mu");
        w.HeadFaceMu[j] = RcFinite(MuHead, "Mu");
        w.FootNodeMu[j] = RcFinite(footNode, "Mu");
        w.HeadNodeMu[j] = RcFinite(headNode, "Mu");
        w.MechanismShear[j] = RcFinite(Q, "Qmu");
    }
    w.Qmu = w.MechanismShear[1];
    if (w.MechanismShear[2] > w.Qmu) w.Qmu = w.MechanismShear[2];
}

void GirderMoments(RcMemberWork& w) {
    const RcCondRec& c = w.Cond;
    double a = 0;
    std::int16_t size = 0;
    MainBarSize(c.I66 + 2, a, size);
    const double sigmaY = RcYieldStrength(c.I55);
    const double d = w.Member.DD - c.ZHARII;
    const double Ts = 1000 * w.Member.SlabBars * c.SLABY;  // slab bars' tension, kg
    const double k = 9e-6 * c.GCWARI;                      // 0.9·d with kg·cm into t·m
    // Slab bars add tension to the top side alone. Without them, four bars of 3.87 cm2 at 3500
    // kg/cm2 with d = 60 and GCWARI = 1 give 9e-6 · 54180 · 60, about 29.3 t·m.
    w.FaceMuTopLeft = k * (w.BarCount[1][1] * a * sigmaY + Ts) * d;
    w.FaceMuTopRight = k * (w.BarCount[3][1] * a * sigmaY + Ts) * d;
    w.FaceMuBottomLeft = k * w.BarCount[1][2] * a * sigmaY * d;
    w.FaceMuBottomRight = k * w.BarCount[3][2] * a * sigmaY * d;
    const double Lc = Span(w.Member.ZL - w.XA - w.XB, w);
    // Each sway direction pairs the top bars of one end with the bottom bars of the other; Qa and
    // Qb are the two directions.
    w.Qa = RcFinite((w.FaceMuTopLeft + w.FaceMuBottomRight) / Lc, "Qa");
    w.Qb = RcFinite((w.FaceMuBottomLeft + w.FaceMuTopRight) / Lc, "Qb");
    w.NodeMuTopLeft = w.FaceMuTopLeft + w.Qa * w.XA;
    w.NodeMuBottomRight = w.FaceMuBottomRight + w.Qa * w.XB;
    w.NodeMuBottomLeft = w.FaceMuBottomLeft + w.Qb * w.XA;
    w.NodeMuTopRight = w.FaceMuTopRight + w.Qb * w.XB;
    w.Qmu = w.Qa;
    if (w.Qb > w.Qmu) w.Qmu = w.Qb;
}

}  // namespace

double RcYieldStrength(int gradeCode) {
    switch (gradeCode) {
    case 2: return 3500;
    case 3: return 4000;
    case 4: return 5000;
    default: return 3000;
    }
}

double RcColumnUltimateMoment(double N, double BB, double DD, double Fc, double sigmaY, double factor, double at,
                              double ag, bool multiLayer, double dc) {
    const double eta = N > 0 ? 1000 * N / (BB * DD * Fc) : 0;
    const double Nmax = RcColumnAxialCapacity(BB, DD, Fc, ag, factor, sigmaY).Nmax;
    double Mu = 0;
    if (!multiLayer) {
        // Above eta = 0.4 the moment falls linearly to 0 at Nmax. At eta = 0.4 the fraction is 1
        // and 0.005 · 0.0004 · 0.6 = 1.2e-6, so this branch meets the next one without a jump.
        if (N > 0 && eta > 0.4) {
            Mu = (1.2e-6 * BB * DD * DD * Fc + 8e-6 * factor * at * sigmaY * DD) * (Nmax - N) /
                 (Nmax - 0.0004 * BB * DD * Fc);
        } else if (N > 0) {
            Mu = 8e-6 * factor * at * sigmaY * DD + 0.005 * N * DD * (1 - eta);
        } else {
            Mu = 8e-6 * factor * at * sigmaY * DD + 0.004 * N * DD;
            // Tension lowers the moment, and a large one would turn it negative.
            if (Mu < 0) Mu = 0;
        }
        return RcFinite(Mu, "Mu");
    }
    // The lever ratio of the bars: DD = 60, dc = 6 and at a quarter of ag give 48 · 0.75 / 60 =
    // 0.6, which puts the branch limit below at eta = 0.22 · 1.6 = 0.352.
    const double g = RcFinite((DD - 2 * dc) * (0.5 * ag + at) / (ag * DD), "g");
    if (N > 0 && eta > 0.22 * (1 + g)) {
        const double divisor = Nmax - 0.00022 * (1 + g) * BB * DD * Fc;
        if (!(divisor > 0)) throw RcMemberFault("計算中に数値エラーが発生しました.", "Nmax");
        Mu = (2.4e-7 * (1 + g) * (3.6 - g) * BB * DD * DD * Fc + 5e-6 * factor * ag * sigmaY * g * DD) * (Nmax - N) /
             divisor;
    } else if (N > 0) {
        Mu = 5e-6 * factor * ag * sigmaY * g * DD + 0.005 * N * DD * (1 - eta);
    } else {
        Mu = 5e-6 * factor * ag * sigmaY * g * DD + 0.005 * N * g * DD;
        if (Mu < 0) Mu = 0;
    }
    return RcFinite(Mu, "Mu");
}

double RcUltimateMoments(RcMemberWork& w) {
    if (w.ISS == 1)
        ColumnMoments(w);
    else
        GirderMoments(w);
    return w.Qmu;
}

}  // namespace korvel::design::rc
