#include "design/timber/wood_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/sections/table_reads.h"
#include "core/sections/timber_tables.h"
#include "design/common/design_limits.h"
#include "design/common/design_run.h"
#include "design/common/result_copy.h"
#include "design/timber/wood_members.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/strconv.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

namespace {

namespace fs = std::filesystem;

std::string FNT(double value, const char* mask) { return FormatNumberText(value, mask); }

// The number a formatted text reads back as: the value rounded as printed.
double Rounded(double value, const char* mask) { return numtext::Val(FNT(value, mask)); }

// UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0xF0) n = 4;
        else if (b >= 0xE0) n = 3;
        else if (b >= 0xC0) n = 2;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

std::size_t CharCount(const std::string& text) { return Characters(text).size(); }

std::string Repeat(const std::string& piece, std::size_t count)
{
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += piece;
    return s;
}

// The last `count` characters of 14 blanks and the text.
std::string RightOfBlanks(const std::string& text, std::size_t count)
{
    const std::vector<std::string> chars = Characters(std::string(14, ' ') + text);
    std::string s;
    for (std::size_t i = chars.size() > count ? chars.size() - count : 0; i < chars.size(); ++i) s += chars[i];
    return s;
}

std::string EndName(std::int16_t end) { return end == 0 ? "i端" : "j端"; }

std::string KindLabel(std::int16_t kind)
{
    switch (kind) {
    case UpperChord: return "上弦材";
    case LowerChord: return "下弦材";
    case Column: return "柱　材";
    case Web: return "ＷＥＢ材";
    case KneeBrace: return "方杖材";
    default: return {};
    }
}

const char* const NoSectionText = "※ 断面テーブルに断面の登録が無いため、断面算定をおこなえません ";
const char* const NoGradeText = "※ 材種テーブルに材種グレードの登録が無いため、断面算定をおこなえません ";
const char* const RegisterText = "※ 登録してから断面算定を行ってください ";
const char* const ZeroText = "※ 断面性能または許容応力度が０のため、断面算定をおこなえません ";
const char* const NoBucklingLengthText = "※ 部材座屈長が０以下のため、断面算定をおこなえません ";
const char* const SlendernessBeyondTableText = "               ※ 細長比が150を超えているため、圧縮の判定は N.G. とします";
const char* const ForceBeyondLimitText = "※ 応力が数値でないか、絶対値が10000000以上のため、断面算定をおこなえません ";

// The largest slenderness of a compressed member that the rules and the
// buckling factor table cover.
constexpr double kWoodSlendernessLimit = 150.0;

// The largest design force the checks take, N or N·m: the force lines'
// fields ("#####0.0", eight columns) hold it with its sign, and no timber
// member comes near it (about 1000 t).
constexpr double kWoodForceLimit = 1e7;

// Design forces N(k, c) (tension positive) and M(k, c) >= 0 in N and N·m,
// rounded to 0.1 as printed.
struct DesignForces {
    double N[9][4]{};
    double M[9][4]{};
};

// A force of the checks that is no number or beyond the limit: where it
// stands and its value in N or N·m.
struct ForceBeyondLimit {
    int k = 0;
    int c = 0;
    bool moment = false;
    double value = 0;
};

// The force rounded as printed; a value the limit refuses is kept as it is
// (it is neither printed nor checked).
double RoundedForce(double newtons)
{
    return design::WithinDesignLimit(newtons, kWoodForceLimit) ? Rounded(newtons, "#####0.0") : newtons;
}

DesignForces FormDesignForces(const WoodCheckBasis& basis, const WoodMemberRec& m)
{
    DesignForces f;
    const WoodForces* tables[4] = {nullptr, &m.Case1Forces, &m.Case2Forces, &m.Case3Forces};
    for (int k = 1; k <= basis.CombinationCount(); ++k) {
        for (int c = 1; c <= 3; ++c) {
            f.N[k][c] = RoundedForce(ToNewtons(basis.Model, (*tables[c])(k, 1)));
            f.M[k][c] = std::fabs(RoundedForce(ToNewtons(basis.Model, (*tables[c])(k, 2))));
        }
        if (m.Case1End == 0) f.N[k][1] = -f.N[k][1];
        if (m.Case2End == 0) f.N[k][2] = -f.N[k][2];
    }
    return f;
}

double Governing(const DesignForces& f, int k) { return std::fabs(f.N[k][2]) > std::fabs(f.N[k][1]) ? f.N[k][2] : f.N[k][1]; }

bool Usable(double divisor) { return divisor != 0.0 && std::isfinite(divisor); }

// One member's check, the two kinds sharing the common part.
class MemberCheck {
public:
    MemberCheck(const WoodCheckBasis& basis, std::int16_t kind, WoodMemberRec& member, bool bending)
        : m_basis(basis), m_kind(kind), m_m(member), m_bending(bending)
    {
    }

    std::vector<std::string> Run()
    {
        ApplyTimberSectionProperties(m_m);
        Header();
        m_f = FormDesignForces(m_basis, m_m);
        if (const auto beyond = FirstForceBeyondLimit()) return RefuseForce(*beyond);
        ForceLines();
        if (!DataLines()) return Finish();
        SizeFactorLines();
        if (m_bending || m_hasC) SlendernessLines();
        Checks();
        return Finish();
    }

    bool Refused() const { return m_refused; }

    // The block of a member the run leaves out because its section is not
    // the model's: the header and the reason.
    std::vector<std::string> LeftOut(const design::OtherSectionMember& other)
    {
        Header();
        Add("");
        if (other.Reason.empty())
            Add("※ 断面 " + other.Listed + " が解析モデルの断面 " + other.Analysed + " と異なるため、断面算定をおこないません ");
        else
            Add("※ " + other.Listed + " のあとで解析モデルが変わったため（" + other.Analysed + "）、断面算定をおこないません ");
        m_refused = true;
        m_m.Passed = 0;
        return Finish();
    }

private:
    void Add(const std::string& line) { m_lines.push_back(line); }

    std::vector<std::string> Finish()
    {
        Add("");
        return std::move(m_lines);
    }

    void Header()
    {
        const std::string label = KindLabel(m_kind);
        const std::string elements = "要素No" + numtext::PlainDigits(m_m.Case1Elem) + "(" + EndName(m_m.Case1End) + ")－" +
                                     "要素No" + numtext::PlainDigits(m_m.Case2Elem) + "(" + EndName(m_m.Case2End) + ")";
        Add(StrConvText(label, kStrConvWide) + "　　　部材NO" + numtext::PlainDigits(m_m.ElemNo) + "〈" + elements + "〉");
        std::string axis;
        if (m_bending) {
            if (m_m.AxisN == 0 && m_m.AxisM == 0) axis = "強軸の算定";
            else if (m_m.AxisN == 1 && m_m.AxisM == 1) axis = "弱軸の算定";
            else if (m_m.AxisN == 0 && m_m.AxisM == 1) axis = "Ｎ:強軸、Ｍ:弱軸の算定";
            else if (m_m.AxisN == 1 && m_m.AxisM == 0) axis = "Ｎ:弱軸、Ｍ:強軸の算定";
        } else {
            if (m_m.AxisN == 0) axis = "強軸の算定";
            else if (m_m.AxisN == 1) axis = "弱軸の算定";
        }
        std::string line2 = Repeat("　", CharCount(label)) + "　　　" + axis;
        if (m_m.AxisN == 0 && m_m.Restraint >= 1) line2 += "　《 " + m_m.RestraintText + " 》";
        Add(line2);
        Add("");
        if (m_bending) {
            Add("荷重ケースとモーメント・軸力（負：圧縮　,　正：引張）");
            Add("                    CASE1                    CASE2                    CASE3");
        } else {
            Add("荷重ケースと軸力（負：圧縮　,　正：引張）");
        }
    }

    // The first force of a used combination that the check would print and
    // use (the axial check: N of CASE-1 and CASE-2) and the limit refuses.
    std::optional<ForceBeyondLimit> FirstForceBeyondLimit() const
    {
        for (int k = 1; k <= m_basis.CombinationCount(); ++k) {
            if (!m_basis.Used(k)) continue;
            for (int c = 1; c <= (m_bending ? 3 : 2); ++c) {
                if (!design::WithinDesignLimit(m_f.N[k][c], kWoodForceLimit)) return ForceBeyondLimit{k, c, false, m_f.N[k][c]};
                if (m_bending && !design::WithinDesignLimit(m_f.M[k][c], kWoodForceLimit))
                    return ForceBeyondLimit{k, c, true, m_f.M[k][c]};
            }
        }
        return std::nullopt;
    }

    // The block of a member with such a force: the header, the refusal and
    // the force named by its combination and CASE.
    std::vector<std::string> RefuseForce(const ForceBeyondLimit& f)
    {
        const std::string name =
            zentil::TrimBlanks(core::WoodCombinationNames.at(static_cast<std::size_t>(m_basis.RowOf(f.k))));
        Refuse({ForceBeyondLimitText});
        Add("※ " + name + "  CASE" + numtext::PlainDigits(f.c) + (f.moment ? "  M = " : "  N = ") +
            design::DesignValueText(f.value) + (f.moment ? "(N･m)" : "(N)"));
        return Finish();
    }

    void ForceLines()
    {
        for (int k = 1; k <= m_basis.CombinationCount(); ++k) {
            if (!m_basis.Used(k)) continue;
            const std::string name = core::WoodCombinationNames.at(static_cast<std::size_t>(m_basis.RowOf(k)));
            if (m_bending) {
                auto ns = [&](int c) { return FNT(m_f.N[k][c], "#####0.0"); };
                auto ms = [&](int c) { return FNT(m_f.M[k][c], "#####0.0"); };
                Add(name + "    " + "N =" + ns(1) + "(N)     又は  " + "N =" + ns(2) + "(N)     又は  " + "N =" + ns(3) +
                    "(N)   ");
                Add(std::string(CharCount(name), ' ') + "    " + "M =" + ms(1) + "(N･m)   又は  " + "M =" + ms(2) +
                    "(N･m)   又は  " + "M =" + ms(3) + "(N･m) ");
                Add("");
                if (m_f.N[k][1] < 0 || m_f.N[k][2] < 0) m_hasC = true;
                if (m_f.N[k][1] > 0 || m_f.N[k][2] > 0) m_hasT = true;
                if (m_f.N[k][3] < 0) m_compressedCase3 = true;
            } else {
                const double n = Governing(m_f, k);
                Add(name + "    " + "N =" + FNT(n, "#####0.0") + "(N)");
                Add("");
                if (n < 0) m_hasC = true;
                if (n > 0) m_hasT = true;
            }
        }
    }

    // The data lines; false when the block ends after them.
    bool DataLines()
    {
        Add("");
        Add(std::string("建設地　　　　　") + (m_basis.Region == 1 ? "多雪区域" : "一般地"));
        const std::int16_t g = core::FindTimberGrade(m_m.Grade);
        const std::int16_t s = core::FindTimberSection(m_m.Section);
        core::TimberGradeRec grade;
        if (g > 0 && static_cast<std::size_t>(g) < core::TimberGrades.size()) grade = core::TimberGrades[g];
        if (s > 0 && static_cast<std::size_t>(s) < core::TimberSections.size()) m_section = core::TimberSections[s];
        m_grade = grade;
        Add("使用材種グレード" + RightOfBlanks(grade.ShortName, 13));
        Add("断面　　　　　　" + RightOfBlanks(s > 0 ? m_section.Name : m_m.Section, 13));
        if (m_bending) Add("Fb　　　　　　　　　　" + FNT(grade.Fb, "####0.0") + "(N/mm2)");
        if (m_hasC) Add("Fc　　　　　　　　　　" + FNT(grade.Fc, "####0.0") + "(N/mm2)");
        if (m_hasT) Add("Ft　　　　　　　　　　" + FNT(grade.Ft, "####0.0") + "(N/mm2)");
        if (m_hasC) Add("部材座屈長　　　　　　" + FNT(numtext::Val(m_m.BucklingLength), "######0") + "(mm)");
        if (m_bending) Add("Fsys 　　　　 　　　　" + FNT(numtext::Val(m_m.Fsys), "###0.00"));

        if (s <= 0) return Refuse({NoSectionText, RegisterText});
        if (g <= 0) return Refuse({NoGradeText, RegisterText});
        // A member compressed in any CASE needs its buckling length: 0 (or a
        // blank or a text, read as 0) would make λ 0 and fk the full
        // compressive stress.
        if ((m_hasC || m_compressedCase3) && !(numtext::Val(m_m.BucklingLength) > 0))
            return Refuse({NoBucklingLengthText});
        if (!Computable()) return Refuse({ZeroText});
        return true;
    }

    bool Refuse(std::initializer_list<const char*> texts)
    {
        m_refused = true;
        Add("");
        for (const char* t : texts) Add(t);
        m_m.Passed = 0;
        return false;
    }

    void SizeFactorLines()
    {
        if (m_m.Section.find("204") != std::string::npos) {
            Add("Fsize　　　　 　　　　" + FNT(m_section.SizeFactorC, "###0.00"));
        } else {
            Add("Fsize(曲げ、引張)　 　" + FNT(m_section.SizeFactorB, "###0.00"));
            Add("Fsize(圧縮)　 　　　　" + FNT(m_section.SizeFactorC, "###0.00"));
        }
    }

    double Radius() const { return m_m.AxisN == 0 ? m_m.ix : m_m.iy; }
    double SectionModulus() const { return m_m.AxisM == 0 ? m_m.Zx : m_m.Zy; }

    // The buckling factor of the slenderness as printed: the table's entry
    // up to λ 150, where the table and the building rules end; beyond it the
    // table's curve η = 3000 / λ² goes on, and a compressed member is not
    // satisfied whatever its CSI.
    void FormSlenderness()
    {
        const double length = numtext::Val(m_m.BucklingLength);
        m_lambda = Rounded(length / Radius(), "####0.00");
        m_beyondTable = m_lambda > kWoodSlendernessLimit;
        if (m_beyondTable) {
            m_eta = 3000.0 / (m_lambda * m_lambda);
            return;
        }
        int li = static_cast<int>(std::floor(m_lambda + 0.5));
        if (li < 30) li = 30;
        if (li > 150) li = 150;
        m_eta = core::BucklingFactorTable.at(static_cast<std::size_t>(li));
    }

    void SlendernessLines()
    {
        Add("");
        const std::string lambda = "               λ= " + zentil::TrimBlanks(FNT(numtext::Val(m_m.BucklingLength), "####0")) +
                                   " / " + zentil::TrimBlanks(FNT(Radius(), "###0.0")) + " = " +
                                   zentil::TrimBlanks(FNT(m_lambda, "##0.00"));
        if (m_beyondTable) {
            Add(lambda + " ＞ 150      η= 3000／λ^2 = " + zentil::TrimBlanks(FNT(m_eta, "##0.0000")));
            // The note belongs to a member judged in compression in a used
            // combination; a chord pulled in every CASE is judged by its CSI.
            if (m_hasC || m_compressedCase3) Add(SlendernessBeyondTableText);
        } else {
            Add(lambda + "      η= " + zentil::TrimBlanks(FNT(m_eta, "##0.00")));
        }
        Add("");
    }

    struct Allowable {
        bool c = false, t = false;
        double fk = 0, ft = 0, fb = 0;
    };

    Allowable AllowableFor(int k) const
    {
        Allowable a;
        const int row = m_basis.RowOf(k);
        const double K = WoodDurationFactor(row);
        if (m_bending) {
            a.c = m_f.N[k][1] < 0 || m_f.N[k][2] < 0;
            a.t = m_f.N[k][1] > 0 || m_f.N[k][2] > 0;
            // Compression takes the compression size factor, tension the
            // bending and tension one, whatever else the combination holds.
            a.fk = K * m_section.SizeFactorC * m_grade.Fc / 3 * m_eta;
            a.ft = K * m_section.SizeFactorB * m_grade.Ft / 3;
            a.fb = K * m_section.SizeFactorB * numtext::Val(m_m.Fsys) * m_grade.Fb / 3;
        } else {
            const double n = Governing(m_f, k);
            a.c = n < 0;
            a.t = n > 0;
            a.fk = K * m_section.SizeFactorC * m_grade.Fc / 3 * m_eta;
            a.ft = K * m_section.SizeFactorB * m_grade.Ft / 3;
        }
        return a;
    }

    // Whether every quotient of the checks can be formed: the radius of
    // gyration for the slenderness, A, Z and each allowable stress used.
    bool Computable()
    {
        m_eta = 1.0;
        m_beyondTable = false;
        if (m_bending || m_hasC) {
            if (!Usable(Radius())) return false;
            FormSlenderness();
            if (!std::isfinite(m_lambda)) return false;
        }
        for (int k = 1; k <= m_basis.CombinationCount(); ++k) {
            if (!m_basis.Used(k)) continue;
            const Allowable a = AllowableFor(k);
            if (!Usable(m_m.A)) return false;
            if (m_bending) {
                if (!Usable(SectionModulus()) || !Usable(a.fb)) return false;
                for (int c = 1; c <= 3; ++c) {
                    if (!Usable(m_f.N[k][c] <= 0 ? a.fk : a.ft)) return false;
                    if (!std::isfinite(m_f.N[k][c]) || !std::isfinite(m_f.M[k][c])) return false;
                }
            } else {
                const double n = Governing(m_f, k);
                if (!Usable(n < 0 ? a.fk : a.ft) || !std::isfinite(n)) return false;
            }
        }
        return true;
    }

    void Checks()
    {
        const double A = m_m.A;
        const double Z = SectionModulus();
        m_m.Passed = WoodTrue;
        for (int k = 1; k <= m_basis.CombinationCount(); ++k) {
            if (!m_basis.Used(k)) continue;
            const int row = m_basis.RowOf(k);
            const std::string Kt = WoodDurationText(row);
            const Allowable a = AllowableFor(k);
            Add(WoodCheckHeading(row));
            Add("　荷重存続係数　　　　　　　　" + FNT(WoodDurationFactor(row), "##0.00"));
            if (a.c) Add("　fk=" + Kt + "×Fsize×Fc／3×η 　　　　　fk =" + FNT(a.fk, "##0.00"));
            if (a.t) Add("　ft=" + Kt + "×Fsize×Ft／3　　 　　　　　ft =" + FNT(a.ft, "##0.00"));
            if (m_bending) Add("　fb=" + Kt + "×Fsize×Fsys×Fb／3　　 　　fb =" + FNT(a.fb, "##0.00"));
            Add("");
            if (m_bending) {
                for (int c = 1; c <= 3; ++c) {
                    double n = m_f.N[k][c];
                    const double m = m_f.M[k][c];
                    double f = 0;
                    if (n <= 0) {
                        Add("　CASE" + numtext::PlainDigits(c) + " CSI = Nc/(fk・Ae) + M/(fb・Ze)");
                        f = a.fk;
                    } else {
                        Add("　CASE" + numtext::PlainDigits(c) + " CSI = Nt/(ft・Ae) + M/(fb・Ze)");
                        f = a.ft;
                    }
                    n = std::fabs(n);
                    Add("　          = " + zentil::TrimBlanks(FNT(n, "####0.0")) + " / " + "( " + zentil::TrimBlanks(FNT(f, "##0.00")) + "×" +
                        zentil::TrimBlanks(FNT(A, "###0.00")) + "×1000 )" + " + ( " + zentil::TrimBlanks(FNT(m, "####0.0")) +
                        "×1000 ) / " + "( " + zentil::TrimBlanks(FNT(a.fb, "##0.00")) + "×" + zentil::TrimBlanks(FNT(Z, "###0.00")) +
                        "×1000 )");
                    const double t1 = Rounded(n / (f * A * 1000), "####0.00");
                    const double t2 = Rounded(m * 1000 / (a.fb * Z * 1000), "####0.00");
                    const double csi = Rounded(t1 + t2, "####0.00");
                    Add("　          = " + zentil::TrimBlanks(FNT(t1, "####0.00")) + " + " + zentil::TrimBlanks(FNT(t2, "####0.00")) +
                        " = " + zentil::TrimBlanks(FNT(csi, "####0.00")) + "     " + "－－－－－　判定 " +
                        Judge(csi, m_f.N[k][c] < 0));
                    Add("");
                }
                Add("");
            } else {
                double n = Governing(m_f, k);
                double f = 0;
                if (n < 0) {
                    Add("　CSI = Nc/(fk・Ae)");
                    f = a.fk;
                } else {
                    Add("　CSI = Nt/(ft・Ae)");
                    f = a.ft;
                }
                n = std::fabs(n);
                Add("　    = " + zentil::TrimBlanks(FNT(n, "####0.0")) + " / " + "( " + zentil::TrimBlanks(FNT(f, "##0.00")) + "×" +
                    zentil::TrimBlanks(FNT(A, "###0.00")) + "×1000 )");
                const double csi = Rounded(n / (f * A * 1000), "####0.00");
                Add("　    = " + zentil::TrimBlanks(FNT(csi, "####0.00")) + "      －－－－－　判定 " +
                    Judge(csi, Governing(m_f, k) < 0));
                Add("");
            }
        }
    }

    // The CSI is compared as printed, to two decimals; a compressed CASE
    // beyond the slenderness the rules cover is never satisfied.
    std::string Judge(double csi, bool compressed)
    {
        if (csi >= 1.0 || (compressed && m_beyondTable)) {
            m_m.Passed = 0;
            return "N.G.";
        }
        return "O.K.";
    }

    const WoodCheckBasis& m_basis;
    std::int16_t m_kind;
    WoodMemberRec& m_m;
    bool m_bending;
    std::vector<std::string> m_lines;
    DesignForces m_f;
    bool m_hasC = false;
    // CASE-3 in compression in a used combination (the bending check); the
    // data lines follow the compression of CASE-1 and CASE-2 alone.
    bool m_compressedCase3 = false;
    bool m_refused = false;
    bool m_hasT = false;
    core::TimberGradeRec m_grade;
    core::TimberSectionRec m_section;
    double m_lambda = 0;
    double m_eta = 1.0;
    bool m_beyondTable = false;  // λ above 150
};

[[noreturn]] void FailRun(WoodDesignRec& design, const std::string& listing, const std::string& what)
{
    core::RemoveFileOnly(listing);
    for (auto& r : design.Result.Items) r = -1;
    // The saved data must not show the half run as judged either; when this
    // write fails too, the old file stays as it was.
    try {
        SaveWoodDesign(design);
    } catch (const std::exception&) {
    }
    throw KorvelError("断面算定結果を書き込めませんでした: " + what, WoodFileErrorNumber);
}

}  // namespace

WoodCheckBasis WoodCheckBasisOf(const WoodDesignRec& design)
{
    WoodCheckBasis basis;
    basis.Region = design.Region;
    basis.Model = design.Model;
    const int cases = std::min(design.Model.LoadCaseCount, WoodCoefCases);
    for (int r = 1; r <= WoodCoefRows; ++r)
        for (int lc = 1; lc <= cases; ++lc)
            if (numtext::Val(design.Coef(r, lc)) != 0.0) basis.CombinationUsed.at(static_cast<std::size_t>(r)) = true;
    return basis;
}

double WoodDurationFactor(int row)
{
    switch (row) {
    case 1:
    case 6: return 1.1;
    case 2:
    case 8: return 1.6;
    case 7: return 1.43;
    default: return 2.0;
    }
}

std::string WoodDurationText(int row)
{
    switch (row) {
    case 1:
    case 6: return "1.1";
    case 2:
    case 8: return "1.6";
    case 7: return "1.43";
    default: return "2.0";
    }
}

std::string WoodCheckHeading(int row)
{
    switch (row) {
    case 1:
    case 6: return "◇Ｇ時の断面チェック";
    case 2:
    case 8: return "◇Ｇ+Ｓ時の断面チェック";
    case 3:
    case 12: return "◇Ｇ+Ｗ時の断面チェック";
    case 4:
    case 13: return "◇Ｇ-Ｗ時の断面チェック";
    case 5: return "◇Ｇ+Ｋ時の断面チェック";
    case 7: return "◇Ｇ+0.7Ｓ時の断面チェック";
    case 9: return "◇Ｇ+0.35Ｓ+Ｗ時の断面チェック";
    case 10: return "◇Ｇ+0.35Ｓ-Ｗ時の断面チェック";
    case 11: return "◇Ｇ+0.35Ｓ+Ｋ時の断面チェック";
    default: return {};
    }
}

std::vector<std::string> CheckWoodMemberBending(const WoodCheckBasis& basis, std::int16_t kind, WoodMemberRec& member,
                                                bool* refused)
{
    MemberCheck check(basis, kind, member, true);
    std::vector<std::string> lines = check.Run();
    if (refused) *refused = check.Refused();
    return lines;
}

std::vector<std::string> CheckWoodMemberAxial(const WoodCheckBasis& basis, std::int16_t kind, WoodMemberRec& member,
                                              bool* refused)
{
    MemberCheck check(basis, kind, member, false);
    std::vector<std::string> lines = check.Run();
    if (refused) *refused = check.Refused();
    return lines;
}

bool RunWoodDesign(WoodDesignRec& d, const std::vector<design::OtherSectionMember>& leftOut,
                   const std::vector<design::OtherMaterialMember>& otherMaterial)
{
    // The grades and sections as their files hold them now, whatever an
    // earlier list or editor left loaded: the members are checked with these
    // rows, and the listing is sealed with what their load read.
    core::RefreshLoadedTables();
    const core::TablesRead tables = core::RefreshTimberTables();
    if (core::WoodCombinationNames[1].empty()) core::FillWoodFixedTables();
    const std::string work = core::WithTrailingSlash(core::AnalysisWorkFolder);
    const std::string listing = work + WoodListingFileName;
    core::RemoveFileOnly(listing);
    core::RemoveFileOnly(listing + core::ListingTablesSuffix);
    const WoodCheckBasis basis = WoodCheckBasisOf(d);

    std::vector<std::string> lines;
    for (int i = 1; i <= d.MemberCount; ++i) {
        // A member not run is judged by nothing: the list shows no verdict
        // until a run checks it.
        d.Result(i) = -1;
        if (d.Run(i) == 0) continue;
        d.Result(i) = 0;
        if (std::any_of(otherMaterial.begin(), otherMaterial.end(),
                        [i](const design::OtherMaterialMember& o) { return o.Row == i; })) {
            d.Result(i) = -1;
            continue;
        }
        lines.push_back("■ 部材断面の算定");
        lines.push_back("");
        WoodMemberRec& m = d.Members(i);
        std::vector<std::string> block;
        bool refused = false;
        const bool bending = m.Kind == UpperChord || m.Kind == LowerChord || m.Kind == Column;
        if (const auto other = std::find_if(leftOut.begin(), leftOut.end(),
                                            [i](const design::OtherSectionMember& o) { return o.Row == i; });
            other != leftOut.end()) {
            block = MemberCheck(basis, m.Kind, m, bending).LeftOut(*other);
            refused = true;
        } else if (bending) {
            block = CheckWoodMemberBending(basis, m.Kind, m, &refused);
        } else if (m.Kind == Web || m.Kind == KneeBrace) {
            block = CheckWoodMemberAxial(basis, m.Kind, m, &refused);
        }
        lines.insert(lines.end(), block.begin(), block.end());
        if (refused) d.Result(i) = WoodResultError;
        else if (m.Passed == WoodTrue) d.Result(i) = 1;
    }
    const std::vector<std::string> otherMaterialBlock = WoodOtherMaterialBlock(otherMaterial);
    lines.insert(lines.end(), otherMaterialBlock.begin(), otherMaterialBlock.end());

    try {
        textfile::WriteLinesAtomic(core::FsPath(listing), lines);
        // The listing is of the tables as they were read.
        core::SealListingTables(listing, core::TablesReadHere(tables));
    } catch (const std::exception& e) {
        FailRun(d, listing, listing + " (" + e.what() + ")");
    }
    try {
        SaveWoodDesign(d);
    } catch (const std::exception& e) {
        FailRun(d, listing, work + WoodDesignFileName + " (" + e.what() + ")");
    }

    // The listing and the data stand in the analysis work folder whatever
    // becomes of their copies, as the steel and RC listings do.
    std::string folder;
    try {
        folder = core::ResultFolderPath();
    } catch (const std::exception&) {
        folder.clear();
    }
    // The member data with the marks of its typed values, the listing and its
    // stamp replace the previous run's together, and an older layout's member
    // file goes with them.
    std::vector<std::string> copies{WoodDesignFileName, WoodListingFileName,
                                    std::string(WoodListingFileName) + core::ListingTablesSuffix};
    if (core::FileExists(WoodTypedMarksFile()))
        copies.insert(copies.begin() + 1, std::filesystem::path(WoodTypedMarksFile()).filename().string());
    return design::CopyDesignResults(work, core::FolderExists(folder) ? folder : std::string(), copies,
                                     design::kDesignRunTitle, {WoodDesignW1FileName});
}

}  // namespace korvel::design::timber
