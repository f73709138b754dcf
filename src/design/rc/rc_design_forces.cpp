/*
 * Prepares one member's working values and drives its bending design. SetUpRcMemberWork comes
 * first, since it converts units, replaces blanks and picks the case forces into FRC.
 * BuildDesignForces then combines FRC into the three stress kinds, and RunRcBendingSequence calls
 * the column or girder driver for the kinds in use. The steps share one RcMemberWork, which the
 * drivers read and may change.
 */
#include "design/rc/rc_design_forces.h"

#include "design/rc/rebar_tables.h"

#include <cmath>

namespace korvel::design::rc {

double RcFinite(double value, const char* quantity) {
    if (!std::isfinite(value)) throw RcMemberFault("計算中に数値エラーが発生しました.", quantity);
    return value;
}

void RcLongTermStress(double& fc, double& ft, double Fc, double grade, const std::int16_t& barSize) {
    fc = Fc / 3;
    // The size counts for grades 2 to 4 alone: grade 3 gives 2200 at D25 and 2000 at D29.
    if (grade == 2 || grade == 3 || grade == 4)
        ft = barSize < 29 ? 2200 : 2000;
    else
        ft = 2000;
}

void RcShortTermStress(double& fc, double& ft, double Fc, double grade) {
    fc = (Fc + Fc) / 3;
    if (grade == 2)
        ft = 3500;
    else if (grade == 3)
        ft = 4000;
    else if (grade == 4)
        ft = 5000;
    else
        ft = 3000;
}

void SetUpRcMemberWork(RcMemberWork& w, const core::ModelUnits& model, const RcCondRec& cond,
                       const RcMemberRec& row) {
    w.Model = model;
    const bool si = model.OutputUnits == 1;
    const double unit = model.UnitFactor;
    const double UF = si ? unit : 1.0;
    w.UF = UF;
    RcCondRec& c = w.Cond;
    c = cond;
    if (si) {
        // With a unit factor of 9.8, 24 N/mm2 becomes 24 * 100 / 9.8 = 244.9 kg/cm2. The slab
        // strength is divided by a further 1000 to reach t/cm2.
        c.FCCA = cond.FCCA * 100 / unit;
        c.SLABY = cond.SLABY * 100 / unit / 1000;
    }
    w.FCCA = c.FCCA;
    w.n = std::nearbyint(cond.NN);  // the default rounding mode: halves to even
    if (c.IKAA == 0) c.IKAA = 1;
    if (c.IKBB == 0) c.IKBB = 1;

    RcMemberRec& m = w.Member;
    m = row;
    auto blankAsZero = [](double v) { return v == BlankCaseValue ? 0.0 : v; };
    m.XA = blankAsZero(row.XA);
    m.XB = blankAsZero(row.XB);
    w.XA = m.XA;
    w.XB = m.XB;
    w.ISS = m.ISS;

    // Cleared first because a reused work would otherwise keep the forces of a case that NEND
    // leaves out.
    for (double& v : w.FRC) v = 0;
    const bool longTerm = c.NEND == 1 || c.NEND == 3;
    const bool seismic = c.NEND == 2 || c.NEND == 3;
    for (int k = 1; k <= 7; ++k) {
        if (longTerm) w.FRC[k] = row.Forces.at(c.IKAA)[k];
        if (seismic) w.FRC[7 + k] = row.Forces.at(c.IKBB)[k];
    }
    if (row.AxialCorrection != BlankCaseValue) {
        w.FRC[1] = row.AxialCorrection / UF;
        // The J end takes the opposite sign because BuildDesignForces negates N(J). A correction
        // of 10 with UF 1 thus gives 10 * BETA1 at both ends.
        w.FRC[4] = -row.AxialCorrection / UF;
    }
    for (int i = 1; i <= 2; ++i) {
        m.YIELD1[i] = row.YIELD1[i] == BlankCaseValue ? 0.0 : row.YIELD1[i] / UF;
        m.YIELD2[i] = row.YIELD2[i] == BlankCaseValue ? 0.0 : row.YIELD2[i] / UF;
        m.EAX[i] = row.EAX[i] == BlankCaseValue ? 0.0 : row.EAX[i] / UF;
    }
    if (m.LLA == -1) m.LLA = 0;
}

void BuildDesignForces(RcMemberWork& w, const RcCondRec& cond) {
    for (auto& kind : w.DesignForces)
        for (double& v : kind) v = 0;
    w.ShearDesignStatus = 0;
    const double* F = w.FRC;
    const double b1 = cond.BETA1;
    const double b2 = cond.BETA2;
    // Face distances act on the seismic moments alone; the long-term moments are taken as they
    // stand.
    const double f = cond.JFACE == 0 ? 1.0 : 0.0;
    double* L = w.DesignForces[kLongTerm];
    if (cond.NEND == 1 || cond.NEND == 3) {
        L[kMI] = b1 * F[3];
        L[kMC] = b1 * F[7];
        L[kMJ] = b1 * F[6];
        L[kNJ] = -b1 * F[4];
        L[kQI] = b1 * F[2];
        L[kQJ] = b1 * F[5];
        L[kNI] = b1 * F[1];
    }
    if (cond.NEND == 2 || cond.NEND == 3) {
        double S[8] = {};
        // With M = 20, Q = 5, XA = 0.4 and BETA2 = 1, the I-end face moment is 20 - 0.4 * 5 = 18.
        S[kMI] = b2 * F[10] - w.XA * f * b2 * F[9];
        S[kMC] = b2 * F[14];
        S[kMJ] = b2 * F[13] + w.XB * f * b2 * F[12];
        S[kNJ] = -b2 * F[11];
        S[kQI] = b2 * F[9];
        S[kQJ] = b2 * F[12];
        S[kNI] = b2 * F[8];
        for (int k = 1; k <= 7; ++k) {
            // L is still zero when NEND is 2, so the two kinds are then plus and minus the seismic
            // forces.
            w.DesignForces[kShortTermPlus][k] = L[k] + S[k];
            w.DesignForces[kShortTermMinus][k] = L[k] - S[k];
        }
    }
}

void RunRcBendingSequence(RcMemberWork& w, const RcBendingDrivers& drivers, const RcCondRec& cond) {
    w.Gamma = cond.GAMMI;
    for (int p = 1; p <= 3; ++p) {
        w.DesignPosition[p] = true;
        w.RequiredBarArea[p][1] = 0;
        w.RequiredBarArea[p][2] = 0;
    }
    w.StressKind = kLongTerm;
    const bool column = w.ISS == 1;
    const std::int16_t grade = column ? cond.I11 : cond.I55;
    // Must precede RcLongTermStress, which reads the nominal size to choose ft.
    MainBarSize((column ? cond.I22 : cond.I66) + 2, w.MainBarArea, w.MainBarSize);
    const auto& driver = column ? drivers.Column : drivers.Girder;
    auto design = [&](std::int16_t kind) {
        w.StressKind = kind;
        // An empty driver is skipped, though StressKind still moves on.
        if (driver) driver(w);
    };
    if (cond.NEND == 1 || cond.NEND == 3) {
        RcLongTermStress(w.fc, w.ft, w.FCCA, grade, w.MainBarSize);
        design(kLongTerm);
    }
    if (cond.NEND == 2 || cond.NEND == 3) {
        // Overwrites the long-term fc and ft, so the long-term design has to be finished by now.
        RcShortTermStress(w.fc, w.ft, w.FCCA, grade);
        design(kShortTermPlus);
        design(kShortTermMinus);
    }
}

}  // namespace korvel::design::rc
