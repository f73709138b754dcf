// The instability message of the solver stages and its report.
#include "analysis/shared/instability.h"

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "core/paths.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"

namespace korvel::analysis {

// Builds the message for a lost pivot from its equation number and hands it to the user and the
// run. The short InstabilityText derives node position and direction and passes them to the long
// one, for callers whose shown number differs from the node equation; ReportInstability shows the
// finished text.
std::string InstabilityText(const core::AnalysisModelRec& model, int equation)
{
    // Equation 8 gives position 3 and direction 8 − 6 = 2.
    const int position = (equation + 2) / 3;
    return InstabilityText(model, equation, position, equation - 3 * (position - 1));
}

std::string InstabilityText(const core::AnalysisModelRec& model, int shownEquation, int position, int direction)
{
    static const char* const frame[3] = {"####     X 方向  剛性　ありません", "####     Y 方向  剛性　ありません",
                                         "####     θ 方向  剛性　ありません"};
    static const char* const grid[3] = {"####     Z 方向  剛性　ありません", "####     θx 方向  剛性　ありません",
                                        "####     θy 方向  剛性　ありません"};
    // `direction` must be 1 to 3, as it indexes the table directly; a position outside the node
    // table only shows node 0.
    const char* pattern = IsGrid(model) ? grid[direction - 1] : frame[direction - 1];
    const int node = (position >= 1 && position <= model.NodeCount) ? model.Nodes[position].Node : 0;
    return "不安定構造     PIVOT " + numtext::FormatPattern("( #### ) = \\0  ", shownEquation) + "\r\n" + "NODE =" +
           numtext::FormatPattern(pattern, node);
}

void ReportInstability(AnalysisRun& run, const char* stageName, const std::string& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, core::ProductTitle);
    // Recorded once the message box has returned.
    run.SetStageRefusal(stageName);
}

}  // namespace korvel::analysis
