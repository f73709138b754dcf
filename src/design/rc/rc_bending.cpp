#include "design/rc/rc_bending.h"

namespace korvel::design::rc {

namespace {

void Raise(double& area, double at) {
    if (area < at) area = at;
}

}  // namespace

RcSection MemberSection(const RcMemberWork& w, double dc, double gamma) {
    RcSection s;
    s.b = w.Member.BB;
    s.D = w.Member.DD;
    s.dc = dc;
    s.fc = w.fc;
    s.ft = w.ft;
    s.n = static_cast<std::int16_t>(w.n);
    s.gamma = gamma;
    return s;
}

void RcColumnBendingDesign(RcMemberWork& w) {
    w.Gamma = 1;
    w.dc = w.Cond.ZHASHII;
    const RcSection s = MemberSection(w, w.dc, w.Gamma);
    const double* F = w.DesignForces[w.StressKind];
    const double BD = w.Member.BB * w.Member.DD;
    // Foot: N(I); head: the J end's axial force with its sign already reversed.
    const double footPt = RcSectionBarRatio(s, 1000 * F[kNI], 100000 * F[kMI]);
    Raise(w.RequiredBarArea[1][1], 0.01 * footPt * BD);
    const double headPt = RcSectionBarRatio(s, 1000 * F[kNJ], 100000 * F[kMJ]);
    Raise(w.RequiredBarArea[3][1], 0.01 * headPt * BD);
}

void RcGirderBendingDesign(RcMemberWork& w) {
    w.dc = w.Cond.ZHARII;
    const RcSection s = MemberSection(w, w.dc, w.Gamma);
    const double* F = w.DesignForces[w.StressKind];
    const double BD = w.Member.BB * w.Member.DD;
    const int component[4] = {0, kMI, kMC, kMJ};
    for (int position = 1; position <= 3; ++position) {
        if (!w.DesignPosition[position]) continue;
        const double M = 100000 * F[component[position]];
        const double at = 0.01 * RcSectionBarRatio(s, 0, M) * BD;
        // In the member-force signs a positive moment at the left end and a
        // negative one at the centre or the right end puts the top bars in
        // tension; a moment of 0 counts as positive.
        const bool topInTension = position == 1 ? M >= 0 : M < 0;
        const int tension = topInTension ? 1 : 2;
        const int other = topInTension ? 2 : 1;
        Raise(w.RequiredBarArea[position][tension], at);
        Raise(w.RequiredBarArea[position][other], w.Gamma * at);
    }
}

RcBendingDrivers StandardRcBendingDrivers() {
    RcBendingDrivers d;
    d.Column = RcColumnBendingDesign;
    d.Girder = RcGirderBendingDesign;
    return d;
}

}  // namespace korvel::design::rc
