// An exact model (support/exact_model.h) run through the built-in solver as
// a user's model file, with what the run said and how far its displacements
// are from the exact solve.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/accuracy.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

namespace korvel::analysis::testing {

struct Outcome {
    bool solved = false;
    std::vector<ui::Message> messages;
    std::vector<double> displacements;  // FT021 of a solved run
    double stated = 0.0;                // the error the solution states
    double error = 0.0;                 // against the exact solve
};

inline Outcome Solve(const testsupport::ExactModel& model)
{
    WorkFolderGuard folder;
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, model.Lines());
    const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
    EXPECT_TRUE(read.Read);
    for (const InputProblem& p : read.Problems) ADD_FAILURE() << p.Message;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 4);
    Outcome out;
    AnalysisRun run(read.Model);
    out.solved = RunSolver(run);
    out.messages = port.messages;
    out.stated = run.AnalysisAccuracy.worst;
    if (out.solved) {
        out.displacements = FileValues(folder.File("FT021"));
        out.error = model.TrueError(out.displacements);
    }
    return out;
}

}  // namespace korvel::analysis::testing
