// The accuracy of a solution: its texts, the listing's warning and the judgement.
#include "analysis/shared/accuracy.h"

#include <exception>
#include <limits>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "core/paths.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"

namespace korvel::analysis {

namespace {

// Turns the worst measured error of a solution into message texts and decides whether the run
// keeps that solution. JudgeAccuracy compares the estimate stored in the run with the two limits;
// a warning and a refusal differ in their head line but share DetailLines, which names the worst
// node and direction and, through SpreadAt, the stiffest and most flexible members there. The
// lost-pivot texts reuse the refusal head without a measured error. The solution stages must have
// filled AnalysisAccuracy before it is judged, since a fresh record holds error 0 and passes
// silently.
const char* DirectionName(const core::AnalysisModelRec& model, int direction)
{
    static const char* const frame[3] = {"X", "Y", "θ"};
    static const char* const grid[3] = {"Z", "θx", "θy"};
    if (direction < 1 || direction > 3) return "";
    return IsGrid(model) ? grid[direction - 1] : frame[direction - 1];
}

int NodeNumber(const core::AnalysisModelRec& model, int position)
{
    // Positions count from 1, so the 0 of a record that never took an error yields node number 0
    // instead of reading the array.
    return (position >= 1 && position <= model.NodeCount) ? model.Nodes[position].Node : 0;
}

// "NODE =" and the node's number with its direction.
std::string NodeLine(const core::AnalysisModelRec& model, int position, int direction)
{
    return "NODE =" + numtext::FormatPattern("####     ", NodeNumber(model, position)) +
           DirectionName(model, direction) + " 方向";
}

// The members at the node whose translational stiffness terms (EA/L and
// 12EI/L³ in member axes, the bending one alone on grids) are the largest and
// the smallest there, by element number; 0 when none has such a term.
struct StiffnessSpread {
    int largest = 0;
    int smallest = 0;
};

StiffnessSpread SpreadAt(const core::AnalysisModelRec& model, int position)
{
    StiffnessSpread spread;
    if (position < 1 || position > model.NodeCount) return spread;
    try {
        const SolverTables tables = BuildSolverTables(model);
        double most = 0.0;
        // Starting from infinity lets the first finite nonzero term set both members, so a lone
        // member with terms 1e9 and 1e3 is named as largest and smallest alike.
        double least = std::numeric_limits<double>::infinity();
        for (int row = 1; row <= model.ElementCount; ++row) {
            const ElementEnds ends = EndsOf(model, tables, row);
            if (ends.posI != position && ends.posJ != position) continue;
            const MemberQuantities q = ElementQuantities(model, tables, row);
            const Matrix6 k = MemberStiffness(q);
            // The 0.0 put in for grids is dropped by the zero test below; otherwise it would
            // always win as the smallest term.
            const double terms[2] = {k(1, 1), IsGrid(model) ? 0.0 : k(2, 2)};
            for (const double term : terms) {
                const double t = std::fabs(term);
                if (t == 0.0) continue;
                if (t > most) {
                    most = t;
                    spread.largest = model.Elements[row].Elem;
                }
                if (t < least) {
                    least = t;
                    spread.smallest = model.Elements[row].Elem;
                }
            }
        }
    } catch (const std::exception&) {
        // The members were assembled before; a fault here only leaves them unnamed.
    }
    return spread;
}

// The lines after the first: where, what was lost, which members.
std::vector<std::string> DetailLines(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy)
{
    std::string lost;
    // An infinite error has no digits to count, so the text then says the stiffness is buried in
    // rounding.
    if (std::isfinite(accuracy.worst)) {
        const double error = accuracy.Estimate();
        lost = "  誤差の目安 " + numtext::FormatMask(error, "0.0E+00") + "（約 " +
               numtext::FormatPattern("## 桁が失われています）", DigitsLost(error));
    } else {
        lost = "  剛性が丸め誤差に埋もれています";
    }
    std::vector<std::string> lines{NodeLine(model, accuracy.position, accuracy.direction) + lost};
    const StiffnessSpread spread = SpreadAt(model, accuracy.position);
    if (spread.largest != 0) {
        lines.push_back("剛性最大の部材 =" + numtext::FormatPattern("####", spread.largest) + "   剛性最小の部材 =" +
                        numtext::FormatPattern("####", spread.smallest));
    }
    return lines;
}

std::string Joined(const std::string& head, const std::vector<std::string>& lines)
{
    std::string text = head;
    for (const std::string& line : lines) text += "\r\n" + line;
    return text;
}

constexpr const char* WarningHead = "精度低下     部材の剛性の差が大きく、変位に誤差が含まれます（結果は保存されます）";
constexpr const char* RefusalHead = "精度不足     部材の剛性の差が大きすぎるため、変位を正しく求められません";

}  // namespace

int DigitsLost(double error)
{
    // Written as a negation so that NaN also ends here, with 0 digits.
    if (!(error > RoundingUnit)) return 0;
    if (!(error < 1.0)) return 16;
    // For an error of 1e-4 the quotient is about 4.5e11, its logarithm 11.65, and the result 12
    // digits.
    return static_cast<int>(std::lround(std::log10(error / RoundingUnit)));
}

std::string AccuracyWarningText(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy)
{
    return Joined(WarningHead, DetailLines(model, accuracy));
}

std::string AccuracyRefusalText(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy)
{
    return Joined(RefusalHead, DetailLines(model, accuracy));
}

std::string LostPivotText(const core::AnalysisModelRec& model, int position, int direction)
{
    SolutionAccuracy at;
    // Infinity stands for "no measured error" and makes DetailLines choose its wording without an
    // estimate.
    at.worst = std::numeric_limits<double>::infinity();
    at.position = position;
    at.direction = direction;
    return AccuracyRefusalText(model, at);
}

std::string LostStoreyPivotText(int group)
{
    // A group's shared variable belongs to no single node, so neither a node line nor a member
    // line is built.
    return std::string(RefusalHead) + "\r\n第 " + numtext::FormatPattern("#### 層  X 方向", group) +
           "  剛性が丸め誤差に埋もれています";
}

void JudgeAccuracy(AnalysisRun& run, const char* stageName)
{
    const core::AnalysisModelRec& model = run.Model();
    const SolutionAccuracy& accuracy = run.AnalysisAccuracy;
    const double error = accuracy.Estimate();
    // The negated comparison refuses infinity and NaN too; an error of exactly AccuracyRefuseAbove
    // still gets only a warning.
    if (!(error <= AccuracyRefuseAbove)) {
        ui::MsgBox(AccuracyRefusalText(model, accuracy), ui::Buttons::Ok, core::ProductTitle);
        // Marks the failure as already shown, so the empty description is not reported to the user
        // again.
        run.SetStageRefusal(stageName);
        return;
    }
    if (error > AccuracyWarnAbove) {
        // Replaces any earlier lines; the head then goes in front, giving the listing the same
        // lines as the message.
        run.AccuracyWarningLines = DetailLines(model, accuracy);
        run.AccuracyWarningLines.insert(run.AccuracyWarningLines.begin(), WarningHead);
        ui::MsgBox(AccuracyWarningText(model, accuracy), ui::Buttons::Ok, core::ProductTitle, ui::Icon::Warning);
    }
}

}  // namespace korvel::analysis
