// Number maps, reference checks and element end geometry of the solver stages.
#include "analysis/shared/solver_tables.h"

#include <algorithm>

#include "analysis/shared/analysis_run.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

// The positions grow with the largest number assigned (to twice it at most):
// most models number their items from 1 up, and a map of every possible
// number (400 kB) made anew by each stage costs more than the stage on a
// small model.
NumberMap::NumberMap(std::string kind) : m_kind(std::move(kind)) {}

// Position 0 is kept for "no such number", so callers pass positions counted from 1. A number
// assigned twice keeps the later position, and one out of range throws before the map changes.
void NumberMap::Assign(int number, int position)
{
    if (number < 0 || number > MaxItemNumber) {
        throw KorvelError(m_kind + "(" + NumberText(number) + ")が 0～" + NumberText(MaxItemNumber) +
                          " の範囲外です");
    }
    const auto at = static_cast<std::size_t>(number);
    if (at >= m_positions.size()) {
        // Numbers given in ascending order grow it only now and then.
        const std::size_t most = static_cast<std::size_t>(MaxItemNumber) + 1;
        // The size at least doubles, up to the cap: with 10 entries, number 10 needs 11 and gets
        // 20. New entries are 0 and so read as not assigned.
        m_positions.resize(std::min(most, std::max(at + 1, 2 * m_positions.size())), 0);
    }
    m_positions[at] = position;
}

void NumberMap::MakeRoomFor(int largest)
{
    // The clamp keeps a wild number from asking for a huge map. It raises no error here; Assign
    // reports the number when it comes to it.
    const auto size = static_cast<std::size_t>(std::clamp(largest, 0, MaxItemNumber)) + 1;
    if (size > m_positions.size()) m_positions.resize(size, 0);
}

// Unassigned, negative and too large numbers all give 0, so a caller needs a single test before
// using the result as a row.
int NumberMap::Find(int number) const
{
    if (number < 0 || static_cast<std::size_t>(number) >= m_positions.size()) return 0;
    return m_positions[static_cast<std::size_t>(number)];
}

std::string NumberText(long long number) { return numtext::ShortForm(static_cast<double>(number)); }

int LargestNodeNumber(const core::AnalysisModelRec& model)
{
    int largest = 0;
    for (int p = 1; p <= model.NodeCount; ++p) largest = std::max(largest, model.Nodes[p].Node);
    return largest;
}

SolverTables BuildSolverTables(const core::AnalysisModelRec& model)
{
    SolverTables t;
    // Sizing for the largest node number first spares the repeated growth that Assign would
    // otherwise go through.
    t.nodePosition.MakeRoomFor(LargestNodeNumber(model));
    for (int p = 1; p <= model.NodeCount; ++p) t.nodePosition.Assign(model.Nodes[p].Node, p);
    for (int e = 1; e <= model.ElementCount; ++e) t.elementRow.Assign(model.Elements[e].Elem, e);
    for (int s = 1; s <= model.SectionCount; ++s) t.sectionRow.Assign(model.Sections[s].Section, s);
    for (int r = 1; r <= model.RigidZoneCount; ++r) t.rigidZoneRow.Assign(model.RigidZones[r].RigidType, r);
    return t;
}

// Throws at the first bad reference, elements before springs, and changes nothing. Stages that
// index by the rows found here rely on it having passed.
void CheckElementsAndSprings(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    for (int row = 1; row <= model.ElementCount; ++row) {
        const core::ElementRec& e = model.Elements[row];
        // The element's part of a message, made only for a message.
        const auto head = [&] { return "要素番号 " + NumberText(e.Elem) + "： "; };
        for (const int node : {e.NodeI, e.NodeJ}) {
            if (tables.nodePosition.Find(node) == 0) {
                throw KorvelError(head() + "指定の節点番号(" + NumberText(node) + ")が存在しません");
            }
        }
        const int section = tables.sectionRow.Find(e.Section);
        if (section == 0) {
            throw KorvelError(head() + "指定の断面番号(" + NumberText(e.Section) + ")が存在しません");
        }
        // Safe to index only after the test above, since a section not found has row 0.
        const int type = model.Sections[section].Type;
        if (type < 0 || type > 12) {
            throw KorvelError(head() + "断面番号 " + NumberText(e.Section) + " の断面タイプ(" + NumberText(type) +
                              ")は 0～12 で入力してください");
        }
        // Type 0 needs no entry in the rigid zone table; any other number must be found there.
        if (e.RigidType != 0 && tables.rigidZoneRow.Find(e.RigidType) == 0) {
            throw KorvelError(head() + "指定の剛域番号(" + NumberText(e.RigidType) + ")が存在しません");
        }
        for (const int cond : {static_cast<int>(e.EndCondI), static_cast<int>(e.EndCondJ)}) {
            if (cond != 0 && cond != 1) {
                throw KorvelError(head() + "端部条件(" + NumberText(cond) + ")は 0（剛）か 1（ピン）で入力してください");
            }
        }
        if (e.Length == 0.0) throw KorvelError(head() + "部材長＝０です");
        // Called only for its check: a NaN length is not equal to 0 and passes the comparison
        // above.
        CheckedFinite(e.Length);
    }
    for (int k = 1; k <= model.SpringCount; ++k) {
        const int node = model.Springs[k].Node;
        if (tables.nodePosition.Find(node) == 0) {
            throw KorvelError("支点ばねデータ： 指定の節点番号(" + NumberText(node) + ")が存在しません");
        }
    }
}

// The reference returned points either to the caller's tables, taken without another check, or
// into `built`, which must therefore outlive its use.
const SolverTables& CheckedTables(const core::AnalysisModelRec& model, const SolverTables* checked,
                                  std::optional<SolverTables>& built)
{
    if (checked != nullptr) return *checked;
    built = BuildSolverTables(model);
    CheckElementsAndSprings(model, *built);
    return *built;
}

SolverTables SetUpSolution(AnalysisRun& run, const core::AnalysisModelRec& model)
{
    SolverTables tables = BuildSolverTables(model);
    CheckElementsAndSprings(model, tables);
    // The counts are copied only once the checks have passed, so a rejected model leaves those of
    // the run as they were.
    run.FtSectionCount = model.SectionCount;
    run.FtLoadCaseCount = model.LoadCaseCount;
    run.FtNodeSpringCount = model.SpringCount;
    run.FtRigidZoneCount = model.RigidZoneCount;
    run.FtFrameFactorCount = model.FrameFactorCount;
    return tables;
}

// Groups take the numbers 1 to SameDispCount, and free nodes outside them follow. With two groups
// holding positions 1, 2 and 4, position 3 fixed and 5 free, the numbers are 1, 1, 0, 2, 3 and the
// count is 3.
SharedUNumbering NumberSharedU(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    SharedUNumbering u;
    u.numbers.assign(static_cast<std::size_t>(model.NodeCount) + 1, 0);
    if (model.AnalysisType != 2 || model.SameDispCount <= 0) return u;
    const int groups = model.SameDispCount;
    for (int g = 1; g <= groups; ++g) {
        const core::SameDispGroupRec& group = model.SameDispGroups[g];
        const int count = std::min(group.NodeCount, core::MaxGroupNodes);
        for (int k = 1; k <= count; ++k) {
            const int p = tables.nodePosition.Find(group.Nodes[k]);
            // A fixed node in a group gets the group's number too, which is how HeldGroupAnchors
            // finds it. A node listed in two groups keeps the later one.
            if (p != 0) u.numbers[p] = g;
        }
    }
    // Every group uses up its number, even one none of whose nodes were found.
    u.count = groups;
    for (int p = 1; p <= model.NodeCount; ++p) {
        if (model.Nodes[p].CodeU != 1 && u.numbers[p] == 0) u.numbers[p] = ++u.count;
    }
    return u;
}

ElementEnds EndsOf(const core::AnalysisModelRec& model, const SolverTables& tables, int row)
{
    const core::ElementRec& e = model.Elements[row];
    ElementEnds g;
    g.posI = tables.nodePosition.Find(e.NodeI);
    g.posJ = tables.nodePosition.Find(e.NodeJ);
    if (g.posI == 0 || g.posJ == 0) {
        throw KorvelError("要素番号 " + NumberText(e.Elem) + "： 指定の節点番号(" +
                          NumberText(g.posI == 0 ? e.NodeI : e.NodeJ) + ")が存在しません");
    }
    g.xI = model.Nodes[g.posI].X;
    g.yI = model.Nodes[g.posI].Y;
    g.xJ = model.Nodes[g.posJ].X;
    g.yJ = model.Nodes[g.posJ].Y;
    g.L = e.Length;
    // The direction comes from the coordinates but is divided by the element's given length: from
    // (0, 0) to (3, 4) with length 5, c is 0.6 and s is 0.8.
    g.c = CheckedDivide(g.xJ - g.xI, g.L);
    g.s = CheckedDivide(g.yJ - g.yI, g.L);
    return g;
}

// Gives, for each shared number, the first fixed node position that carries it, or 0 where none is
// fixed. With numbers 1, 1, 0, 2, 3 and only positions 2 and 3 fixed, entry 1 is 2 and the others
// are 0.
std::vector<int> HeldGroupAnchors(const core::AnalysisModelRec& model, const std::vector<int>& numbers, int count)
{
    if (count < 0) throw KorvelError("同一変形の変数の数(" + NumberText(count) + ")が正しくありません");
    std::vector<int> anchors(static_cast<std::size_t>(count) + 1, 0);
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int t = numbers.at(static_cast<std::size_t>(p));
        // Checked before `t` is used as an index, as the numbers and the count arrive separately.
        if (t < 0 || t > count) {
            throw KorvelError("節点番号 " + NumberText(model.Nodes[p].Node) + " の同一変形番号(" + NumberText(t) +
                              ")が範囲外です");
        }
        if (t != 0 && model.Nodes[p].CodeU == 1 && anchors[static_cast<std::size_t>(t)] == 0) {
            anchors[static_cast<std::size_t>(t)] = p;
        }
    }
    return anchors;
}

}  // namespace korvel::analysis
