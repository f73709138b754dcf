/*
 * Turns the finished work of a member into the record the printer reads, and judges the member for
 * its design ratio. HandOverRcResult ties these together: it judges, builds the record, prints it
 * and then stores the ratio. Verdict and ratio come from the work, not from the record, so what
 * the printer changes in the record cannot alter them.
 */
#include "design/rc/rc_result.h"

#include <cmath>

#include "design/rc/rc_member_limits.h"

namespace korvel::design::rc {

RcResultRec MakeRcResult(const RcMemberWork& w) {
    const RcCondRec& c = w.Cond;
    const RcMemberRec& m = w.Member;
    RcResultRec r;
    r.Model = w.Model;
    r.MemberKind = m.ISS;
    r.ElementNumber = m.ElemNo;
    r.MemberLength = m.ZL;
    for (int k = 0; k <= 3; ++k)
        for (int i = 0; i <= 7; ++i) r.DesignForces[k][i] = w.DesignForces[k][i];
    // The rigid zones come from the work's XA and XB, not from the face lengths of the same names
    // in the member row.
    r.RigidZoneStart = w.XA;
    r.RigidZoneEnd = w.XB;
    r.SectionWidth = m.BB;
    r.SectionDepth = m.DD;
    r.ColumnBarGrade = c.I11;
    r.ColumnHoopMaterial = c.I3;
    r.ColumnHoopSize = c.I4;
    r.GirderBarGrade = c.I55;
    r.GirderStirrupMaterial = c.I7;
    r.GirderStirrupSize = c.I8;
    r.ShearBarArea = w.ShearBarArea;
    r.ShearBarNominalSize = w.ShearBarNominalSize;
    r.ConcreteStrength = w.FCCA;
    r.ColumnShearFormula = c.ICOL;
    r.GirderShearFormula = c.IGIR;
    for (int p = 0; p <= 3; ++p)
        for (int s = 0; s <= 2; ++s) {
            r.RequiredBarArea[p][s] = w.RequiredBarArea[p][s];
            r.BarCount[p][s] = w.BarCount[p][s];
        }
    r.MainBarNominalSize = w.MainBarSize;
    for (int j = 0; j <= 2; ++j) {
        r.ColumnFaceMuBottom[j] = w.FootFaceMu[j];
        r.ColumnFaceMuTop[j] = w.HeadFaceMu[j];
        r.ColumnCentreMuBottom[j] = w.FootNodeMu[j];
        r.ColumnCentreMuTop[j] = w.HeadNodeMu[j];
    }
    r.SlabBarArea = m.SlabBars;
    r.SlabBarStrength = c.SLABY;
    r.GirderFaceMuTopLeft = w.FaceMuTopLeft;
    r.GirderFaceMuTopRight = w.FaceMuTopRight;
    r.GirderCentreMuTopLeft = w.NodeMuTopLeft;
    r.GirderCentreMuTopRight = w.NodeMuTopRight;
    r.GirderFaceMuBottomLeft = w.FaceMuBottomLeft;
    r.GirderFaceMuBottomRight = w.FaceMuBottomRight;
    r.GirderCentreMuBottomLeft = w.NodeMuBottomLeft;
    r.GirderCentreMuBottomRight = w.NodeMuBottomRight;
    r.ShearDesignStatus = w.ShearDesignStatus;
    r.StressCombination = c.NEND;
    for (int k = 0; k <= 2; ++k)
        for (int p = 0; p <= 2; ++p) {
            r.ShearStressTable[k][p] = w.ShearStress[k][p];
            r.ShearAlphaTable[k][p] = w.ShearSpanFactor[k][p];
        }
    r.HighStrengthShearBars = w.HighStrengthShearBars;
    // Index 1 is the foot of a column or the left end of a girder, index 2 the head or the right
    // end.
    r.ShearBarLegsStart = w.ShearBarLegs[1];
    r.ShearBarLegsEnd = w.ShearBarLegs[2];
    r.ShearBarSpacingStart = w.ShearBarSpacing[1];
    r.ShearBarSpacingEnd = w.ShearBarSpacing[2];
    for (int p = 0; p <= 2; ++p) {
        r.ShearBarRatio[p] = w.ShearBarRatio[p];
        r.ShortTermDesignShear[p] = w.DesignShear[p];
        r.AdditionalAxialForce[p] = w.Member.EAX[p];
    }
    // The loop above also copied EAX[0], which has no meaning; clearing it keeps a stray value out
    // of the finite check.
    r.AdditionalAxialForce[0] = 0;
    r.LongTermShearMean = w.Qo;
    // A girder has one shear for each direction, Qa and Qb. A column has the single value Qmu, and
    // its printed lines use only the forward field.
    r.MuShearForward = w.ISS == 1 ? w.Qmu : w.Qa;
    r.MuShearBackward = w.ISS == 1 ? 0 : w.Qb;
    r.TotalBarArea = w.ag;
    r.AxialCapacityShort = w.AxialCapacityShort;
    r.BarCountNote = w.BarCountNote;
    r.BarsPerFaceLimit = w.BarsPerFaceLimit;
    return r;
}

// The work holds pw as a fraction: ends of 0.004 and 0.0065 give 0.4 and 0.65, and the result is
// 0.65.
double RcMemberRatio(const RcMemberWork& w) {
    const double left = 100 * w.ShearBarRatio[1];
    const double right = 100 * w.ShearBarRatio[2];
    return right > left ? right : left;
}

bool RcMemberNotSatisfied(const RcMemberWork& w) {
    if (w.ShearDesignStatus != 0 || w.AxialCapacityShort || !w.BarCountNote.empty()) return true;
    // A count of 0 is a place without bars and is passed over; one face that does not fit is
    // enough to fail the member.
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= 2; ++s)
            if (w.BarCount[p][s] != 0 && !RcBarsFit(w.BarCount[p][s], w.BarsPerFaceLimit)) return true;
    // The printer's pw notes use the same test, so a negative ratio and the note agree on the
    // limit.
    return RcShearBarRatioBeyondLimit(w.ShearBarRatio[1]) || RcShearBarRatioBeyondLimit(w.ShearBarRatio[2]);
}

void HandOverRcResult(const std::string& listingPath, const RcCondRec& cond, const RcMemberWork& w, int rowIndex,
                      std::vector<double>& ratio, const RcResultPrinter& print) {
    if (cond.RunMark != 1) return;
    const bool failed = RcMemberNotSatisfied(w);
    // Not const, because the printer takes the record by reference and sets the shear bar's area
    // and nominal size in it from the size code.
    RcResultRec record = MakeRcResult(w);
    print(listingPath, record);
    // The block is printed even without a row; only the ratio is left out.
    if (rowIndex < 0) return;
    const auto i = static_cast<std::size_t>(rowIndex);
    if (i >= ratio.size()) ratio.resize(i + 1, 0.0);
    // Stored after printing, so a failed write leaves the entry as it was. A larger pw of 0.65 %
    // is kept as 0.65 when the member is satisfied and as -0.65 when it is not.
    ratio[i] = failed ? -RcMemberRatio(w) : RcMemberRatio(w);
}

}  // namespace korvel::design::rc
