// The derivation texts of the steel checks: the lines that prove each check
// in the design listing (the stresses with the values they come from, then
// the ratio), the two factor formatters and the store of the distinct texts
// of each load combination.
//
// Inputs are in the engine's units: forces in t, moments in t·m, areas in
// cm², moduli in cm³, stresses in t/cm². Forces, moments and stresses are
// written in the output force unit of the designed model each value carries
// (its Model, analysis::ToOutputForce); lengths stay in cm. Every line, the
// last one included, ends with CrLf. The builders only format: the stresses, the
// allowable stresses and the ratio come from the check.
//
// A builder given a value that is not a finite number raises
// DerivationValueError (a KorvelError) and builds no text, so that neither
// NaN nor infinity reaches the listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model_units.h"
#include "platform/error.h"

namespace korvel::steel {

// A builder's input that is not a finite number; Name() is the input's name
// as the texts write it ("σbx", "N").
class DerivationValueError : public KorvelError {
public:
    explicit DerivationValueError(const std::string& name);
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// Tension or compression in the axial term of the box and pipe texts.
enum class AxialKind : std::int16_t { Tension = 1, Compression = 2 };
// The end form (at a member end, with a factor on the allowable stress) or
// the member form of a text.
enum class TextForm { End, Member };
enum class MemberEnd { Left, Right };

// The three number forms of the derivation texts: three decimals ("0.500"),
// one decimal ("123.4") and the factor form ("0.9", "1.25", "2.0").
std::string Decimal3Text(double v);
std::string Decimal1Text(double v);
std::string FactorText(double v);

// The allowable stress f in the output unit of the model, three decimals; with a factor
// other than 1 "(factor*f)": 0.9 and 1.6 t/cm² give "(0.9*1.600)".
std::string AllowableFactorText(const core::ModelUnits& model, double factor, double f);
// The section modulus Z with one decimal, not converted; with a factor other
// than 1 "(factor*Z)": 0.8 and 123.44 give "(0.8*123.4)".
std::string ModulusFactorText(double factor, double Z);

// Axial force with bending of box sections and circular pipes. N is tension
// positive and written as |N|; sigmaBy = 0 means bending about one axis.
struct AxialBendingValues {
    AxialKind kind = AxialKind::Tension;
    double N = 0;        // t
    double A = 0;        // cm²
    double Mx = 0;       // t·m
    double My = 0;       // t·m
    double Zx = 0;       // cm³
    double Zy = 0;       // cm³
    double sigmaA = 0;   // σt or σc, t/cm²
    double sigmaBx = 0;  // t/cm²
    double sigmaBy = 0;  // t/cm²
    double fa = 0;       // ft or fc, t/cm²
    double fb = 0;       // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string AxialBendingText(const AxialBendingValues& v);
// The same, with the two bending stresses summed as √(σbx²+σby²).
std::string AxialBendingPipeText(const AxialBendingValues& v);

// Axial force with bending of H sections, channels and angles, moments with
// their signs. TensionBendingText divides every stress by ft (fa) and writes
// N as passed; BendingMinusTensionText divides by fbx and fby and writes N as
// passed; CompressionBendingText writes -N, divides σc by fc (fa) and the
// bending stresses by fbx and fby.
struct OpenAxialBendingValues {
    double N = 0;        // t
    double A = 0;        // cm²
    double Mx = 0;       // t·m
    double My = 0;       // t·m
    double Zx = 0;       // cm³
    double Zy = 0;       // cm³
    double sigmaA = 0;   // σt or σc, t/cm²
    double sigmaBx = 0;  // t/cm²
    double sigmaBy = 0;  // t/cm²
    double fa = 0;       // ft or fc, t/cm²
    double fbx = 0;      // t/cm²
    double fby = 0;      // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string TensionBendingText(const OpenAxialBendingValues& v);
std::string BendingMinusTensionText(const OpenAxialBendingValues& v);
std::string CompressionBendingText(const OpenAxialBendingValues& v);

// A weld under bending alone; the moment is written as 100·|M|.
struct WeldBendingValues {
    double M = 0;       // t·m
    double Zw = 0;      // cm³
    double sigmaW = 0;  // t/cm²
    double k = 1;       // factor on fw
    double fw = 0;      // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string WeldBendingText(const WeldBendingValues& v);

// A weld under axial force and bending, |N| and 100·|M| written;
// sigmaWy = 0 means bending about one axis.
struct WeldAxialBendingValues {
    double N = 0;        // t
    double Aw = 0;       // cm²
    double Mx = 0;       // t·m
    double My = 0;       // t·m
    double Zwx = 0;      // cm³
    double Zwy = 0;      // cm³
    double sigmaC = 0;   // t/cm²
    double sigmaWx = 0;  // t/cm²
    double sigmaWy = 0;  // t/cm²
    double k = 1;        // factor on fw
    double fw = 0;       // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string WeldAxialBendingText(const WeldAxialBendingValues& v);
// The same with the two bending stresses summed as √(σwx²+σwy²).
std::string WeldAxialBendingPipeText(const WeldAxialBendingValues& v);

// Normal and shear stress together. The end form writes N and Q with their
// signs and the allowable stress with the factor k; the member form writes
// |N|, |Q| and ft alone (k is not used).
struct EquivalentStressValues {
    TextForm form = TextForm::Member;
    double N = 0;       // t
    double Q = 0;       // t
    double A = 0;       // cm²
    double As = 0;      // cm²
    double sigmaC = 0;  // t/cm²
    double sigmaS = 0;  // t/cm²
    double sigmaE = 0;  // √(σc²+3σs²) as the check computed it, t/cm²
    double k = 1;       // factor on ft, end form only
    double ft = 0;      // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string EquivalentStressText(const EquivalentStressValues& v);

// Shear: |Q| written; the end form at the right end writes As with three
// decimals, every other one decimal; the end form puts the factor k on fs.
struct ShearStressValues {
    TextForm form = TextForm::Member;
    MemberEnd end = MemberEnd::Left;  // end form only
    double Q = 0;                     // t
    double As = 0;                    // cm²
    double sigmaS = 0;                // t/cm²
    double k = 1;                     // factor on fs, end form only
    double fs = 0;                    // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string ShearStressText(const ShearStressValues& v);

// Bending alone; M100 is the moment already multiplied by 100 (t·cm).
struct BendingStressValues {
    double M100 = 0;    // t·cm
    double kZ = 1;      // factor on Z
    double Z = 0;       // cm³
    double sigmaB = 0;  // t/cm²
    double fb = 0;      // t/cm²
    double ratio = 0;
    core::ModelUnits Model;  // the output unit of the texts
};

std::string BendingStressText(const BendingStressValues& v);

// The distinct derivation texts of one member check, by load combination,
// each combination's texts in the order of their first appearance. Any
// combination from 0 up and any number of texts are kept.
class CaseTextStore {
public:
    // Texts held for the combination (0 for one never given a text).
    int CaseTextCount(int combination) const;
    // Entry 1 to CaseTextCount of the combination; KorvelError 9 otherwise.
    const std::string& CaseText(int combination, int entry) const;
    // One more than the highest combination that holds a text (0 when empty).
    int CombinationBound() const { return static_cast<int>(m_texts.size()); }

private:
    friend void AddUniqueText(CaseTextStore& store, int combination, const std::string& text);
    std::vector<std::vector<std::string>> m_texts;
};

// Adds a copy of the text, without its first empty line (the first line end
// of its first CR LF CR LF), to the combination unless an equal entry is
// there already. A negative combination raises std::invalid_argument.
void AddUniqueText(CaseTextStore& store, int combination, const std::string& text);

}  // namespace korvel::steel
