// The example project that ships with the program, analysed the way the
// analysis command does it: every model runs through without a message and
// leaves its results and its listing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;

// One run, environment and fake viewer serve all the models in turn, so state left by one model is
// still there for the next; the checks don't stop the loop, and a failing model doesn't hide the
// others.
TEST(ShippedExample, EveryModelAnalysesThroughTheDriverWithoutAMessage)
{
    analysis::AnalysisRun run;
    analysis::testing::AnalysisEnvironment env;
    analysis::testing::FakeWindows windows;
    ui::ScriptedUiPort ui;
    for (const char* tables : {"鋼材TABLE", "木材TABLE"}) {
        // Without the recursive option, a directory copy given only overwrite_existing would copy
        // nothing.
        fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata" / tables, env.settings / tables,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    const fs::path project = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";
    int models = 0;
    for (const auto& entry : fs::directory_iterator(project)) {
        // The match is case-sensitive: a file ending in .INP would be skipped and not counted.
        if (entry.path().extension() != ".inp") continue;
        ++models;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        env.UseModelLines(textfile::ReadLines(entry.path()), "例題－１.kor", name);
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        for (const ui::Message& m : ui.messages) ADD_FAILURE() << m.title << ": " << m.text;
        // Cleared so that a message is reported only under the model that raised it.
        ui.messages.clear();
        EXPECT_TRUE(fs::exists(env.Listing()));
        for (const char* file : {"FT021", "FT022", "FT022A", "FT031"}) {
            EXPECT_TRUE(fs::exists(env.ResultFolder() / file)) << file;
        }
    }
    // Keeps the test from passing when the loop found no models.
    EXPECT_GE(models, 2);
    // The viewer's count runs over the whole loop: one listing shown per model.
    EXPECT_EQ(windows.viewer.shown, models);
}

}  // namespace
