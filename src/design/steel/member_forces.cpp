/*
 * Combines a steel member's load-case forces into design forces and prints them as the table of
 * the listing. CombineMemberForces sums the cases with their factors, JointForcesOf derives the
 * forces at the joints from those sums, and ForceLinesOf chooses the quantities for the member.
 * Both the limit test and the printed table take their rows from ForceLinesOf, so what is tested
 * is what is shown. Forces stay in t and m throughout and are converted to the output units only
 * when a table field is written.
 */
#include "design/steel/member_forces.h"

#include <algorithm>
#include <cmath>

#include "analysis/results/listing.h"
#include "analysis/results/output_units.h"
#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/common/design_limits.h"
#include "design/common/listing_file.h"
#include "design/steel/steel_conditions.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A value typed in the output units (t, or kN under SI output) in t.
double TypedToTonnes(const core::ModelUnits& model, double v) {
    if (model.OutputUnits != 0) return v / model.UnitFactor;
    return v;
}

// The force of load case i, component k, with a blank entry as 0.
double CaseForce(const SteelMemberRec& m, int i, int k) {
    const double v = m.Forces.At(static_cast<std::size_t>(i), static_cast<std::size_t>(k));
    // The blank marker must become 0 before any factor or unit conversion, since afterwards it
    // could no longer be recognised.
    return v == BlankCaseValue ? 0.0 : v;
}

// The joint pointer refers into the caller's JointForces, which must therefore outlive the lines.
struct ForceLine {
    const char* label;
    const char* unit;
    int component;  // of CombinedForces, or 0 for a joint row
    bool negate;
    const std::vector<double>* joint;
};

// One block of the table: the header and the quantity lines for the
// combinations first..last.
void ForceBlock(std::vector<std::string>& out, const core::ModelUnits& model, int first, int last,
                const std::vector<ForceLine>& lines, const Table2<double>& combined) {
    std::string header = Blanks(10);
    for (int j = first; j <= last; ++j) header += "      CASE" + FormatNumberText(j, "#0");
    out.push_back(header + " ");
    for (const ForceLine& line : lines) {
        std::string text =
            std::string(line.label) + analysis::ToOutputUnitLabel(line.unit, model.OutputUnits, model.SmallForceUnit);
        for (int j = first; j <= last; ++j) {
            const auto row = static_cast<std::size_t>(j);
            double v = line.joint != nullptr ? Item(*line.joint, row)
                                             : combined.At(row, static_cast<std::size_t>(line.component));
            if (line.negate) v = -v;
            text += analysis::SeparatedField(analysis::ToOutputForce(model, v), "#######0.000");
        }
        out.push_back(text + " ");
    }
}

}  // namespace

DesignForces CombineMemberForces(const core::ModelUnits& model, const SteelCondRec& cond,
                                 const SteelMemberRec& member) {
    const int nLoad = cond.NLoad;
    const int nEnd = cond.NEND;
    DesignForces d;
    // Row 0 is unused, so nEnd combinations need nEnd + 1 rows; JointForcesOf gets nEnd back from
    // this size.
    d.CombinedForces.Resize(static_cast<std::size_t>(std::max(nEnd, 0)) + 1, 11, 0.0);
    d.NodeMi.assign(d.CombinedForces.Rows(), 0.0);
    d.NodeMj.assign(d.CombinedForces.Rows(), 0.0);
    const bool column = member.ISS == 1;
    for (int j = 1; j <= nEnd; ++j) {
        const auto row = static_cast<std::size_t>(j);
        auto C = [&](int k) -> double& { return d.CombinedForces.At(row, static_cast<std::size_t>(k)); };
        for (int i = 1; i <= nLoad; ++i) {
            const double f = cond.Factor.At(row, static_cast<std::size_t>(i));
            const double Q = Item(cond.FaceFlag, static_cast<std::size_t>(i));
            auto F = [&](int k) { return CaseForce(member, i, k); };
            // The end moments are shifted by the end shear times XA or XB, scaled by the case's
            // face flag. With F(1) = 10, XA = 0.2, F(5) = 5 and Q = 1 the case gives 10 - 0.2 * 5
            // = 9; Q = 0 leaves 10.
            C(kMi) += f * (F(1) - Q * member.XA * F(5));
            C(kMc) += f * F(2);
            C(kMj) += f * (F(3) + Q * member.XB * F(6));
            if (column) {
                C(kNj) += f * F(4);
                C(kNi) += f * F(10);
            }
            C(kQi) += f * F(5);
            C(kQj) += f * F(6);
            // The same end moments without the face shift, kept because JointForcesOf measures its
            // positions over the whole length ZL.
            d.NodeMi[row] += f * F(1);
            d.NodeMj[row] += f * F(3);
        }
        if (column && member.IsN == 1) {
            // The axial sums from the loop above are discarded and built again; without the reset
            // the analysed forces would be counted on top of the typed ones.
            C(kNj) = 0;
            C(kNi) = 0;
            for (int i = 1; i <= nLoad; ++i) {
                const double f = cond.Factor.At(row, static_cast<std::size_t>(i));
                const double typed = Item(member.AxialCorr, static_cast<std::size_t>(i));
                // The choice is made per load case: a blank entry falls back to the analysed force
                // of that case, while a typed 0 counts as 0.
                if (typed != BlankCaseValue) {
                    const double N = TypedToTonnes(model, typed);
                    C(kNj) += f * N;
                    // End i takes the opposite sign to end j. The table negates Ni again, so a
                    // typed N shows with the same sign at both ends.
                    C(kNi) += f * (-N);
                } else {
                    C(kNj) += f * CaseForce(member, i, 4);
                    C(kNi) += f * CaseForce(member, i, 10);
                }
            }
        }
        if (column && member.IsMy != 0) {
            for (int i = 1; i <= nLoad; ++i) {
                const double f = cond.Factor.At(row, static_cast<std::size_t>(i));
                C(kMyi) += f * TypedToTonnes(model, CaseForce(member, i, 7));
                C(kMyj) += f * TypedToTonnes(model, CaseForce(member, i, 9));
            }
        }
    }
    return d;
}

// Moment at distance x from end i on the parabola through A at x = 0, -B at the centre and -D at x
// = ZL. ZL must not be 0. With A = 10, B = 6, D = -10 and ZL = 4, a = 4 and b = -16, which gives
// -6 at x = 2 and 10 at x = 4.
double MomentParabola(double A, double B, double D, double ZL, double x) {
    double a = 0;
    double b = 0;
    // Deviation of the centre value from the chord of the two ends.
    if (std::fabs(0.5 * (A - D) + B) > 0.01) {
        a = 2 * (2 * B + A - D) / (ZL * ZL);
        b = (-3 * A - 4 * B + D) / ZL;
    } else {
        // A centre value within 0.01 of the chord is taken as straight: the line from A to -D,
        // with a left at 0.
        b = (-A - D) / ZL;
    }
    return a * x * x + b * x + A;
}

JointForces NoJointForces(int nEnd) {
    const std::size_t n = static_cast<std::size_t>(std::max(nEnd, 0)) + 1;
    return JointForces{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                       std::vector<double>(n, 0.0)};
}

JointForces JointForcesOf(const DesignForces& forces, double ZL, double GAS1, double GAS2) {
    const int nEnd = static_cast<int>(forces.CombinedForces.Rows()) - 1;
    JointForces joints = NoJointForces(nEnd);
    for (int j = 1; j <= nEnd; ++j) {
        const auto row = static_cast<std::size_t>(j);
        const double A = forces.NodeMi[row];
        const double D = forces.NodeMj[row];
        const double B = forces.CombinedForces.At(row, kMc);
        const double Qi = forces.CombinedForces.At(row, kQi);
        const double Qj = forces.CombinedForces.At(row, kQj);
        joints.jMi[row] = MomentParabola(A, B, D, ZL, GAS1);
        // The parabola gives end j with reversed sign, so the result is negated back; with GAS2 =
        // 0 this returns D itself.
        joints.jMj[row] = -MomentParabola(A, B, D, ZL, ZL - GAS2);
        // Shear runs linearly from Qi at end i to -Qj at end j. With Qi = 6, Qj = 4, ZL = 5 and
        // GAS1 = 0.5 the joint has 6 - 10 * 0.5 / 5 = 5.
        joints.jQi[row] = Qi - (Qi + Qj) * GAS1 / ZL;
        joints.jQj[row] = Qj - (Qi + Qj) * GAS2 / ZL;
    }
    return joints;
}

namespace {

// The quantity lines of a member's table.
std::vector<ForceLine> ForceLinesOf(const MemberForceTable& m, const JointForces& joints) {
    std::vector<ForceLine> lines{{" Mi", "(t･m)", kMi, false, nullptr},
                                 {" Mc", "(t･m)", kMc, false, nullptr},
                                 {" Mj", "(t･m)", kMj, false, nullptr}};
    if (m.ISS == 1) {
        lines.push_back({" Ni", "(t)", kNi, true, nullptr});
        lines.push_back({" Nj", "(t)", kNj, false, nullptr});
    }
    lines.push_back({" Qi", "(t)", kQi, false, nullptr});
    lines.push_back({" Qj", "(t)", kQj, false, nullptr});
    if (m.ISS == 1 && m.IsMy > 0) {
        lines.push_back({"yMi", "(t･m)", kMyi, false, nullptr});
        lines.push_back({"yMj", "(t･m)", kMyj, false, nullptr});
    }
    // The same condition decides in CombineSteelMemberForces whether joint forces are worked out;
    // if the two differ, the table shows joint rows of zeros or leaves out worked values.
    if (m.CHUU == 0 && m.ISS == 0 && m.NN == 1) {
        lines.push_back({"jMi", "(t･m)", 0, false, &joints.jMi});
        lines.push_back({"jMj", "(t･m)", 0, false, &joints.jMj});
        lines.push_back({"jQi", "(t)", 0, false, &joints.jQi});
        lines.push_back({"jQj", "(t)", 0, false, &joints.jQj});
    }
    return lines;
}

}  // namespace

std::vector<std::string> MemberForceLines(const core::ModelUnits& model, int nEnd, const MemberForceTable& m,
                                          const Table2<double>& combined, const JointForces& joints) {
    std::vector<std::string> out{" ", "+----------------+",
                                 "| ELEM " + FormatNumberText(m.ElemNo, "###0") + (m.ISS != 0 ? " (柱)" : " (梁)") +
                                     " |",
                                 "+----------------+"};
    const std::vector<ForceLine> lines = ForceLinesOf(m, joints);
    // At most ten combinations stand side by side; with nEnd = 13 a second block, headers and
    // labels repeated, holds 11 to 13.
    ForceBlock(out, model, 1, std::min(nEnd, 10), lines, combined);
    if (nEnd > 10) {
        out.push_back(" ");
        ForceBlock(out, model, 11, nEnd, lines, combined);
    }
    return out;
}

std::optional<std::string> FirstForceBeyondLimit(int nEnd, const MemberForceTable& m, const Table2<double>& combined,
                                                 const JointForces& joints) {
    // The search goes quantity by quantity, so a breach of Mi in a late combination is reported
    // before one of Mc in combination 1.
    for (const ForceLine& line : ForceLinesOf(m, joints))
        for (int j = 1; j <= nEnd; ++j) {
            const auto row = static_cast<std::size_t>(j);
            double v = line.joint != nullptr ? Item(*line.joint, row)
                                             : combined.At(row, static_cast<std::size_t>(line.component));
            // The sign is turned as in the table so that the reported value matches the printed
            // one, though here it stays in t and m.
            if (line.negate) v = -v;
            if (!design::WithinDesignLimit(v))
                return zentil::TrimBlanks(line.label) + " CASE" + numtext::FormatPattern("#", j) + " = " +
                       design::DesignValueText(v);
        }
    return std::nullopt;
}

void PrintMemberForces(const std::string& path, const core::ModelUnits& model, int nEnd,
                       const MemberForceTable& member, const Table2<double>& combinedForces,
                       const JointForces& joints) {
    design::AppendListing(path, MemberForceLines(model, nEnd, member, combinedForces, joints));
}

void CombineSteelMemberForces(const std::string& path, const core::ModelUnits& model, const SteelCondRec& cond,
                              const SteelMemberRec& member) {
    const DesignForces forces = CombineMemberForces(model, cond, member);
    const bool jointRows = member.CHUU == 0 && member.ISS == 0 && member.NN == 1;
    // JointForcesOf divides by ZL, so a member without a positive length gets zero joint forces
    // instead.
    const JointForces joints = jointRows && member.ZL > 0
                                   ? JointForcesOf(forces, member.ZL, member.GAS1, member.GAS2)
                                   : NoJointForces(cond.NEND);
    const MemberForceTable table{member.ElemNo, member.ISS, member.IsMy, member.CHUU, member.NN};
    // The limit is tested before anything is appended: a member beyond it gets an error block in
    // place of its table, and the caller goes on with the next row.
    if (const auto beyond = FirstForceBeyondLimit(cond.NEND, table, forces.CombinedForces, joints))
        return design::PrintDesignError(path, member.ElemNo, design::kDesignValueLimitMessage, *beyond);
    design::AppendListing(path, MemberForceLines(model, cond.NEND, table, forces.CombinedForces, joints));
}

void PrintSteelCombinedForces(const SteelDesign& steel) {
    const std::string path = zentil::TrimBlanks(core::AnalysisWorkFolder + "KUMI");
    // The member blocks are appended, so the previous file has to go first or the new tables would
    // follow the old ones.
    core::RemoveFileOnly(path);
    PrintLoadCombinations(path, steel.SteelCond);
    for (int i = 1; i <= SteelMemberCount(steel.SteelMembers); ++i) {
        const SteelMemberRec& row = Item(steel.SteelMembers, static_cast<std::size_t>(i));
        if (row.Skip == 0) CombineSteelMemberForces(path, steel.Model, steel.SteelCond, row);
    }
}

}  // namespace korvel::steel
