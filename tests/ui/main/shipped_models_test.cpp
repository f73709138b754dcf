// The example project that ships with the program: every model passes the
// data check with an empty "InputErr.txt".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "platform/ui_port.h"

namespace fs = std::filesystem;
using namespace korvel;

namespace {

std::vector<fs::path> ShippedModels()
{
    std::vector<fs::path> models;
    const fs::path project = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";
    for (const auto& entry : fs::directory_iterator(project)) {
        if (entry.path().extension() == ".inp") models.push_back(entry.path());
    }
    return models;
}

}  // namespace

TEST(ShippedModels, TheExampleProjectHoldsAFrameAndAGrid)
{
    const std::vector<fs::path> models = ShippedModels();
    ASSERT_GE(models.size(), 2u);
    std::vector<int> types;
    for (const fs::path& model : models) {
        const core::AnalysisModelRec m =
            analysis::ReadAnalysisInput(model.string(), false, fs::temp_directory_path().string() + "/").AsRead;
        types.push_back(m.AnalysisType);
        if (m.AnalysisType == 1) {
            EXPECT_GE(m.LoadCaseCount, 2) << "dead and seismic load cases";
            EXPECT_GT(m.MemberLoadCount, 0);
            EXPECT_GT(m.NodalLoadCount, 0);
        }
    }
    EXPECT_NE(std::find(types.begin(), types.end(), 1), types.end()) << "a plane frame";
    EXPECT_NE(std::find(types.begin(), types.end(), 3), types.end()) << "a plane grid";
}

TEST(ShippedModels, EveryModelPassesTheDataCheck)
{
    const fs::path work = fs::temp_directory_path() / "korvel_shipped_check";
    fs::remove_all(work);
    fs::create_directories(work);
    for (const fs::path& model : ShippedModels()) {
        SCOPED_TRACE(model.filename().string());
        const analysis::AnalysisInputResult result =
            analysis::ReadAnalysisInput(model.string(), true, work.string() + "/");
        EXPECT_TRUE(result.Read);
        for (const analysis::InputProblem& problem : result.Problems) ADD_FAILURE() << problem.Message;
        ASSERT_TRUE(fs::exists(work / "InputErr.txt"));
        EXPECT_EQ(fs::file_size(work / "InputErr.txt"), 0u);
        EXPECT_GT(result.AsRead.NodeCount, 0);
        EXPECT_GT(result.AsRead.ElementCount, 0);
        EXPECT_GT(result.AsRead.SectionCount, 0);
    }
    fs::remove_all(work);
}

// Solving every shipped model: the solver succeeds, the results for
// drawing load, and the displacements point the way the loads push.
TEST(ShippedModels, EveryModelAnalysesWithoutErrorAndItsResultsLoadForDrawing)
{
    const fs::path root = fs::temp_directory_path() / "korvel_shipped_solve";
    fs::remove_all(root);
    fs::create_directories(root / "AN");
    fs::create_directories(root / "WK");
    // The section tables the program ships, in a settings folder of the test's own.
    for (const char* tables : {"鋼材TABLE", "木材TABLE"}) {
        fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata" / tables, root / tables, fs::copy_options::recursive);
    }
    const std::string savedAn = core::AnalysisWorkFolder, savedWk = core::WorkFolder, savedSettings = core::SettingsFolder;
    core::SettingsFolder = root.string() + "/";
    core::AnalysisWorkFolder = (root / "AN").string() + "/";
    core::WorkFolder = (root / "WK").string() + "/";
    ui::ScriptedUiPort port;  // a failure would show a message without an answer: the test fails
    for (const fs::path& model : ShippedModels()) {
        SCOPED_TRACE(model.filename().string());
        for (const auto& entry : fs::directory_iterator(root / "AN")) fs::remove(entry.path());
        const auto input = analysis::ReadAnalysisInput(model.string(), false, core::WorkFolder);
        ASSERT_TRUE(input.Read);
        ASSERT_TRUE(input.Usable);
        core::MakeCurrentModel(input.AsRead);
        analysis::AnalysisRun run(input.Model);
        ASSERT_TRUE(analysis::RunSolver(run));
        EXPECT_TRUE(port.messages.empty());
        const core::ResultDrawingData results = core::LoadResultDrawingData(core::CurrentModel, core::AnalysisWorkFolder);
        ASSERT_TRUE(results.DisplacementsRead);
        ASSERT_TRUE(core::LoadStressResults(core::CurrentModel));
        const auto& d = results.Displacements.Rows;
        if (core::CurrentModel.AnalysisType == 1) {
            // Case 1, gravity on a symmetric frame: the middle roof node 11 goes
            // down and hardly sideways. Case 2, loads to the right: roof node 10
            // moves right, more than the first-floor node 4.
            EXPECT_LT(d[11][1].D2, 0.0);
            EXPECT_LT(std::abs(d[11][1].D1), 1e-3 * std::abs(d[11][1].D2));
            EXPECT_GT(d[10][2].D1, d[4][2].D1);
            EXPECT_GT(d[4][2].D1, 0.0);
            for (int base = 1; base <= 3; ++base) EXPECT_EQ(d[base][2].D1, 0.0) << base;
        } else {
            // The grid's middle node 5 is loaded downwards; the supported edge nodes stay.
            EXPECT_LT(d[5][1].D1, 0.0);
            EXPECT_EQ(d[2][1].D1, 0.0);
        }
    }
    core::AnalysisWorkFolder = savedAn;
    core::WorkFolder = savedWk;
    core::SettingsFolder = savedSettings;
    fs::remove_all(root);
}
