/*
 * Works out the section properties of a steel member from its dimensions, preferring table values
 * where a row applies and leaving out ineffective plate width when IHABA is 0. SectionValuesAt
 * picks a path by NN, and each path fills the same SectionValues step by step. Div and Root throw
 * Unusable, which SectionValuesAt turns into SecErr = 1, while a bad welded end comes back as an
 * outcome with Fault and a message. Both must be checked before the values are used, because a
 * path that stops early leaves them partly filled.
 */
#include "design/steel/section_values.h"

#include <cmath>
#include <cstdint>

#include "core/sections/shape_formulas.h"
#include "core/sections/steel_shapes.h"
#include "platform/numtext.h"
#include "platform/utility.h"

namespace korvel::steel {

namespace {

// A formula that cannot be evaluated (a zero divisor, the root of a negative
// value, a result that is not finite): the section cannot be used.
struct Unusable {};

// Checking the quotient as well as the divisor also stops overflow and NaN operands here, before
// they spread into later values.
double Div(double a, double b) {
    if (b == 0) throw Unusable{};
    const double q = a / b;
    if (!std::isfinite(q)) throw Unusable{};
    return q;
}

double Root(double x) {
    // Zero is accepted and gives 0. With F = 0, Div(24, Root(F)) is therefore stopped by Div and
    // not by Root.
    if (!(x >= 0) || !std::isfinite(x)) throw Unusable{};
    return std::sqrt(x);
}

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

// J of the fillets of a flange-web corner (or an angle's root) of radius r
// beside a plate of thickness t, cm⁴.
double FilletJ(double t, double r) {
    // Every term below holds r, so a section without fillets gets 0. The division by 10000 turns
    // mm⁴ into cm⁴.
    const double g = 0.05 * t + 0.1 * r;
    return (0.5479 * r * r * r * r + 0.8584 * r * r * g * g - 1.3333 * r * r * r * g) / 10000;
}

// The section modulus at a beam joint over Zx: a flange narrowed by the
// bolt holes and a web reduced to 0.85 of its thickness, to the outer face of
// the narrowed flange. webDepth is H − 2·tf (an angle: a − t).
double JointFactor(double H, double B, double tw, double tf, double webDepth, double Zx) {
    const double h = JointDeductionWidth(B);
    // No deduction width is defined for this B, so a fixed factor replaces the calculation.
    if (h == 0) return 0.8;
    // The deduction applies on both sides of the web: B = 200 gives h = 23.5 and w = 47, leaving
    // 153 mm of flange.
    const double w = 2 * h;
    const double tr = 0.85 * tw;  // reduced web thickness, mm
    const double y1 = tf / 2, A1 = B * tf;
    const double y2 = H / 2, A2 = webDepth * tr;
    const double y3 = H - tf / 2, A3 = (B - w) * tf;
    // Distances run from the outer face of the full flange. The narrowed flange weighs less, so
    // the axis moves away from it and H − yc becomes the larger edge distance, the one that gives
    // the smaller modulus.
    const double yc = Div(y1 * A1 + y2 * A2 + y3 * A3, A1 + A2 + A3);
    // Second moment of the joint section, mm⁴.
    const double I = (std::pow(H - 2 * tf, 3) * tr + tf * tf * tf * (2 * B - w)) / 12 + A1 * (y1 - yc) * (y1 - yc) +
                     A2 * (y2 - yc) * (y2 - yc) + A3 * (y3 - yc) * (y3 - yc);
    // mm⁴ over mm gives mm³, and the 1000 brings it to cm³, so dividing by Zx leaves a pure ratio.
    return Div(Div(I, H - yc) / 1000, Zx);
}

// H shapes (channel = false) and channels.
SectionOutcome OpenPath(const SectionInput& in, const SteelRunSections& sections, SectionValues& sv, bool channel) {
    const double H = in.NA, B = in.NB, tw = in.XC, tf = in.XD, r = in.RR;
    core::ShapeProps table;
    const bool listed = sections.Find(channel ? "MIZO" : "H", H, B, tw, tf, table);
    double Be = B;
    double d = 0;  // ineffective web depth, mm
    const double Hw = H - 2 * tf;
    const double Bv = B - tw;
    if (in.IHABA == 0) {
        // Evaluated for either standard year, so a zero F or a negative E/F makes the section
        // unusable even where only the other limit formula is taken.
        const double root = Root(Div(in.E, in.F));
        const bool y2005 = in.StdYear == 2005;
        // An H flange projects on both sides of the web, so its limit on the whole width is twice
        // that of a channel. With F = 4 and tf = 10 outside the 2005 rule, an H gets 48 / 2 · 10 =
        // 240 mm, and a 300 mm flange counts as 240.
        const double Blim = channel ? (y2005 ? 0.53 * root * tf : Div(24, Root(in.F)) * tf)
                                    : (y2005 ? 2 * 0.53 * root * tf : Div(48, Root(in.F)) * tf);
        // A nonzero ISS takes the stricter web limit: with F = 4 and tw = 10 outside the 2005 rule
        // it is 370 mm, against 550 mm for ISS = 0.
        double Dlim = 0;
        if (in.ISS != 0)
            Dlim = y2005 ? 1.6 * root * tw : Div(74, Root(in.F)) * tw;
        else
            Dlim = y2005 ? 2.4 * root * tw : Div(110, Root(in.F)) * tw;
        if (Blim < B) Be = Blim;
        // Only the flat web between the fillets is compared. With 600 mm of it and a limit of 550,
        // d becomes 50.
        if (Hw - 2 * r > Dlim) d = Hw - 2 * r - Dlim;
    }
    sv.Be = Be;
    double A = (Be * H - Hw * Bv - d * tw) / 100 + 0.008584 * r * r;
    double Ix = (Be * H * H * H - Bv * Hw * Hw * Hw - tw * d * d * d) / 120000;
    double Iy = (tw * tw * tw * (Hw - d) + 2 * tf * Be * Be * Be) / 120000;
    // Distance from the strong axis to the centre of a fillet's arc, used to carry the four
    // fillets over to that axis.
    const double e = H / 2 - tf - r;
    Ix += 4 * r * r * (0.137 * r * r + 0.2146 * e * e + 0.33333 * e * r) / 10000;
    const double J = FilletJ(tw, r);
    Iy += J;
    // The table replaces just these three. The moduli and radii below are derived from them, while
    // the shear areas, iT, Zf and the welded end still come from the dimensions.
    if (listed) {
        A = table.A;
        Ix = table.Ix;
        Iy = table.Iy;
    }
    sv.A = A;
    sv.As = (Hw - d) * tw / 100;
    sv.Asy = 2 * Be * tf / 100;
    // Tested before the radii divide by A. This sets SecErr and returns no fault text.
    if (A <= 0) {
        sv.SecErr = 1;
        return {};
    }
    // The edge distance H/2 in mm is H/20 in cm, hence the 20: Ix = 7200 cm⁴ with H = 300 gives
    // 480 cm³.
    sv.Zx = Div(20 * Ix, H);
    sv.Zy = Div(20 * Iy, Be);
    sv.ix = Root(Div(Ix, A));
    sv.iy = Root(Div(Iy, A));
    // Compression flange with a sixth of the web.
    const double AT = (Be * tf + (H / 6 - tf) * tw) / 100 + 0.004292 * r * r;
    // One flange has two of the four fillets, so it takes half of their area and half of J.
    const double IT = (tw * tw * tw * (H / 6 - tf) + Be * Be * Be * tf) / 120000 + J / 2;
    sv.iT = Root(Div(IT, AT));
    // Flanges alone, without the web. The welded end below adds the remaining web to this value.
    const double Ixf = Be * (H * H * H - Hw * Hw * Hw) / 120000;
    sv.Zf = Div(20 * Ixf, H);
    // The welded end, the web cut by the two scallops.
    const double Hs = Hw - 2 * in.SCARAP;
    const double Ixw = Ixf + tw * Hs * Hs * Hs / 120000;
    sv.ZxPrime = Div(20 * Ixw, H);
    sv.AsPrime = Hs * tw / 100;
    // Scallops that use up the whole web end here, with APrime and ZjFactor not yet set. The
    // message carries the computed area.
    if (sv.AsPrime <= 0)
        return {true, channel ? "部材寸法が不正です。スカラップ寸法が影響している可能性があります。" : "部材寸法が不正です。",
                "ASSCA = " + numtext::ShortForm(sv.AsPrime)};
    sv.APrime = 2 * B * tf / 100 + sv.AsPrime;
    if (in.ISS == 0) sv.ZjFactor = JointFactor(H, B, tw, tf, H - 2 * tf, sv.Zx);
    return {};
}

SectionOutcome AnglePath(const SectionInput& in, const SteelRunSections& sections, SectionValues& sv) {
    const double a = in.NA, b = in.NB, t = in.XC, r1 = in.XD, R = in.RR;
    core::ShapeProps p;
    // The formulas work in mm, so their result is converted to the table's cm units before both
    // sources are treated alike.
    if (!sections.Find("YAMA", a, b, t, r1, p)) p = ShapePropsInCm(core::AngleSectionProperties(a, b, t, r1));
    sv.A = p.A;
    sv.ix = p.ix;
    sv.iy = p.iy;
    sv.Zx = p.Zx;
    sv.Zy = p.Zy;
    double Cx = 0, Cy = 0;  // centroid distances, cm
    core::LookupAngleShape(a, b, t, r1, Cx, Cy, 1.0);
    double Be = b;
    double d = 0;
    if (in.IHABA == 0) {
        // One limit serves both legs. With F = 4 and t = 10 outside the 2005 rule it is 100 mm, so
        // legs of 150 with r1 = 7 give Be = 100 and d = 50.
        const double lim = in.StdYear == 2005 ? 0.44 * Root(Div(in.E, in.F)) * t : Div(20, Root(in.F)) * t;
        if (lim < b) Be = lim;
        if (a - r1 > lim) d = a - lim;
    }
    sv.Be = Be;
    sv.As = (a - d) * t / 100;
    sv.Asy = Be * t / 100;
    if (p.A <= 0) {
        sv.SecErr = 1;
        return {};
    }
    const double J = FilletJ(t, R);
    // Replaces the Zx taken over above. a / 10 is the leg in cm, and less Cx it is the distance
    // from the centroid to the toe.
    sv.Zx = Div(p.Ix, a / 10 - Cx);
    sv.Zy = Div(p.Iy, Be / 10 - Cy);
    const double AT = (Be * t + t * (a / 6 - t)) / 100;
    const double IT = (t * Be * Be * Be + (a / 6 - t) * t * t * t) / 120000 + J / 2;
    sv.iT = Root(Div(IT, AT));
    const double Ixf = Be * (a * a * a - (a - t) * (a - t) * (a - t)) / 120000;
    sv.Zf = Div(20 * Ixf, a);
    // An angle has no weld rows: the values of the welded end (A', As', Zx')
    // are neither computed nor tested, whatever the scallop.
    if (in.ISS == 0) sv.ZjFactor = JointFactor(a, b, t, t, a - t, sv.Zx);
    return {};
}

void PipePath(const SectionInput& in, const SteelRunSections& sections, SectionValues& sv) {
    // A pipe has its diameter and thickness in XC and XD, and NA and NB are not read.
    const double D = in.XC, t = in.XD;
    core::ShapeProps table;
    const bool listed = sections.Find("PIPE", D, t, 0, 0, table);
    if (in.IHABA == 0) {
        const double limit = in.StdYear == 2005 ? 0.114 * Div(in.E, in.F) : Div(240, in.F);
        // A wall too thin for its diameter rejects the pipe as a whole, with no reduced section.
        // With F = 4 outside the 2005 rule the limit is 60, so D = 300 with t = 4, a ratio of 75,
        // sets SecErr.
        if (Div(D, t) > limit) {
            sv.SecErr = 1;
            return;
        }
    }
    if (listed) {
        sv.A = table.A;
        sv.ix = table.ix;
        sv.iy = table.iy;
        sv.Zx = table.Zx;
        sv.Zy = table.Zy;
    } else {
        const double Di = D - 2 * t;
        // The 400 combines the 4 of the circle formula with 100 mm² per cm²: D = 100 and t = 5
        // give about 14.9 cm².
        sv.A = Pi * (D * D - Di * Di) / 400;
        const double Ix = Pi * (D * D * D * D - Di * Di * Di * Di) / 640000;
        sv.ix = Root(Div(Ix, sv.A));
        sv.Zx = Div(20 * Ix, D);
        sv.Zy = sv.Zx;
        sv.iy = sv.ix;
    }
    sv.As = sv.A / 2;
    sv.Asy = sv.As;
}

void BoxPath(const SectionInput& in, const SteelRunSections& sections, SectionValues& sv) {
    const double H = in.NA, B = in.NB, tw = in.XC, tf = in.XD, r = in.RR;
    core::ShapeProps table;
    const bool listed = sections.Find("BOX", H, B, tw, tf, table);
    // Largest effective width per unit of plate thickness. The 0 for a nonzero IHABA is never
    // used, as each use below tests IHABA again.
    const double root = in.IHABA == 0 ? (in.StdYear == 2005 ? 1.6 * Root(Div(in.E, in.F)) : Div(74, Root(in.F))) : 0;
    // Equal sides and thicknesses allow one set of values for both axes. This is also the only
    // branch that takes the corner radius r into account.
    if (H == B && tw == tf) {
        const double t = tw;
        double d = 0;
        if (in.IHABA == 0) {
            const double Dlim = root * t;
            // With F = 4, t = 10 and r = 0 outside the 2005 rule, the limit is 370 mm, so a side
            // of 400 loses 30.
            if (H - 2 * r > Dlim) d = H - 2 * r - Dlim;
        }
        double A = 0, Ix = 0;
        // The corner term is four quarter rings, π·(r² − (r − t)²). At r = 0 it would turn
        // negative, so sharp corners need the formulas of the other branch.
        if (r != 0) {
            A = (Pi * (2 * r * t - t * t) + 4 * t * (H - 2 * r) - 4 * d * t) / 100;
            const double e = H / 2 - r;
            const double rt = r - t;
            Ix = 0.0001 * ((H * H * H - std::pow(H - 2 * t, 3)) * (H - 2 * r - d) * 0.0833333 +
                           (std::pow(H - 2 * r, 3) - d * d * d) * 0.166667 * t +
                           (r * r * r * r - rt * rt * rt * rt) * 0.785398 + (r * r * r - rt * rt * rt) * 2.66667 * e +
                           (r * r - rt * rt) * Pi * e * e);
        } else {
            A = (H * H - (H - 2 * t) * (H - 2 * t) - 4 * d * t) / 100;
            Ix = (H * H * H * (H - d) - std::pow(H - 2 * t, 3) * (H - d - 2 * t) - 2 * t * d * d * d) / 120000;
        }
        // The table row describes the full section, so it applies only while no strip of a side is
        // ineffective.
        if (d == 0 && listed) {
            sv.A = table.A;
            sv.ix = table.ix;
            sv.iy = table.iy;
            sv.Zx = table.Zx;
            sv.Zy = table.Zy;
        } else {
            sv.A = A;
            sv.ix = Root(Div(Ix, A));
            sv.iy = sv.ix;
            sv.Zx = Div(20 * Ix, H);
            sv.Zy = sv.Zx;
        }
        sv.As = 2 * (H - d - 2 * t) * t / 100;
        sv.Asy = sv.As;
        return;
    }
    double dH = 0, dB = 0;
    if (in.IHABA == 0) {
        // The sides of depth H have thickness tw and those of width B have tf, so each direction
        // has its own limit.
        const double DlimH = root * tw, DlimB = root * tf;
        if (H > DlimH) dH = H - DlimH;
        if (B > DlimB) dB = B - DlimB;
    }
    if (dH == 0 && dB == 0 && listed) {
        sv.A = table.A;
        sv.ix = table.ix;
        sv.iy = table.iy;
        sv.Zx = table.Zx;
        sv.Zy = table.Zy;
    } else {
        // The ineffective strips lie in the middle of each side, so in Ix the webs lose dH³ about
        // the section's own axis, and in Iy the flanges lose dB³.
        const double A = ((H - dH) * (B - dB) - (H - 2 * tf - dH) * (B - 2 * tw - dB)) / 100;
        const double Ix = (H * H * H * (B - dB) - std::pow(H - 2 * tf, 3) * (B - 2 * tw - dB) - 2 * tw * dH * dH * dH) /
                          120000;
        const double Iy = (B * B * B * (H - dH) - std::pow(B - 2 * tw, 3) * (H - 2 * tf - dH) - 2 * tf * dB * dB * dB) /
                          120000;
        sv.A = A;
        sv.Zx = Div(20 * Ix, H);
        sv.Zy = Div(20 * Iy, B);
        sv.ix = Root(Div(Ix, A));
        sv.iy = Root(Div(Iy, A));
    }
    // The two webs carry shear in one direction and the two flanges in the other, each without its
    // ineffective strip.
    sv.As = 2 * (H - dH - 2 * tf) * tw / 100;
    sv.Asy = 2 * (B - dB - 2 * tw) * tf / 100;
}

}  // namespace

// Width in mm to deduct on each side of a flange of width B. The upper bounds are inclusive: B =
// 150 gives 21.5 and B = 151 gives 23.5. Outside 100 to 400 the result is 0, which JointFactor
// takes as the sign for its fixed value.
double JointDeductionWidth(double B) {
    if (B < 100 || B > 400) return 0;
    if (B <= 125) return 17;
    if (B <= 150) return 21.5;
    if (B <= 250) return 23.5;
    if (B <= 300) return 28.2;
    return 47;
}

SectionOutcome SectionValuesAt(const SectionInput& in, const SteelRunSections& sections, SectionValues& sv) {
    // Only SecErr is reset. Fields that the chosen path does not write keep what the caller passed
    // in.
    sv.SecErr = 0;
    const bool open = in.NN == 1 || in.NN == 4 || in.NN == 6 || in.NN == 7 || in.NN == 8 || in.NN == 9;
    SectionOutcome outcome;
    try {
        switch (in.NN) {
        case 1:
        case 4:
            outcome = OpenPath(in, sections, sv, false);
            break;
        case 6:
        case 7:
            outcome = OpenPath(in, sections, sv, true);
            break;
        case 8:
        case 9:
            outcome = AnglePath(in, sections, sv);
            break;
        case 2:
            PipePath(in, sections, sv);
            break;
        case 3:
        case 5:
            BoxPath(in, sections, sv);
            break;
        default:
            // A type outside 1 to 9 returns with SecErr still 0 and no values computed.
            return {};
        }
    } catch (const Unusable&) {
        sv.SecErr = 1;
        return {};
    }
    // A path that stopped early has not filled every field, so its own result stands and the tests
    // below are skipped.
    if (outcome.Fault || sv.SecErr != 0) return outcome;
    bool usable = PositiveFinite(sv.A) && PositiveFinite(sv.As) && PositiveFinite(sv.Zx) && PositiveFinite(sv.Zy) &&
                  PositiveFinite(sv.ix) && PositiveFinite(sv.iy);
    // Pipe and box paths never write iT, so it is tested for the open shapes alone. ZxPrime is
    // left out for angles for the same reason.
    if (open) usable = usable && PositiveFinite(sv.iT);
    if (open && in.NN != 8 && in.NN != 9) usable = usable && PositiveFinite(sv.ZxPrime);
    if (!usable) sv.SecErr = 1;
    return outcome;
}

}  // namespace korvel::steel
