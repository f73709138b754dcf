// The result block of a designed RC member: prologue, column table, girder
// table, shear section entry, column shear lines and notes, girder shear lines
// and the append to the listing.
#include "design/rc/rc_result_print.h"

#include <cmath>
#include <string_view>

#include "analysis/results/output_units.h"
#include "core/model_units.h"
#include "design/common/listing_file.h"
#include "design/rc/rc_member_limits.h"
#include "design/rc/rebar_tables.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace {

using Lines = std::vector<std::string>;

// Text padded with blanks on the left to w Shift-JIS columns; never cut.
std::string Pad(const std::string& text, int w) {
    const int n = textfile::SjisWidth(text);
    return n >= w ? text : std::string(static_cast<std::size_t>(w - n), ' ') + text;
}

// R(x, m, w): x by the mask, right-aligned in w columns.
std::string R(double x, std::string_view mask, int w) { return Pad(numtext::FormatMask(x, mask), w); }

// T(x, m): x by the mask in the mask's width, rounded to fewer decimals when too wide.
std::string T(double x, std::string_view mask) { return FormatNumberText(x, mask); }

// The caption of the designed model's output unit for an engineering caption.
std::string U(const core::ModelUnits& m, const std::string& label) {
    return analysis::ToOutputUnitLabel(label, m.OutputUnits, m.SmallForceUnit);
}

// F(c, k): a design force in the output unit, nine columns.
std::string F(const RcResultRec& r, int c, int k) { return T(analysis::ToOutputForce(r.Model, r.DesignForces[c][k]), "#####0.00"); }

// Cases(k): the three stress cases of component k, 31 columns.
std::string Cases(const RcResultRec& r, int k) { return F(r, 1, k) + "  " + F(r, 2, k) + "  " + F(r, 3, k); }

// A force in t (or t·m) in the output unit by the mask.
std::string Force(const core::ModelUnits& m, double t, std::string_view mask) { return T(analysis::ToOutputForce(m, t), mask); }

// τ (kg/cm2) in the output unit: kg/cm2, or N/cm2 with SI output.
double OutputStress(const core::ModelUnits& m, double tau) {
    switch (m.OutputUnits) {
    case 0:
        return tau;
    case 1:
        return tau * m.UnitFactor;
    default:
        return 0.0;
    }
}

// τ of the shear lines: style A rounds and never cuts, style B may drop
// decimals to keep seven columns.
std::string StressA(const core::ModelUnits& m, double tau) { return R(OutputStress(m, tau), "###0.00", 7); }
std::string StressB(const core::ModelUnits& m, double tau) { return T(OutputStress(m, tau), "###0.00"); }
std::string AlphaA(double alpha) { return R(alpha, "0.00", 4); }
std::string AlphaB(double alpha) { return T(alpha, "0.00"); }

std::string StressUnit(const core::ModelUnits& m) { return U(m, "(kg/cm2)"); }

// The whole-number Fc of the tables: N/mm2 with SI output, else kg/cm2. The
// 0.0001 keeps a strength that went through the kg/cm2 conversion from
// printing one unit low.
double PrintedConcreteStrength(const core::ModelUnits& m, double fc) {
    if (m.OutputUnits == 1) return std::floor(fc * m.UnitFactor / 100 + 0.0001);
    return std::floor(fc + 0.0001);
}

double GradeNumber(int code) {
    std::int16_t grade = 0;
    RebarGradeNumber(code, grade);
    return grade;
}

std::string Fc(const RcResultRec& r, int gradeCode) {
    return "      Fc" + T(PrintedConcreteStrength(r.Model, r.ConcreteStrength), "###0") + "  主筋 SD" +
           T(GradeNumber(gradeCode), "##0");
}

// Bar count, "-D" and nominal size: seven columns.
std::string Bars(const RcResultRec& r, int p, int l) {
    return R(r.BarCount[p][l], "##0", 3) + "-D" + R(r.MainBarNominalSize, "#0", 2);
}

// The frame and force table shared by both member kinds up to line 5.
void Head(Lines& out, const RcResultRec& r, const char* kind) {
    out.emplace_back();
    out.emplace_back();
    out.emplace_back("+------------------+");
    out.push_back("| ELEM " + R(r.ElementNumber, "###0", 4) + " ( " + kind + " ) |");
    out.push_back("+------------------+       L         L+E        L-E      材長       =" + R(r.MemberLength, "#0.000", 6) +
                  " (m)");
}

// ---- Column table ---------------------------------------------------------

std::string ColumnBarRow(const RcResultRec& r) {
    return "|   " + R(r.RequiredBarArea[1][1], "##0.00", 6) + "       " + R(r.RequiredBarArea[3][1], "##0.00", 6) +
           "   | |   " + Bars(r, 1, 1) + "      " + Bars(r, 3, 1) + "  |";
}

std::string ColumnMuCells(const RcResultRec& r, int j) {
    return R(r.ColumnFaceMuBottom[j], "##0.00", 6) + "       " + R(r.ColumnFaceMuTop[j], "##0.00", 6) + "   | |   " +
           R(r.ColumnCentreMuBottom[j], "##0.00", 6) + "       " + R(r.ColumnCentreMuTop[j], "##0.00", 6) + "   |";
}

// ---- Ultimate moments in an output unit other than t·m --------------------
//
// The ultimate moments follow the forces' output unit; with any unit but t·m
// their cells are widened to 14 columns and the unit is named in the
// headings, so that 1,000 kN·m and moments in N·m fit in the frame.

bool MomentsInTonMetres(const core::ModelUnits& m) {
    return m.OutputUnits == 0 && analysis::SmallUnitFlag(m.SmallForceUnit) == 0;
}

constexpr int kWideMuCell = 14;

// One widened moment cell: the moment in the output unit, right-aligned.
std::string WideMu(const core::ModelUnits& m, double tm) {
    return " " + R(analysis::ToOutputForce(m, tm), "##0.00", kWideMuCell - 3) + "  ";
}

// text centred in w columns (a longer text stays whole).
std::string Centred(const std::string& text, int w) {
    const int n = textfile::SjisWidth(text);
    if (n >= w) return text;
    const int left = (w - n) / 2;
    return std::string(static_cast<std::size_t>(left), ' ') + text +
           std::string(static_cast<std::size_t>(w - n - left), ' ');
}

// text padded with blanks on the right to w columns.
std::string Filled(const std::string& text, int w) {
    const int n = textfile::SjisWidth(text);
    return n >= w ? text : text + std::string(static_cast<std::size_t>(w - n), ' ');
}

// "-" × n around a label: the top rule of one widened cell.
std::string WideRule(const std::string& label) {
    const int n = kWideMuCell - textfile::SjisWidth(label) - 2;
    return std::string(static_cast<std::size_t>(n / 2), '-') + " " + label + " " +
           std::string(static_cast<std::size_t>(n - n / 2), '-');
}

std::string Dashes() { return std::string(kWideMuCell, '-'); }

// The two headings "フェース Mu" and "芯 Mu" with the unit, each centred over
// its pair of cells.
std::string WideMuHeadings(const core::ModelUnits& m, int gap) {
    const std::string unit = zentil::TrimBlanks(U(m, "(t･m)"));
    const int pair = 2 * kWideMuCell + 3;
    const std::string line = Centred("**  フェース Mu " + unit + "  **", pair) +
                             std::string(static_cast<std::size_t>(gap), ' ') + Centred("**  芯 Mu " + unit + "  **", pair);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::string WideColumnMuCells(const RcResultRec& r, int j) {
    return WideMu(r.Model, r.ColumnFaceMuBottom[j]) + " " + WideMu(r.Model, r.ColumnFaceMuTop[j]) + "| |" +
           WideMu(r.Model, r.ColumnCentreMuBottom[j]) + " " + WideMu(r.Model, r.ColumnCentreMuTop[j]) + "|";
}

std::string WideGirderMuCells(const core::ModelUnits& m, double faceLeft, double faceRight, double centreLeft,
                              double centreRight) {
    return " |" + WideMu(m, faceLeft) + "|" + WideMu(m, faceRight) + "|  |" + WideMu(m, centreLeft) + "|" +
           WideMu(m, centreRight) + "|";
}

void ColumnTable(Lines& out, const RcResultRec& r) {
    const std::string moment = "  " + U(r.Model, "(t･m)") + "  ";
    const std::string force = "  " + U(r.Model, "(t)") + "  ";
    Head(out, r, "柱");
    out.push_back("    M(下)" + moment + Cases(r, 1) + "      剛域 (下)  =" + T(r.RigidZoneStart, "#0.000") + " (m)");
    out.push_back("    M(中)" + moment + Cases(r, 2) + "      剛域 (上)  =" + T(r.RigidZoneEnd, "#0.000") + " (m)");
    out.push_back("    M(上)" + moment + Cases(r, 3));
    out.push_back("    N(下)" + force + Cases(r, 7));
    out.push_back("    N(上)" + force + Cases(r, 4) + "      B * D = " + T(r.SectionWidth, "##0") + " * " +
                  zentil::TrimBlanks(T(r.SectionDepth, "###0")) + " (cm)");
    out.push_back("    Q(下)" + force + Cases(r, 5));
    out.push_back("    Q(上)" + force + Cases(r, 6) + Fc(r, r.ColumnBarGrade));
    out.emplace_back();
    if (r.ColumnShearFormula > 1 && !MomentsInTonMetres(r.Model)) {
        const std::string pair = "+" + WideRule("柱脚") + "+" + WideRule("柱頭") + "+";
        const std::string closed = "+" + Dashes() + "+" + Dashes() + "+";
        out.push_back(Filled("      **   鉄筋量   **             **  配筋  **", 71) + WideMuHeadings(r.Model, 1));
        out.push_back("+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+         +------" + pair + " " + pair);
        out.push_back(ColumnBarRow(r) + "         | 圧縮 |" + WideColumnMuCells(r, 1));
        out.push_back("+------------+------------+ +------------+------------+         | 引張 |" + WideColumnMuCells(r, 2));
        out.push_back(std::string(64, ' ') + "+------" + closed + " " + closed);
        out.emplace_back();
        out.emplace_back();
    } else if (r.ColumnShearFormula > 1) {
        out.emplace_back(
            "      **   鉄筋量   **             **  配筋  **                                 **   フェース Mu  **"
            "          **  芯 Mu   **");
        out.emplace_back(
            "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+         +------+--- 柱脚 ---+--- 柱頭 ---+"
            " +--- 柱脚 ---+--- 柱頭 ---+");
        out.push_back(ColumnBarRow(r) + "         | 圧縮 |   " + ColumnMuCells(r, 1));
        out.push_back("+------------+------------+ +------------+------------+         | 引張 |   " + ColumnMuCells(r, 2));
        out.push_back(std::string(64, ' ') + "+------+------------+------------+ +------------+------------+");
        out.emplace_back();
        out.emplace_back();
    } else {
        out.emplace_back("      **   鉄筋量   **             **  配筋  **        ");
        out.emplace_back("+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+");
        out.push_back(ColumnBarRow(r));
        out.emplace_back("+------------+------------+ +------------+------------+");
    }
}

// ---- Girder table ---------------------------------------------------------

std::string GirderBarRow(const RcResultRec& r, int l) {
    return std::string(l == 1 ? "| 上筋 | " : "| 下筋 | ") + R(r.RequiredBarArea[1][l], "##0.00", 6) + "     " +
           R(r.RequiredBarArea[2][l], "##0.00", 6) + "     " + R(r.RequiredBarArea[3][l], "##0.00", 6) + "   |  | " +
           Bars(r, 1, l) + "    " + Bars(r, 2, l) + "    " + Bars(r, 3, l) + "  |";
}

std::string GirderMuCells(double faceLeft, double faceRight, double centreLeft, double centreRight) {
    return " | " + R(faceLeft, "###0.00", 7) + "  | " + R(faceRight, "###0.00", 7) + "  |  | " + R(centreLeft, "###0.00", 7) +
           "  | " + R(centreRight, "###0.00", 7) + "  |";
}

// The slab-bar strength in its shortest form with its unit: N/mm2 with SI
// output, else t/cm2 as held.
std::string SlabBarStrengthText(const core::ModelUnits& m, double strength) {
    if (m.OutputUnits == 1)
        return numtext::ShortForm(strength * m.UnitFactor * 1000 / 100) + " (N/mm2)";
    return numtext::ShortForm(strength) + " (t/cm2)";
}

void GirderTable(Lines& out, const RcResultRec& r) {
    const std::string moment = "  " + U(r.Model, "(t･m)") + "  ";
    const std::string force = "  " + U(r.Model, "(t)") + "  ";
    const bool wide = r.GirderShearFormula > 1;
    Head(out, r, "梁");
    out.push_back("    M(左)" + moment + Cases(r, 1) + "      剛域 (左)  =" + T(r.RigidZoneStart, "#0.000") + " (m)");
    out.push_back("    M(中)" + moment + Cases(r, 2) + "      剛域 (右)  =" + T(r.RigidZoneEnd, "#0.000") + " (m)");
    out.push_back("    M(右)" + moment + Cases(r, 3) + "      B * D      =" + T(r.SectionWidth, "###0") + " * " +
                  T(r.SectionDepth, "###0") + " (cm)");
    std::string shearLeft = "    Q(左)" + force + Cases(r, 5);
    if (wide)
        shearLeft += "      sAt =" + T(r.SlabBarArea, "##0.00") + " (cm2)" + "  ft = " + SlabBarStrengthText(r.Model, r.SlabBarStrength);
    out.push_back(shearLeft);
    out.push_back("    Q(右)" + force + Cases(r, 6) + Fc(r, r.GirderBarGrade));
    out.emplace_back();
    if (wide && !MomentsInTonMetres(r.Model)) {
        const std::string pair = "+" + WideRule("左") + "+" + WideRule("右") + "+";
        const std::string closed = "+" + Dashes() + "+" + Dashes() + "+";
        out.push_back(Filled("                 **  鉄筋量  **                       **  配筋  **", 78) +
                      WideMuHeadings(r.Model, 2));
        out.push_back("+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+ " + pair + "  " +
                      pair);
        out.push_back(GirderBarRow(r, 1) + WideGirderMuCells(r.Model, r.GirderFaceMuTopLeft, r.GirderFaceMuTopRight,
                                                             r.GirderCentreMuTopLeft, r.GirderCentreMuTopRight));
        out.push_back(GirderBarRow(r, 2) + WideGirderMuCells(r.Model, r.GirderFaceMuBottomLeft, r.GirderFaceMuBottomRight,
                                                             r.GirderCentreMuBottomLeft, r.GirderCentreMuBottomRight));
        out.push_back("+------+----------+----------+----------+  +----------+----------+----------+ " + closed + "  " +
                      closed);
    } else if (wide) {
        out.emplace_back(
            "                 **  鉄筋量  **                       **  配筋  **              **  フェース Mu  **"
            "        **  芯 Mu  **");
        out.emplace_back(
            "+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+ +--- 左 ---+--- 右 ---+"
            "  +--- 左 ---+--- 右 ---+");
        out.push_back(GirderBarRow(r, 1) + GirderMuCells(r.GirderFaceMuTopLeft, r.GirderFaceMuTopRight,
                                                         r.GirderCentreMuTopLeft, r.GirderCentreMuTopRight));
        out.push_back(GirderBarRow(r, 2) + GirderMuCells(r.GirderFaceMuBottomLeft, r.GirderFaceMuBottomRight,
                                                         r.GirderCentreMuBottomLeft, r.GirderCentreMuBottomRight));
        out.emplace_back(
            "+------+----------+----------+----------+  +----------+----------+----------+ +----------+----------+"
            "  +----------+----------+");
    } else {
        out.emplace_back("                 **  鉄筋量  **                       **  配筋  **           ");
        out.emplace_back("+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+");
        out.push_back(GirderBarRow(r, 1));
        out.push_back(GirderBarRow(r, 2));
        out.emplace_back("+------+----------+----------+----------+  +----------+----------+----------+");
        out.emplace_back();
    }
}

// ---- Shear lines ----------------------------------------------------------

// The hoop or stirrup bar from its size code: 1..3 deformed bars, 4..6
// high-strength shear bars; any other code leaves the caller's values.
void LookUpShearBar(RcResultRec& r, int code) {
    if (code >= 1 && code <= 3)
        MainBarSize(code, r.ShearBarArea, r.ShearBarNominalSize);
    else if (code >= 4 && code <= 6)
        ShearBarSize(code - 3, r.ShearBarArea, r.ShearBarNominalSize);
}

// ---- Notes ------------------------------------------------------------------

const char* const kAxialCapacityShortText = "軸耐力 不足";

// A note line of the block: its lead and the text.
std::string Note(const std::string& text) { return std::string(31, ' ') + "注意   " + text; }

// What the member cannot hold, a note each: the main bars of a face beyond
// the two layers its width holds, and a required pw above 1.2 % at an end.
Lines BuildNotes(const RcResultRec& r) {
    struct Place {
        int position, side;
        const char* label;
    };
    static const Place columnPlaces[] = {{1, 1, "(柱脚)"}, {3, 1, "(柱頭)"}};
    static const Place girderPlaces[] = {{1, 1, "(左端 上筋)"}, {2, 1, "(中央 上筋)"}, {3, 1, "(右端 上筋)"},
                                         {1, 2, "(左端 下筋)"}, {2, 2, "(中央 下筋)"}, {3, 2, "(右端 下筋)"}};
    const bool column = r.MemberKind == 1;
    Lines notes;
    auto bars = [&](const Place& p) {
        const std::int32_t count = r.BarCount[p.position][p.side];
        if (count == 0 || RcBarsFit(count, r.BarsPerFaceLimit)) return;
        const std::int64_t over = static_cast<std::int64_t>(count) - r.BarsPerFaceLimit;
        auto whole = [](std::int64_t v) { return numtext::ShortForm(static_cast<double>(v)); };
        notes.push_back(Note("主筋 納まり 不足   " + std::string(p.label) + "  " + whole(count) + "-D" +
                             whole(r.MainBarNominalSize) + " ＞ 2段 " + whole(r.BarsPerFaceLimit) + " 本まで (" +
                             whole(over) + " 本 超過)"));
    };
    if (column)
        for (const Place& p : columnPlaces) bars(p);
    else
        for (const Place& p : girderPlaces) bars(p);
    for (int e = 1; e <= 2; ++e) {
        const double pw = r.ShearBarRatio[e];
        if (!RcShearBarRatioBeyondLimit(pw)) continue;
        const char* label = column ? (e == 1 ? "(柱脚)" : "(柱頭)") : (e == 1 ? "(左端)" : "(右端)");
        const double percent = RcPrintedShearBarPercent(pw);
        notes.push_back(Note("せん断耐力 不足   " + std::string(label) + "  必要 Pw = " +
                             numtext::FormatMask(percent, "0.000") + " % ＞ " +
                             numtext::FormatMask(kRcShearBarPercentLimit, "0.000") + " % (" +
                             numtext::FormatMask(percent - kRcShearBarPercentLimit, "0.000") + " % 超過)"));
    }
    return notes;
}

// The hoop or stirrup line: legs, bar, spacing (mm) and pw in per cent.
std::string ShearBarLine(const RcResultRec& r, int legs, double spacing, double ratio) {
    return std::string(44, ' ') + R(legs, "#", 1) + (r.HighStrengthShearBars == 1 ? " - U" : " - D") +
           R(r.ShearBarNominalSize, "#0", 2) + "   ＠" + R(spacing, "##0", 3) + "   Pw = " + R(100 * ratio, "0.000", 5) +
           " %";
}

// The long-term line: the magnitude of the long-term end shear.
std::string LongTermLine(const RcResultRec& r, const char* label, int e, const std::string& tau, const std::string& alpha) {
    return label + T(std::fabs(analysis::ToOutputForce(r.Model, r.DesignForces[1][4 + e])), "###0.00") + U(r.Model, "(t)") +
           "   τ=" + tau + StressUnit(r.Model) + "    α= " + alpha;
}

// The short-term line: the signed design shear, with or without its unit.
std::string ShortTermLine(const RcResultRec& r, const char* label, int e, bool unit, const std::string& alpha) {
    return label + Force(r.Model, r.ShortTermDesignShear[e], "###0.00") + (unit ? U(r.Model, "(t)") : std::string()) +
           "   τ=" + StressB(r.Model, r.ShearStressTable[2][e]) + StressUnit(r.Model) + "    α= " + alpha;
}

// The shear lines of one column end (e 1 foot, 2 head) before its hoop line;
// false when the stress combination prints none.
bool ColumnEndLines(Lines& out, const RcResultRec& r, int e) {
    const char* ql = e == 1 ? "(柱脚)  QL=" : "(柱頭)  QL=";
    const char* qs = e == 1 ? "(柱脚)  Qs=" : "(柱頭)  Qs=";
    switch (r.StressCombination) {
    case 1:
        out.push_back(LongTermLine(r, ql, e, StressA(r.Model, r.ShearStressTable[1][e]), AlphaA(r.ShearAlphaTable[1][e])));
        break;
    case 2:
        out.push_back(ShortTermLine(r, qs, e, false, AlphaB(r.ShearAlphaTable[2][e])));
        break;
    case 3:
        out.push_back(LongTermLine(r, ql, e, StressB(r.Model, r.ShearStressTable[1][e]), AlphaA(r.ShearAlphaTable[1][e])));
        out.push_back(ShortTermLine(r, "        Qs=", e, true, AlphaA(r.ShearAlphaTable[2][e])));
        break;
    default:
        return false;
    }
    if (r.ColumnShearFormula > 1) {
        const double N = r.DesignForces[1][e == 1 ? 7 : 4];  // long-term axial force at this end, t
        out.push_back("        N =" + Force(r.Model, N + r.AdditionalAxialForce[1], "#####0.00") + U(r.Model, "(t)") +
                      " & " + Force(r.Model, N + r.AdditionalAxialForce[2], "#####0.00") + U(r.Model, "(t)"));
        std::string qo = "        Qo = " + Force(r.Model, r.LongTermShearMean, "###0.00") + U(r.Model, "(t)") +
                         "   Qy = " + Force(r.Model, r.MuShearForward, "##0.00") + U(r.Model, "(t)");
        if (r.StressCombination != 1) qo += "   Ag =" + R(r.TotalBarArea, "###0.00", 7);
        out.push_back(qo);
    }
    return true;
}

void ColumnShearLines(Lines& out, RcResultRec& r) {
    LookUpShearBar(r, r.ColumnHoopSize);
    if (ColumnEndLines(out, r, 1)) {
        out.push_back(ShearBarLine(r, r.ShearBarLegsStart, r.ShearBarSpacingStart, r.ShearBarRatio[1]));
        out.emplace_back();
    }
    ColumnEndLines(out, r, 2);
    out.push_back(ShearBarLine(r, r.ShearBarLegsEnd, r.ShearBarSpacingEnd, r.ShearBarRatio[2]));
    Lines notes;
    if (r.ShearDesignStatus == 2 || r.AxialCapacityShort) notes.push_back(Note(kAxialCapacityShortText));
    if (!r.BarCountNote.empty()) notes.push_back(Note(r.BarCountNote));
    for (std::string& note : BuildNotes(r)) notes.push_back(std::move(note));
    for (std::string& note : notes) {
        out.emplace_back();
        out.push_back(std::move(note));
    }
    out.emplace_back();
}

// The shear lines of one girder end (e 1 left, 2 right) and its stirrup line.
void GirderEndLines(Lines& out, const RcResultRec& r, int e) {
    const char* ql = e == 1 ? "(左端)  QL=" : "(右端)  QL=";
    const char* qs = e == 1 ? "(左端)  Qs=" : "(右端)                                      Qs=";
    const std::string tauL = StressB(r.Model, r.ShearStressTable[1][e]);
    switch (r.StressCombination) {
    case 1:
        out.push_back(LongTermLine(r, ql, e, tauL, AlphaA(r.ShearAlphaTable[1][e])));
        out.emplace_back();
        break;
    case 2:
        out.push_back(ShortTermLine(r, qs, e, true, AlphaA(r.ShearAlphaTable[2][e])));
        break;
    case 3:
        out.push_back(LongTermLine(r, ql, e, tauL, AlphaA(r.ShearAlphaTable[1][e])));
        out.push_back(ShortTermLine(r, "        Qs=", e, true, AlphaA(r.ShearAlphaTable[2][e])));
        break;
    default:
        break;
    }
    if (r.GirderShearFormula > 1)
        out.push_back("        Qo = " + Force(r.Model, r.LongTermShearMean, "###0.00") + U(r.Model, "(t)") +
                      (e == 1 ? "       Qy (→) = " : "       Qy (←) = ") +
                      Force(r.Model, e == 1 ? r.MuShearForward : r.MuShearBackward, "##0.00") + U(r.Model, "(t)"));
    if (e == 1)
        out.push_back(ShearBarLine(r, r.ShearBarLegsStart, r.ShearBarSpacingStart, r.ShearBarRatio[1]));
    else
        out.push_back(ShearBarLine(r, r.ShearBarLegsEnd, r.ShearBarSpacingEnd, r.ShearBarRatio[2]));
    out.emplace_back();
}

void GirderShearLines(Lines& out, RcResultRec& r) {
    LookUpShearBar(r, r.GirderStirrupSize);
    GirderEndLines(out, r, 1);
    GirderEndLines(out, r, 2);
    for (std::string& note : BuildNotes(r)) {
        out.push_back(std::move(note));
        out.emplace_back();
    }
}

}  // namespace

std::vector<std::string> RcResultLines(RcResultRec& r) {
    Lines out;
    const bool column = r.MemberKind == 1;
    if (column)
        ColumnTable(out, r);
    else
        GirderTable(out, r);
    if (r.ShearDesignStatus == 1) {
        out.emplace_back("   ***  長期せん断設計 できない     τ > α*fs   ***");
        // What else the member cannot hold; its shear was not designed.
        Lines notes;
        if (column && r.AxialCapacityShort) notes.push_back(Note(kAxialCapacityShortText));
        for (std::string& note : BuildNotes(r)) notes.push_back(std::move(note));
        for (std::string& note : notes) {
            out.emplace_back();
            out.push_back(std::move(note));
        }
        out.insert(out.end(), 3, std::string());
    } else if (column) {
        ColumnShearLines(out, r);
    } else {
        GirderShearLines(out, r);
    }
    return out;
}

void PrintRcResult(const std::string& ListingPath, RcResultRec& record) {
    design::AppendListing(ListingPath, RcResultLines(record));
}

}  // namespace korvel::design::rc
