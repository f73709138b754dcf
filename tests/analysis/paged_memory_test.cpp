// The paged path run with its scratch files in memory (what RunSolver does)
// leaves byte for byte the files of the stages run one by one through their
// files, sets the same work counts and leaves none of the scratch files; a
// structure it cannot finish goes to the stages, which show the failure once.
// Large value files written in parts are the same text line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/groups/grouped_solution.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace paged_memory_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

constexpr double E = 2.1e7;  // t/m²

const char* const kResultFiles[] = {"FT021", "FT022", "FT022A", "FT031"};
const char* const kScratchFiles[] = {"FT008", "FT009", "FT011", "FT013", "STIFF", "SAKUIN"};

using korvel::testsupport::ReadBytes;

struct Outcome {
    std::vector<std::string> files;  // kResultFiles, "(none)" when missing
    std::vector<bool> scratch;       // which of kScratchFiles are left
    std::string error;
    std::vector<std::string> messages;
    int counts[5] = {};
};

Outcome Collect(const AnalysisRun& run, const WorkFolderGuard& folder, const ui::ScriptedUiPort& port)
{
    Outcome o;
    for (const char* name : kResultFiles) o.files.push_back(folder.Has(name) ? ReadBytes(folder.File(name)) : "(none)");
    for (const char* name : kScratchFiles) o.scratch.push_back(folder.Has(name));
    o.error = run.AnalysisErrorDetail + " " + run.AnalysisErrorText;
    for (const auto& m : port.messages) o.messages.push_back(m.text);
    const int counts[5] = {run.FtSectionCount, run.FtLoadCaseCount, run.FtNodeSpringCount, run.FtRigidZoneCount,
                           run.FtFrameFactorCount};
    std::copy(std::begin(counts), std::end(counts), o.counts);
    return o;
}

// The paged stages and the member-force stages one by one, through their files.
Outcome ThroughFiles(const core::AnalysisModelRec& model)
{
    AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 2);
    run.SetModel(model);
    ForgetWrittenValueFiles();
    PagedFactors factors;
    for (const std::function<void(AnalysisRun&)>& stage : std::initializer_list<std::function<void(AnalysisRun&)>>{
             DMATRIX, [&](AnalysisRun& r) { DFORWARA(r, factors); }, [&](AnalysisRun& r) { DBACK_A(r, factors); },
             DREAC_C, DSTRESS1, DSTRESS2}) {
        if (!run.AnalysisErrorText.empty()) break;
        stage(run);
    }
    return Collect(run, folder, port);
}

// RunSolver, in a folder that holds stale scratch files of another run.
Outcome ThroughRunSolver(const core::AnalysisModelRec& model, bool& inMemory)
{
    AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 2);
    for (const char* name : kScratchFiles) textfile::WriteLines(folder.File(name), {" 1 "});
    run.SetModel(model);
    ForgetWrittenValueFiles();
    inMemory = SolvePagedInMemory(run);
    EXPECT_TRUE(port.messages.empty()) << "the path in memory shows nothing";
    RunSolver(run);
    return Collect(run, folder, port);
}

// A frame of `storeys` storeys and two bays, nodes numbered level by level,
// fixed and sprung bases, beams under uniform and point loads, storey forces,
// rigid zones on the beams and a frame factor on the right bay.
core::AnalysisModelRec Frame(int storeys, int cases)
{
    ModelBuilder b(1, cases);
    b.Section(1, 0.0256, 0.000546, 0.0128, E, 8.1e6).Section(2, 0.0134, 0.000721, 0.0060, E, 8.1e6);
    const auto node = [](int level, int col) { return 10 * level + col + 1; };
    for (int level = 0; level <= storeys; ++level) {
        for (int col = 0; col < 3; ++col) {
            const int code = level == 0 ? (col == 1 ? 2 : 1) : 0;
            b.Node(node(level, col), 6.0 * col, 3.5 * level, code, code, code);
        }
    }
    b.Spring(node(0, 1), 500.0, 2000.0, 5.0e6).Spring(node(0, 1), 250.0, 1000.0, 2.5e6);
    int e = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int col = 0; col < 3; ++col) b.Element(++e, node(level - 1, col), node(level, col), 1);
        for (int col = 0; col < 2; ++col) {
            b.Element(++e, node(level, col), node(level, col + 1), 2, 0, 0, 1);
            for (int lc = 1; lc <= cases; ++lc) {
                b.MemberLoad(lc, e, -(2.0 + 0.37 * lc + 0.011 * level), 1, 0.0, 1);
                if ((level + lc) % 3 == 0) b.MemberLoad(lc, e, -5.3 / lc, 0, 2.2);
            }
        }
        for (int lc = 1; lc <= cases; ++lc) b.NodalLoad(lc, node(level, lc % 3), 0.1 * (lc % 5 - 2) + 0.013 * level, 0, 0);
    }
    b.Rigid(1, 0.25, 0.3);
    b.FrameFactor(9.0, 13.0, 1.15);
    return b.Model();
}

// A grid cantilever of 40 nodes under loads across it and bending moments.
core::AnalysisModelRec Grid()
{
    ModelBuilder b(3, 2);
    b.Section(1, 0.01, 1e-4, 0.0, E, 8.1e6);
    for (int i = 1; i <= 40; ++i) b.Node(i, 0.7 * (i - 1), 0.0, i == 1, i == 1, i == 1);
    for (int i = 1; i < 40; ++i) b.Element(i, i, i + 1, 1);
    for (int i = 2; i <= 40; i += 3) b.NodalLoad(1, i, 1.0 / i, 0.0, 0.0).NodalLoad(2, i, -0.3, 0.0, 0.01 * i);
    b.MemberLoad(2, 7, -1.25, 1);
    return b.Model();
}

// A chain fixed at its first node with a node that no element touches, fixed
// in every direction and loaded (its reaction is its load).
core::AnalysisModelRec ChainWithLoneSupport()
{
    ModelBuilder b(1, 1);
    b.Section(1, 0.01, 1e-4, 0.0, E);
    for (int i = 1; i <= 30; ++i) b.Node(100 + i, i - 1.0, 0.0, i == 1, i == 1 || i == 30, i == 1);
    for (int i = 1; i < 30; ++i) b.Element(i, 100 + i, 101 + i, 1);
    b.Node(131, 40.0, 0.0, 1, 1, 1);
    b.NodalLoad(1, 131, 1.0, -2.0, 3.0).NodalLoad(1, 130, 0.0, 0.0, 0.5).NodalLoad(1, 115, 1e-9, 3.3e7, -0.1);
    return b.Model();
}

void ExpectSame(const Outcome& files, const Outcome& memory, const std::string& what)
{
    for (std::size_t k = 0; k < files.files.size(); ++k) {
        EXPECT_EQ(files.files[k], memory.files[k]) << what << ": " << kResultFiles[k];
    }
    EXPECT_EQ(files.error, memory.error) << what;
    EXPECT_EQ(files.messages, memory.messages) << what;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(files.counts[k], memory.counts[k]) << what << ": count " << k;
}

}  // namespace

TEST(PagedInMemory, LeavesTheFilesOfTheStagesByteForByteAndNoScratchFile)
{
    const struct {
        const char* what;
        core::AnalysisModelRec model;
    } cases[] = {
        {"frame of 12 storeys, 20 load cases", Frame(12, 20)},
        {"frame of 40 storeys, 3 load cases", Frame(40, 3)},
        {"plane grid", Grid()},
        {"support that no element reaches", ChainWithLoneSupport()},
    };
    for (const auto& c : cases) {
        const Outcome files = ThroughFiles(c.model);
        ASSERT_EQ(files.error, " ") << c.what << (files.messages.empty() ? "" : files.messages[0]);
        bool inMemory = false;
        const Outcome memory = ThroughRunSolver(c.model, inMemory);
        EXPECT_TRUE(inMemory) << c.what;
        ExpectSame(files, memory, c.what);
        for (std::size_t k = 0; k < memory.scratch.size(); ++k) {
            EXPECT_FALSE(memory.scratch[k]) << c.what << ": " << kScratchFiles[k];
        }
    }
}

TEST(PagedInMemory, AStructureItCannotFinishFailsThroughTheStagesWithOneMessage)
{
    ModelBuilder b(1, 1);
    b.Section(1, 0.01, 1e-4, 0.0, E);
    for (int i = 1; i <= 30; ++i) b.Node(100 + i, i - 1.0, 0.0, i == 1, i == 1 || i == 30, i == 1);
    for (int i = 1; i < 30; ++i) b.Element(i, 100 + i, 101 + i, 1);
    b.Node(131, 40.0, 0.0);  // nothing holds it
    const Outcome files = ThroughFiles(b.Model());
    ASSERT_EQ(files.messages.size(), 1u);
    bool inMemory = true;
    const Outcome memory = ThroughRunSolver(b.Model(), inMemory);
    EXPECT_FALSE(inMemory);
    EXPECT_EQ(files.files, memory.files);
    EXPECT_EQ(files.scratch, memory.scratch) << "the stages leave their files as they do on their own";
    EXPECT_EQ(files.error, memory.error);
    // The stage's message alone.
    ASSERT_EQ(memory.messages.size(), 1u);
    EXPECT_EQ(memory.messages[0], files.messages[0]);
}

TEST(PagedInMemory, RemembersNoValueThatAFileNoLongerHolds)
{
    analysis::AnalysisRun run;
    // FT021 changed behind the process: the member-force stage reads the file.
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    run.SetModel(Frame(12, 2));
    ASSERT_TRUE(RunSolver(run));
    const std::string before = ReadBytes(folder.File("FT031"));
    std::string text = ReadBytes(folder.File("FT021"));
    const std::size_t at = text.find(" 0 \r\n", 0);
    ASSERT_NE(at, std::string::npos);
    std::vector<double> u(static_cast<std::size_t>(2 * 3 * run.Model().NodeCount));
    ASSERT_TRUE(TakeRememberedValues("FT021", u.data(), u.size()));
    text.replace(at, 5, " .001 \r\n");
    textfile::WriteText(folder.File("FT021"), text);
    EXPECT_FALSE(TakeRememberedValues("FT021", u.data(), u.size()));
    DSTRESS1(run);
    ASSERT_TRUE(run.AnalysisErrorText.empty()) << run.AnalysisErrorText;
    EXPECT_EQ(ReadBytes(folder.File("FT021")), text);
    EXPECT_NE(ReadBytes(folder.File("FT031")), before) << "the end forces come from the changed displacement";
}

TEST(ValueLines, LargeFilesAreWrittenInPartsAsTheyAreLineByLine)
{
    WorkFolderGuard folder;
    std::vector<double> values(200001);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = std::sin(0.37 * static_cast<double>(i)) * std::pow(10.0, static_cast<int>(i % 31) - 15);
        values[i] = i % 7 == 0 ? 0.0 : x;
    }
    values[5] = -0.0;
    values[70000] = 1.7976931348623157e308;  // its line rounds beyond the largest Double
    std::string expected;
    for (const double v : values) expected += numtext::PlainForm(v) + "\r\n";

    ForgetWrittenValueFiles();
    std::vector<double> readBack(values.size());
    WriteValueLines("FT021", values.data(), values.size(), readBack.data());
    EXPECT_EQ(ReadBytes(folder.File("FT021")), expected);
    for (std::size_t i = 0; i < values.size(); i += 997) {
        if (i == 70000) continue;
        EXPECT_EQ(readBack[i], numtext::Val(numtext::PlainForm(values[i]))) << i;
    }
    EXPECT_TRUE(std::isinf(readBack[70000]));
    std::vector<double> taken(values.size());
    EXPECT_FALSE(TakeRememberedValues("FT021", taken.data(), taken.size())) << "a line that does not read back";

    // A value that is not finite raises before the file is touched; so does,
    // when the values are to be read back, a line beyond the largest Double.
    ForgetWrittenValueFiles();
    std::vector<double> bad = values;
    bad[70000] = 1.0;
    bad[150000] = std::nan("");
    EXPECT_THROW(WriteValueLines("FT021", bad.data(), bad.size()), KorvelError);
    EXPECT_EQ(ReadBytes(folder.File("FT021")), expected);
    std::vector<double> keep = values;
    keep[150000] = std::nan("");
    try {
        KeepValueLinePrecision("FT031", keep.data(), keep.size());
        ADD_FAILURE() << "no error";
    } catch (const KorvelError& e) {
        EXPECT_STREQ(e.what(), "オーバーフローしました") << "the first value at fault is the one beyond the largest Double";
    }
}

}  // namespace paged_memory_test
