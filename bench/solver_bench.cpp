// Benchmark of the built-in solver on regular plane frames (bays × storeys,
// member loads, springs, 20 load cases): the time of every stage, the whole
// RunSolver run (the median of three), the peak memory, and an in-memory band
// Cholesky of the same stiffness matrix for comparison (also the median of
// three).
//
// Run: `cmake --build build --target solver_bench`, then `build/solver_bench [BAYSxSTOREYS[xPIECES] ...]`.
// The default set is 9x9 (100 nodes), 9x99 (1000 nodes), 9x263 (2640 nodes and
// 4997 elements, the largest nine-bay frame within the 5000-element limit) and
// 1x100x24 (4802 nodes, 4900 elements: one bay with every column in 24 pieces).
// It works in a temporary folder that it removes.
//
// Each frame then runs the analysis command end to end (RunStaticAnalysis:
// the model file read, every stage, the result files and the listing) on the
// same frame written as a model file with fixed bases, once as it is and once
// with a zero settlement in load case 1, which sends that case through the
// external solver program, both after an untimed run. KORVEL_BENCH_PROGRAM_DIR names the folder of that
// program when it is not the build folder (to time an older build's program).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "analysis/case_matrix.h"
#include "analysis/driver.h"
#include "analysis/driver_windows.h"
#include "analysis/engine_state.h"
#include "analysis/frame_factors.h"
#include "analysis/incore_stages.h"
#include "analysis/load_vectors.h"
#include "analysis/member_forces.h"
#include "analysis/paged_stages.h"
#include "analysis/run_solver.h"
#include "analysis/scratch_files.h"
#include "analysis/solver_tables.h"
#include "analysis/stiffness_records.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/paths.h"
#include "frame_model_lines.h"
#include "platform/process_memory.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

constexpr int kLoadCases = 20;  // the most the program allows
constexpr double kBay = 6.0;    // m
constexpr double kStorey = 3.5; // m

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A memory figure of /proc/self/status ("VmRSS:" now, "VmHWM:" the peak), MiB.
double StatusMiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    }
    return 0.0;
}

template <typename Rec>
Rec& Add(std::vector<Rec>& array, int& count)
{
    return core::GrowByOne(array, count);
}

// A regular frame of `bays` bays and `storeys` storeys in solver units, every
// column cut into `segments` pieces per storey; the nodes are numbered level by
// level from the base, left to right (a node band of bays + 2). Every other
// base node is fixed, the others stand on springs (two cards on the first of
// them). Columns and beams with shear deformation. Per load case: a uniform
// load on every beam, a point load on every seventh beam, a storey force at
// one node of every floor and wind forces at the columns' inner nodes.
struct FrameSize {
    int bays = 9;
    int storeys = 9;
    int segments = 1;
};

core::AnalysisModelRec Frame(const FrameSize& size)
{
    core::AnalysisModelRec m;
    m.AnalysisType = 1;
    m.LoadCaseCount = kLoadCases;
    const int perLevel = size.bays + 1;
    const int levels = size.storeys * size.segments + 1;
    auto node = [&](int level, int col) { return level * perLevel + col + 1; };

    auto& column = Add(m.Sections, m.SectionCount);
    column = {1, 0, 0.0256, 0.000546, 0.0, 0.0128, 1.0, 2.1e7, 8.1e6, "", ""};
    auto& beam = Add(m.Sections, m.SectionCount);
    beam = {2, 0, 0.0134, 0.000721, 0.0, 0.0060, 1.0, 2.1e7, 8.1e6, "", ""};

    for (int level = 0; level < levels; ++level) {
        for (int c = 0; c < perLevel; ++c) {
            auto& n = Add(m.Nodes, m.NodeCount);
            n.Node = node(level, c);
            n.X = c * kBay;
            n.Y = level * kStorey / size.segments;
            if (level == 0) {
                const std::int16_t code = c % 2 == 0 ? 1 : 2;
                n.CodeU = n.CodeV = n.CodeR = code;
                if (code == 2) {
                    auto& s = Add(m.Springs, m.SpringCount);
                    s = {n.Node, 500.0, 2000.0, 5.0e6};
                    if (c == 1) {
                        auto& again = Add(m.Springs, m.SpringCount);
                        again = {n.Node, 250.0, 1000.0, 2.5e6};
                    }
                }
            }
        }
    }
    auto element = [&](int i, int j, int section) {
        auto& e = Add(m.Elements, m.ElementCount);
        e.Elem = m.ElementCount;
        e.NodeI = i;
        e.NodeJ = j;
        e.Section = section;
        const auto& a = m.Nodes[static_cast<std::size_t>(i)];
        const auto& b = m.Nodes[static_cast<std::size_t>(j)];
        e.Length = std::hypot(b.X - a.X, b.Y - a.Y);
        return e.Elem;
    };
    std::vector<int> beams;
    for (int level = 1; level < levels; ++level) {
        for (int c = 0; c < perLevel; ++c) element(node(level - 1, c), node(level, c), 1);
        if (level % size.segments != 0) continue;
        for (int c = 0; c < size.bays; ++c) beams.push_back(element(node(level, c), node(level, c + 1), 2));
    }
    for (int lc = 1; lc <= kLoadCases; ++lc) {
        const double w = -(2.0 + 0.1 * lc);  // t/m, downwards
        for (const int b : beams) {
            auto& load = Add(m.MemberLoads, m.MemberLoadCount);
            load = {lc, b, w, 0, 0.0, 1.0, 1};
        }
        for (std::size_t k = static_cast<std::size_t>(lc) % 7; k < beams.size(); k += 7) {
            auto& load = Add(m.MemberLoads, m.MemberLoadCount);
            load = {lc, beams[k], -5.0, 1, 2.0, 1.0, 0};
        }
        for (int level = 1; level < levels; ++level) {
            auto& load = Add(m.NodalLoads, m.NodalLoadCount);
            const bool floor = level % size.segments == 0;
            const int col = floor ? (level + lc) % perLevel : (lc % 2 == 0 ? 0 : size.bays);
            load = {lc, node(level, col), (floor ? 0.5 : 0.05) * (lc % 5 - 2) + 0.01 * level, 0.0, 0.0};
        }
    }
    return m;
}

// In-memory reference: the same records assembled into a band matrix (upper
// band stored by rows), fixed equations removed, a Cholesky factor, every
// load case solved.
struct Reference {
    analysis::CaseMatrix u;
    double seconds = 0.0;
    double matrixMiB = 0.0;
};

Reference BandCholesky(const core::AnalysisModelRec& m)
{
    const auto start = Clock::now();
    using namespace analysis;
    const SolverTables tables = BuildSolverTables(m);
    const int n = 3 * m.NodeCount;
    int bandNodes = 1;
    for (int e = 1; e <= m.ElementCount; ++e) {
        const int a = tables.nodePosition.Find(m.Elements[static_cast<std::size_t>(e)].NodeI);
        const int b = tables.nodePosition.Find(m.Elements[static_cast<std::size_t>(e)].NodeJ);
        bandNodes = std::max(bandNodes, std::abs(a - b) + 1);
    }
    const int hb = 3 * bandNodes;  // entries per row: the diagonal and hb − 1 to its right
    std::vector<double> K(static_cast<std::size_t>(n) * hb, 0.0);
    auto at = [&](int r, int c) -> double& { return K[static_cast<std::size_t>(r) * hb + (c - r)]; };  // 0-based, c ≥ r
    auto add = [&](const StiffnessRecord& rec) {
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                const int r = 3 * ((i < 3 ? rec.posI : rec.posJ) - 1) + i % 3;
                const int c = 3 * ((j < 3 ? rec.posI : rec.posJ) - 1) + j % 3;
                if (c >= r) at(r, c) += rec.alpha * rec.K(i + 1, j + 1);
            }
        }
    };
    for (int e = 1; e <= m.ElementCount; ++e) add(ElementStiffnessRecord(m, tables, e));
    for (int s = 1; s <= m.SpringCount; ++s) add(SpringStiffnessRecord(m, tables, s));
    CaseMatrix F = BuildLoadVectors(m, tables);
    std::vector<double> b(static_cast<std::size_t>(n) * kLoadCases);  // equation-major
    std::vector<bool> fixed(static_cast<std::size_t>(n), false);
    for (int p = 1; p <= m.NodeCount; ++p) {
        const auto& nd = m.Nodes[static_cast<std::size_t>(p)];
        const double alpha = FrameFactor(m, {nd.X});
        const int codes[3] = {nd.CodeU, nd.CodeV, nd.CodeR};
        for (int d = 0; d < 3; ++d) {
            const int r = 3 * (p - 1) + d;
            fixed[static_cast<std::size_t>(r)] = codes[d] == 1;
            for (int lc = 1; lc <= kLoadCases; ++lc) {
                b[static_cast<std::size_t>(r) * kLoadCases + lc - 1] = alpha * F(lc, r + 1);
            }
        }
    }
    for (int r = 0; r < n; ++r) {
        if (!fixed[static_cast<std::size_t>(r)]) continue;
        for (int c = r; c < std::min(n, r + hb); ++c) at(r, c) = 0.0;
        for (int q = std::max(0, r - hb + 1); q < r; ++q) at(q, r) = 0.0;
        at(r, r) = 1.0;
        for (int lc = 0; lc < kLoadCases; ++lc) b[static_cast<std::size_t>(r) * kLoadCases + lc] = 0.0;
    }
    // Upper factor U with K = Uᵀ·U, row by row.
    for (int i = 0; i < n; ++i) {
        double& d = at(i, i);
        d = std::sqrt(d);
        const int last = std::min(n, i + hb);
        for (int c = i + 1; c < last; ++c) at(i, c) /= d;
        for (int r = i + 1; r < last; ++r) {
            const double f = at(i, r);
            if (f == 0.0) continue;
            for (int c = r; c < last; ++c) at(r, c) -= f * at(i, c);
        }
    }
    // Forward (Uᵀ·y = b) and back (U·x = y) substitution, all cases at once.
    for (int i = 0; i < n; ++i) {
        double* bi = &b[static_cast<std::size_t>(i) * kLoadCases];
        for (int lc = 0; lc < kLoadCases; ++lc) bi[lc] /= at(i, i);
        for (int c = i + 1; c < std::min(n, i + hb); ++c) {
            const double f = at(i, c);
            double* bc = &b[static_cast<std::size_t>(c) * kLoadCases];
            for (int lc = 0; lc < kLoadCases; ++lc) bc[lc] -= f * bi[lc];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double* bi = &b[static_cast<std::size_t>(i) * kLoadCases];
        for (int c = i + 1; c < std::min(n, i + hb); ++c) {
            const double f = at(i, c);
            const double* bc = &b[static_cast<std::size_t>(c) * kLoadCases];
            for (int lc = 0; lc < kLoadCases; ++lc) bi[lc] -= f * bc[lc];
        }
        for (int lc = 0; lc < kLoadCases; ++lc) bi[lc] /= at(i, i);
    }
    Reference ref;
    ref.u = CaseMatrix(kLoadCases, n);
    for (int r = 0; r < n; ++r) {
        for (int lc = 1; lc <= kLoadCases; ++lc) ref.u(lc, r + 1) = b[static_cast<std::size_t>(r) * kLoadCases + lc - 1];
    }
    ref.seconds = Seconds(start);
    ref.matrixMiB = static_cast<double>(K.size() + b.size()) * sizeof(double) / (1024.0 * 1024.0);
    return ref;
}

// The result text viewer and the design-print menu of a run without windows.
struct NoViewer : analysis::ResultTextViewer {
    void ShowResultText() override {}
};
struct NoMenu : analysis::DesignPrintMenu {
    void DisableDesignPrintItem(int) override {}
};

// RunStaticAnalysis end to end (reading the model file, every stage, the
// result files and the listing) on the frame written as a model file with
// fixed bases; with `settlement` load case 1 goes through the external
// solver. Returns the seconds, or a negative value on failure.
double StaticAnalysisSeconds(const FrameSize& size, bool settlement, const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    const fs::path settings = root / (settlement ? "settings-external" : "settings");
    fs::create_directories(settings / "WK");
    fs::create_directories(settings / "AN");
    fs::create_directories(settings / "DATA" / "bench.kor");
    core::SetFolderVariables(settings.string());
    core::DataRoot = core::DefaultDataRoot;
    core::ProjectFolder = "bench.kor/";
    core::ModelFile = "frame.inp";
    // KORVEL_BENCH_PROGRAM_DIR names another folder holding the external solver program.
    const char* program = std::getenv("KORVEL_BENCH_PROGRAM_DIR");
    core::ProgramFolder = std::string(program != nullptr ? program : KORVEL_PROGRAM_DIR) + "/";
    korvel::testing::FrameModel frame{size.bays, size.storeys, size.segments, kLoadCases, settlement};
    textfile::WriteLines(settings / "DATA" / "bench.kor" / "frame.inp", korvel::testing::FrameModelLines(frame));
    analysis::ForgetWrittenValueFiles();  // nothing to copy from an earlier run
    NoViewer viewer;
    NoMenu menu;
    core::ScopedRegistration<analysis::ResultTextViewer> v(analysis::RegisterResultTextViewer, &viewer);
    core::ScopedRegistration<analysis::DesignPrintMenu> d(analysis::RegisterDesignPrintMenu, &menu);
    const auto start = Clock::now();
    const std::int16_t result = analysis::RunStaticAnalysis();
    const double seconds = Seconds(start);
    std::error_code ec;
    fs::remove_all(settings, ec);
    return result == -1 ? seconds : -1.0;
}

bool RunStage(const char* name, void (*stage)(), std::vector<std::pair<std::string, double>>& times)
{
    const auto start = Clock::now();
    stage();
    times.emplace_back(name, Seconds(start));
    if (!analysis::AnalysisErrorText.empty()) {
        std::printf("  %s failed: %s %s\n", name, analysis::AnalysisErrorDetail.c_str(),
                    analysis::AnalysisErrorText.c_str());
        return false;
    }
    return true;
}

int Bench(const FrameSize& size, const std::filesystem::path& folder)
{
    core::SolveModel = Frame(size);
    const core::AnalysisModelRec& m = core::SolveModel;
    std::printf("\nframe %d bays x %d storeys, columns in %d pieces: %d nodes, %d elements, %d spring cards, "
                "%d load cases, %d member loads\n",
                size.bays, size.storeys, size.segments, m.NodeCount, m.ElementCount, m.SpringCount, m.LoadCaseCount,
                m.MemberLoadCount);

    const double modelMiB = StatusMiB("VmRSS:");

    // Stage by stage, in RunSolver's order for this size, in a fresh process:
    // the peak after the solution stages is theirs.
    analysis::PivotTolerance = 1e-20;
    std::vector<std::pair<std::string, double>> times;
    bool ok = true;
    if (m.NodeCount > analysis::MaxInCoreNodes) {
        ok = RunStage("DMATRIX", analysis::DMATRIX, times) && RunStage("DFORWARA", analysis::DFORWARA, times) &&
             RunStage("DBACK_A", analysis::DBACK_A, times) && RunStage("DREAC_C", analysis::DREAC_C, times);
    } else {
        ok = RunStage("DSOLVE_1", analysis::DSOLVE_1, times) && RunStage("DSOLVE_2A", analysis::DSOLVE_2A, times) &&
             RunStage("DREAC_A", analysis::DREAC_A, times);
    }
    const double solutionPeak = StatusMiB("VmHWM:");
    ok = ok && RunStage("DSTRESS1", analysis::DSTRESS1, times) && RunStage("DSTRESS2", analysis::DSTRESS2, times);
    if (!ok) return 1;
    for (const auto& [name, t] : times) std::printf("  %-10s %8.3f s\n", name.c_str(), t);

    // The whole run through the driver as a run of a changed model: nothing
    // remembered of the files the stages above wrote (their storage is kept,
    // as in a session's later runs). The median of three runs.
    std::vector<double> solverRuns;
    for (int run = 0; run < 3; ++run) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
        analysis::ForgetWrittenValueFiles();
        const auto start = Clock::now();
        if (!analysis::RunSolver()) {
            std::printf("  RunSolver failed: %s %s\n", analysis::AnalysisErrorDetail.c_str(),
                        analysis::AnalysisErrorText.c_str());
            return 1;
        }
        solverRuns.push_back(Seconds(start));
    }
    const double total = Median(solverRuns);
    const analysis::CaseMatrix u = analysis::ReadDisplacementFile(m.LoadCaseCount, 3 * m.NodeCount);
    std::printf("  %-10s %8.3f s   peak memory %.1f MiB: model %.1f, up to the reactions %.1f\n", "RunSolver", total,
                StatusMiB("VmHWM:"), modelMiB, solutionPeak);

    // The reference's median of three runs as well.
    std::vector<double> referenceRuns;
    Reference ref;
    for (int run = 0; run < 3; ++run) {
        ref = BandCholesky(m);
        referenceRuns.push_back(ref.seconds);
    }
    ref.seconds = Median(referenceRuns);
    double largest = 0.0, worst = 0.0;
    for (int lc = 1; lc <= m.LoadCaseCount; ++lc) {
        for (int e = 1; e <= 3 * m.NodeCount; ++e) {
            largest = std::max(largest, std::fabs(ref.u(lc, e)));
            worst = std::max(worst, std::fabs(u(lc, e) - ref.u(lc, e)));
        }
    }
    std::printf("  %-10s %8.3f s   band matrix %.1f MiB (band Cholesky in memory, assembly included)\n", "reference",
                ref.seconds, ref.matrixMiB);
    std::printf("  ratio RunSolver / reference %.0f; largest displacement difference %.1e of the largest displacement\n",
                total / ref.seconds, worst / largest);

    // The analysis command end to end, on the same frame with fixed bases.
    const std::filesystem::path root = folder.parent_path() / (folder.filename().string() + "-driver");
    // A first run untimed: both timed runs then find the process as an
    // engineer's later runs of a session do, and neither gains from the other.
    StaticAnalysisSeconds(size, false, root);
    const double plain = StaticAnalysisSeconds(size, false, root);
    const double external = StaticAnalysisSeconds(size, true, root);
    std::filesystem::remove_all(root);
    if (plain < 0 || external < 0) {
        std::printf("  RunStaticAnalysis failed\n");
        return 1;
    }
    std::printf("  %-10s %8.3f s   RunStaticAnalysis with the listing (fixed bases)\n", "analysis", plain);
    std::printf("  %-10s %8.3f s   the same with load case 1 through the external solver (ratio %.2f)\n", "external",
                external, external / plain);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Each argument "bays x storeys [x pieces]", e.g. 9x99 or 1x100x24.
    std::vector<FrameSize> sizes;
    for (int i = 1; i < argc; ++i) {
        FrameSize f;
        const int got = std::sscanf(argv[i], "%dx%dx%d", &f.bays, &f.storeys, &f.segments);
        if (got < 2 || f.bays < 1 || f.storeys < 1 || f.segments < 1) {
            std::fprintf(stderr, "usage: solver_bench [BAYSxSTOREYS[xPIECES] ...]\n");
            return 2;
        }
        sizes.push_back(f);
    }
    if (sizes.empty()) sizes = {{9, 9, 1}, {9, 99, 1}, {9, 263, 1}, {1, 100, 24}};

    // The program's own allocator settings, as its main sets them.
    process::KeepFreedMemoryForReuse();
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    core::AnalysisWorkFolder = folder.string() + "/";
    ui::ScriptedUiPort port;  // any message box would be a failure: none is answered

    // Each frame in a child process of its own, so that its peak memory is its own.
    int status = 0;
    for (const FrameSize& size : sizes) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            int result = 1;
            try {
                result = Bench(size, folder);
            } catch (const std::exception& e) {
                std::printf("  failed: %s\n", e.what());
            }
            std::fflush(stdout);
            std::_Exit(result);
        }
        int childStatus = 0;
        ::waitpid(child, &childStatus, 0);
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
    }
    std::filesystem::remove_all(folder);
    return status;
}
