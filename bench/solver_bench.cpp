// Benchmark of the built-in solver on regular plane frames (bays × storeys,
// member loads, springs, 20 load cases). Every figure is the median of at
// least three runs (KORVEL_BENCH_RUNS raises the count), each as wall and CPU
// time (the CPU time of the external solver program included):
// - every stage in RunSolver's order, the whole RunSolver run, and an
//   in-memory band Cholesky of the same stiffness matrix for comparison
//   (with that reference's own error, against the analysis's refined
//   displacements); RunSolver also as the first run of a fresh process;
// - the analysis command end to end (RunStaticAnalysis: the model file read,
//   every stage, the result files and the listing) on the same frame written
//   as a model file with fixed bases: as the first run of a fresh process
//   (with its minor page faults and peak memory) and as a rerun after an
//   untimed run; the same with a zero settlement in load case 1, which sends
//   that case through the external solver program; the same frame with the
//   nodes of each of up to twenty floors in one same-displacement group; and
//   the same frame with its node table in a bad order (blocks of nodes
//   reversed, so that the band spans nearly the most node slots the paged
//   path takes). The ratios of the last two to the plain frame (by CPU time)
//   are each printed on a line of their own. Last the frame whose first base
//   node stands on an inclined roller at 0°, which sends every load case to
//   the external solver, against its built-in twin (the same roller written
//   0,1,1), first runs and reruns, with their ratio.
//
// Run: `cmake --build build --target solver_bench`, then `build/solver_bench [BAYSxSTOREYS[xPIECES] ...]`.
// The default set is 9x9 (100 nodes), 9x99 (1000 nodes), 9x263 (2640 nodes and
// 4997 elements, the largest nine-bay frame within the 5000-element limit) and
// 1x100x24 (4802 nodes, 4900 elements: one bay with every column in 24 pieces).
// It works in temporary folders that it removes. KORVEL_BENCH_PROGRAM_DIR
// names the folder of the external solver program when it is not the build
// folder (to time an older build's program). A fresh process is this program
// started again with "--fresh KIND SIZE"; it prints one line of figures.
// KORVEL_BENCH_KEEP names a folder into which each analysis run copies its
// folders (result files, the external solver's deck and tables), so that two
// builds' results can be compared byte for byte (`--fresh rollergroups SIZE`
// runs the roller frame with same-displacement groups, untimed otherwise).
// KORVEL_BENCH_BEAM_E gives the beams' E in t/m² (2.1e7 unless given), in the
// solver's frame and in the model files alike: 2.1e13 or 2.1e16 sets the
// members' stiffnesses more than a million times apart, where the built-in
// paths check their solution through a Krylov space.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/driver.h"
#include "analysis/driver_windows.h"
#include "analysis/incore/incore_stages.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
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
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How many runs each median takes: at least three.
int Runs()
{
    const char* text = std::getenv("KORVEL_BENCH_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : 3;
    return std::max(3, runs);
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

// What one run cost: wall and CPU seconds (the process and the children it
// waited for), minor page faults, and the process's peak memory (KiB) after it.
struct Cost {
    double wall = 0.0;
    double cpu = 0.0;
    long minorFaults = 0;
    long peakKiB = 0;
};

double CpuSeconds(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

class Meter {
public:
    Meter()
    {
        ::getrusage(RUSAGE_SELF, &m_self);
        ::getrusage(RUSAGE_CHILDREN, &m_children);
        m_start = Clock::now();
    }
    Cost Stop() const
    {
        Cost c;
        c.wall = Seconds(m_start);
        rusage self{}, children{};
        ::getrusage(RUSAGE_SELF, &self);
        ::getrusage(RUSAGE_CHILDREN, &children);
        c.cpu = CpuSeconds(self) - CpuSeconds(m_self) + CpuSeconds(children) - CpuSeconds(m_children);
        c.minorFaults = self.ru_minflt - m_self.ru_minflt + children.ru_minflt - m_children.ru_minflt;
        c.peakKiB = self.ru_maxrss;
        return c;
    }

private:
    rusage m_self{}, m_children{};
    Clock::time_point m_start;
};

// The medians of several runs.
struct Costs {
    std::vector<double> wall, cpu, faults, peak;
    void Add(const Cost& c)
    {
        wall.push_back(c.wall);
        cpu.push_back(c.cpu);
        faults.push_back(static_cast<double>(c.minorFaults));
        peak.push_back(static_cast<double>(c.peakKiB));
    }
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
    double Faults() const { return Median(faults); }
    double PeakMiB() const { return Median(peak) / 1024.0; }
};

// "  NAME   W.WWW s wall  C.CCC s CPU   NOTE"
void PrintCosts(const char* name, const Costs& c, const char* note)
{
    std::printf("  %-10s %8.3f s wall %8.3f s CPU%s%s\n", name, c.Wall(), c.Cpu(), *note != '\0' ? "   " : "", note);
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
    if (const char* e = std::getenv("KORVEL_BENCH_BEAM_E")) beam.E = std::atof(e);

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

// The model files of the analysis runs: the frame with fixed bases; with a
// zero settlement in load case 1 (which goes through the external solver);
// with the nodes of up to twenty floors in same-displacement groups; with its
// node table badly ordered; with an inclined roller at 0° under the first base
// node (every case external) and with that roller's built-in twin; and (run
// by "--fresh rollergroups" alone, not timed) the roller frame with the
// floors' same-displacement groups.
enum class Variant { Plain, External, Grouped, Badly, Roller, RollerTwin, RollerGrouped };
constexpr Variant kVariants[] = {Variant::Plain,  Variant::External,   Variant::Grouped,      Variant::Badly,
                                 Variant::Roller, Variant::RollerTwin, Variant::RollerGrouped};

const char* VariantName(Variant v)
{
    switch (v) {
    case Variant::Plain: return "analysis";
    case Variant::External: return "external";
    case Variant::Grouped: return "grouped";
    case Variant::Badly: return "badly";
    case Variant::Roller: return "roller";
    case Variant::RollerTwin: return "twin";
    case Variant::RollerGrouped: return "rollergroups";
    }
    return "";
}

bool VariantOfName(const std::string& name, Variant& v)
{
    for (const Variant each : kVariants) {
        if (name == VariantName(each)) {
            v = each;
            return true;
        }
    }
    return false;
}

// The node table in blocks of `block` nodes, each block reversed: two nodes
// next to each other across a block boundary land up to 2 × block − 1 slots
// apart, everywhere in the table.
std::vector<std::string> ReversedBlocks(const std::vector<std::string>& nodes, std::size_t block)
{
    std::vector<std::string> out;
    out.reserve(nodes.size());
    for (std::size_t start = 0; start < nodes.size(); start += block) {
        const std::size_t end = std::min(nodes.size(), start + block);
        for (std::size_t k = end; k > start; --k) out.push_back(nodes[k - 1]);
    }
    return out;
}

std::vector<std::string> ModelLines(const FrameSize& size, Variant variant)
{
    korvel::testing::FrameModel frame{size.bays,  size.storeys, size.segments, kLoadCases, variant == Variant::External,
                                      variant == Variant::Roller || variant == Variant::RollerGrouped,
                                      variant == Variant::RollerTwin};
    std::vector<std::string> lines = korvel::testing::FrameModelLines(frame);
    if (const char* e = std::getenv("KORVEL_BENCH_BEAM_E")) {
        // The beams' E in the model file's t/cm².
        const auto beam = std::find(lines.begin(), lines.end(), "2,0,134,72100,0,60,1,2100,810");
        char text[64];
        std::snprintf(text, sizeof text, "2,0,134,72100,0,60,1,%.17g,810", std::atof(e) / 1e4);
        if (beam != lines.end()) *beam = text;
    }
    const int perLevel = size.bays + 1;
    if (variant == Variant::Grouped || variant == Variant::RollerGrouped) {
        // Twenty floors spread over the height (the most groups a model may
        // have), each floor's nodes in one group, the top floor among them;
        // groups count only in analysis type 2.
        const auto control = std::find(lines.begin(), lines.end(), "@CONT") + 1;
        control->front() = '2';
        lines.push_back("@DISP");
        const int step = (size.storeys + 19) / 20;
        int group = 0;
        for (int storey = size.storeys; storey >= 1 && group < 20; storey -= step) {
            const int level = storey * size.segments;
            std::string line = std::to_string(++group);
            for (int c = 0; c < perLevel; ++c) line += "," + std::to_string(level * perLevel + c + 1);
            lines.push_back(line);
        }
    } else if (variant == Variant::Badly) {
        const auto first = std::find(lines.begin(), lines.end(), "@NODE") + 1;
        const auto last = std::find(first, lines.end(), "@ELEM");
        const std::vector<std::string> nodes(first, last);
        // Blocks of at most 499 nodes: a band of up to 998 node slots, within
        // the paged path's limit of 1000.
        const std::size_t block = std::clamp<std::size_t>((nodes.size() + 1) / 2, 1, 499);
        std::copy_n(ReversedBlocks(nodes, block).begin(), nodes.size(), first);
    }
    return lines;
}

// How an analysis run ended: with its results; refused by a documented rule
// of the external solver's input deck (the external variant only: a frame
// whose coordinates the deck's digits cannot carry), which is reported and
// is no failure of the benchmark; or failed.
enum class Outcome { Done, Refused, Failed };

// The words of the deck's documented refusal: a length between two nodes
// that the deck's coordinate digits cannot represent.
constexpr const char* kDeckDigitsRefusal = "入力デッキの座標の桁数では表せません";

ui::ScriptedUiPort* g_port = nullptr;  // the message port of this process

std::string SizeText(const FrameSize& size)
{
    return std::to_string(size.bays) + "x" + std::to_string(size.storeys) + "x" + std::to_string(size.segments);
}

// RunStaticAnalysis end to end (reading the model file, every stage, the
// result files and the listing) on the frame's model file. A failure is
// reported and gives Failed; the external variant's documented refusal is
// reported and gives Refused. Any other message box is a failure.
Outcome StaticAnalysis(const FrameSize& size, Variant variant, const std::filesystem::path& root, Cost& cost)
{
    namespace fs = std::filesystem;
    const fs::path settings = root / (std::string("settings-") + VariantName(variant));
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
    textfile::WriteLines(settings / "DATA" / "bench.kor" / "frame.inp", ModelLines(size, variant));
    analysis::ForgetWrittenValueFiles();  // nothing to copy from an earlier run
    NoViewer viewer;
    NoMenu menu;
    core::ScopedRegistration<analysis::ResultTextViewer> v(analysis::RegisterResultTextViewer, &viewer);
    core::ScopedRegistration<analysis::DesignPrintMenu> d(analysis::RegisterDesignPrintMenu, &menu);
    // The external variant's one message box may be the deck's refusal.
    const std::size_t shown = g_port->messages.size();
    if (variant == Variant::External || variant == Variant::Roller) g_port->Queue(ui::Answer::Ok);
    const Meter meter;
    // The engine alone: no window layer takes the model read.
    const std::int16_t result = analysis::RunStaticAnalysis([](const core::AnalysisModelRec&) {});
    cost = meter.Stop();
    g_port->answers.clear();
    // KORVEL_BENCH_KEEP names a folder that gets a copy of the run's folders
    // (its result files, the external solver's deck and tables), to compare
    // the results of two builds.
    if (const char* keep = std::getenv("KORVEL_BENCH_KEEP"); keep != nullptr) {
        const fs::path to = fs::path(keep) / (std::string(VariantName(variant)) + "-" + SizeText(size));
        fs::remove_all(to);
        fs::create_directories(to);
        fs::copy(settings, to, fs::copy_options::recursive);
    }
    std::error_code ec;
    fs::remove_all(settings, ec);
    const std::vector<ui::Message> messages(g_port->messages.begin() + static_cast<std::ptrdiff_t>(shown),
                                            g_port->messages.end());
    if (result == -1 && messages.empty()) return Outcome::Done;
    if (result != -1 && messages.size() == 1 && messages[0].text.find(kDeckDigitsRefusal) != std::string::npos) {
        std::printf("  %s: refused by the input deck's digit rule, as documented: %s\n", VariantName(variant),
                    messages[0].text.c_str());
        return Outcome::Refused;
    }
    for (const ui::Message& message : messages) {
        std::printf("  %s: message \"%s\": %s\n", VariantName(variant), message.title.c_str(), message.text.c_str());
    }
    std::printf("  RunStaticAnalysis (%s) failed\n", VariantName(variant));
    return Outcome::Failed;
}

// RunSolver on the frame `model` as a run of a changed model: nothing
// remembered of the files of an earlier run.
bool SolverRun(const core::AnalysisModelRec& model, const std::filesystem::path& folder, Cost& cost)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
    analysis::ForgetWrittenValueFiles();
    analysis::AnalysisRun run(model);
    const Meter meter;
    const bool ok = analysis::RunSolver(run);
    cost = meter.Stop();
    if (!ok) {
        std::printf("  RunSolver failed: %s %s\n", run.AnalysisErrorDetail.c_str(), run.AnalysisErrorText.c_str());
    }
    return ok;
}

bool ParseSize(const char* text, FrameSize& f)
{
    const int got = std::sscanf(text, "%dx%dx%d", &f.bays, &f.storeys, &f.segments);
    return got >= 2 && f.bays >= 1 && f.storeys >= 1 && f.segments >= 1;
}

std::string g_self;  // this program's file, for fresh processes

// One run in a fresh process of this program ("solver" for RunSolver, else
// a variant's analysis); the child says "refused" for a documented refusal.
Outcome FreshRun(const FrameSize& size, const std::string& kind, Cost& cost)
{
    std::fflush(stdout);
    const std::string command = "'" + g_self + "' --fresh " + kind + " " + SizeText(size);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return Outcome::Failed;
    char line[512] = {};
    bool got = false, refused = false;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        if (std::sscanf(line, "fresh %lf %lf %ld %ld", &cost.wall, &cost.cpu, &cost.minorFaults, &cost.peakKiB) == 4) {
            got = true;
        } else if (std::strcmp(line, "refused\n") == 0) {
            refused = true;
        } else {
            std::fputs(line, stdout);
        }
    }
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Outcome::Failed;
    if (refused) return Outcome::Refused;
    return got ? Outcome::Done : Outcome::Failed;
}

// The child's side of FreshRun: one run, its figures on one line.
int Fresh(const std::string& kind, const FrameSize& size, const std::filesystem::path& folder)
{
    Cost cost;
    Outcome outcome = Outcome::Failed;
    if (kind == "solver") {
        outcome = SolverRun(Frame(size), folder, cost) ? Outcome::Done : Outcome::Failed;
    } else {
        Variant variant{};
        if (!VariantOfName(kind, variant)) return 2;
        outcome = StaticAnalysis(size, variant, folder.parent_path() / (folder.filename().string() + "-driver"), cost);
    }
    if (outcome == Outcome::Failed) return 1;
    if (outcome == Outcome::Refused) {
        std::printf("refused\n");
        return 0;
    }
    std::printf("fresh %.6f %.6f %ld %ld\n", cost.wall, cost.cpu, cost.minorFaults, cost.peakKiB);
    return 0;
}

bool RunStage(analysis::AnalysisRun& run, const char* name, const std::function<void(analysis::AnalysisRun&)>& stage,
              std::vector<std::pair<std::string, Costs>>& times, std::size_t k)
{
    const Meter meter;
    stage(run);
    if (times.size() <= k) times.emplace_back(name, Costs{});
    times[k].second.Add(meter.Stop());
    if (!run.AnalysisErrorText.empty()) {
        std::printf("  %s failed: %s %s\n", name, run.AnalysisErrorDetail.c_str(), run.AnalysisErrorText.c_str());
        return false;
    }
    return true;
}

// The first run in fresh processes and the rerun of one analysis variant.
struct AnalysisFigures {
    Costs first, rerun;
};

// Done when every run gave results; a refused run ends the variant's runs.
Outcome TimeAnalysis(const FrameSize& size, Variant variant, const std::filesystem::path& root, bool fresh,
                     AnalysisFigures& figures)
{
    const int runs = Runs();
    Cost cost;
    if (fresh) {
        for (int run = 0; run < runs; ++run) {
            if (const Outcome o = FreshRun(size, VariantName(variant), cost); o != Outcome::Done) return o;
            figures.first.Add(cost);
        }
    }
    // An untimed run first: the timed runs then find the process as an
    // engineer's later runs of a session do.
    if (const Outcome o = StaticAnalysis(size, variant, root, cost); o != Outcome::Done) return o;
    for (int run = 0; run < runs; ++run) {
        if (const Outcome o = StaticAnalysis(size, variant, root, cost); o != Outcome::Done) return o;
        figures.rerun.Add(cost);
    }
    return Outcome::Done;
}

int Bench(const FrameSize& size, const std::filesystem::path& folder)
{
    const core::AnalysisModelRec m = Frame(size);
    const int runs = Runs();
    std::printf("\nframe %d bays x %d storeys, columns in %d pieces: %d nodes, %d elements, %d spring cards, "
                "%d load cases, %d member loads; medians of %d runs\n",
                size.bays, size.storeys, size.segments, m.NodeCount, m.ElementCount, m.SpringCount, m.LoadCaseCount,
                m.MemberLoadCount, runs);

    const double modelMiB = StatusMiB("VmRSS:");

    // Stage by stage, in RunSolver's order for this size; the first chain in
    // a fresh process: the peak after the solution stages is theirs.
    analysis::AnalysisRun run(m);
    run.PivotTolerance = 1e-20;
    std::vector<std::pair<std::string, Costs>> times;
    double solutionPeak = 0.0;
    for (int round = 0; round < runs; ++round) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
        analysis::ForgetWrittenValueFiles();
        bool ok = true;
        if (m.NodeCount > analysis::MaxInCoreNodes) {
            analysis::PagedFactors factors;
            ok = RunStage(run, "DMATRIX", analysis::DMATRIX, times, 0) &&
                 RunStage(
                     run, "DFORWARA", [&](analysis::AnalysisRun& r) { analysis::DFORWARA(r, factors); }, times, 1) &&
                 RunStage(
                     run, "DBACK_A", [&](analysis::AnalysisRun& r) { analysis::DBACK_A(r, factors); }, times, 2) &&
                 RunStage(run, "DREAC_C", analysis::DREAC_C, times, 3);
        } else {
            ok = RunStage(run, "DSOLVE_1", analysis::DSOLVE_1, times, 0) &&
                 RunStage(run, "DSOLVE_2A", analysis::DSOLVE_2A, times, 1) &&
                 RunStage(run, "DREAC_A", analysis::DREAC_A, times, 2);
        }
        if (round == 0) solutionPeak = StatusMiB("VmHWM:");
        const std::size_t next = m.NodeCount > analysis::MaxInCoreNodes ? 4 : 3;
        ok = ok && RunStage(run, "DSTRESS1", analysis::DSTRESS1, times, next) &&
             RunStage(run, "DSTRESS2", analysis::DSTRESS2, times, next + 1);
        if (!ok) return 1;
    }
    for (const auto& [name, c] : times) PrintCosts(name.c_str(), c, "");

    // The whole run through the driver as a run of a changed model: nothing
    // remembered of the files the stages above wrote (their storage is kept,
    // as in a session's later runs); and as the first run of a fresh process.
    Costs solver, solverFirst;
    Cost cost;
    for (int run = 0; run < runs; ++run) {
        if (!SolverRun(m, folder, cost)) return 1;
        solver.Add(cost);
    }
    const analysis::CaseMatrix u = analysis::ReadDisplacementFile(m.LoadCaseCount, 3 * m.NodeCount);
    char note[256];
    std::snprintf(note, sizeof note, "rerun; peak memory %.1f MiB: model %.1f, up to the reactions %.1f",
                  StatusMiB("VmHWM:"), modelMiB, solutionPeak);
    PrintCosts("RunSolver", solver, note);
    for (int run = 0; run < runs; ++run) {
        if (FreshRun(size, "solver", cost) != Outcome::Done) {
            std::printf("  RunSolver in a fresh process failed\n");
            return 1;
        }
        solverFirst.Add(cost);
    }
    std::snprintf(note, sizeof note, "first run of a fresh process: %.0f minor page faults, peak memory %.1f MiB",
                  solverFirst.Faults(), solverFirst.PeakMiB());
    PrintCosts("RunSolver", solverFirst, note);

    Costs reference;
    Reference ref;
    for (int run = 0; run < runs; ++run) {
        const Meter meter;
        ref = BandCholesky(m);
        reference.Add(meter.Stop());
    }
    double largest = 0.0, worst = 0.0;
    for (int lc = 1; lc <= m.LoadCaseCount; ++lc) {
        for (int e = 1; e <= 3 * m.NodeCount; ++e) {
            largest = std::max(largest, std::fabs(ref.u(lc, e)));
            worst = std::max(worst, std::fabs(u(lc, e) - ref.u(lc, e)));
        }
    }
    std::snprintf(note, sizeof note, "band matrix %.1f MiB (band Cholesky in memory, assembly included)",
                  ref.matrixMiB);
    PrintCosts("reference", reference, note);
    // The analysis refines its displacements against the model's own values
    // and states their error: what sets the two apart is the reference's own
    // rounding.
    std::printf("  ratio RunSolver / reference %.0f (CPU %.0f); first run %.0f (CPU %.0f); the reference's error "
                "(plain double Cholesky, against the analysis's refined displacements) %.1e of the largest "
                "displacement\n",
                solver.Wall() / reference.Wall(), solver.Cpu() / reference.Cpu(), solverFirst.Wall() / reference.Wall(),
                solverFirst.Cpu() / reference.Cpu(), worst / largest);

    // The analysis command end to end, on the same frame with fixed bases.
    const std::filesystem::path root = folder.parent_path() / (folder.filename().string() + "-driver");
    AnalysisFigures plain, external, grouped, badly, roller, twin;
    // A variant that fails (a model that is not legal at this size, such as
    // more group variables than the paged path takes) is reported and left
    // out; so is one refused by a documented rule, which is no failure.
    bool failed = false;
    const auto timed = [&](Variant variant, bool fresh, AnalysisFigures& figures) {
        try {
            const Outcome outcome = TimeAnalysis(size, variant, root, fresh, figures);
            if (outcome == Outcome::Done) return true;
            if (outcome == Outcome::Refused) {
                std::printf("  %s: not timed (refused as documented)\n", VariantName(variant));
                return false;
            }
        } catch (const std::exception& e) {
            std::printf("  %s: %s\n", VariantName(variant), e.what());
        }
        std::printf("  %s: RunStaticAnalysis failed\n", VariantName(variant));
        failed = true;
        return false;
    };
    const bool plainOk = timed(Variant::Plain, true, plain);
    const bool externalOk = timed(Variant::External, true, external);
    const bool groupedOk = timed(Variant::Grouped, false, grouped);
    const bool badlyOk = timed(Variant::Badly, false, badly);
    const bool rollerOk = timed(Variant::Roller, true, roller);
    const bool twinOk = timed(Variant::RollerTwin, true, twin);
    std::filesystem::remove_all(root);
    if (!plainOk) return 1;
    std::snprintf(note, sizeof note, "RunStaticAnalysis with the listing (fixed bases), first run of a fresh process: "
                  "%.0f minor page faults, peak memory %.1f MiB", plain.first.Faults(), plain.first.PeakMiB());
    PrintCosts("analysis", plain.first, note);
    PrintCosts("analysis", plain.rerun, "the same, rerun");
    if (externalOk) {
        std::snprintf(note, sizeof note, "load case 1 through the external solver, first run (ratio %.2f, CPU %.2f)",
                      external.first.Wall() / plain.first.Wall(), external.first.Cpu() / plain.first.Cpu());
        PrintCosts("external", external.first, note);
        std::snprintf(note, sizeof note, "the same, rerun (ratio %.2f, CPU %.2f)",
                      external.rerun.Wall() / plain.rerun.Wall(), external.rerun.Cpu() / plain.rerun.Cpu());
        PrintCosts("external", external.rerun, note);
    }
    if (groupedOk) {
        PrintCosts("grouped", grouped.rerun, "up to twenty floors each in one same-displacement group, rerun");
    }
    if (badlyOk) PrintCosts("badly", badly.rerun, "node table in reversed blocks (band up to 998 node slots), rerun");
    if (groupedOk) std::printf("  ratio grouped / ungrouped %.2f\n", grouped.rerun.Cpu() / plain.rerun.Cpu());
    if (badlyOk) std::printf("  ratio badly / well numbered %.2f\n", badly.rerun.Cpu() / plain.rerun.Cpu());
    if (rollerOk && twinOk) {
        std::snprintf(note, sizeof note, "inclined roller at 0°, every load case through the external solver, first "
                      "run: %.0f minor page faults, peak memory %.1f MiB", roller.first.Faults(), roller.first.PeakMiB());
        PrintCosts("roller", roller.first, note);
        PrintCosts("roller", roller.rerun, "the same, rerun");
        std::snprintf(note, sizeof note, "its built-in twin (0,1,1), first run: %.0f minor page faults, peak memory "
                      "%.1f MiB", twin.first.Faults(), twin.first.PeakMiB());
        PrintCosts("twin", twin.first, note);
        PrintCosts("twin", twin.rerun, "the same, rerun");
        std::printf("  ratio roller / twin: first run %.2f (CPU %.2f), rerun %.2f (CPU %.2f)\n",
                    roller.first.Wall() / twin.first.Wall(), roller.first.Cpu() / twin.first.Cpu(),
                    roller.rerun.Wall() / twin.rerun.Wall(), roller.rerun.Cpu() / twin.rerun.Cpu());
    }
    return failed ? 1 : 0;
}

// A temporary folder for the analysis work files; empty when none could be made.
std::filesystem::path MakeWorkFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return {};
    }
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    std::error_code ec;
    g_self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (g_self.empty()) g_self = argv[0];

    // The program's own allocator settings, as its main sets them.
    process::KeepFreedMemoryForReuse();
    ui::ScriptedUiPort port;  // a message box is a failure unless a run expects one
    g_port = &port;

    // A fresh process of FreshRun: "--fresh KIND SIZE".
    if (argc == 4 && std::string(argv[1]) == "--fresh") {
        FrameSize size;
        if (!ParseSize(argv[3], size)) return 2;
        const std::filesystem::path folder = MakeWorkFolder();
        if (folder.empty()) return 1;
        core::AnalysisWorkFolder = folder.string() + "/";
        int result = 1;
        try {
            result = Fresh(argv[2], size, folder);
        } catch (const std::exception& e) {
            std::printf("  failed: %s\n", e.what());
        }
        std::filesystem::remove_all(folder, ec);
        std::filesystem::remove_all(folder.parent_path() / (folder.filename().string() + "-driver"), ec);
        return result;
    }

    // Each argument "bays x storeys [x pieces]", e.g. 9x99 or 1x100x24.
    std::vector<FrameSize> sizes;
    for (int i = 1; i < argc; ++i) {
        FrameSize f;
        if (!ParseSize(argv[i], f)) {
            std::fprintf(stderr, "usage: solver_bench [BAYSxSTOREYS[xPIECES] ...]\n");
            return 2;
        }
        sizes.push_back(f);
    }
    if (sizes.empty()) sizes = {{9, 9, 1}, {9, 99, 1}, {9, 263, 1}, {1, 100, 24}};

    const std::filesystem::path folder = MakeWorkFolder();
    if (folder.empty()) return 1;
    core::AnalysisWorkFolder = folder.string() + "/";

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
