// The routines of the load-case-by-load-case analysis that belong to the
// engine: which load cases go to the external solver, the support count, the
// collection of one load case from the built-in solver's files and the writer
// of the merged result files.
#pragma once

#include <span>
#include <vector>

#include "analysis/results/case_store.h"
#include "analysis/shared/case_matrix.h"
#include "core/model.h"

namespace korvel::analysis {

// True when some forced-displacement record of the model has that load case.
bool HasForcedDispInCase(const core::AnalysisModelRec& model, int loadCase);

// True when a forced-displacement card names the node in the load case, or in
// any load case when loadCase is 0 or less.
bool IsForcedDispNode(int node, const core::AnalysisModelRec& model, int loadCase);

// True when some node of the model has the codes U = 4, V = 4 and θ = 0 or 1
// (an inclined roller); the roller angle is not looked at.
bool HasInclinedRoller(const core::AnalysisModelRec& model);

// The support nodes of the model in a load case: the nodes with a restraint
// code that is not 0, plus the nodes whose three codes are 0 and that have a
// forced displacement in that load case. Load case 0 counts the restrained
// nodes only.
int CountSupportNodes(const core::AnalysisModelRec& model, int loadCase);

// The direction cosines of the element from node I to node J (node numbers,
// looked up among the nodes of `model`, the first of each number) as the
// rows of its rotation matrix: c, s, −s, c. A missing node or a zero length
// raises KorvelError.
void ElementDirectionCosines(const core::AnalysisModelRec& model, int nodeI, int nodeJ, double& c, double& s,
                             double& negS, double& c2);

// The values of the result files of one built-in solver run, read once so
// that every load case the built-in solver treats is taken from the same run.
// The values of a file that the process remembers are not copied: they stay
// valid until that file is written again.
struct BuiltInCaseFiles {
    BuiltInCaseFiles() = default;
    BuiltInCaseFiles(const BuiltInCaseFiles&) = delete;
    BuiltInCaseFiles& operator=(const BuiltInCaseFiles&) = delete;
    BuiltInCaseFiles(BuiltInCaseFiles&&) = default;
    BuiltInCaseFiles& operator=(BuiltInCaseFiles&&) = default;

    std::span<const double> Displacements;  // FT021
    std::span<const double> MemberForces;   // FT031
    std::span<const double> Reactions;      // FT022
    std::vector<double> Read[3];            // the values read from the files (not remembered)
};

// Reads the values of load cases 1..loadCases of FT021, FT031 and FT022 from
// AnalysisWorkFolder (supportCount reaction records per case); a missing
// file, a short one or a value that is not a number raises KorvelError.
BuiltInCaseFiles ReadBuiltInCaseFiles(int nodeCount, int elementCount, int supportCount, int loadCases);

// Takes load case lc of `model` out of the built-in solver's files into the store: the
// displacements of every node, the member forces of every element and the
// supportCount reaction records of that case, each reaction record going to
// its node's slot (a new slot for a node met for the first time). For nodes
// with a restraint code of 3 or 23 the reaction is the sum of the member end
// forces at the node in global directions, turned by the members' directions
// in `asRead` (the same model as read, in its own units). Files that hold
// fewer values than the counts demand raise KorvelError.
void CollectCaseResults(CaseStore& store, const core::AnalysisModelRec& model, const core::AnalysisModelRec& asRead,
                        int nodeCount, int loadCaseCount, int supportCount, int elementCount, int loadCase,
                        const BuiltInCaseFiles& files);
// The same, reading the files of AnalysisWorkFolder first.
void CollectCaseResults(CaseStore& store, const core::AnalysisModelRec& model, const core::AnalysisModelRec& asRead,
                        int nodeCount, int loadCaseCount, int supportCount, int elementCount, int loadCase);

// Writes FT021, FT031, FT022 and FT022A into AnalysisWorkFolder from the
// store, one value per line, replacing the built-in solver's files. The slots
// are put in increasing node number (CaseReactionNodes is left sorted), and
// every load case holds a record for every slot: a slot whose node gave no
// reaction in a case is written with the slot's node number and three zeros.
// supportCount is not used.
void WriteMergedResults(CaseStore& store, int nodeCount, int loadCaseCount, int supportCount, int elementCount);
// The same but FT031: the member forces are returned instead, each value as
// FT031 would give it back, for a step that rewrites FT031 from them.
CaseMatrix WriteMergedResultsKeepingMemberForces(CaseStore& store, int nodeCount, int loadCaseCount, int supportCount,
                                                 int elementCount);
// The same, with the built-in run's values that the cases were collected
// from (FT021 and FT031 as that run left them): the displacements and member
// forces of a case whose records in the store hold bit for bit those values
// are taken from them, the others from the store, and the store's tables of
// displacements and member forces are given up (left empty) before the
// values of the files are gathered, so that the two are never held at once.
CaseMatrix WriteMergedResultsKeepingMemberForces(CaseStore& store, int nodeCount, int loadCaseCount, int supportCount,
                                                 int elementCount, const BuiltInCaseFiles& files);

}  // namespace korvel::analysis
