// Test support for the solver stages: a temporary analysis work folder, a
// builder of the model a run solves, in solver units, and readers of the result files that
// do not go through the engine's own reader.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::analysis::testing {

// Points AnalysisWorkFolder at a fresh temporary folder for the test's
// lifetime.
class WorkFolderGuard {
public:
    WorkFolderGuard()
    {
        // mkdtemp writes the unique suffix over the six X characters in place, so the pattern has
        // to be a writable string that ends with them.
        std::string pattern = (std::filesystem::temp_directory_path() / "korvel-incore-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) throw std::runtime_error("mkdtemp failed");
        m_folder = made;
        // Saved only once the folder exists: if the constructor throws, the destructor does not
        // run, and the global path is still untouched.
        m_previous = core::AnalysisWorkFolder;
        // The global is a plain string and gets the closing slash, so a file name appended to it
        // lands inside the folder; m_folder stays without one.
        core::AnalysisWorkFolder = m_folder.string() + "/";
    }
    ~WorkFolderGuard()
    {
        // Puts back what this guard found, so guards that overlap must end in the reverse order of
        // their creation.
        core::AnalysisWorkFolder = m_previous;
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, which is ignored here; a
        // throw from the destructor would end the test program.
        std::filesystem::remove_all(m_folder, ec);
    }
    // A copy would restore the path and delete the folder while the first guard still uses it.
    WorkFolderGuard(const WorkFolderGuard&) = delete;
    WorkFolderGuard& operator=(const WorkFolderGuard&) = delete;
    std::filesystem::path File(const std::string& name) const { return m_folder / name; }
    bool Has(const std::string& name) const { return std::filesystem::exists(m_folder / name); }

private:
    std::filesystem::path m_folder;
    std::string m_previous;
};

// Every number of a work file in order (blanks, commas and line ends between them).
inline std::vector<double> FileValues(const std::filesystem::path& file)
{
    std::vector<double> values;
    for (const std::string& line : textfile::ReadLines(file)) {
        std::size_t pos = 0;
        // Runs of blanks and commas count as one separator, so "1,,2" gives two values, not three,
        // and an empty field shifts the index of those after it. Tabs do not separate.
        while (pos < line.size()) {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == ',')) ++pos;
            const std::size_t start = pos;
            while (pos < line.size() && line[pos] != ' ' && line[pos] != ',') ++pos;
            // After trailing separators pos equals start at the line's end, and no value is added.
            if (pos > start) values.push_back(numtext::Val(line.substr(start, pos - start)));
        }
    }
    return values;
}

inline std::vector<std::string> FileLines(const std::filesystem::path& file) { return textfile::ReadLines(file); }

// A model in solver units (m, t, t/m², m², m⁴), built card by card.
class ModelBuilder {
public:
    explicit ModelBuilder(int analysisType = 1, int loadCases = 1)
    {
        m.AnalysisType = static_cast<std::int16_t>(analysisType);
        m.LoadCaseCount = loadCases;
    }
    ModelBuilder& Node(int n, double x, double y, int cu = 0, int cv = 0, int cr = 0)
    {
        core::NodeRec& r = core::GrowByOne(m.Nodes, m.NodeCount);
        r.Node = n;
        r.X = x;
        r.Y = y;
        r.CodeU = static_cast<std::int16_t>(cu);
        r.CodeV = static_cast<std::int16_t>(cv);
        r.CodeR = static_cast<std::int16_t>(cr);
        return *this;
    }
    ModelBuilder& Element(int e, int i, int j, int section, int condI = 0, int condJ = 0, int rigid = 0)
    {
        core::ElementRec& r = core::GrowByOne(m.Elements, m.ElementCount);
        r.Elem = e;
        r.NodeI = i;
        r.NodeJ = j;
        r.Section = section;
        r.EndCondI = static_cast<std::int16_t>(condI);
        r.EndCondJ = static_cast<std::int16_t>(condJ);
        r.RigidType = rigid;
        // Length is worked out here and only here: both nodes must be added before the element,
        // and moving one later leaves the old length. Nodes at (0, 0) and (3, 4) give 5.
        const core::NodeRec* a = Find(i);
        const core::NodeRec* b = Find(j);
        if (a != nullptr && b != nullptr) r.Length = std::hypot(b->X - a->X, b->Y - a->Y);
        return *this;
    }
    // A section given directly: A (m²), I (m⁴), As (m²), E and G (t/m²).
    ModelBuilder& Section(int s, double A, double I, double As, double E, double G = 0.0)
    {
        core::SectionRec& r = core::GrowByOne(m.Sections, m.SectionCount);
        r.Section = s;
        r.Type = 0;
        r.P1 = A;
        r.P2 = I;
        // P3 is not written; the shear area goes to P4.
        r.P4 = As;
        r.Phi = 1.0;
        r.E = E;
        r.G = G;
        return *this;
    }
    ModelBuilder& NodalLoad(int lc, int node, double p1, double p2, double p3)
    {
        core::NodalLoadRec& r = core::GrowByOne(m.NodalLoads, m.NodalLoadCount);
        // The values go in by position, so their order must follow the record's fields.
        r = {lc, node, p1, p2, p3};
        return *this;
    }
    ModelBuilder& MemberLoad(int lc, int e, double P, int type, double Ly = 0.0, int MG = 0, double K = 1.0)
    {
        core::MemberLoadRec& r = core::GrowByOne(m.MemberLoads, m.MemberLoadCount);
        r.LoadCase = lc;
        r.Elem = e;
        r.P = P;
        r.LoadType = static_cast<std::int16_t>(type);
        r.Ly = Ly;
        r.K = K;
        r.MG = static_cast<std::int16_t>(MG);
        return *this;
    }
    ModelBuilder& Cmq(int lc, int e, double Ci, double Mo, double Cj, double Qi, double Qj, int MG = 0)
    {
        core::CmqLoadRec& r = core::GrowByOne(m.CmqLoads, m.CmqLoadCount);
        // Braces reject a narrowing int, hence the cast.
        r = {lc, e, Ci, Mo, Cj, Qi, Qj, static_cast<std::int16_t>(MG)};
        return *this;
    }
    ModelBuilder& Temp(int lc, int e, double Y1, double T1, double T2, double alpha, double T0, int J = 0)
    {
        core::TempLoadRec& r = core::GrowByOne(m.TempLoads, m.TempLoadCount);
        r = {lc, e, Y1, T1, T2, alpha, T0, static_cast<std::int16_t>(J)};
        return *this;
    }
    ModelBuilder& Rigid(int type, double li, double lj)
    {
        core::RigidZoneRec& r = core::GrowByOne(m.RigidZones, m.RigidZoneCount);
        r = {type, li, lj};
        return *this;
    }
    // Spring constants in t/cm and t·cm/rad, as the model solved holds them.
    ModelBuilder& Spring(int node, double k1, double k2, double k3)
    {
        core::SpringRec& r = core::GrowByOne(m.Springs, m.SpringCount);
        // Stored unconverted, unlike the metre units of the other cards: 10 t·m/rad is passed as
        // 1000. On a grid k2 and k3 act on the turns θx and θy.
        r = {node, k1, k2, k3};
        return *this;
    }
    ModelBuilder& FrameFactor(double x1, double x2, double alpha)
    {
        core::FrameFactorRec& r = core::GrowByOne(m.FrameFactors, m.FrameFactorCount);
        r = {x1, x2, alpha};
        return *this;
    }
    ModelBuilder& Group(int group, std::vector<int> nodes)
    {
        core::SameDispGroupRec& r = core::GrowByOne(m.SameDispGroups, m.SameDispCount);
        r.Group = group;
        // Filled from index 1, so {202, 203} gives Nodes[1] = 202, Nodes[2] = 203 and NodeCount =
        // 2.
        for (const int n : nodes) r.Nodes[++r.NodeCount] = n;
        return *this;
    }
    // The builder's own record, open to changes that no card offers, such as RollerAngle; the
    // reference must not outlive the builder.
    core::AnalysisModelRec& Model() { return m; }
    // Makes the model the one the run solves.
    void Install(AnalysisRun& run) const { run.SetModel(m); }

private:
    const core::NodeRec* Find(int n) const
    {
        // Records count from 1. The scan is linear and Element runs it twice, about 25 million
        // comparisons for a chain of 5000 pieces; with duplicate numbers the first node wins.
        for (int p = 1; p <= m.NodeCount; ++p)
            if (m.Nodes[p].Node == n) return &m.Nodes[p];
        return nullptr;
    }
    core::AnalysisModelRec m;
};

}  // namespace korvel::analysis::testing
