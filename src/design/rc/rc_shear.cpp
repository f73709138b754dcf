/*
 * Chooses the shear bars of one member in two passes over a shared work record. The ratios start
 * at a minimum, the long-term pass may lift them, and the seismic pass carries on from there, so
 * each p keeps the larger demand. Both passes weigh the shear stress against the concrete's
 * allowable stress times the span factor and leave the excess to the bars. The bar is looked up
 * last and turned with the ratio into a spacing. The main bars and bar counts must already be in
 * the record.
 */
#include "design/rc/rc_shear.h"

#include <cmath>

#include "design/rc/rc_ultimate.h"
#include "design/rc/rebar_tables.h"

namespace korvel::design::rc {

// The two limits cross near Fc = 214: Fc = 210 gives 7.0 against 7.1 and keeps 7.0, while Fc = 240
// gives 8.0 against 7.4 and takes 7.4.
double RcAllowableShearStress(double Fc) {
    double fs = Fc / 30;
    if (fs > 0.01 * Fc + 5) fs = 0.01 * Fc + 5;
    return fs;
}

double RcShearSpanFactor(double x) {
    double alpha = 4 / x;
    if (alpha <= 1) alpha = 1;
    if (alpha >= 2) alpha = 2;
    return alpha;
}

void RcShearDesign(RcMemberWork& w) {
    const RcCondRec& c = w.Cond;
    const bool column = w.ISS == 1;
    const double BB = w.Member.BB;
    const double d = w.Member.DD - (column ? c.ZHASHII : c.ZHARII);  // effective depth, cm
    const int material = column ? c.I3 : c.I7;
    const int sizeCode = column ? c.I4 : c.I8;
    const auto& DF = w.DesignForces;

    w.HighStrengthShearBars = material == 3 ? 1 : 0;
    double wft = 2000;
    double fs = RcAllowableShearStress(w.FCCA);
    const double pwMin = w.HighStrengthShearBars ? 0.001 : 0.002;
    w.ShearBarRatio[1] = w.ShearBarRatio[2] = pwMin;
    for (int k = 1; k <= 2; ++k)
        for (int p = 1; p <= 2; ++p) {
            w.ShearSpanFactor[k][p] = 1;
            w.ShearStress[k][p] = 0;
        }
    w.ShearBarLegs[1] = w.ShearBarLegs[2] = 2;
    w.DesignShear[1] = w.DesignShear[2] = 0;
    w.ShearBarSpacing[1] = w.ShearBarSpacing[2] = 0;
    w.Qo = 0;
    auto raise = [&](int p, double pw) {
        if (pw > w.ShearBarRatio[p]) w.ShearBarRatio[p] = RcFinite(pw, "pw");
    };

    if (c.NEND == 1 || c.NEND == 3) {
        const double* L = DF[kLongTerm];
        const double Mmax = std::fmax(std::fabs(L[kMI]), std::fmax(std::fabs(L[kMC]), std::fabs(L[kMJ])));
        for (int p = 1; p <= 2; ++p) {
            const double Q = std::fabs(L[p + 4]);
            const double tau = RcFinite(1000 * Q / ((BB * 7 / 8) * d), "τ");
            w.ShearStress[1][p] = tau;
            // The small addend keeps a zero shear from dividing by zero. Mmax = 10 t·m, Q = 10 t
            // and d = 50 cm give 1000 / 10 / 50 + 1 = 3, so alpha is 4/3.
            const double x = (100 * Mmax / (Q + 0.00001)) / d + 1;  // M/(Q·d) + 1, M in t·cm
            const double alpha = RcShearSpanFactor(x);
            w.ShearSpanFactor[1][p] = alpha;
            if (fs * alpha >= tau) continue;
            if (!column) {
                raise(p, 2 * (tau - fs * alpha) / 2000 + 0.002);
                continue;
            }
            // The column cannot be designed for its long-term shear.
            w.ShearDesignStatus = 1;
            w.ShearBarArea = w.MainBarArea;
            w.ShearBarNominalSize = w.MainBarSize;
            return;
        }
    }

    if (c.NEND == 2 || c.NEND == 3) {
        wft = material == 1 ? 3000 : material == 2 ? 3500 : 6000;
        // Must follow the long-term pass, which needs the unraised stress.
        fs = 1.5 * fs;
        const int formula = column ? c.ICOL : c.IGIR;
        const double* L = DF[kLongTerm];
        const double* S = DF[kShortTermPlus];
        double Q2 = 0;
        if (formula == 2 || formula == 3) {
            w.Qo = std::fabs(L[kQI] + L[kQJ]) * 0.5;
            const double Qmu = RcUltimateMoments(w);
            Q2 = c.GNALFA * Qmu + w.Qo;
        }
        for (int p = 1; p <= 2; ++p) {
            // The seismic part is the change from the long-term shear, magnified: 5 t long-term,
            // -10 t short-term and GALFA = 1.5 give 5 + 15 · 1.5 = 27.5 t.
            const double Q1 = std::fabs(L[p + 4]) + std::fabs(S[p + 4] - L[p + 4]) * c.GALFA;
            double Qd = Q1;
            if (formula == 2)
                Qd = Q2;
            else if (formula == 3)
                Qd = Q2 < Q1 ? Q2 : Q1;
            w.DesignShear[p] = RcFinite(Qd, "Qd");
        }
        for (int p = 1; p <= 2; ++p) {
            const double tau = RcFinite(1000 * w.DesignShear[p] / (BB * 0.875 * d), "τ");
            w.ShearStress[2][p] = tau;
            double alpha = 1;
            if (!column) {
                const int m = 2 * p - 1;
                const double r2 = std::fabs(DF[kShortTermPlus][m]) / (std::fabs(DF[kShortTermPlus][p + 4]) + 0.00001);
                const double r3 =
                    std::fabs(DF[kShortTermMinus][m]) / (std::fabs(DF[kShortTermMinus][p + 4]) + 0.00001);
                // The larger M/Q of the two load directions gives the smaller alpha, hence the
                // lower concrete share.
                const double r = r3 > r2 ? r3 : r2;
                alpha = RcShearSpanFactor(100 * r / d + 1);
            }
            w.ShearSpanFactor[2][p] = alpha;
            if (fs * alpha < tau) raise(p, 2 * (tau - fs * alpha) / wft + pwMin);
        }
    }

    // The shear-bar table counts from 1, so size codes 4 to 6 become its rows 1 to 3.
    if (w.HighStrengthShearBars)
        ShearBarSize(sizeCode - 3, w.ShearBarArea, w.ShearBarNominalSize);
    else
        MainBarSize(sizeCode, w.ShearBarArea, w.ShearBarNominalSize);
    // Two legs, with 10 turning cm into mm: 1.27 cm2 bars, BB = 50 and a ratio of 0.002 give 25.4
    // / 0.1 = 254 mm.
    for (int p = 1; p <= 2; ++p)
        w.ShearBarSpacing[p] = RcFinite((2 * 10 * w.ShearBarArea) / (BB * w.ShearBarRatio[p]), "s");
}

}  // namespace korvel::design::rc
