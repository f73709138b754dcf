// RunSolver: the solver driver.
#include "analysis/run_solver.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/groups/group_stages.h"
#include "analysis/groups/grouped_solution.h"
#include "analysis/incore/incore_stages.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/results/merge.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/engine_state.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/node_renumbering.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/structure_check.h"
#include "core/model.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::analysis {

namespace {

// Runs the stages in order while AnalysisErrorText stays empty.
void RunStages(std::initializer_list<std::function<void()>> stages)
{
    for (const auto& stage : stages) {
        if (!AnalysisErrorText.empty()) return;
        stage();
    }
}

// A stage that refuses a mechanism that the path's own elimination let
// through (an unloaded one, or one that rounding left slightly stiff) with
// the instability message of the path's solution stage. The message is made
// from the user's node table, before any stage runs.
std::function<void()> RefuseMechanism(const std::optional<MechanismAt>& mechanism, const char* stageName)
{
    std::optional<std::string> text;
    if (mechanism) {
        text = InstabilityText(core::SolveModel, mechanism->equation, mechanism->position, mechanism->direction);
    }
    return [text = std::move(text), stageName] {
        if (text) ReportInstability(stageName, *text);
    };
}

// A stage that judges the accuracy of the path's solution (JudgeAccuracy).
std::function<void()> JudgeSolution(const char* stageName)
{
    return [stageName] { JudgeAccuracy(stageName); };
}

}  // namespace

bool RunSolver()
{
    PivotTolerance = 1e-20;
    AnalysisErrorText.clear();
    AnalysisErrorDetail.clear();
    AnalysisAccuracy = {};
    AccuracyWarningLines.clear();
    StructureFoundStable = false;
    {
        const ui::BusyCursor hourglass;
        const core::AnalysisModelRec& model = core::SolveModel;
        const bool groups = model.AnalysisType == 2 && model.SameDispCount > 0;
        // Decided from the structure before any stage: the stages' own
        // eliminations still report what they find, in their own terms.
        // A zero pivot of a structure found stable is lost accuracy, not a mechanism.
        std::optional<MechanismAt> mechanism;
        if (model.NodeCount > 1 && model.ElementCount > 0) {
            StructureFoundStable = CheckStructure(model, mechanism) && !mechanism;
        }
        if (model.NodeCount <= 1) {
            AnalysisErrorText = "節点データは、少なくとも２点以上入力してください";
        } else if (model.ElementCount == 0) {
            AnalysisErrorText = "要素データの入力がありません";
        } else if (model.NodeCount > MaxInCoreNodes) {
            const std::function<void()> refuse = RefuseMechanism(mechanism, groups ? "DFORWARB" : "DFORWARA");
            // The four stages with their scratch files in memory, in the node
            // order of the narrowest band, the results put back into the
            // user's order; where that cannot finish, the stages themselves
            // in the user's order, which give any failure its message.
            // HeldGroupReactions completes DREAC_C's reactions for groups held
            // in X.
            RunStages({[&model, groups, &refuse] {
                           bool solved = false;
                           try {
                               SolveOrderScope solveOrder(PagedSolveOrder(model));
                               solved = SolvePagedInMemory();
                               if (solved) {
                                   AnalysisAccuracy.position = solveOrder.UserPosition(AnalysisAccuracy.position);
                                   solveOrder.PutResultsInUserOrder();
                               }
                           } catch (const std::exception& e) {
                               SetStageError("DREAC_C", e.what());
                           }
                           if (solved || !AnalysisErrorText.empty()) return;
                           // The stages judge their own pivots, in the user's order.
                           AnalysisAccuracy = {};
                           PagedFactors factors;
                           if (groups) {
                               RunStages({DMATRIX, [&factors] { DFORWARB(factors); }, refuse,
                                          [&factors] { DBACK_B(factors); }, DREAC_C});
                           } else {
                               RunStages({DMATRIX, [&factors] { DFORWARA(factors); },
                                          [&factors] { DBACK_A(factors); }, DREAC_C});
                           }
                       },
                       refuse, JudgeSolution(groups ? "DFORWARB" : "DFORWARA"), [groups] {
                           if (groups) HeldGroupReactions();
                       },
                       DSTRESS1And2});
        } else if (groups) {
            RunStages({DSOLVE_1, DSOLVE_2B, RefuseMechanism(mechanism, "DSOLVE_2B"), JudgeSolution("DSOLVE_2B"),
                       DREAC_B, DSTRESS1And2});
        } else {
            RunStages({DSOLVE_1, DSOLVE_2A, RefuseMechanism(mechanism, "DSOLVE_2A"),
                       JudgeSolution("DSOLVE_2A"), [] {
                           if (FtNodeSpringCount != 0) DREAC_A();
                       },
                       DSTRESS1And2});
        }
    }
    StructureFoundStable = false;
    if (!AnalysisErrorText.empty()) {
        AccuracyWarningLines.clear();
        zentil::ErrorMessage("解析失敗", AnalysisErrorDetail + " " + AnalysisErrorText);
        return false;
    }
    return true;
}

}  // namespace korvel::analysis
