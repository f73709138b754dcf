// Test support for whole external-solver cases: one load case through the
// deck, anaKorvel and the reader into a store, and the built-in solver's
// result files of the same model for comparison.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/external/solver_input.h"
#include "analysis/external/solver_results.h"
#include "analysis/external/solver_run.h"
#include "analysis/results/case_store.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "core/paths.h"
#include "external_folders.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

namespace korvel::analysis::testing {

// The nodes that give a reaction in a load case: a restraint code, or a
// forced displacement in that case.
inline int SupportNodes(const core::AnalysisModelRec& m, int lc)
{
    int count = 0;
    for (int p = 1; p <= m.NodeCount; ++p) {
        const core::NodeRec& n = m.Nodes[p];
        bool support = n.CodeU != 0 || n.CodeV != 0 || n.CodeR != 0;
        for (int k = 1; k <= m.ForcedDispCount && !support; ++k) {
            support = m.ForcedDisps[k].Node == n.Node && m.ForcedDisps[k].LoadCase == lc;
        }
        count += support ? 1 : 0;
    }
    return count;
}

// Solves load cases with the external solver into one store (the model is
// restored before each case, as the driver does).
inline void SolveExternally(const core::AnalysisModelRec& model, const std::vector<int>& cases, CaseStore& store)
{
    store.Dimension(model.LoadCaseCount, model.NodeCount, model.ElementCount, true);
    for (const int lc : cases) {
        core::AnalysisModelRec m = model;
        const int supports = SupportNodes(m, lc);
        DeckTables deck;
        AnalysisRun run;
        WriteSolverInput(run, m, lc, deck);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        std::string folder = core::ProgramFolder;
        RunExternalSolver(run, folder, deck);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
        SolverResultTables results;
        ReadExternalSolverResults(run, m, deck, results, store, m.NodeCount, m.LoadCaseCount, supports, m.ElementCount,
                                  lc);
        ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    }
}

// The reaction of a node number in a load case from the store (zeros when it has no slot).
inline CaseReactionRec StoredReaction(const CaseStore& store, int lc, int node)
{
    const int slot = store.ReactionSlot(node);
    return slot == 0 ? CaseReactionRec{} : store.CaseReactions(lc, slot);
}

// The built-in solver's result files of the model, all load cases.
class BuiltInResults {
public:
    explicit BuiltInResults(const core::AnalysisModelRec& model)
    {
        ui::ScriptedUiPort port;
        AnalysisRun run(model);
        ok = RunSolver(run);
        EXPECT_TRUE(ok) << run.AnalysisErrorDetail << " " << run.AnalysisErrorText;
        if (!ok) return;
        m_nodes = model.NodeCount;
        m_elements = model.ElementCount;
        const std::string folder = core::AnalysisWorkFolder;
        d = FileValues(folder + "FT021");
        f = FileValues(folder + "FT031");
        const std::vector<double> r = FileValues(folder + "FT022");
        const std::vector<double> index = FileValues(folder + "FT022A");
        const int count = static_cast<int>(index.at(1));
        for (std::size_t k = 0; k + 3 < r.size(); k += 4) {
            const int lc = 1 + static_cast<int>(k / (4 * static_cast<std::size_t>(count)));
            reactions[{lc, static_cast<int>(r[k])}] = {r[k + 1], r[k + 2], r[k + 3]};
        }
    }
    // Displacement of the node at position p, direction 1..3.
    double D(int lc, int p, int dir) const { return d.at((lc - 1) * 3 * m_nodes + 3 * (p - 1) + dir - 1); }
    // Member force k (1 N(I) .. 7 M(C)) of the element at position e.
    double F(int lc, int e, int k) const { return f.at((lc - 1) * 7 * m_elements + 7 * (e - 1) + k - 1); }
    // Reaction of a node number, direction 1..3; zeros without a record.
    double R(int lc, int node, int dir) const
    {
        const auto it = reactions.find({lc, node});
        return it == reactions.end() ? 0.0 : it->second[dir - 1];
    }
    bool ok = false;

private:
    int m_nodes = 0, m_elements = 0;
    std::vector<double> d, f;
    std::map<std::pair<int, int>, std::array<double, 3>> reactions;
};

// |actual − expected| within `relative` of the scale (the largest magnitude
// of its kind in the case, so that values near 0 are judged against it).
inline void ExpectClose(double expected, double actual, double relative, double scale, const std::string& what)
{
    EXPECT_NEAR(expected, actual, relative * std::fmax(scale, 1e-30)) << what;
}

}  // namespace korvel::analysis::testing
