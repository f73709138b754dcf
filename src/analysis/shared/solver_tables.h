// The number maps of the solver stages (node, element, section and rigid-zone
// type numbers 0..99999 to positions), the checks of the element and spring
// references, and the end geometry of an element. Shared by both solver paths
// and the member-force stages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/shared/analysis_run.h"
#include "core/model.h"

namespace korvel::analysis {

// The largest item number the solver's number maps hold: every number the
// input forms and the reader accept.
constexpr int MaxItemNumber = 99999;
// The in-core path serves models of at most this many nodes.
constexpr int MaxInCoreNodes = 29;

// A number 0..MaxItemNumber to a 1-based position; 0 when no record carries it.
class NumberMap {
public:
    explicit NumberMap(std::string kind);
    // Records the position of a number; the later record of a number wins. A
    // number outside 0..MaxItemNumber raises KorvelError naming the kind.
    void Assign(int number, int position);
    // Room for the numbers up to `largest` (within 0..MaxItemNumber) at
    // once, so that numbers given in any order grow the map no more.
    void MakeRoomFor(int largest);
    // The position of a number; 0 when none (numbers outside the range included).
    int Find(int number) const;

private:
    std::string m_kind;
    std::vector<int> m_positions;
};

struct SolverTables {
    NumberMap nodePosition{"節点番号"};
    NumberMap elementRow{"要素番号"};
    NumberMap sectionRow{"断面番号"};
    NumberMap rigidZoneRow{"剛域番号"};
};

// The largest node number of the model's node table (0 when it has none).
int LargestNodeNumber(const core::AnalysisModelRec& model);

// Builds the four maps from the model's records; a number outside 0..99999
// raises KorvelError.
SolverTables BuildSolverTables(const core::AnalysisModelRec& model);

// Checks what the stiffness and the member forces need of every element (both
// end nodes, the section and its type, a rigid-zone type when one is named,
// end conditions 0 or 1, a length that is not 0) and of every spring (its
// node). The first fault raises KorvelError with a text that names the element
// or the spring's node.
void CheckElementsAndSprings(const core::AnalysisModelRec& model, const SolverTables& tables);

// The first stage of every solution path: the model's tables built, its
// elements and springs checked, and the work counts that the later stages
// read (sections, load cases, springs, rigid zones, frame factors) set from
// the model. Faults raise KorvelError as the two steps above.
SolverTables SetUpSolution(AnalysisRun& run, const core::AnalysisModelRec& model);

// The tables of `model` with its elements and springs checked: `checked`
// where the caller has them (built for this model and checked, as
// SetUpSolution gives them), else built and checked into `built`. Faults
// raise KorvelError as BuildSolverTables and CheckElementsAndSprings.
const SolverTables& CheckedTables(const core::AnalysisModelRec& model, const SolverTables* checked,
                                  std::optional<SolverTables>& built);

// The end nodes of an element: their positions and coordinates, the length
// and the direction cosines c = (X_J − X_I)/L, s = (Y_J − Y_I)/L.
struct ElementEnds {
    int posI = 0;
    int posJ = 0;
    double xI = 0.0, yI = 0.0, xJ = 0.0, yJ = 0.0;
    double L = 0.0;
    double c = 0.0;
    double s = 0.0;
};
ElementEnds EndsOf(const core::AnalysisModelRec& model, const SolverTables& tables, int row);

// The shared horizontal displacement numbers of same-displacement groups, by
// node position (entry 0 unused): the group's row for a node of a group, a
// number of its own for every other node not fixed in X, 0 otherwise; and the
// number of shared variables. All 0 unless AnalysisType is 2 with groups.
struct SharedUNumbering {
    std::vector<int> numbers;
    int count = 0;
};
SharedUNumbering NumberSharedU(const core::AnalysisModelRec& model, const SolverTables& tables);

// The held shared variables: by shared number t = 1..count, the position of
// the first node (node-table order) numbered t that is fixed in X (CodeU 1),
// 0 when no node of t is. A held variable's displacement is 0 and its
// horizontal reaction is reported at that node. `numbers` holds the shared
// number of every node position (entry 0 unused); a number outside 0..count
// raises KorvelError.
std::vector<int> HeldGroupAnchors(const core::AnalysisModelRec& model, const std::vector<int>& numbers, int count);

// A plane grid (AnalysisType 3); every other type is a plane frame.
inline bool IsGrid(const core::AnalysisModelRec& model) { return model.AnalysisType == 3; }

// An item number as the messages write it.
std::string NumberText(long long number);

}  // namespace korvel::analysis
