// Every file the static analysis leaves (the solver's files in the analysis
// work folder, the result folder, the listing beside the model) and every
// file of a model's open-and-save round trip (the keyword work files and the
// model file written back) is byte for byte the file the program wrote before
// its text files and number texts were made faster. The expected files were
// written by that earlier program; they are compared, never regenerated
// silently (KORVEL_WRITE_SAME_OUTPUT=1 writes them, for a deliberate format
// change only).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "driver_test_support.h"
#include "frame_model_lines.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using korvel::testsupport::ReadBytes;
using analysis::testing::FakeWindows;

const fs::path kExpected = fs::path(KORVEL_FIXTURES_DIR) / "same_output";

bool Writing()
{
    const char* v = std::getenv("KORVEL_WRITE_SAME_OUTPUT");
    return v != nullptr && std::string(v) == "1";
}

// The regular files of a folder, sorted by name.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The bytes of a file with the test's temporary folder (which the external
// solver's control file names) written as "{ROOT}".
std::string Normalised(const fs::path& file, const std::string& root)
{
    std::string bytes = ReadBytes(file);
    for (std::size_t at = bytes.find(root); at != std::string::npos; at = bytes.find(root, at)) {
        bytes.replace(at, root.size(), "{ROOT}");
    }
    return bytes;
}

// Compares (or, when writing, stores) the files under the case's folder with
// the prefix ("AN_", "RES_" ...) before each name; every expected file with
// that prefix must have been written.
void Compare(const std::string& caseName, const std::string& prefix, const std::vector<fs::path>& files,
             const std::string& root)
{
    const fs::path expected = kExpected / caseName;
    if (Writing()) {
        fs::create_directories(expected);
        for (const fs::path& file : files) {
            std::ofstream(expected / (prefix + file.filename().string()), std::ios::binary) << Normalised(file, root);
        }
        return;
    }
    ASSERT_TRUE(fs::is_directory(expected)) << expected;
    std::vector<std::string> written;
    for (const fs::path& file : files) {
        const std::string name = prefix + file.filename().string();
        written.push_back(name);
        SCOPED_TRACE(caseName + "/" + name);
        ASSERT_TRUE(fs::exists(expected / name)) << "a file the earlier program did not write";
        const std::string want = ReadBytes(expected / name);
        const std::string got = Normalised(file, root);
        if (want == got) continue;
        std::size_t at = 0;
        while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
        const std::size_t from = at < 40 ? 0 : at - 40;
        ADD_FAILURE() << "differs at byte " << at << " (sizes " << want.size() << " and " << got.size()
                      << ")\nexpected: " << want.substr(from, 80) << "\nwritten:  " << got.substr(from, 80);
    }
    for (const fs::path& file : FilesIn(expected)) {
        const std::string name = file.filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        EXPECT_NE(std::find(written.begin(), written.end(), name), written.end())
            << caseName << "/" << name << ": the earlier program wrote it, this one did not";
    }
}

// Analyses the model lines as model "モデル.inp" and compares what it left;
// then opens the model and saves it again and compares the work files and the
// model file written.
void AnalyseAndCompare(analysis::AnalysisRun& run, const std::string& caseName,
                       const std::vector<std::string>& modelLines)
{
    SCOPED_TRACE(caseName);
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;
    const std::string program = core::ProgramFolder;
    core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    struct Restore {
        std::string folder;
        ~Restore() { core::ProgramFolder = folder; }
    } restore{program};
    for (const char* tables : {"鋼材TABLE", "木材TABLE"}) {
        fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata" / tables, env.settings / tables,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    env.UseModelLines(modelLines);
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
    for (const ui::Message& m : ui.messages) ADD_FAILURE() << m.title << ": " << m.text;
    Compare(caseName, "AN_", FilesIn(env.An()), env.root.string());
    // The result folder's files but the stamp that vouches for them (its own
    // tests check it; it names the digests of the files compared here).
    std::vector<fs::path> results = FilesIn(env.ResultFolder());
    std::erase(results, env.ResultFolder() / core::ResultStampFileName);
    ASSERT_TRUE(fs::exists(env.ResultFolder() / core::ResultStampFileName));
    Compare(caseName, "RES_", results, env.root.string());
    Compare(caseName, "LIST_", {env.Listing()}, env.root.string());

    ASSERT_TRUE(core::ReadModelFile());
    Compare(caseName, "WK_", FilesIn(env.Wk()), env.root.string());
    const fs::path saved = env.Data() / "保存.inp";
    std::string path = saved.string();
    core::WriteModelFile(false, path);
    Compare(caseName, "SAVE_", {saved}, env.root.string());
}

TEST(SameOutput, ShippedExamplesWriteTheSameFilesAsBefore)
{
    analysis::AnalysisRun run;
    const fs::path project = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";
    int models = 0;
    for (const fs::path& file : FilesIn(project)) {
        if (file.extension() != ".inp") continue;
        ++models;
        AnalyseAndCompare(run, "example_" + std::to_string(models), textfile::ReadLines(file));
    }
    EXPECT_EQ(models, 2);
}

TEST(SameOutput, ListingFixturesWriteTheSameFilesAsBefore)
{
    analysis::AnalysisRun run;
    for (const char* name : {"frame_a.inp", "frame_a_n.inp", "grid_c.inp", "groups_b.inp"}) {
        AnalyseAndCompare(run, fs::path(name).stem().string(),
                          textfile::ReadLines(analysis::testing::kListingFixtures / name));
    }
}

TEST(SameOutput, BenchmarkFramesWriteTheSameFilesAsBefore)
{
    analysis::AnalysisRun run;
    AnalyseAndCompare(run, "frame_2x3", korvel::testing::FrameModelLines({2, 3, 1, 20, false}));
    AnalyseAndCompare(run, "frame_1x2x3_settled", korvel::testing::FrameModelLines({1, 2, 3, 20, true}));
}

}  // namespace
