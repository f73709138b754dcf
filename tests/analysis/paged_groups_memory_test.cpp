// Frames with same-displacement groups above the in-core size run the paged
// path in memory: RunSolver leaves the files of the grouped stages run one by
// one through their files (the path in memory eliminates the X of a node that
// alone carries its shared variable in the band, the stages as a group
// equation, so a value may differ in its last digits: within 1e-12 of the
// file's largest value), and none of their scratch files; an unstable storey
// still gets the stages' message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/groups/grouped_solution.h"
#include "analysis/groups_test_support.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace paged_groups_memory_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::SolveGroupedPaged;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

const char* const kResultFiles[] = {"FT021", "FT022", "FT022A", "FT031"};
const char* const kScratchFiles[] = {"FT008", "FT009", "FT011", "FT013", "STIFF", "SAKUIN"};

using korvel::testsupport::ReadBytes;

// Two bays, `storeys` storeys, fixed bases (the middle one held in X only
// through its group at the first floor, see below), beams under member
// loads, storey forces in the first load case, every floor in one group but
// the top one, whose nodes keep X DOFs of their own; one floor group holds a
// node fixed in X.
core::AnalysisModelRec GroupedFrame(int storeys)
{
    ModelBuilder b(2, 2);
    b.Section(1, 0.0256, 0.000546, 0.0128, 2.1e7, 8.1e6).Section(2, 0.0134, 0.000721, 0.0060, 2.1e7, 8.1e6);
    const auto node = [](int level, int col) { return 10 * level + col + 1; };
    for (int level = 0; level <= storeys; ++level) {
        for (int col = 0; col < 3; ++col) {
            const int fixed = level == 0 ? 1 : 0;
            const int heldX = level == 2 && col == 2 ? 1 : 0;
            b.Node(node(level, col), 6.0 * col, 3.5 * level, fixed + heldX, fixed, fixed);
        }
    }
    int e = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int col = 0; col < 3; ++col) b.Element(++e, node(level - 1, col), node(level, col), 1);
        for (int col = 0; col < 2; ++col) {
            b.Element(++e, node(level, col), node(level, col + 1), 2);
            b.MemberLoad(2, e, -(2.0 + 0.1 * level), 1, 0.0, 1);
        }
        b.NodalLoad(1, node(level, 0), 0.4 * level, 0.0, 0.0);
        if (level < storeys) b.Group(level, {node(level, 0), node(level, 1), node(level, 2)});
    }
    b.Spring(node(storeys, 2), 100.0, 0.0, 0.0);
    return b.Model();
}

// The same file but for the last digits of its values: the same lines of the
// same tokens, whole numbers equal, every other value within 1e-12 of the
// largest such value of the file.
::testing::AssertionResult SameValues(const std::string& got, const std::string& want)
{
    const auto lines = [](const std::string& text) {
        std::vector<std::vector<std::string>> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            out.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        }
        return out;
    };
    const auto whole = [](const std::string& t) { return t.find_first_of(".Ee") == std::string::npos; };
    const std::vector<std::vector<std::string>> a = lines(got);
    const std::vector<std::vector<std::string>> b = lines(want);
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " lines against " << b.size();
    double largest = 0.0;
    for (const auto& line : b) {
        for (const std::string& t : line) {
            if (!whole(t)) largest = std::max(largest, std::fabs(std::stod(t)));
        }
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return ::testing::AssertionFailure() << "line " << i + 1 << " differs in length";
        for (std::size_t k = 0; k < a[i].size(); ++k) {
            const std::string& x = a[i][k];
            const std::string& y = b[i][k];
            const bool equal = whole(x) || whole(y) ? x == y : std::fabs(std::stod(x) - std::stod(y)) <= 1e-12 * largest;
            if (!equal) return ::testing::AssertionFailure() << "line " << i + 1 << ": " << x << " against " << y;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Outcome {
    std::vector<std::string> files;
    std::vector<bool> scratch;
    std::vector<std::string> messages;
    std::string error;
};

Outcome Collect(const AnalysisRun& run, const WorkFolderGuard& folder, const ui::ScriptedUiPort& port)
{
    Outcome o;
    for (const char* name : kResultFiles) o.files.push_back(folder.Has(name) ? ReadBytes(folder.File(name)) : "(none)");
    for (const char* name : kScratchFiles) o.scratch.push_back(folder.Has(name));
    for (const auto& m : port.messages) o.messages.push_back(m.text);
    o.error = run.AnalysisErrorDetail + " " + run.AnalysisErrorText;
    return o;
}

Outcome ThroughStages(const core::AnalysisModelRec& model)
{
    AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 2);
    run.SetModel(model);
    ForgetWrittenValueFiles();
    SolveGroupedPaged(run);
    return Collect(run, folder, port);
}

Outcome ThroughRunSolver(const core::AnalysisModelRec& model, bool& inMemory)
{
    AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 2);
    run.SetModel(model);
    ForgetWrittenValueFiles();
    inMemory = SolvePagedInMemory(run);
    EXPECT_TRUE(port.messages.empty()) << "the path in memory shows nothing";
    for (const char* name : kScratchFiles) textfile::WriteLines(folder.File(name), {" 1 "});
    RunSolver(run);
    return Collect(run, folder, port);
}

}  // namespace

TEST(PagedGroupsInMemory, LeavesTheFilesOfTheGroupedStages)
{
    const core::AnalysisModelRec model = GroupedFrame(12);
    ASSERT_GT(model.NodeCount, MaxInCoreNodes);
    const Outcome stages = ThroughStages(model);
    ASSERT_EQ(stages.error, " ");
    bool inMemory = false;
    const Outcome run = ThroughRunSolver(model, inMemory);
    EXPECT_TRUE(inMemory);
    EXPECT_EQ(run.error, " ");
    EXPECT_TRUE(run.messages.empty());
    for (std::size_t k = 0; k < std::size(kResultFiles); ++k) {
        EXPECT_NE(stages.files[k], "(none)") << kResultFiles[k];
        EXPECT_TRUE(SameValues(run.files[k], stages.files[k])) << kResultFiles[k];
    }
    for (std::size_t k = 0; k < std::size(kScratchFiles); ++k) EXPECT_FALSE(run.scratch[k]) << kScratchFiles[k];
}

TEST(PagedGroupsInMemory, UnstableStoreyGoesToTheStagesForItsMessage)
{
    // The top floor's nodes, outside every group, lose their columns' bending
    // and the beams: pinned columns only, so nothing holds them in X.
    core::AnalysisModelRec model = GroupedFrame(12);
    for (int e = 1; e <= model.ElementCount; ++e) {
        core::ElementRec& r = model.Elements[e];
        if (r.NodeJ / 10 == 12 || r.NodeI / 10 == 12) {
            r.EndCondI = 1;
            r.EndCondJ = 1;
        }
    }
    model.SpringCount = 0;
    const Outcome stages = ThroughStages(model);
    bool inMemory = true;
    const Outcome run = ThroughRunSolver(model, inMemory);
    EXPECT_FALSE(inMemory);
    ASSERT_FALSE(stages.messages.empty());
    EXPECT_NE(stages.messages.front().find("層  X 方向"), std::string::npos) << stages.messages.front();
    EXPECT_EQ(run.messages.front(), stages.messages.front());
    EXPECT_NE(run.error, " ");
}

}  // namespace paged_groups_memory_test
