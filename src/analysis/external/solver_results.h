// Reading the external solver's result tables FOR030 to FOR032 back into the
// per-load-case store in the built-in solver's conventions, the rewrite of
// the merged member-force file, and the test for forced-displacement nodes.
#pragma once

#include <array>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/results/case_store.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "core/model.h"

namespace korvel::analysis {

inline constexpr std::array<const char*, 3> SolverResultTableNames{"FOR030", "FOR031", "FOR032"};

// The solver's tables: component c (from 1) of item n (from 1) in load case lc
// (from 1); a record missing from the file leaves its values 0 (in a table
// that may miss records: Values::Zero). A table may keep only some of its
// components (those the reader uses); asking for one it does not keep raises
// KorvelError, as a component outside the table does.
class SolverTable {
public:
    // Every component, or those of `kept` (bit c − 1 for component c).
    static constexpr unsigned AllComponents = ~0u;
    // The values made 0, or (Unset) left for their maker to write every one
    // of them before any is read: a table whose every record is required.
    enum class Values { Zero, Unset };
    void Dimension(int components, int cases, int items, unsigned kept = AllComponents, Values values = Values::Zero);
    int Cases() const { return m_cases; }
    int Items() const { return m_items; }
    double& operator()(int component, int loadCase, int item);
    double operator()(int component, int loadCase, int item) const;
    // The kept components of one item in one load case, side by side in
    // component order; Slot gives the place of a component there (-1: not kept).
    double* Record(int loadCase, int item);
    int Slot(int component) const { return m_slot[static_cast<std::size_t>(component - 1)]; }

private:
    std::size_t Index(int component, int loadCase, int item) const;
    int m_components = 0;
    int m_kept = 0;
    int m_cases = 0;
    int m_items = 0;
    std::array<int, 32> m_slot{};
    DoubleValues m_values;
};

// The three tables of one run of the solver, as the result reader read them.
struct SolverResultTables {
    SolverTable SolverNodeResults;     // 6 x NL x NN
    SolverTable SolverBeamForces;      // 12 x NL x NB
    SolverTable SolverBoundaryForces;  // 7 x NL x NE (7 x 1 x NE for a deck of one case)
};

// Reads the three tables from WorkFolder into `results`. Every record of
// every load case is read. A missing table, a value that is not a number, a
// header whose counts (items or load cases) differ from those of `deck`, a
// record outside its table or a record missing for any deck node (of a deck
// of several load cases: any of the model's own nodes), deck element or
// boundary element in any load case raises KorvelError.
void ParseSolverOutput(const DeckTables& deck, SolverResultTables& results, int& NN, int& NL, int& NE);

// Reads the solver's tables into `results` and fills load case `loadCase` of
// the store from them and from `deck`, the tables of the deck the solver ran
// on: displacements, member forces divided by the member's frame factor (so
// they are per frame, as the built-in solver's), and the reactions of every
// node that is restrained, has a forced displacement in the load case, or
// holds a same-displacement group. A
// reaction is the sum of the end forces of the members and links at the node
// less the nodal load there (t, t·m, the whole structure, as the built-in
// solver gives it). Values of magnitude 1e-13 or less become 0. The error
// that the solver measured (FT999.ACC) is taken into AnalysisAccuracy at its
// node and direction. A failure (a missing or damaged accuracy included)
// sets AnalysisErrorText ("エラー発生（IN ReadExternalSolverResults）") and
// leaves the store and the accuracy as they were.
void ReadExternalSolverResults(AnalysisRun& run, const core::AnalysisModelRec& model, const DeckTables& deck,
                               SolverResultTables& results, CaseStore& store, int nodeCount, int loadCaseCount,
                               int supportNodeCount, int elementCount, int loadCase);
// The same for a deck of several load cases: the tables are read once, and
// deck case k fills load case loadCases[k − 1] of the store with the
// accuracy of line k of FT999.ACC (each case's reactions less its own nodal
// loads). A failure in any case sets AnalysisErrorText as above.
void ReadExternalSolverResults(AnalysisRun& run, const core::AnalysisModelRec& model, const DeckTables& deck,
                               SolverResultTables& results, CaseStore& store, int nodeCount, int loadCaseCount,
                               int supportNodeCount, int elementCount, const std::vector<int>& loadCases);

// The direction cosines of the member from node I to node J (first nodes with
// these numbers): c1 = dx/L, c2 = dy/L, c3 = -dy/L, c4 = dx/L.
void MemberDirectionCosines(const core::AnalysisModelRec& model, int nodeI, int nodeJ, double& c1, double& c2,
                            double& c3, double& c4);

// Rereads FT031 of all load cases from AnalysisWorkFolder and writes it again
// in the same layout. Every case already holds member forces per frame (the
// built-in solver's by construction, the external solver's divided as they
// were read), so nothing is divided here. A short or damaged file sets
// AnalysisErrorText ("エラー発生（IN RewriteStressFile）").
void RewriteStressFile(AnalysisRun& run, const core::AnalysisModelRec& model);

}  // namespace korvel::analysis
