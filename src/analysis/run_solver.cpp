// RunSolver: the solver driver.
#include "analysis/run_solver.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/driver.h"
#include "analysis/groups/group_stages.h"
#include "analysis/groups/grouped_solution.h"
#include "analysis/incore/incore_stages.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/results/merge.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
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

using Stage = std::function<void(AnalysisRun&)>;

// Runs the stages in order while the run's AnalysisErrorText stays empty.
void RunStages(AnalysisRun& run, std::initializer_list<Stage> stages)
{
    for (const Stage& stage : stages) {
        if (run.Failed()) return;
        stage(run);
    }
}

// A stage that refuses a mechanism that the path's own elimination let
// through (an unloaded one, or one that rounding left slightly stiff) with
// the instability message of the path's solution stage. The message is made
// from the user's node table, before any stage runs.
Stage RefuseMechanism(const core::AnalysisModelRec& model, const std::optional<MechanismAt>& mechanism,
                      const char* stageName)
{
    std::optional<std::string> text;
    if (mechanism) {
        text = InstabilityText(model, mechanism->equation, mechanism->position, mechanism->direction);
    }
    return [text = std::move(text), stageName](AnalysisRun& run) {
        if (text) ReportInstability(run, stageName, *text);
    };
}

// A stage that judges the accuracy of the path's solution (JudgeAccuracy).
Stage JudgeSolution(const char* stageName)
{
    return [stageName](AnalysisRun& run) { JudgeAccuracy(run, stageName); };
}

// The paged path: the four stages with their scratch files in memory, on a
// copy of the run's model with the nodes in the order of the narrowest band,
// the results put back into the user's order; where that cannot finish, the
// stages themselves on the run's model, which give any failure its message.
// `order` is the model's PagedSolveOrder where the structure check found it.
void SolvePaged(AnalysisRun& run, bool groups, const Stage& refuse, std::optional<std::vector<int>> order)
{
    bool solved = false;
    try {
        const SolveOrder solveOrder(run.SharedModel(), order ? std::move(*order) : PagedSolveOrder(run.Model()));
        AnalysisRun ordered = run;
        ordered.SetModel(solveOrder.Ordered());
        solved = SolvePagedInMemory(ordered);
        ordered.SetModel(run.SharedModel());
        run = std::move(ordered);
        if (solved) {
            run.AnalysisAccuracy.position = solveOrder.UserPosition(run.AnalysisAccuracy.position);
            solveOrder.PutResultsInUserOrder(run);
        }
    } catch (const std::exception& e) {
        run.SetStageError("DREAC_C", e.what());
    }
    if (solved || run.Failed()) return;
    // The stages judge their own pivots, in the user's order.
    run.AnalysisAccuracy = {};
    PagedFactors factors;
    if (groups) {
        RunStages(run, {DMATRIX, [&factors](AnalysisRun& r) { DFORWARB(r, factors); }, refuse,
                        [&factors](AnalysisRun& r) { DBACK_B(r, factors); }, DREAC_C});
    } else {
        RunStages(run, {DMATRIX, [&factors](AnalysisRun& r) { DFORWARA(r, factors); },
                        [&factors](AnalysisRun& r) { DBACK_A(r, factors); }, DREAC_C});
    }
}

}  // namespace

bool RunSolver(AnalysisRun& run)
{
    run.PivotTolerance = 1e-20;
    run.ClearError();
    run.AnalysisAccuracy = {};
    run.AccuracyWarningLines.clear();
    run.StructureFoundStable = false;
    run.StructureTurnsHeld = false;
    {
        const ui::BusyCursor hourglass;
        const core::AnalysisModelRec& model = run.Model();
        const bool groups = model.AnalysisType == 2 && model.SameDispCount > 0;
        // Decided from the structure before any stage: the stages' own
        // eliminations still report what they find, in their own terms.
        // A zero pivot of a structure found stable is lost accuracy, not a mechanism.
        std::optional<MechanismAt> mechanism;
        std::optional<std::vector<int>> pagedOrder;
        if (model.NodeCount > 1 && model.ElementCount > 0) {
            bool turnsHeld = false;
            run.StructureFoundStable = CheckStructure(model, mechanism, &pagedOrder, &turnsHeld) && !mechanism;
            run.StructureTurnsHeld = run.StructureFoundStable && turnsHeld;
        }
        if (model.NodeCount <= 1) {
            run.AnalysisErrorText = "節点データは、少なくとも２点以上入力してください";
        } else if (model.ElementCount == 0) {
            run.AnalysisErrorText = "要素データの入力がありません";
        } else if (model.NodeCount > MaxInCoreNodes) {
            const Stage refuse = RefuseMechanism(model, mechanism, groups ? "DFORWARB" : "DFORWARA");
            // HeldGroupReactions completes DREAC_C's reactions for groups held
            // in X.
            RunStages(run, {[groups, &refuse, &pagedOrder](AnalysisRun& r) {
                                SolvePaged(r, groups, refuse, std::move(pagedOrder));
                            },
                            refuse,
                            JudgeSolution(groups ? "DFORWARB" : "DFORWARA"),
                            [groups](AnalysisRun& r) {
                                if (groups) HeldGroupReactions(r);
                            },
                            DSTRESS1And2});
        } else if (groups) {
            RunStages(run, {DSOLVE_1, DSOLVE_2B, RefuseMechanism(model, mechanism, "DSOLVE_2B"),
                            JudgeSolution("DSOLVE_2B"), DREAC_B, DSTRESS1And2});
        } else {
            RunStages(run, {DSOLVE_1, DSOLVE_2A, RefuseMechanism(model, mechanism, "DSOLVE_2A"),
                            JudgeSolution("DSOLVE_2A"),
                            [](AnalysisRun& r) {
                                if (r.FtNodeSpringCount != 0) DREAC_A(r);
                            },
                            DSTRESS1And2});
        }
    }
    run.StructureFoundStable = false;
    run.StructureTurnsHeld = false;
    if (run.Failed()) {
        run.AccuracyWarningLines.clear();
        ShowAnalysisFailure(run);
        return false;
    }
    return true;
}

void ShowAnalysisFailure(const AnalysisRun& run)
{
    if (run.RefusalShown) return;
    zentil::ErrorMessage(AnalysisFailedTitle,
                         run.AnalysisErrorDetail.empty() ? " " + run.AnalysisErrorText : run.AnalysisErrorDetail);
}

}  // namespace korvel::analysis
