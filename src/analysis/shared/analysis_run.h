// The state of one static analysis run, handed from stage to stage: the
// model it solves (and the same as read), the error channel, the pivot tolerance, the solver work counts, the accuracy
// of the solution and where the listing took its values from. Each run
// starts from a fresh AnalysisRun; a stage takes it as a parameter, so that
// its signature shows that it reads or sets any of this.
#pragma once

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "analysis/shared/accuracy.h"
#include "core/model.h"

namespace korvel::analysis {

struct AnalysisRun {
    AnalysisRun() = default;
    // A run of `model` (in the solver's units), which it keeps a copy of.
    explicit AnalysisRun(const core::AnalysisModelRec& model) { SetModel(model); }

    // The model the run solves, in the solver's units. No stage changes it:
    // a step that needs the model in another form (another node order, a
    // load case's deck) makes its own value. Throws KorvelError when the run
    // has been given none.
    const core::AnalysisModelRec& Model() const;
    // The same value, for a step that hands it on or puts it back.
    std::shared_ptr<const core::AnalysisModelRec> SharedModel() const { return m_model; }

    // Gives the run the model it solves.
    void SetModel(const core::AnalysisModelRec& model)
    {
        m_model = std::make_shared<const core::AnalysisModelRec>(model);
    }
    void SetModel(core::AnalysisModelRec&& model)
    {
        m_model = std::make_shared<const core::AnalysisModelRec>(std::move(model));
    }
    void SetModel(std::shared_ptr<const core::AnalysisModelRec> model) { m_model = std::move(model); }

    // The same model as read from its file, in its own units: the listing's
    // input list states it, and the reactions of coded nodes take their
    // members' directions from its coordinates. Throws KorvelError when the
    // run has been given none.
    const core::AnalysisModelRec& ModelAsRead() const;
    void SetModelAsRead(core::AnalysisModelRec model)
    {
        m_asRead = std::make_shared<const core::AnalysisModelRec>(std::move(model));
    }

    // Empty when no error. A failing stage sets the first to
    // "エラー発生（IN " & its name & "）" and the second to the failure's description.
    std::string AnalysisErrorText;
    std::string AnalysisErrorDetail;
    // The failure is a refusal whose own message the user has seen (an
    // unstable structure, a solution that cannot be vouched for): nothing
    // more is said of it.
    bool RefusalShown = false;

    // Set by RunSolver before its first stage; entries of a reduced row whose
    // magnitude falls to this value or below are stored as 0.
    double PivotTolerance = 1e-20;

    // Solver work counts: each stage sets the ones it needs from Model()
    // (or FtLoadCaseCount from the first value of FT008) and later stages of
    // the same run read them.
    int FtSectionCount = 0;
    int FtLoadCaseCount = 0;
    int FtRigidZoneCount = 0;
    int FtNodeSpringCount = 0;
    int FtFrameFactorCount = 0;

    // The accuracy of the solution: emptied by RunSolver, taken by the
    // solution stages (and for its load cases by the external solver's run).
    SolutionAccuracy AnalysisAccuracy;
    // True while the model's structure has been checked and found stable:
    // the solution paths then leave out only its free turns, refuse a pivot
    // that rounding has wiped out for its accuracy, and measure their
    // solutions.
    bool StructureFoundStable = false;
    // True while the structure was found stable with every node's turn held
    // by its members, supports or springs: no free turn to leave out.
    bool StructureTurnsHeld = false;
    // The load cases (entry 0 unused) whose solutions the run delivers,
    // where others are solved only to be replaced (by the external solver's):
    // the solution stages measure, and the run judges, these alone. Empty:
    // every load case.
    std::vector<bool> DeliveredCases;
    // The listing's warning lines for the solution; empty when it has none.
    std::vector<std::string> AccuracyWarningLines;

    // Where DSYSOUT1 took the displacements and DSYSOUT2 the member forces
    // from: true for the values in memory, false for the files.
    bool ListedDisplacementsFromMemory = false;
    bool ListedMemberForcesFromMemory = false;

    bool Failed() const { return !AnalysisErrorText.empty(); }

    // Empties the error channel.
    void ClearError()
    {
        AnalysisErrorText.clear();
        AnalysisErrorDetail.clear();
        RefusalShown = false;
    }

    // Sets the error channel for a stage that failed: AnalysisErrorText
    // becomes "エラー発生（IN " & stageName & "）" and AnalysisErrorDetail the
    // description.
    void SetStageError(const char* stageName, const std::string& description);
    // Sets the error channel for a stage that refused the model after showing
    // the user why (RefusalShown).
    void SetStageRefusal(const char* stageName)
    {
        SetStageError(stageName, "");
        RefusalShown = true;
    }

private:
    std::shared_ptr<const core::AnalysisModelRec> m_model;
    std::shared_ptr<const core::AnalysisModelRec> m_asRead;
};

}  // namespace korvel::analysis
