/*
 * Checks one steel member, from its input row to its entries in the ratio table and its blocks in
 * the listing. CheckSteelMemberBy copies the row into a SteelMemberCheck, which carries the state
 * from step to step. RunCheck then tests the input rules, combines the forces and goes through the
 * positions, calling the given steps at each. A broken rule comes back as a MemberDataError with a
 * message and the offending values, while a numeric fault is thrown and ends in an error block as
 * well. MemberRowInputError runs the row's rules alone and prints nothing.
 */
#include "design/steel/member_check.h"

#include <cmath>

#include "core/model.h"
#include "design/common/design_limits.h"
#include "design/common/listing_file.h"
#include "design/steel/check_rows.h"
#include "design/steel/steel_grades.h"
#include "design/steel/steel_ratio.h"
#include "platform/numtext.h"

namespace korvel::steel {

namespace {

// Detail numbers: integers plainly, reals in the short form.
std::string I(long long v) { return numtext::FormatPattern("#", v); }
std::string R(double v) { return numtext::ShortForm(v); }
std::string P(int p) { return "(" + I(p) + ")"; }

// Rounds a dimension to a whole number. A value TryRoundInt32 refuses raises SteelCheckFault with
// the field and position, and a non-finite one is written as "?", as in "NA(2) = ?".
std::int32_t RoundMm(double v, const char* name, int p) {
    const auto r = numtext::TryRoundInt32(v);
    if (!r) throw SteelCheckFault(std::string(name) + P(p) + " = " + (std::isfinite(v) ? R(v) : std::string("?")));
    return *r;
}

bool ZeroOrOne(int v) { return v == 0 || v == 1; }

std::optional<MemberDataError> Error(const char* message, const std::string& detail) {
    return MemberDataError{message, detail};
}

// The counts must be proved positive before the sizes are worked out: a count of -1 would become 0
// after the cast and the added 1, and every table would look large enough.
std::optional<MemberDataError> ConditionError(const SteelMemberCheck& c, const SteelCondRec& cond,
                                              const SteelMemberRec& m) {
    if (c.NLoad <= 0) return Error("荷重ケース数が０以下です.", "NLoad = " + I(c.NLoad));
    if (c.NEND <= 0) return Error("断算ケース数が不正です.", "NEND = " + I(c.NEND));
    // Cases and combinations are numbered from 1, hence the extra row and column: NLoad = 3 and
    // NEND = 5 need a Factor table of at least 6 rows by 4 columns.
    const auto nLoad = static_cast<std::size_t>(c.NLoad) + 1;
    const auto nEnd = static_cast<std::size_t>(c.NEND) + 1;
    if (cond.Factor.Rows() < nEnd || cond.Factor.Cols() < nLoad || cond.FaceFlag.size() < nLoad ||
        m.Forces.Rows() < nLoad || m.Forces.Cols() < 11 || m.AxialCorr.size() < nLoad)
        return Error("荷重ケースまたは組合せのデータが不足しています.",
                     "NLoad = " + I(c.NLoad) + "  NEND = " + I(c.NEND));
    if (!ZeroOrOne(c.IWELD)) return Error("端部溶接低減フラグが０，１以外です.", "IWELD = " + I(c.IWELD));
    if (!ZeroOrOne(c.IHABA)) return Error("幅厚比考慮フラグが０，１以外です.", "IHABA = " + I(c.IHABA));
    if (!ZeroOrOne(c.JFace)) return Error("フェ-ス応力採用フラグが０，１以外です.", "JFace = " + I(c.JFace));
    if (!ZeroOrOne(c.KWEB)) return Error("端部断面係数ウエブ考慮フラグが０，１以外です.", "KWEB = " + I(c.KWEB));
    return std::nullopt;
}

// The rules of the member row itself.
std::optional<MemberDataError> RowError(const SteelMemberCheck& c) {
    if (c.ZL <= 0) return Error("材長が０以下です.", "ZL = " + R(c.ZL));
    if (!ZeroOrOne(c.ISS)) return Error("部材種別が0,1以外です.", "ISS = " + I(c.ISS));
    // IsMy and IsN are tested only where ISS is 1; with ISS = 0 they may hold any value without an
    // error.
    if (c.ISS == 1 && !ZeroOrOne(c.IsMy)) return Error("直交応力考慮フラグが0,1以外です.", "IsMy = " + I(c.IsMy));
    if (c.ISS == 1 && !ZeroOrOne(c.IsN)) return Error("軸力修正フラグが0,1以外です.", "IsN = " + I(c.IsN));
    if (!ZeroOrOne(c.CHUU)) return Error("端部中央区別フラグが0,1以外です.", "CHUU = " + I(c.CHUU));
    if (c.JFace == 1) {
        if (c.XA < 0) return Error("Ｉ端フェース長が負です.", "XA = " + R(c.XA));
        if (c.XB < 0) return Error("Ｊ端フェース長が負です.", "XB = " + R(c.XB));
        // Some length must remain between the two faces: XA = 2 and XB = 3 are refused for ZL = 5,
        // since equality counts as an error.
        if (c.XA + c.XB >= c.ZL)
            return Error("フェース長の合計が材長以上です.",
                         "XA = " + R(c.XA) + "  XB = " + R(c.XB) + "  ZL = " + R(c.ZL));
    }
    if (c.KWELD < 1 || c.KWELD > 4) return Error("溶接位置フラグが1,2,3,4以外です.", "KWELD = " + I(c.KWELD));
    return std::nullopt;
}

// The dimension rules of one section position.
std::optional<MemberDataError> DimensionError(const SteelMemberCheck& c, int p) {
    const auto i = static_cast<std::size_t>(p);
    const double NA = c.NA[i], NB = c.NB[i], XC = c.XC[i], XD = c.XD[i], RR = c.RR[i];
    const std::string q = P(p);
    const std::string na = "NA" + q + " = " + I(c.NA[i]);
    const std::string nb = "NB" + q + " = " + I(c.NB[i]);
    const std::string xc = "XC" + q + " = " + R(XC);
    const std::string xd = "XD" + q + " = " + R(XD);
    const std::string rr = "RR" + q + " = " + R(RR);
    // Each value is tested for a negative sign before it is compared with another. A position left
    // all zero passes the sign tests and is refused by a comparison such as 2*XD >= NA, because 0
    // >= 0 holds.
    switch (c.NN) {
    case 0:
        return std::nullopt;
    case 1:
    case 4:
    case 6:
    case 7: {
        const bool h = c.NN == 1 || c.NN == 4;
        if (NA < 0) return Error("せいが負です.", na);
        if (NB < 0) return Error("はばが負です.", nb);
        if (XC < 0) return Error(h ? "ウェブ厚が負です." : "ｔ１厚が負です.", xc);
        if (XD < 0) return Error(h ? "フランジ厚が負です." : "ｔ２厚が負です.", xd);
        if (2 * XD >= NA) return Error(h ? "フランジ厚ほかが不正です." : "ｔ２厚が不正です.", "2*XD" + q + " = " + R(2 * XD) + "  " + na);
        if (XC >= NB) return Error(h ? "ウェブ厚が不正です." : "ｔ１厚が不正です.", xc + "  " + nb);
        if (RR < 0) return Error("フィレット半径が負です.", rr);
        const char* fillet = h ? "フィレット半径が不正です." : "フィレット半径ほかが不正です.";
        // The two fillets and the web must fit within the width, and below the two fillets and
        // both flanges within the depth. With NA = 400, NB = 200, XC = 8, XD = 13 and RR = 16 the
        // sums are 40 and 58, so both tests pass.
        if (2 * RR + XC >= NB) return Error(fillet, "2*RR" + q + "+XC" + q + " = " + R(2 * RR + XC) + "  " + nb);
        if (2 * RR + 2 * XD >= NA)
            return Error(fillet, "2*RR" + q + "+2*XD" + q + " = " + R(2 * RR + 2 * XD) + "  " + na);
        return std::nullopt;
    }
    // Here XC is the diameter and XD the wall thickness; NA and NB are not looked at.
    case 2:
        if (XC < 0) return Error("直径が負です.", xc);
        if (XD < 0) return Error("板厚が負です.", xd);
        if (2 * XD >= XC) return Error("板厚ほかが不正です.", "2*XD" + q + " = " + R(2 * XD) + "  " + xc);
        return std::nullopt;
    case 3:
    case 5: {
        if (NA < 0) return Error("せいが負です.", na);
        if (NB < 0) return Error("はばが負です.", nb);
        if (XC < 0) return Error("ウェブ厚が負です.", xc);
        if (XD < 0) return Error("フランジ厚が負です.", xd);
        if (2 * XD >= NA) return Error("フランジ厚が不正です.", "2*XD" + q + " = " + R(2 * XD) + "  " + na);
        if (2 * XC >= NB) return Error("ウェブ厚が不正です.", "2*XC" + q + " = " + R(2 * XC) + "  " + nb);
        // The corner radius is tested only for a square section of one thickness; otherwise RR is
        // accepted as it is. With NB = 200 and XC = 9 the radius must stay below 91.
        if (XC == XD && NA == NB) {
            if (RR < 0) return Error("コーナー半径が負です.", rr);
            if (RR + XC >= 0.5 * NB)
                return Error("コーナー半径が不正です.",
                             "RR" + q + "+XC" + q + " = " + R(RR + XC) + "  0.5*NB" + q + " = " + R(0.5 * NB));
            if (RR + XD >= 0.5 * NA)
                return Error("コーナー半径が不正です.",
                             "RR" + q + "+XD" + q + " = " + R(RR + XD) + "  0.5*NA" + q + " = " + R(0.5 * NA));
        }
        return std::nullopt;
    }
    case 8:
    case 9:
        if (NA < 0) return Error("せいが負です.", na);
        if (NB < 0) return Error("はばが負です.", nb);
        if (XC < 0) return Error("ｔ厚が負です.", xc);
        if (XD < 0) return Error("r1が負です.", xd);
        if (2 * XC >= NB) return Error("ｔ厚が不正です.", "2*XC" + q + " = " + R(2 * XC) + "  " + nb);
        return std::nullopt;
    default:
        return Error("断面タイプが0,1,2,3,4,5,6,7,8,9以外です.", "NN = " + I(c.NN));
    }
}

std::optional<MemberDataError> BracingError(const SteelMemberCheck& c) {
    if (c.SCARAP < 0) return Error("Ｈ形鋼のスカ-ラップ半径が負です.", "SCARAP = " + R(c.SCARAP));
    if (c.XL < 0) return Error("構面内座屈長さが負です.", "XL = " + R(c.XL));
    if (c.YL < 0) return Error("構面外座屈長さが負です.", "YL = " + R(c.YL));
    // This limit also keeps the loop below within the spacings that CopyMemberInputs fills, XLB[1]
    // to XLB[6]. The value 9 stands apart: CCC and LB are then given directly and no spacing is
    // read.
    if (!(c.KOB >= 0 && c.KOB <= 5) && c.KOB != 9) return Error("小梁本数が不正です.", "KOB = " + I(c.KOB));
    if (!ZeroOrOne(c.ISYM)) return Error("小梁配置フラグが0,1以外です.", "ISYM = " + I(c.ISYM));
    if (c.KOB != 9 && c.ISYM == 1) {
        double ZZ = 0;  // running sum of the spacings before m, m
        for (int m = 1; m <= c.KOB; ++m) {
            const double x = c.XLB[static_cast<std::size_t>(m)];
            if (x <= 0) return Error("小梁間隔が０以下です.", "XLB" + P(m) + " = " + R(x));
            // Each spacing must end short of the member's end. For ZL = 6 and spacings 2, 2, 2 the
            // sums are 2, 4 and 6, so the third is refused.
            if (ZZ + x >= c.ZL)
                return Error("小梁間隔が材長を超えました.", "ZZ+XLB" + P(m) + " = " + R(ZZ + x) + "  ZL = " + R(c.ZL));
            ZZ += x;
        }
    }
    if (c.KOB == 9) {
        if (c.CCC < 1.0 || c.CCC > 2.3) return Error("直接入力Ｃが不正です.", "CCC = " + R(c.CCC));
        if (c.LB <= 0) return Error("直接入力ＬＢが不正です.", "LB = " + R(c.LB));
    }
    return std::nullopt;
}

// The design's F when none is given, t/cm².
double DefaultDesignF(const core::ModelUnits& model) {
    if (model.OutputUnits == 0) return kDefaultFEngineering;
    return kDefaultFSi / model.UnitFactor / 10;
}

// The ratios of the positions whose result block was written.
void StoreRatios(const SteelMemberCheck& c, Table2<double>& ratio) {
    if (c.RowIndex < 0) return;
    // The table has the positions in its rows 1 to 3 and the members in its columns, so RowIndex
    // selects a column here.
    const auto row = static_cast<std::size_t>(c.RowIndex);
    for (std::size_t p = 1; p <= 3; ++p)
        if (c.PositionRatios[p] && ratio.Rows() > p && ratio.Cols() > row) ratio.At(p, row) = *c.PositionRatios[p];
}

// A member whose check ended with an error block: its positions without a
// ratio are marked failed.
void MarkFailed(Table2<double>& ratio, int rowIndex) {
    if (rowIndex < 0 || ratio.Cols() <= static_cast<std::size_t>(rowIndex)) return;
    for (std::size_t p = 1; p <= 3 && p < ratio.Rows(); ++p) {
        double& entry = ratio.At(p, static_cast<std::size_t>(rowIndex));
        // A negative entry counts as having no ratio. If position 1 gave 0.82 and position 2
        // failed, row 1 keeps 0.82, provided StoreRatios ran first.
        if (entry < 0) entry = SteelRatioFailed;
    }
}

// Ends the member with its error block: false for the caller to return.
bool ReportError(const SteelMemberCheck& c, const MemberDataError& e) {
    design::PrintDesignError(c.ListingPath, c.ElemNo, e.message, e.detail);
    return false;
}

// The member check up to its end (true) or its first error block (false).
bool RunCheck(SteelMemberCheck& c, const SteelCondRec& cond, const SteelMemberRec& member,
              SteelRunSections& sections, const PositionSteps& steps) {
    if (auto e = FirstInputError(c, cond, member)) return ReportError(c, *e);
    // A row without a positive ElemNo ends as completed, with no results, but only after its input
    // rules have passed.
    if (c.ElemNo <= 0) return true;
    c.E = 2100;
    c.G = 810;
    // The moduli are brought to t/cm² with the model's own factor: a UnitFactor of 9.80665 gives E
    // of about 2090 instead of 2100.
    if (c.Model.InputUnits == 1) {
        c.E = 205000.0 / 10 / c.Model.UnitFactor;
        c.G = 79000.0 / 10 / c.Model.UnitFactor;
    }
    // Relies on the table sizes proved by FirstInputError, so it must not move above that call.
    c.Forces = CombineMemberForces(c.Model, cond, member);
    if (c.NN == 0) return true;
    const bool three = IsThreePositionBeam(c);
    c.CheckPositions = three ? 3 : 1;
    // The force limit test and the force table take joint forces for every member, so a member not
    // checked at three positions passes on what NoJointForces gives.
    c.Joints = NoJointForces(c.NEND);
    if (three) {
        // Ends the member without an error block, so MarkFailed is not run and its ratio entries
        // stay as they were.
        if (c.GAS1 <= 0 || c.GAS2 <= 0) return true;
        if (c.GAS1 + c.GAS2 >= c.ZL)
            return ReportError(c, {"GAS1 + GAS2 >= ZL",
                                   "GAS1 = " + R(c.GAS1) + " GAS2 = " + R(c.GAS2) + " ZL = " + R(c.ZL)});
        c.Joints = JointForcesOf(c.Forces, c.ZL, c.GAS1, c.GAS2);
    }
    // Forces beyond reason are refused before any of them is printed or used.
    const MemberForceTable table{c.ElemNo, c.ISS, c.IsMy, c.CHUU, c.NN};
    if (const auto beyond = FirstForceBeyondLimit(c.NEND, table, c.Forces.CombinedForces, c.Joints))
        return ReportError(c, {design::kDesignValueLimitMessage, *beyond});
    // A shape whose table line could not be read has neither the table's values nor the formulas'.
    for (int p = 1; p <= c.CheckPositions; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (std::string lost = LostTableShape(c.NN, c.NA[i], c.NB[i], c.XC[i], c.XD[i]); !lost.empty())
            return ReportError(c, {"断面表から読み込めない断面です.", lost + "."});
    }
    // Done for all checked positions before the first SectionValuesAt call, which receives the
    // same sections object.
    if (c.NN == 1) CompleteHShapeTable(c, sections);
    for (int p = 1; p <= c.CheckPositions; ++p) {
        if (c.F < 0) return ReportError(c, {"F値が負です.", "FCH = " + R(c.F)});
        // An F of 0 means none was given. The default is stored in the check, so later positions
        // use the same value.
        if (c.F == 0) c.F = DefaultDesignF(c.Model);
        const auto i = static_cast<std::size_t>(p);
        const SectionInput in{c.NN, c.NA[i], c.NB[i], c.XC[i], c.XD[i],   c.RR[i],
                              c.E,  c.F,     c.IHABA, c.ISS,   c.StdYear, c.SCARAP};
        // c.Section is overwritten at each position, so Check and Write for this position must
        // both run before the next pass.
        const SectionOutcome outcome = SectionValuesAt(in, sections, c.Section);
        if (outcome.Fault) return ReportError(c, {outcome.Message, outcome.Detail});
        if (c.Section.SecErr != 0) return ReportError(c, {"断面積が負または径厚比が規定値を超えています.", ""});
        // A buckling length of 0 stands for the full member length. It is filled in before the
        // first Check; negative lengths were already refused by BracingError.
        if (p == 1 && c.ISS == 1) {
            if (c.XL == 0) c.XL = c.ZL;
            if (c.YL == 0) c.YL = c.ZL;
        }
        // Check must be set, while Write may be empty. If Check throws at position 1, the force
        // table is not printed.
        steps.Check(c, p);
        // The force table stands once, before the first position's result.
        if (p == 1)
            PrintMemberForces(c.ListingPath, c.Model, c.NEND, {c.ElemNo, c.ISS, c.IsMy, c.CHUU, c.NN},
                              c.Forces.CombinedForces, c.Joints);
        if (steps.Write) steps.Write(c, p);
    }
    return true;
}

}  // namespace

// Divides for the checks and raises SteelCheckFault rather than return infinity or NaN. The name
// is that of the denominator: a zero gives "name = 0", any other non-finite result, such as an
// overflow, "name = ?".
double CheckDivide(double num, double den, const char* name) {
    if (den == 0) throw SteelCheckFault(std::string(name) + " = 0");
    const double v = num / den;
    if (!std::isfinite(v)) throw SteelCheckFault(std::string(name) + " = ?");
    return v;
}

int SectionPositionCount(const SteelMemberCheck& c) { return SectionPositionCount(c.CHUU, c.ISS); }

// Counts the positions whose dimensions are read and validated, which can exceed the number
// checked: with CHUU = 0 and ISS = 1 two are read, but RunCheck sets CheckPositions to 1.
int SectionPositionCount(std::int16_t CHUU, std::int16_t ISS) {
    if (CHUU != 0) return 1;
    return ISS == 1 ? 2 : 3;
}

bool IsThreePositionBeam(const SteelMemberCheck& c) {
    return c.ISS == 0 && c.CHUU == 0 && (c.NN == 1 || c.NN == 6);
}

// Builds the working copy of the inputs with the units of F, the rounding and the position
// defaults settled. The input rules are not applied here, but a dimension that cannot be rounded
// raises SteelCheckFault.
SteelMemberCheck CopyMemberInputs(const std::string& listingPath, const core::ModelUnits& model,
                                  const SteelCondRec& cond, const SteelMemberRec& m, int rowIndex) {
    SteelMemberCheck c;
    c.ListingPath = listingPath;
    c.Model = model;
    c.RowIndex = rowIndex;
    c.NLoad = cond.NLoad;
    c.NEND = cond.NEND;
    c.IWELD = cond.IWELD;
    c.IHABA = cond.IHABA;
    c.JFace = cond.JFace;
    c.KWEB = cond.KWEB;
    c.StdYear = cond.StdYear;
    c.AllCasePrint = cond.AllCasePrint;
    c.ElemNo = m.ElemNo;
    c.ISS = m.ISS;
    c.IsMy = m.IsMy;
    c.IsN = m.IsN;
    c.CHUU = m.CHUU;
    c.KWELD = m.KWELD;
    c.NN = m.NN;
    c.KOB = m.KOB;
    c.ISYM = m.ISYM;
    c.XA = m.XA;
    c.XB = m.XB;
    c.GAS1 = m.GAS1;
    c.GAS2 = m.GAS2;
    c.SCARAP = m.SCARAP;
    c.XL = m.XL;
    c.YL = m.YL;
    c.CCC = m.CCC;
    c.ZL = m.ZL;
    c.F = m.FCH;
    // With a UnitFactor of 9.80665 an entered 235 becomes about 2.396 t/cm². A 0 stays 0, so
    // RunCheck can still see that no F was given.
    if (model.OutputUnits != 0) c.F = c.F / model.UnitFactor / 10;
    for (int k = 1; k <= 6; ++k) c.XLB[static_cast<std::size_t>(k)] = m.XLB[static_cast<std::size_t>(k)];
    c.DirectCLb = m.KOB == 9;
    if (c.DirectCLb) {
        // With direct input the length LB also replaces the first spacing copied above, so this
        // must follow the loop.
        c.XLB[1] = m.LB;
        c.LB = m.LB;
    }
    const int positions = SectionPositionCount(c);
    for (int p = 1; p <= positions; ++p) {
        const auto i = static_cast<std::size_t>(p);
        auto take = [&](std::size_t from) {
            c.NA[i] = RoundMm(m.NA[from], "NA", p);
            c.NB[i] = RoundMm(m.NB[from], "NB", p);
            c.XC[i] = m.XC[from];
            c.XD[i] = m.XD[from];
            c.RR[i] = m.RR[from];
        };
        take(i);
        // A position with no dimensions takes those of position 1, its radius included. The test
        // sees NA and NB after rounding, so 0.4 counts as 0 there.
        if (c.NA[i] == 0 && c.NB[i] == 0 && c.XC[i] == 0 && c.XD[i] == 0) take(1);
        // This type uses position 1 throughout and exchanges depth with width and the two
        // thicknesses: NA = 300, NB = 200, XC = 6, XD = 9 become 200, 300, 9 and 6. It must come
        // after the general copy, which it overwrites.
        if (c.NN == 5) {
            c.NA[i] = RoundMm(m.NB[1], "NA", p);
            c.NB[i] = RoundMm(m.NA[1], "NB", p);
            c.XC[i] = m.XD[1];
            c.XD[i] = m.XC[1];
            c.RR[i] = m.RR[1];
        }
    }
    return c;
}

// Condition rules come first, since they prove the flags and table sizes that the row rules and
// the force combination rely on.
std::optional<MemberDataError> FirstInputError(const SteelMemberCheck& c, const SteelCondRec& cond,
                                               const SteelMemberRec& member) {
    if (auto e = ConditionError(c, cond, member)) return e;
    return MemberRowError(c);
}

std::optional<MemberDataError> MemberRowError(const SteelMemberCheck& c) {
    if (auto e = RowError(c)) return e;
    const int positions = c.NN < 0 || c.NN > 9 ? 1 : SectionPositionCount(c);
    for (int p = 1; p <= positions; ++p)
        if (auto e = DimensionError(c, p)) return e;
    return BracingError(c);
}

// Tests a row without running the check: the row index -1 and the empty path serve only to fill
// the copy. The condition's own rules are not applied, though its JFace still decides whether the
// face lengths are tested. A rounding fault comes back as an error instead of an exception.
std::optional<MemberDataError> MemberRowInputError(const SteelCondRec& cond, const SteelMemberRec& member) {
    try {
        // The row's rules do not depend on the units.
        return MemberRowError(CopyMemberInputs("", core::ModelUnits{}, cond, member, -1));
    } catch (const KorvelError& e) {
        return MemberDataError{"計算中に数値エラーが発生しました.", e.what()};
    }
}

// Falls back to one shared, constant object when the check has no sections. Otherwise the result
// refers to the caller's object, which must outlive its use.
const SteelRunSections& SectionsOf(const SteelMemberCheck& c) {
    static const SteelRunSections tablesAlone;
    return c.Sections != nullptr ? *c.Sections : tablesAlone;
}

// CheckPositions must be set before the call, as it limits which positions are handed to
// BuildUpHShape.
void CompleteHShapeTable(const SteelMemberCheck& c, SteelRunSections& sections) {
    for (int p = 1; p <= c.CheckPositions; ++p) {
        const auto i = static_cast<std::size_t>(p);
        sections.BuildUpHShape(c.NA[i], c.NB[i], c.XC[i], c.XD[i], c.RR[i]);
    }
}

void CheckSteelMember(const std::string& listingPath, const core::ModelUnits& model, const SteelCondRec& cond,
                      const SteelMemberRec& member, int rowIndex, Table2<double>& ratio, SteelRunSections& sections) {
    CheckSteelMemberBy({CheckPosition, OutputPosition}, listingPath, model, cond, member, rowIndex, ratio, sections);
}

// Runs the check with the given steps and turns its outcome into ratio entries. Only KorvelError
// is handled here; other exceptions pass through to the caller.
void CheckSteelMemberBy(const PositionSteps& steps, const std::string& listingPath, const core::ModelUnits& model,
                        const SteelCondRec& cond, const SteelMemberRec& member, int rowIndex,
                        Table2<double>& ratio, SteelRunSections& sections) {
    SteelMemberCheck check;
    check.ListingPath = listingPath;
    check.ElemNo = member.ElemNo;
    bool completed = true;
    try {
        check = CopyMemberInputs(listingPath, model, cond, member, rowIndex);
        check.Sections = &sections;
        completed = RunCheck(check, cond, member, sections, steps);
    } catch (const KorvelError& e) {
        // A listing that cannot be written ends the run; any other fault ends
        // this member only.
        if (e.Number() == design::FileErrorNumber) {
            // The ratios already obtained are saved before the run ends; the remaining entries are
            // not marked as failed on this path.
            StoreRatios(check, ratio);
            throw;
        }
        design::PrintDesignError(listingPath, member.ElemNo, "計算中に数値エラーが発生しました.", e.what());
        completed = false;
    }
    StoreRatios(check, ratio);
    // Uses the rowIndex argument and not the check's copy, so the member is marked even when
    // CopyMemberInputs threw before filling the check.
    if (!completed) MarkFailed(ratio, rowIndex);
}

}  // namespace korvel::steel
