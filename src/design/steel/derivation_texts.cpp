/*
 * Writes the derivation texts of the check rows, with the stress lines first, then an empty line,
 * then the ratio line with its numbers filled in. The ratio and most stresses arrive worked out
 * and are only formatted, so a text agrees with its row only if the caller used the same formula.
 * Each builder first refuses values that are not finite, then converts forces and stresses to the
 * output unit while areas and moduli stay in cm. The finished texts go to CaseTextStore, where
 * AddUniqueText keeps one copy of each per combination.
 */
#include "design/steel/derivation_texts.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "analysis/results/output_units.h"
#include "core/model_units.h"
#include "design/steel/steel_records.h"
#include "platform/numtext.h"

namespace korvel::steel {

namespace {

using Named = std::pair<const char*, double>;

// Raises DerivationValueError for the first input that is not finite.
void RequireFinite(std::initializer_list<Named> inputs) {
    // The order of the list decides which name is reported when several values are bad, so inputs
    // stand before the stresses derived from them.
    for (const auto& [name, value] : inputs)
        if (!std::isfinite(value)) throw DerivationValueError(name);
}

// x in the output force unit of the designed model, three decimals.
std::string U3(const core::ModelUnits& m, double x) { return Decimal3Text(analysis::ToOutputForce(m, x)); }

// The lines of one text, each ended by CrLf.
class Lines {
public:
    void Add(const std::string& line) {
        m_text += line;
        m_text += CrLf;
    }
    // After a finished line this makes two line ends in a row, the pattern AddUniqueText looks
    // for.
    void Empty() { m_text += CrLf; }
    // Moves the text out, so it is the last call on the object.
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

// "label" + numerator:3 + "/" + divisor + "=" + stress:3, both values in the
// output unit where the caller converted them.
std::string StressLine(const core::ModelUnits& m, const char* label, double force, const std::string& divisor,
                       double stress) {
    // Only the force and the stress are converted; the divisor comes as finished text. With tonnes
    // as output, 300 t·cm over 500 cm³ reads 300.000/500.0=0.600.
    return std::string(label) + U3(m, force) + "/" + divisor + "=" + U3(m, stress);
}

// " + σ/f" pieces of a ratio line.
std::string Term(const core::ModelUnits& m, double stress, const std::string& divisor) {
    return U3(m, stress) + "/" + divisor;
}

std::string RatioEnd(double ratio) { return " = " + Decimal3Text(ratio); }

// The label choices treat whatever is not tension as compression, so another value has to be
// stopped here.
void CheckKind(AxialKind kind) {
    if (kind != AxialKind::Tension && kind != AxialKind::Compression)
        throw std::invalid_argument("axial kind must be tension or compression");
}

// The bending lines shared by the axial builders: one line "σb" for bending
// about one axis, otherwise "σbx" and "σby".
void BendingLines(Lines& out, const core::ModelUnits& m, double Mx, double Zx, double sigmaBx, double My, double Zy,
                  double sigmaBy) {
    // An exact test for zero, the same one that picks the formula in the ratio line, so both parts
    // of a text show the same number of axes. A tiny σby still gives two lines, even if it prints
    // as 0.000.
    if (sigmaBy == 0) {
        out.Add(StressLine(m, "　σb = ", 100 * Mx, Decimal1Text(Zx), sigmaBx));
    } else {
        out.Add(StressLine(m, "　σbx = ", 100 * Mx, Decimal1Text(Zx), sigmaBx));
        out.Add(StressLine(m, "　σby = ", 100 * My, Decimal1Text(Zy), sigmaBy));
    }
}

void RequireFinite(const AxialBendingValues& v) {
    // The kind is tested first because it selects the names reported below.
    CheckKind(v.kind);
    RequireFinite({{"N", v.N},
                   {"A", v.A},
                   {"Mx", v.Mx},
                   {"My", v.My},
                   {"Zx", v.Zx},
                   {"Zy", v.Zy},
                   {v.kind == AxialKind::Tension ? "σt" : "σc", v.sigmaA},
                   {"σbx", v.sigmaBx},
                   {"σby", v.sigmaBy},
                   {v.kind == AxialKind::Tension ? "ft" : "fc", v.fa},
                   {"fb", v.fb},
                   {"ratio", v.ratio}});
}

void RequireFinite(const OpenAxialBendingValues& v, const char* sigmaA, const char* fa) {
    // The values carry no axial kind, so the caller passes the names of the axial stress and its
    // allowable stress.
    RequireFinite({{"N", v.N},
                   {"A", v.A},
                   {"Mx", v.Mx},
                   {"My", v.My},
                   {"Zx", v.Zx},
                   {"Zy", v.Zy},
                   {sigmaA, v.sigmaA},
                   {"σbx", v.sigmaBx},
                   {"σby", v.sigmaBy},
                   {fa, v.fa},
                   {"fbx", v.fbx},
                   {"fby", v.fby},
                   {"ratio", v.ratio}});
}

void RequireFinite(const WeldAxialBendingValues& v) {
    RequireFinite({{"N", v.N},
                   {"Aw", v.Aw},
                   {"Mx", v.Mx},
                   {"My", v.My},
                   {"Zwx", v.Zwx},
                   {"Zwy", v.Zwy},
                   {"σc", v.sigmaC},
                   {"σwx", v.sigmaWx},
                   {"σwy", v.sigmaWy},
                   {"k", v.k},
                   {"fw", v.fw},
                   {"ratio", v.ratio}});
}

// The axial line and the stress lines of the box and pipe texts, then the
// empty line.
void AxialBendingStressLines(Lines& out, const AxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    // Without axial force the line is left out, as is the axial term of the ratio line.
    if (v.N != 0) {
        const char* label = v.kind == AxialKind::Tension ? "　σt = " : "　σc = ";
        out.Add(StressLine(m, label, std::fabs(v.N), Decimal1Text(v.A), v.sigmaA));
    }
    BendingLines(out, m, v.Mx, v.Zx, v.sigmaBx, v.My, v.Zy, v.sigmaBy);
    out.Empty();
}

// The stress lines of the weld texts with axial force, then the empty line.
void WeldAxialStressLines(Lines& out, const WeldAxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    // Unlike the box and pipe texts, the axial line is written even for N = 0, because the weld
    // formulas always show that term.
    out.Add(StressLine(m, "　σc = ", std::fabs(v.N), Decimal1Text(v.Aw), v.sigmaC));
    if (v.sigmaWy == 0) {
        out.Add(StressLine(m, "　σw = ", 100 * std::fabs(v.Mx), Decimal1Text(v.Zwx), v.sigmaWx));
    } else {
        out.Add(StressLine(m, "　σwx = ", 100 * std::fabs(v.Mx), Decimal1Text(v.Zwx), v.sigmaWx));
        out.Add(StressLine(m, "　σwy = ", 100 * std::fabs(v.My), Decimal1Text(v.Zwy), v.sigmaWy));
    }
    out.Empty();
}

}  // namespace

// Error number 6 is the one the readers use for an overflow, and the name tells which value
// failed.
DerivationValueError::DerivationValueError(const std::string& name)
    : KorvelError("数値が範囲を超えました (" + name + ")", 6), m_name(name) {}

std::string Decimal3Text(double v) { return numtext::FormatMask(v, "##0.000"); }
std::string Decimal1Text(double v) { return numtext::FormatMask(v, "##0.0"); }
// The mask shows at least one decimal and at most three, so a factor of 0.9 stays 0.9.
std::string FactorText(double v) { return numtext::FormatMask(v, "###0.0##"); }

std::string AllowableFactorText(const core::ModelUnits& m, double factor, double f) {
    RequireFinite({{"k", factor}, {"f", f}});
    // A factor of exactly 1 is left out. Otherwise it stands in brackets, so that the division
    // reads correctly: 0.9 and 1.6 give (0.9*1.600) in tonnes.
    if (factor == 1) return U3(m, f);
    return "(" + FactorText(factor) + "*" + U3(m, f) + ")";
}

std::string ModulusFactorText(double factor, double Z) {
    RequireFinite({{"kZ", factor}, {"Z", Z}});
    // The same rule for a modulus, which needs no unit conversion: 0.8 and 500 give (0.8*500.0).
    if (factor == 1) return Decimal1Text(Z);
    return "(" + FactorText(factor) + "*" + Decimal1Text(Z) + ")";
}

std::string AxialBendingText(const AxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    // Checked before any formatting, so a bad value raises its name and no partial text is
    // returned.
    RequireFinite(v);
    Lines out;
    AxialBendingStressLines(out, v);
    const bool axial = v.N != 0;
    const bool twoAxes = v.sigmaBy != 0;
    const bool tension = v.kind == AxialKind::Tension;
    std::string line;
    // The formula names exactly the terms appended below; both depend on axial and twoAxes and
    // must be changed together.
    if (!axial)
        line = twoAxes ? "　σbx/fb+σby/fb = " : "　σb/fb = ";
    else if (tension)
        line = twoAxes ? "　σt/ft+σbx/fb+σby/fb = " : "　σt/ft+σb/fb = ";
    else
        line = twoAxes ? "　σc/fc+σbx/fb+σby/fb = " : "　σc/fc+σb/fb = ";
    const std::string fb = U3(m, v.fb);
    if (axial) line += Term(m, v.sigmaA, U3(m, v.fa)) + " + ";
    // Both bending terms are over the single fb. With σc = 0.3, fc = 1.2, σbx = 0.6 and fb = 1.6
    // the line ends 0.300/1.200 + 0.600/1.600 = 0.625.
    line += Term(m, v.sigmaBx, fb);
    if (twoAxes) line += " + " + Term(m, v.sigmaBy, fb);
    out.Add(line + RatioEnd(v.ratio));
    return out.Take();
}

std::string AxialBendingPipeText(const AxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    // With bending about x alone the resultant is σbx itself, so the plain text without the root
    // is used. That function does its own check of the values.
    if (v.sigmaBy == 0) return AxialBendingText(v);
    RequireFinite(v);
    Lines out;
    AxialBendingStressLines(out, v);
    const bool axial = v.N != 0;
    std::string line;
    if (!axial)
        line = "　√(σbx^2+σby^2)/fb = ";
    else if (v.kind == AxialKind::Tension)
        line = "　σt/ft+√(σbx^2+σby^2)/fb = ";
    else
        line = "　σc/fc+√(σbx^2+σby^2)/fb = ";
    if (axial) line += Term(m, v.sigmaA, U3(m, v.fa)) + " + ";
    // The resultant bending stress, t/cm².
    const double sigmaB = std::sqrt(v.sigmaBx * v.sigmaBx + v.sigmaBy * v.sigmaBy);
    line += Term(m, sigmaB, U3(m, v.fb));
    out.Add(line + RatioEnd(v.ratio));
    return out.Take();
}

namespace {

// The two texts of tension with bending: the tensile stress either added
// with every stress over ft (fa), or, relieving the bending, taken off with
// every stress over fb (σt and σbx over fbx, σby over fby).
std::string TensionWithBendingText(const OpenAxialBendingValues& v, bool relieving) {
    const core::ModelUnits& m = v.Model;
    // Both variants check the full set of values, including the allowable stresses that only the
    // other one prints.
    RequireFinite(v, "σt", "ft");
    Lines out;
    const bool axial = v.N != 0;
    const bool twoAxes = v.sigmaBy != 0;
    // N is printed with its sign, so callers pass tension as a positive value.
    if (axial) out.Add(StressLine(m, "　σt = ", v.N, Decimal1Text(v.A), v.sigmaA));
    BendingLines(out, m, v.Mx, v.Zx, v.sigmaBx, v.My, v.Zy, v.sigmaBy);
    out.Empty();
    std::string line;
    if (!axial)
        line = twoAxes ? "　σbx/fb+σby/fb = " : "　σb/fb = ";
    else if (relieving)
        line = twoAxes ? "　-σt/fb+σbx/fb+σby/fb = " : "　-σt/fb+σb/fb = ";
    else
        line = twoAxes ? "　σt/ft+σbx/fb+σby/fb = " : "　σt/ft+σb/fb = ";
    // The divisor shared by the axial and the x term: fbx when tension is taken off, otherwise fa.
    const std::string fx = U3(m, relieving ? v.fbx : v.fa);
    // The minus goes before the converted stress, which is itself positive. σt = 0.1, σbx = 0.9
    // and fbx = 0.6 give -0.100/0.600 + 0.900/0.600 = 1.333.
    if (axial) line += (relieving ? "-" : "") + Term(m, v.sigmaA, fx) + " + ";
    line += Term(m, v.sigmaBx, fx);
    if (twoAxes) line += " + " + Term(m, v.sigmaBy, relieving ? U3(m, v.fby) : fx);
    out.Add(line + RatioEnd(v.ratio));
    return out.Take();
}

}  // namespace

std::string TensionBendingText(const OpenAxialBendingValues& v) { return TensionWithBendingText(v, false); }

std::string BendingMinusTensionText(const OpenAxialBendingValues& v) { return TensionWithBendingText(v, true); }

std::string CompressionBendingText(const OpenAxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    RequireFinite(v, "σc", "fc");
    Lines out;
    const bool twoAxes = v.sigmaBy != 0;
    // Expects a negative N and prints its size. There is no variant without axial force, since
    // SegmentRows comes here only for N below 0.
    out.Add(StressLine(m, "　σc = ", -v.N, Decimal1Text(v.A), v.sigmaA));
    BendingLines(out, m, v.Mx, v.Zx, v.sigmaBx, v.My, v.Zy, v.sigmaBy);
    out.Empty();
    std::string line = twoAxes ? "　σc/fc+σbx/fb+σby/fb = " : "　σc/fc+σb/fb = ";
    // Each term has its own allowable stress: fa for the axial part, fbx for x and, when present,
    // fby for y.
    line += Term(m, v.sigmaA, U3(m, v.fa)) + " + " + Term(m, v.sigmaBx, U3(m, v.fbx));
    if (twoAxes) line += " + " + Term(m, v.sigmaBy, U3(m, v.fby));
    out.Add(line + RatioEnd(v.ratio));
    return out.Take();
}

std::string WeldBendingText(const WeldBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    RequireFinite({{"M", v.M},
                   {"Zw", v.Zw},
                   {"σw", v.sigmaW},
                   {"k", v.k},
                   {"fw", v.fw},
                   {"ratio", v.ratio}});
    Lines out;
    // The moment loses its sign and becomes t·cm, to agree with σw, which the row works out from
    // the same size.
    out.Add(StressLine(m, "　σw = ", 100 * std::fabs(v.M), Decimal1Text(v.Zw), v.sigmaW));
    // The weld factor stays visible in the divisor: σw = 0.72 with k = 0.9 and fw = 1.6 reads
    // 0.720/(0.9*1.600) = 0.500.
    out.Add("　σw/fw = " + Term(m, v.sigmaW, AllowableFactorText(m, v.k, v.fw)) + RatioEnd(v.ratio));
    return out.Take();
}

std::string WeldAxialBendingText(const WeldAxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    RequireFinite(v);
    Lines out;
    WeldAxialStressLines(out, v);
    // One divisor text serves all terms, as the weld has a single allowable stress for axial force
    // and bending.
    const std::string fw = AllowableFactorText(m, v.k, v.fw);
    std::string line;
    if (v.sigmaWy == 0)
        line = "　σc/fw+σw/fw = " + Term(m, v.sigmaC, fw) + " + " + Term(m, v.sigmaWx, fw);
    else
        line = "　σc/fw+σwx/fw+σwy/fw = " + Term(m, v.sigmaC, fw) + " + " + Term(m, v.sigmaWx, fw) + " + " +
               Term(m, v.sigmaWy, fw);
    out.Add(line + RatioEnd(v.ratio));
    return out.Take();
}

std::string WeldAxialBendingPipeText(const WeldAxialBendingValues& v) {
    const core::ModelUnits& m = v.Model;
    // The same fallback as in the pipe text above: without σwy the resultant equals σwx.
    if (v.sigmaWy == 0) return WeldAxialBendingText(v);
    RequireFinite(v);
    Lines out;
    WeldAxialStressLines(out, v);
    const std::string fw = AllowableFactorText(m, v.k, v.fw);
    // The resultant bending stress of the weld, t/cm².
    const double sigmaW = std::sqrt(v.sigmaWx * v.sigmaWx + v.sigmaWy * v.sigmaWy);
    out.Add("　σc/fw+√(σwx^2+σwy^2)/fw = " + Term(m, v.sigmaC, fw) + " + " + Term(m, sigmaW, fw) +
            RatioEnd(v.ratio));
    return out.Take();
}

std::string EquivalentStressText(const EquivalentStressValues& v) {
    const core::ModelUnits& m = v.Model;
    RequireFinite({{"N", v.N},
                   {"Q", v.Q},
                   {"A", v.A},
                   {"As", v.As},
                   {"σc", v.sigmaC},
                   {"σs", v.sigmaS},
                   {"σe", v.sigmaE},
                   {"k", v.k},
                   {"ft", v.ft},
                   {"ratio", v.ratio}});
    const bool end = v.form == TextForm::End;
    // The end form shows the forces with their signs, the member form their sizes.
    const double N = end ? v.N : std::fabs(v.N);
    const double Q = end ? v.Q : std::fabs(v.Q);
    // The member form shows ft alone and leaves k out, so it suits rows with a factor of 1, as
    // WeldShearRows passes them.
    const std::string ft = end ? AllowableFactorText(m, v.k, v.ft) : U3(m, v.ft);
    Lines out;
    out.Add(StressLine(m, "　σc = ", N, Decimal1Text(v.A), v.sigmaC));
    out.Add(StressLine(m, "　σs = ", Q, Decimal1Text(v.As), v.sigmaS));
    out.Empty();
    out.Add("　√(σc^2+3*σs^2)/ft = " + Term(m, v.sigmaE, ft) + RatioEnd(v.ratio));
    return out.Take();
}

std::string ShearStressText(const ShearStressValues& v) {
    const core::ModelUnits& m = v.Model;
    RequireFinite({{"Q", v.Q},
                   {"As", v.As},
                   {"σs", v.sigmaS},
                   {"k", v.k},
                   {"fs", v.fs},
                   {"ratio", v.ratio}});
    const bool end = v.form == TextForm::End;
    // As is shown to three decimals only in the end form at the right end; otherwise to one.
    const std::string As = end && v.end == MemberEnd::Right ? Decimal3Text(v.As) : Decimal1Text(v.As);
    const std::string fs = end ? AllowableFactorText(m, v.k, v.fs) : U3(m, v.fs);
    Lines out;
    out.Add(StressLine(m, "　σs = ", std::fabs(v.Q), As, v.sigmaS));
    out.Empty();
    // σs is stored without √3, so the factor is written out before the numbers: σs = 0.5 and fs =
    // 1.6 read √3*0.500/1.600 = 0.541.
    out.Add("　√3*σs/fs = " + std::string("  √3*") + Term(m, v.sigmaS, fs) + RatioEnd(v.ratio));
    return out.Take();
}

std::string BendingStressText(const BendingStressValues& v) {
    const core::ModelUnits& m = v.Model;
    RequireFinite({{"M'", v.M100},
                   {"kZ", v.kZ},
                   {"Z", v.Z},
                   {"σb", v.sigmaB},
                   {"fb", v.fb},
                   {"ratio", v.ratio}});
    Lines out;
    // M100 already contains the factor 100 and has no sign, so unlike the other builders nothing
    // is applied here.
    out.Add(StressLine(m, "　σb = ", v.M100, ModulusFactorText(v.kZ, v.Z), v.sigmaB));
    out.Empty();
    out.Add("　σb/fb = " + Term(m, v.sigmaB, U3(m, v.fb)) + RatioEnd(v.ratio));
    return out.Take();
}

int CaseTextStore::CaseTextCount(int combination) const {
    // A combination outside the store has no texts, so callers may ask for any number without
    // testing it first.
    if (combination < 0 || combination >= CombinationBound()) return 0;
    return static_cast<int>(m_texts[static_cast<std::size_t>(combination)].size());
}

const std::string& CaseTextStore::CaseText(int combination, int entry) const {
    // Entries count from 1. An unknown combination has a count of 0, so this one test also covers
    // a bad combination and the indexing below stays within bounds.
    if (entry < 1 || entry > CaseTextCount(combination))
        ThrowSubscript(static_cast<std::size_t>(combination < 0 ? 0 : combination),
                       static_cast<std::size_t>(entry < 0 ? 0 : entry));
    // Returns a reference into the store, which a later AddUniqueText can invalidate when it grows
    // a vector.
    return m_texts[static_cast<std::size_t>(combination)][static_cast<std::size_t>(entry - 1)];
}

void AddUniqueText(CaseTextStore& store, int combination, const std::string& text) {
    // Tested before the conversion to an unsigned index, where -1 would become a huge size to grow
    // to.
    if (combination < 0) throw std::invalid_argument("AddUniqueText: negative load combination");
    std::string copy = text;
    // The first empty line goes: of the first CR LF CR LF, the first line end.
    const auto twoEnds = copy.find("\r\n\r\n");
    // Removing two characters takes one line end and leaves the other, so "A", an empty line and
    // "B" become "A" and "B" on successive lines. Only the first empty line goes.
    if (twoEnds != std::string::npos) copy.erase(twoEnds, 2);
    const auto c = static_cast<std::size_t>(combination);
    // Combination numbers are used directly as indexes, so numbers passed over get empty lists.
    if (c >= store.m_texts.size()) store.m_texts.resize(c + 1);
    auto& texts = store.m_texts[c];
    // The shortened texts are compared, since that is the form stored. Texts hold rounded numbers,
    // so two rows whose values differ only beyond the printed decimals share one entry. Other
    // combinations are not searched.
    for (const auto& entry : texts)
        if (entry == copy) return;
    texts.push_back(std::move(copy));
}

}  // namespace korvel::steel
