/*
 * Computes the allowable bending stress of one segment together with the text of its derivation.
 * The year picks the rule set: the older rules treat the open types alike, while the 2005 rules
 * give some of them F outright and send the rest through the elastic buckling moment. Both
 * calculations write the text from the uncapped stress and only then limit the stress to F.
 * Arithmetic that cannot go on ends in a SteelCheckFault.
 */
#include "design/steel/allowable_bending.h"

#include <cmath>

#include "analysis/results/output_units.h"
#include "core/model_units.h"
#include "core/sections/shape_formulas.h"
#include "core/sections/steel_shapes.h"
#include "design/steel/member_check.h"
#include "platform/numtext.h"
#include "platform/utility.h"

namespace korvel::steel {

namespace {

// The negated comparison also catches NaN, which would pass a plain v < 0 test.
double Root(double v, const char* name) {
    if (!(v >= 0) || !std::isfinite(v)) throw SteelCheckFault(std::string(name) + " < 0");
    return std::sqrt(v);
}

// Three decimals, never cut (a long number keeps them).
std::string N3(double v) { return numtext::FormatMask(v, "#0.000"); }
std::string Out3(const core::ModelUnits& m, double v) { return N3(analysis::ToOutputForce(m, v)); }

// The gross section properties (cm units) of the shape: the run's row, or
// on a miss the formula from the dimensions.
core::ShapeProps GrossProperties(const BendingStressInput& in, const SteelRunSections& sections) {
    const char* word = in.NN == 1 ? "H" : in.NN == 6 ? "MIZO" : "YAMA";
    core::ShapeProps p;
    if (sections.Find(word, in.NA, in.NB, in.XC, in.XD, p)) return p;
    if (in.NN == 1) return ShapePropsInCm(core::HSectionProperties(in.NA, in.NB, in.XC, in.XD, in.RR));
    if (in.NN == 6) return ShapePropsInCm(core::ChannelSectionProperties(in.NA, in.NB, in.XC, in.XD));
    return ShapePropsInCm(core::AngleSectionProperties(in.NA, in.NB, in.XC, in.XD));
}

BendingStress LateralTorsional(const BendingStressInput& in, const SteelRunSections& sections) {
    const core::ShapeProps p = GrossProperties(in, sections);
    double Iw = 0, J = 0;  // cm⁶, cm⁴
    core::CalcTorsionConstants(in.NN, in.NA, in.NB, in.XC, in.XD, p.Iy, Iw, J);
    const double pi = Pi;
    const double E = in.E;
    const double lb = 100 * in.Lb;  // cm
    // Tested here because lb divides directly in the next expression, outside CheckDivide.
    if (lb == 0) throw SteelCheckFault("lb = 0");
    const double Me = in.C * Root(std::pow(pi, 4) * E * p.Iy * E * Iw / std::pow(lb, 4) +
                                      pi * pi * E * p.Iy * in.G * J / (lb * lb),
                                  "Me");  // t·cm
    if (Me == 0) throw SteelCheckFault("Me = 0");
    const double My = in.F * p.Zx;  // t·cm
    const double lb_ = Root(CheckDivide(My, Me, "Me"), "λb");
    // The slenderness at which Me is 0.6 of My, about 1.291. There nu reaches 1.5 + 2/3 = 2.167,
    // which the last branch rounds to the constant 2.17.
    const double elb = 1 / std::sqrt(0.6);
    const double nu = 1.5 + (2.0 / 3.0) * (lb_ / elb) * (lb_ / elb);
    BendingStress r;
    r.set = true;
    r.textSet = true;
    if (lb_ <= in.plb) {
        r.fb = in.F / nu * 1.5;
        r.text = "fb = " + Out3(in.Model, in.F) + "/" + N3(nu) + "*1.5 = " + Out3(in.Model, r.fb);
    } else if (lb_ <= elb) {
        // The factor drops from 1 at plb to 0.6 at elb. Since lb_ lies above plb and not above elb
        // here, the divisor is positive. At elb, 1/lb_^2 is also 0.6, so the next branch carries
        // on almost without a step.
        r.fb = (1 - 0.4 * (lb_ - in.plb) / (elb - in.plb)) * in.F / nu * 1.5;
        r.text = "fb = {1 - 0.4 * (" + N3(lb_) + "-" + N3(in.plb) + ")/(" + N3(elb) + "-" + N3(in.plb) + ")}*" +
                 Out3(in.Model, in.F) + "/" + N3(nu) + "*1.5 = " + Out3(in.Model, r.fb);
    } else {
        // With lb_ = 2 and F = 2.4 this is 0.25 · 2.4 / 2.17 · 1.5, about 0.415.
        r.fb = 1 / (lb_ * lb_) * in.F / 2.17 * 1.5;
        r.text = "fb = 1/" + N3(lb_) + "^2*" + Out3(in.Model, in.F) + "/2.17*1.5 = " + Out3(in.Model, r.fb);
    }
    if (!std::isfinite(r.fb)) throw SteelCheckFault("fb = ?");
    if (r.fb > in.F) r.fb = in.F;
    return r;
}

// The older rules, every open type alike. The flange thickness of an angle
// is its thickness t, not the fillet radius in the fourth dimension.
BendingStress OlderRules(const BendingStressInput& in) {
    const double lb = 100 * in.Lb;  // cm
    const double h = in.NA / 10.0;  // cm
    const double b = in.Be / 10;    // cm
    const bool angle = in.NN == 8 || in.NN == 9;
    const double tf = (angle ? in.XC : in.XD) / 10;  // cm
    const double Af = b * tf;                         // cm²
    BendingStress r;
    r.set = true;
    r.textSet = true;
    // lb = 200, h = 40, b = 20 and tf = 1.2 give 8000 / 24 = 333.3, then 900 / 333.3 · 1.5 = 4.05.
    // With F = 2.4 the result is capped below, yet the text still shows 4.05.
    const double fb1 = CheckDivide(900, CheckDivide(lb * h, Af, "Af"), "lb*h") * 1.5;
    r.fb = fb1;
    r.text = "fb = " + numtext::FormatMask(analysis::ToOutputForce(in.Model, 900), "#0") + "*" + N3(b) + "*" + N3(tf) +
             "/(" + N3(lb) + "*" + N3(h) + ")*1.5 = " + Out3(in.Model, fb1);
    const double q = CheckDivide(lb, in.iT, "iT");
    const double CL2 = in.C * in.Lambda * in.Lambda;
    // A slenderness of 60 with C = 1 and Lambda = 120 gives (1 - 0.4 · 0.25) · F = 0.9 F. For very
    // slender segments this turns negative, and the first formula then stands.
    const double fb2 = (1 - 0.4 * CheckDivide(q * q, CL2, "C*Λ^2")) * in.F;
    if (fb2 > fb1) {
        r.fb = fb2;
        r.text = "fb = {1-0.4*(" + N3(lb) + "/" + N3(in.iT) + ")^2/(" + N3(in.C) + "*" + N3(in.Lambda) + "^2)}*" +
                 Out3(in.Model, in.F) + " = " + Out3(in.Model, fb2);
    }
    if (!std::isfinite(r.fb)) throw SteelCheckFault("fb = ?");
    if (r.fb > in.F) r.fb = in.F;
    return r;
}

}  // namespace

BendingStress AllowableBendingStress(const BendingStressInput& in, const SteelRunSections& sections) {
    const bool open = in.NN == 1 || in.NN == 4 || in.NN == 6 || in.NN == 7 || in.NN == 8 || in.NN == 9;
    if (!open) return {};
    if (in.StdYear != 2005) return OlderRules(in);
    // These types take F without any buckling reduction; textSet stays false, so the caller keeps
    // its existing text.
    if (in.NN == 4 || in.NN == 7 || in.NN == 9) {
        BendingStress r;
        r.set = true;
        r.fb = in.F;
        return r;
    }
    return LateralTorsional(in, sections);
}

}  // namespace korvel::steel
