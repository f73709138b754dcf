/*
 * Builds the listing block for one checked steel member position and appends it to the listing.
 * SteelResultLines puts the lines together in printing order: section, section properties,
 * allowable stresses, the case texts if asked for, and the governing case with its verdict. The
 * shape code NN and the member kind ISS choose which helper lines appear. The helpers keep no
 * state and read the result record alone; stresses are converted to the output units of the
 * record's model as they are printed.
 */
#include "design/steel/result_block.h"

#include "analysis/results/output_units.h"
#include "design/common/listing_file.h"
#include "core/model_units.h"
#include "platform/numtext.h"
#include "platform/utility.h"

namespace korvel::steel {

namespace {

// x by the mask, right-aligned in w characters.
std::string W(double x, const char* mask, std::size_t w) {
    // Pads on the left so that dimensions line up: 400 with the mask ###0 and width 4 gets one
    // leading blank. A text longer than w is not cut, so it pushes the rest of the line to the
    // right.
    std::string s = numtext::FormatMask(x, mask);
    if (s.size() < w) s.insert(0, w - s.size(), ' ');
    return s;
}

std::string M(double x, const char* mask) { return FormatNumberText(x, mask); }

// A stress in the output unit of the designed model with its label.
std::string Stress(const core::ModelUnits& m, double x, const char* mask) {
    // Number and label both take their units from the same model, so they must be changed
    // together; x itself is expected in t/cm2, the label's starting unit.
    return FormatNumberText(analysis::ToOutputForce(m, x), mask) +
           analysis::ToOutputUnitLabel("(t/cm2)", m.OutputUnits, m.SmallForceUnit);
}

std::string SectionLine(const SteelResultRec& r, const std::string& weld) {
    std::string s;
    switch (r.NN) {
    case 1:
    case 4:
        s = " Ｈ - ";
        break;
    case 2:
        s = " φ- ";
        break;
    case 3:
    case 5:
        s = " □ - ";
        break;
    case 6:
    case 7:
        s = " ［ - ";
        break;
    default:
        s = " Ｌ - ";
        break;
    }
    switch (r.NN) {
    case 2:
        s += W(r.XC, "###0.0", 6) + " x " + W(r.XD, "#0.0", 4);
        break;
    case 3:
        s += W(r.NA, "##0", 3) + " x " + W(r.NB, "##0", 3) + " x " + W(r.XC, "#0.0", 4) + " x " + W(r.XD, "#0.0", 4);
        break;
    case 5:
        // Code 5 prints the same fields as code 3 with both pairs swapped: NA 300, NB 200, XC 9,
        // XD 12 read 300 x 200 x 9.0 x 12.0 for code 3, but 200 x 300 x 12.0 x 9.0 here.
        s += W(r.NB, "##0", 3) + " x " + W(r.NA, "##0", 3) + " x " + W(r.XD, "#0.0", 4) + " x " + W(r.XC, "#0.0", 4);
        break;
    default:
        s += W(r.NA, "###0", 4) + " x " + W(r.NB, "##0", 3) + " x " + W(r.XC, "#0.0", 4);
        // Codes 8 and 9, the angles, show a single thickness, so XD is left out for them.
        if (r.NN != 8 && r.NN != 9) s += " x " + W(r.XD, "#0.0", 4);
        break;
    }
    if (r.NN == 4 || r.NN == 5 || r.NN == 7 || r.NN == 9) s += " (弱軸)";
    s += weld + "   部材長=" + numtext::NormalisedText(r.ZL);
    if (r.NN <= 6) s += "(m)";
    return s;
}

std::string P1(const SteelResultRec& r) {
    return "　( A =" + M(r.A, "###0.0") + "(cm2)  As =" + M(r.As, "###0.0") + "(cm2)  Zx =" + M(r.Zx, "#####0") +
           "(cm3)  ix =" + M(r.ix, "#0.00") + "(cm)  iy =" + M(r.iy, "#0.00") + "(cm) )";
}
std::string P2(const SteelResultRec& r) {
    return "　( A =" + M(r.A, "###0.0") + "(cm2)  As =" + M(r.As, "###0.0") + "(cm2)  Zx =" + M(r.Zx, "#####0") +
           "(cm3)  Zy =" + M(r.Zy, "#####0") + "(cm3)  ix =" + M(r.ix, "#0.00") + "(cm)  iy =" + M(r.iy, "#0.00") +
           "(cm) )";
}
std::string P3(const SteelResultRec& r) {
    // Zj is not stored in the record but worked out here from the full Zx, not from Zx': a factor
    // of 0.9 and a Zx of 1000 print 900.
    return "　( A'=" + M(r.APrime, "###0.0") + "(cm2)  As'=" + M(r.AsPrime, "###0.0") + "(cm2)  Zx'=" +
           M(r.ZxPrime, "#####0") + "(cm3)  Zf =" + M(r.Zf, "#####0") + "(cm3)  Zj =" +
           M(r.ZjFactor * r.Zx, "#####0") + "(cm3)";
}
std::string P4(const SteelResultRec& r) {
    return "　( A'=" + M(r.APrime, "###0.0") + "(cm2)  As'=" + M(r.AsPrime, "###0.0") + "(cm2)  Zx'=" +
           M(r.ZxPrime, "#####0") + "(cm3) )";
}
// An angle beam's welded-end line without the primed values it never uses.
std::string P3Angle(const SteelResultRec& r) {
    return "　( Zf =" + M(r.Zf, "#####0") + "(cm3)  Zj =" + M(r.ZjFactor * r.Zx, "#####0") + "(cm3)";
}
std::string P5(const SteelResultRec& r) {
    return "　( A =" + M(r.A, "###0.0") + "(cm2)  Asx=" + M(r.As, "###0.0") + "(cm2)  Asy=" + M(r.Asy, "###0.0") +
           "(cm2)  Zx =" + M(r.Zx, "#####0") + "(cm3)  Zy =" + M(r.Zy, "#####0") + "(cm3) )";
}
std::string P6(const SteelResultRec& r) {
    return "  ( ix =" + M(r.ix, "#0.00") + "(cm)  iy =" + M(r.iy, "#0.00") + "(cm) )";
}

std::string FbDetail(const SteelResultRec& r) {
    // Goes with the lines that print r.fb; where ft is printed as the bending stress, these values
    // are left out.
    return "  ( Lb =" + M(r.Lb, "#0.000") + "(m)  C =" + M(r.C, "0.00") + "  i =" + M(r.iT, "#0.00") + "(cm) )";
}

}  // namespace

std::vector<std::string> SteelResultLines(const SteelResultRec& r) {
    const auto S = [&r](double x, const char* mask) { return Stress(r.Model, x, mask); };
    std::vector<std::string> out;
    std::string weld;
    switch (r.KWELD) {
    case 1:
        weld = "     〔 溶接部 =  両端 〕";
        break;
    case 2:
        weld = "     〔 溶接部 =  左端 〕";
        break;
    case 3:
        weld = "     〔 溶接部 =  右端 〕";
        break;
    case 4:
        weld = "     〔 溶接部    なし 〕";
        break;
    default:
        break;
    }
    // The blank line depends on the weld text, so a KWELD outside 1 to 4 gives neither.
    if (!weld.empty()) out.emplace_back();
    std::string label;
    // Only beams of codes 1, 6 and 8 name their position. With CHUU 0 the label goes in front of
    // the section line; otherwise a line of nine blanks is added and the label stays empty.
    if (r.ISS == 0 && (r.NN == 1 || r.NN == 6 || r.NN == 8)) {
        if (r.CHUU == 0) {
            if (r.Position == 1) label = "( 左端 ) ";
            if (r.Position == 2) label = "( 中央 ) ";
            if (r.Position == 3) label = "( 右端 ) ";
        } else {
            out.emplace_back(9, ' ');
        }
    }
    // An unknown shape code skips the section and property lines, but the stresses and the
    // governing result are still printed.
    const bool known = r.NN >= 1 && r.NN <= 9;
    if (known) {
        out.push_back(label + SectionLine(r, weld));
        out.emplace_back();
        const bool column = r.ISS != 0;
        switch (r.NN) {
        case 1:
        case 6:
            if (column) {
                out.push_back(P2(r));
                out.push_back(P4(r));
            } else {
                out.push_back(P1(r));
                out.push_back(P3(r));
            }
            break;
        case 8:
            // An angle: no welded-end values.
            if (column) {
                out.push_back(P2(r));
            } else {
                out.push_back(P1(r));
                out.push_back(P3Angle(r));
            }
            break;
        case 9:
            out.push_back(P2(r));
            break;
        case 2:
            out.push_back(P1(r));
            break;
        case 3:
        case 5:
            out.push_back(P5(r));
            out.push_back(P6(r));
            break;
        // Codes 4 and 7 end up here, as the check above lets only 1 to 9 through; they print the
        // same lines for beams and columns.
        default:
            out.push_back(P2(r));
            out.push_back(P4(r));
            break;
        }
    }
    // Multiplied in the record's own unit; the conversion to the output unit happens once, in S.
    const double fw = r.WeldFactor * r.ft;
    if (r.ISS == 1) {
        out.push_back("　ft =" + S(r.ft, "#0.000") + "  fw =" + S(fw, "##0.000") + "  fc =" + S(r.fc, "#0.000") +
                      "  ( λx =" + M(r.lambdaX, "##0") + "  λy =" + M(r.lambdaY, "##0") + " )");
        // The reduced fb stands in fbx for codes 1 and 6 and in fby for the weak-axis codes 4 and
        // 7, with ft in the other direction. Codes 2, 3 and 5 take ft in both, and codes 8 and 9
        // get no such line.
        switch (r.NN) {
        case 1:
        case 6:
            out.push_back("　fbx=" + S(r.fb, "#0.000") + FbDetail(r) + "   fby =" + S(r.ft, "#0.000"));
            break;
        case 2:
        case 3:
        case 5:
            out.push_back("　fbx=" + S(r.ft, "#0.000") + "  fby =" + S(r.ft, "#0.000"));
            break;
        case 4:
        case 7:
            out.push_back("　fbx=" + S(r.ft, "#0.000") + "  fby =" + S(r.fb, "#0.000") + FbDetail(r));
            break;
        default:
            break;
        }
    } else {
        out.push_back("　ft=" + S(r.ft, "#0.000") + "  fw=" + S(fw, "##0.000"));
        // Among beams, only codes 1 and 6 show the reduced fb with its details; for the other
        // codes ft stands as the bending stress.
        if (r.NN == 1 || r.NN == 6)
            out.push_back("　fb=" + S(r.fb, "#0.000") + FbDetail(r));
        else
            out.push_back("　fb=" + S(r.ft, "#0.000"));
    }
    if (!r.GoverningFbText.empty()) out.push_back(" (" + r.GoverningFbText + ")");
    if (r.AllCasePrint) {
        out.emplace_back();
        // Every combination in order, up to the first one without a text.
        for (int i = 1; r.CaseTexts != nullptr && i < r.CaseTexts->CombinationBound(); ++i) {
            const int n = r.CaseTexts->CaseTextCount(i);
            // The count is tested first, so text 1 is not asked for when a combination has none.
            // Stopping here also drops any later combinations, even if they hold texts.
            if (n == 0 || r.CaseTexts->CaseText(i, 1).empty()) break;
            for (int j = 1; j <= n; ++j) {
                out.push_back("  CASE = " + numtext::ShortForm(i) + "－" + numtext::ShortForm(j));
                out.push_back(r.CaseTexts->CaseText(i, j));
            }
        }
    }
    out.emplace_back();
    out.push_back(r.GoverningText);
    const std::string R = M(r.GoverningRatio, "##0.000");
    // Judged on the printed text, not on the raw ratio, so that number and verdict agree: 0.9996
    // prints 1.000 and is NG, 0.9994 prints 0.999 and is OK.
    const std::string V = numtext::Val(R) >= 1.0 ? " ≧ 1.0 → NG" : " ＜ 1.0 → OK";
    const std::string K = W(r.GoverningCase, "##", 2);
    // A kind outside 0 to 2 prints no ratio line, and the block then ends with the governing text.
    switch (r.GoverningKind) {
    case 0:
        out.push_back("  CASE =" + K + "          σ / f =" + R + V);
        break;
    case 1:
        out.push_back("  CASE =" + K + "         σeq/ f =" + R + V + "   " +
                      (r.ISS == 1 ? "( 相当応力にて決定 )" : "( せん断にて決定 )"));
        break;
    case 2:
        out.push_back("  CASE =" + K + "         σ / f =" + R + V + "   ( 溶接部にて決定 )");
        break;
    default:
        break;
    }
    return out;
}

void PrintSteelResult(const std::string& listingPath, const SteelResultRec& r) {
    // Blocks are appended, so they stand in the listing in the order of the calls.
    design::AppendListing(listingPath, SteelResultLines(r));
}

}  // namespace korvel::steel
