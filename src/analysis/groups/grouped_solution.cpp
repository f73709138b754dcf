// The grouped paged path's elimination and back substitution, and the whole
// paged path run in memory.
#include "analysis/groups/grouped_solution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "analysis/groups/group_band.h"
#include "analysis/groups/group_equations.h"
#include "analysis/groups/group_stages.h"
#include "analysis/paged/paged_band.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_setup.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/paged/row_solve.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/extended_factors.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solution_refinement.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/spring_reactions.h"
#include "analysis/shared/stiffness_records.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

std::optional<std::string> EliminateGroupedForward(const AnalysisRun& run, const core::AnalysisModelRec& model,
                                                   GroupBand& band, const std::vector<int>& counts,
                                                   const std::vector<int>& numbers, const RecordSource& next,
                                                   const std::function<void(const std::vector<double>&)>& put,
                                                   std::vector<RowReduction>* reductions)
{
    // A group pivot of magnitude GroupPivotLimit or less is zero (unless the
    // structure was found stable).
    const double XPivotLimit = std::nextafter(GroupPivotLimit, 1.0);
    const TurnsLeftOut turns(run, model);
    const int perNode = band.PerNode();
    const auto place = [&](int p) {
        const core::NodeRec& node = model.Nodes[static_cast<std::size_t>(p)];
        return band.Place(p, node.CodeV, node.CodeR, node.CodeU, numbers[static_cast<std::size_t>(p)]);
    };
    const auto reduce = [&](int p, int c, int d) -> std::optional<std::string> {
        // The node's direction: 1 X, 2 V, 3 θ.
        const int direction = d + 3 - perNode;
        const auto e = static_cast<std::size_t>(3 * p - 3 + direction);
        if (direction == 1) {
            // The X of a single-node group, judged as its group equation would be.
            const PivotOutcome outcome = band.Reduce(c, false, XPivotLimit, turns.Out(e));
            if (outcome == PivotOutcome::Unstable) return StoreyInstabilityText(numbers[static_cast<std::size_t>(p)]);
            if (outcome == PivotOutcome::Lost) return LostStoreyPivotText(numbers[static_cast<std::size_t>(p)]);
        } else {
            const PivotOutcome outcome =
                band.Reduce(c, direction == 3, run.PivotTolerance, turns.Out(e), turns.Loaded(e));
            if (outcome == PivotOutcome::Unstable) return InstabilityText(model, c, p, direction);
            if (outcome == PivotOutcome::Lost) return LostPivotText(model, p, direction);
        }
        return std::nullopt;
    };
    return EliminateNodeSteps(band, model.NodeCount, perNode, counts, next, place, reduce, put, reductions);
}

CaseMatrix SubstituteGroupedBack(int nodeCount, int slots, int groupCount, const std::vector<int>& numbers,
                                 const CaseMatrix& u, const std::function<void(int, std::vector<double>&)>& rowOf,
                                 int perNode)
{
    const int NN = nodeCount;
    const int NG = groupCount;
    const int NLC = u.Cases();
    const int W = perNode * slots;
    const int rows = perNode * NN;
    // x(e, lc) at (e − 1)·NLC + (lc − 1), e = perNode·(p − 1) + d.
    std::vector<double> X(static_cast<std::size_t>(rows) * NLC, 0.0);
    const auto x = [&](int e) { return &X[static_cast<std::size_t>(e - 1) * NLC]; };
    std::vector<double> row;
    std::vector<BandTerm> terms;
    for (int i = rows; i >= 1; --i) {
        rowOf(i, row);
        const StiffRowHead head = ReadRowHead(row.data(), slots, perNode, NN, i);
        if (head.code == 1) continue;
        const int e = perNode * (head.position - 1) + head.direction;
        double* xe = x(e);
        const double* rhs = &row[static_cast<std::size_t>(slots + 3 + W + NG)];
        // Band terms: the equations eliminated after e.
        terms.clear();
        ForEachBandTerm(row.data(), slots, perNode, head, NN, i, [&](const BandTerm& t) { terms.push_back(t); });
        SubtractTerms(xe, rhs, X.data(), NLC, terms);
        // Group terms.
        for (int g = 1; g <= NG; ++g) {
            const double coupling = row[static_cast<std::size_t>(slots + 3 + W + g - 1)];
            if (coupling == 0.0) continue;
            for (int lc = 0; lc < NLC; ++lc) xe[lc] -= coupling * u(lc + 1, g);
        }
        for (int lc = 0; lc < NLC; ++lc) CheckedFinite(xe[lc]);
    }

    const int first = perNode == 3 ? 0 : 1;  // the band equation of V, less 1, within its node
    CaseMatrix displacements(NLC, 3 * NN);
    for (int lc = 1; lc <= NLC; ++lc) {
        for (int p = 1; p <= NN; ++p) {
            const int g = numbers[static_cast<std::size_t>(p)];
            const int base = perNode * (p - 1) - first;
            displacements(lc, 3 * p - 2) = g != 0 ? u(lc, g) : perNode == 3 ? x(base + 1)[lc - 1] : 0.0;
            displacements(lc, 3 * p - 1) = x(base + 2)[lc - 1];
            displacements(lc, 3 * p) = x(base + 3)[lc - 1];
        }
    }
    return displacements;
}

std::vector<bool> GroupedFreeUnknowns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut,
                                      const std::vector<int>& numbers, const std::vector<int>& held)
{
    std::vector<bool> free = FreeUnknowns(model, leftOut);
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int t = numbers[static_cast<std::size_t>(p)];
        free[static_cast<std::size_t>(3 * p - 2)] = t != 0 && held[static_cast<std::size_t>(t)] == 0;
    }
    return free;
}

namespace {

// The rows of the elimination held in memory up to this size; a larger band
// goes through STIFF.
constexpr std::size_t kMaxRowBytes = std::size_t{256} << 20;

// A value as FT009 gives it back.
double AsFiled(double v) { return numtext::PlainFormValue(CheckedFinite(v)); }

// α·K of stiffness records as FT009 gives them back (both triangles), for
// the last few distinct records: a regular frame repeats the same member
// many times, and equal values file equally.
class FiledStiffness {
public:
    const Matrix6& Of(const StiffnessRecord& r)
    {
        for (const Entry& e : m_entries) {
            if (e.used && std::memcmp(&e.alpha, &r.alpha, sizeof r.alpha) == 0 &&
                std::memcmp(e.K.v, r.K.v, sizeof r.K.v) == 0) {
                return e.filed;
            }
        }
        Entry& e = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        e.used = false;
        for (int c = 1; c <= 6; ++c) {
            for (int row = 1; row <= c; ++row) {
                e.filed(row, c) = AsFiled(r.alpha * r.K(row, c));
                e.filed(c, row) = e.filed(row, c);
            }
        }
        e.K = r.K;
        e.alpha = r.alpha;
        e.used = true;
        return e.filed;
    }

private:
    struct Entry {
        Matrix6 K;
        double alpha = 0.0;
        Matrix6 filed;
        bool used = false;
    };
    std::array<Entry, 8> m_entries;
    std::size_t m_next = 0;
};

// The record DMATRIX writes to FT009 for r, as DFORWARA reads it back, but
// for its load entries (LoadRecord).
void MakeRecord(const core::AnalysisModelRec& model, const StiffnessRecord& r, const SharedUNumbering& groups,
                FiledStiffness& filed, PagedRecord& rec)
{
    const core::NodeRec& nodeI = model.Nodes[r.posI];
    const core::NodeRec& nodeJ = model.Nodes[r.posJ];
    rec.posI = r.posI;
    rec.posJ = r.posJ;
    const int codes[6] = {nodeI.CodeU, nodeI.CodeV, nodeI.CodeR, nodeJ.CodeU, nodeJ.CodeV, nodeJ.CodeR};
    std::copy(std::begin(codes), std::end(codes), rec.codes);
    rec.groups[0] = groups.numbers[static_cast<std::size_t>(r.posI)];
    rec.groups[1] = groups.numbers[static_cast<std::size_t>(r.posJ)];
    rec.K = filed.Of(r);
}

// A record as FT009 holds it, made from one without load entries: the load
// entries of a node's three degrees of freedom (as filed) go out once, with
// the first record that reaches the node (giveI, giveJ), and every later
// record has 0 there.
void LoadRecord(const PagedRecord& made, const CaseMatrix& filedLoads, bool giveI, bool giveJ, PagedRecord& rec)
{
    rec.posI = made.posI;
    rec.posJ = made.posJ;
    std::copy(std::begin(made.codes), std::end(made.codes), rec.codes);
    std::copy(std::begin(made.groups), std::end(made.groups), rec.groups);
    rec.K = made.K;
    const int cases = filedLoads.Cases();
    rec.loads.assign(static_cast<std::size_t>(6 * cases), 0.0);
    for (int d = 1; d <= 6; ++d) {
        if (!(d <= 3 ? giveI : giveJ)) continue;
        const int eq = d <= 3 ? 3 * made.posI - 3 + d : 3 * made.posJ - 6 + d;
        for (int lc = 1; lc <= cases; ++lc) {
            rec.loads[static_cast<std::size_t>((d - 1) * cases + lc - 1)] = filedLoads(lc, eq);
        }
    }
}

// The shared variables of the path in memory: the X of a shared number that
// exactly one node carries is that node's X band equation; the numbers that
// several nodes carry (or none) keep group equations, solved at the end.
struct GroupEquations {
    std::vector<int> equationOf;  // by shared number 0..T: its group equation, 0 in the band (entry 0 unused)
    std::vector<int> numberOf;    // by group equation 1..count: its shared number (entry 0 unused)
    std::vector<int> ofNode;      // by node position: its group equation, 0 for none (entry 0 unused)
    int count = 0;
};

GroupEquations GroupEquationsOf(const SharedUNumbering& groups)
{
    GroupEquations e;
    const int T = groups.count;
    std::vector<int> carriers(static_cast<std::size_t>(T) + 1, 0);
    for (std::size_t p = 1; p < groups.numbers.size(); ++p) {
        const int t = groups.numbers[p];
        if (t < 0 || t > T) throw KorvelError("同一変形番号が範囲外です");
        ++carriers[static_cast<std::size_t>(t)];
    }
    e.equationOf.assign(static_cast<std::size_t>(T) + 1, 0);
    e.numberOf.assign(1, 0);
    for (int t = 1; t <= T; ++t) {
        if (carriers[static_cast<std::size_t>(t)] == 1) continue;
        e.equationOf[static_cast<std::size_t>(t)] = ++e.count;
        e.numberOf.push_back(t);
    }
    e.ofNode.assign(groups.numbers.size(), 0);
    for (std::size_t p = 1; p < groups.numbers.size(); ++p) {
        e.ofNode[p] = e.equationOf[static_cast<std::size_t>(groups.numbers[p])];
    }
    return e;
}

// DFORWARB and DBACK_B on records in memory, with the X of the single-node
// groups in the band (GroupEquationsOf): the displacements by load case and
// equation, the group displacements at the precision their intermediate
// FT021 gives them back. Nothing when the stages are to run instead (an
// unstable structure: they give it its message).
std::optional<CaseMatrix> SolveGroupedRows(AnalysisRun& run, const core::AnalysisModelRec& model, int slots, int cases,
                                           const SharedUNumbering& groups, const std::vector<int>& counts,
                                           const RecordSource& next, const CaseMatrix& fullLoads)
{
    const int NN = model.NodeCount;
    const GroupEquations equations = GroupEquationsOf(groups);
    const int NG = equations.count;
    const int W = 3 * slots;
    const std::size_t L = static_cast<std::size_t>(slots + 3 + W + NG + cases);
    const std::vector<int> held = HeldGroupAnchors(model, groups.numbers, groups.count);
    std::vector<int> anchors(static_cast<std::size_t>(NG) + 1, 0);
    for (int g = 1; g <= NG; ++g) {
        anchors[static_cast<std::size_t>(g)] = held[static_cast<std::size_t>(equations.numberOf[static_cast<std::size_t>(g)])];
    }
    const bool stable = run.StructureFoundStable;
    // The residual's X of a node goes to its band X or to its group equation.
    const std::vector<bool> free =
        stable ? GroupedFreeUnknowns(model, LeftOutTurnsOf(run, model), groups.numbers, held) : std::vector<bool>();
    // Where rounding wipes out a pivot, the solution may start afresh from
    // the long double factors; where it cannot, the stages report the pivot.
    const auto afresh = [&]() {
        return SolveAfreshWithExtendedFactors(run, model, cases, free, LoadedTurns(model, LeftOutTurnsOf(run, model)),
                                              &fullLoads);
    };

    // DFORWARB: the reduced rows in memory instead of STIFF.
    std::vector<double> rows;
    rows.reserve(static_cast<std::size_t>(3 * NN) * L);
    std::vector<RowReduction> reductions;
    GroupBand band(slots, anchors, cases, equations.equationOf, stable);
    const std::optional<std::string> unstable = EliminateGroupedForward(
        run, model, band, counts, groups.numbers, next,
        [&](const std::vector<double>& row) {
            if (row.size() != L) throw KorvelError("STIFF の行の長さが正しくありません");
            rows.insert(rows.end(), row.begin(), row.end());
        },
        &reductions);
    if (unstable) return afresh();
    DenseMatrix G = band.GroupMatrix();
    CaseMatrix B = band.GroupLoads();
    CaseMatrix u;
    DenseReductions groupReductions;
    try {
        u = SolveGroupEquations(G, B, anchors, band.GroupRounding(), run.PivotTolerance, stable, &groupReductions);
    } catch (const UnstableEquation&) {
        return afresh();
    } catch (const LostPivot&) {
        return afresh();
    }
    for (std::size_t i = 0; i < u.Size(); ++i) u.Data()[i] = AsFiled(u.Data()[i]);

    // DBACK_B.
    const std::function<void(int, std::vector<double>&)> rowOf = [&](int i, std::vector<double>& row) {
        const double* first = &rows[static_cast<std::size_t>(i - 1) * L];
        row.assign(first, first + L);
    };
    CaseMatrix displacements = SubstituteGroupedBack(NN, slots, NG, equations.ofNode, u, rowOf, 3);
    if (!stable) return displacements;

    RefineAndTake(
        run, model, free, displacements,
        [&](const CaseMatrix& r, CaseMatrix& correction) {
            const int cases = r.Cases();
            DoubleValues b(static_cast<std::size_t>(3 * NN) * cases, 0.0);
            CaseMatrix onGroups(cases, NG);
            for (int p = 1; p <= NN; ++p) {
                const int t = groups.numbers[static_cast<std::size_t>(p)];
                const int g = equations.ofNode[static_cast<std::size_t>(p)];
                const bool bandX = t != 0 && equations.equationOf[static_cast<std::size_t>(t)] == 0;
                for (int lc = 1; lc <= cases; ++lc) {
                    double* bp = &b[static_cast<std::size_t>(3 * p - 3) * cases + static_cast<std::size_t>(lc - 1)];
                    if (bandX) {
                        bp[0] = r(lc, 3 * p - 2);
                    } else if (g != 0) {
                        onGroups(lc, g) += r(lc, 3 * p - 2);
                    }
                    bp[cases] = r(lc, 3 * p - 1);
                    bp[2 * cases] = r(lc, 3 * p);
                }
            }
            ReduceAgain(NN, slots, 3, NG, cases, reductions, rowOf, b, &onGroups);
            const CaseMatrix again = SolveGroupEquationsAgain(G, groupReductions, std::move(onGroups));
            correction = SubstituteGroupedBack(NN, slots, NG, equations.ofNode, again,
                                               WithRightHandSides(rowOf, slots + 3 + W + NG, cases, b), 3);
        },
        &fullLoads);
    return displacements;
}

void RemoveIfThere(const char* name)
{
    std::error_code ec;
    std::filesystem::remove(WorkFile(name), ec);
}

// What the path in memory works on, as DMATRIX sets it up: the solver
// tables, the steps of the records, the shared numbering (PagedSetUp), the
// band and the loads α·F, as FT008 gives them back and (for the residual of
// a solution of a structure found stable) at full precision.
struct InMemoryProblem : PagedSetUp {
    explicit InMemoryProblem(PagedSetUp setUp) : PagedSetUp(std::move(setUp)) {}
    int slots = 0;      // the band in node slots: W = 3·slots
    int cases = 0;      // NLC
    int rowLength = 0;  // L, the length of a reduced row
    CaseMatrix filedLoads;
    CaseMatrix fullLoads;
};

// DMATRIX's set-up of the path in memory; nothing when the model does not
// fit it (a band or group count past the limits, rows too large for memory,
// loads that do not match the model).
std::optional<InMemoryProblem> SetUpInMemory(AnalysisRun& run, const core::AnalysisModelRec& model)
{
    InMemoryProblem p(SetUpPaged(run, model));
    const int NN = model.NodeCount;
    const int NEQ = 3 * NN;
    p.slots = p.steps.bandNodes;
    CaseMatrix loads = BuildLoadVectors(model, p.tables);
    const int NLC = loads.Cases();
    if (NLC != model.LoadCaseCount || NLC < 0 || loads.Equations() != NEQ) return std::nullopt;
    if (p.slots <= 0 || p.slots > MaxPagedBandNodes) return std::nullopt;
    if (p.withGroups && p.groups.count < 0) return std::nullopt;
    const int W = 3 * p.slots;
    // The group equations held whole: those of the shared variables that several nodes carry.
    const int NG = p.withGroups ? GroupEquationsOf(p.groups).count : 0;
    if (NG > MaxPagedGroupDofs) return std::nullopt;
    p.cases = NLC;
    p.rowLength = p.slots + 3 + W + NG + NLC;
    const int rowCount = NEQ;
    if (static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(p.rowLength) * sizeof(double) > kMaxRowBytes) {
        return std::nullopt;
    }

    ApplyFrameFactors(model, loads);
    // α·F at full precision for the residual of the solution.
    if (run.StructureFoundStable) p.fullLoads = loads;
    // FT008 as the records and DREAC_C read it back.
    for (std::size_t i = 0; i < loads.Size(); ++i) {
        double& f = loads.Data()[i];
        f = f == 0.0 ? 0.0 : AsFiled(f);  // a minus zero files as zero
    }
    p.filedLoads = std::move(loads);
    return p;
}

// The records of DMATRIX in memory, node step by node step, as FT009 holds
// them but for their load entries, with the number of records of each step
// and which ends of each record hand out the loads of their node.
class InMemoryRecords {
public:
    InMemoryRecords(const core::AnalysisModelRec& model, const InMemoryProblem& p);

    // False when a step's count went wrong.
    bool Counted() const
    {
        return std::all_of(m_counts.begin(), m_counts.end(), [](int c) { return c >= 0; });
    }
    const std::vector<int>& Counts() const { return m_counts; }

    // The records from the first, each as FT009 holds it (LoadRecord).
    RecordSource FromTheFirst(const CaseMatrix& filedLoads)
    {
        m_taken = 0;
        return [this, &filedLoads](PagedRecord& rec) {
            if (m_taken >= m_records.size()) throw KorvelError("ファイル FT009 のデータが不足しています");
            const unsigned char give = m_gives[m_taken];
            LoadRecord(m_records[m_taken++], filedLoads, (give & 1) != 0, (give & 2) != 0, rec);
        };
    }

private:
    std::vector<PagedRecord> m_records;
    // Per record: whether it hands out the load entries of end I (1) and of end J (2).
    std::vector<unsigned char> m_gives;
    std::vector<int> m_counts;  // records of each node step (entry 0 unused)
    std::size_t m_taken = 0;
};

InMemoryRecords::InMemoryRecords(const core::AnalysisModelRec& model, const InMemoryProblem& p)
{
    const int NN = model.NodeCount;
    m_counts.assign(static_cast<std::size_t>(NN) + 1, 0);
    m_records.reserve(static_cast<std::size_t>(model.ElementCount + model.SpringCount));
    m_gives.reserve(m_records.capacity());
    std::vector<bool> handedOut(static_cast<std::size_t>(NN) + 1, false);
    FiledStiffness filed;
    const auto make = [&](const StiffnessRecord& r) {
        MakeRecord(model, r, p.groups, filed, m_records.emplace_back());
        unsigned char give = 0;
        for (const int end : {0, 1}) {
            const int pos = end == 0 ? r.posI : r.posJ;
            if (pos < 1 || pos > NN) throw KorvelError("節点番号が範囲外です");
            if (!handedOut[static_cast<std::size_t>(pos)]) give |= static_cast<unsigned char>(1 << end);
            handedOut[static_cast<std::size_t>(pos)] = true;
        }
        m_gives.push_back(give);
    };
    for (int node = 1; node <= NN; ++node) {
        if (node < NN) {
            for (const int e : p.steps.elementsAt[static_cast<std::size_t>(node)]) {
                make(ElementStiffnessRecord(model, p.tables, e));
                ++m_counts[static_cast<std::size_t>(node)];
            }
        }
        for (const int k : p.steps.springsAt[static_cast<std::size_t>(node)]) {
            make(SpringStiffnessRecord(model, p.tables, k));
            ++m_counts[static_cast<std::size_t>(node)];
        }
    }
}

// DFORWARA and DBACK_A on records in memory: the displacements by load case
// and equation, refined where the structure was found stable. Nothing when
// the stages are to run instead (an unstable structure: they give it its
// message).
std::optional<CaseMatrix> SolvePlainRows(AnalysisRun& run, const core::AnalysisModelRec& model,
                                         const InMemoryProblem& p, const std::vector<int>& counts,
                                         const RecordSource& next)
{
    const int NN = model.NodeCount;
    const int NEQ = 3 * NN;
    const int NLC = p.cases;
    const int slots = p.slots;
    const int L = p.rowLength;
    const bool stable = run.StructureFoundStable;

    // DFORWARA: the reduced rows in memory instead of STIFF.
    std::vector<double> rows;
    rows.reserve(static_cast<std::size_t>(NEQ) * static_cast<std::size_t>(L));
    std::vector<RowReduction> reductions;
    const std::vector<bool> leftOut = stable ? LeftOutTurnsOf(run, model, &p.tables) : std::vector<bool>();
    const std::optional<std::string> unstable = EliminateForward(
        run, model, slots, NLC, counts, next,
        [&](const std::vector<double>& row) {
            if (static_cast<int>(row.size()) != L) throw KorvelError("STIFF の行の長さが正しくありません");
            rows.insert(rows.end(), row.begin(), row.end());
        },
        &reductions, &leftOut);
    if (unstable || rows.size() != static_cast<std::size_t>(NEQ) * static_cast<std::size_t>(L)) return std::nullopt;

    // DBACK_A: the displacements, the rows read in place.
    const auto rowAt = [&](int i) { return &rows[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(L)]; };
    const std::size_t rhs = static_cast<std::size_t>(slots + 3 + 3 * slots);
    const auto rhsAt = [&](int i) { return rowAt(i) + rhs; };
    if (!stable) return ByLoadCase(SubstituteRowsBack(NN, slots, NLC, rowAt, rhsAt), NLC, NEQ);

    // The heads and band terms of the rows read once serve this solve and
    // the correction solves; the rows' room then serves the refinement.
    BandRowTerms bandRows(NN, slots, 3, rowAt);
    CaseMatrix displacements = ByLoadCase(SubstituteBandBack(NN, NLC, bandRows, rhsAt), NLC, NEQ);
    std::vector<double>().swap(rows);
    RefineAndTake(
        run, model, FreeUnknowns(model, leftOut), displacements,
        [&](const CaseMatrix& r, CaseMatrix& correction) {
            const int cases = r.Cases();
            DoubleValues b = ByEquation(r);
            ReduceBandAgain(NN, slots, 3, 0, cases, reductions, bandRows, b, nullptr);
            correction = ByLoadCase(
                SubstituteBandBack(NN, cases, bandRows,
                                   [&](int i) { return &b[static_cast<std::size_t>(i - 1) * cases]; }),
                cases, NEQ);
        },
        &p.fullLoads, &p.tables);
    return displacements;
}

// FT021 from the displacements, then DREAC_C: the reactions, FT022 and
// FT022A, and the scratch files of the stages gone. False when FT021 would
// not read back.
bool WriteDisplacementsAndReactions(AnalysisRun& run, const core::AnalysisModelRec& model,
                                    const InMemoryProblem& p, const std::vector<int>& counts,
                                    const RecordSource& next, CaseMatrix displacements)
{
    const int NN = model.NodeCount;
    const int NLC = p.cases;
    CaseMatrix U(NLC, 3 * NN, CaseMatrix::Unset{});  // the values read back from their lines
    WriteValueLines("FT021", displacements.Data(), displacements.Size(), U.Data());
    displacements = CaseMatrix();  // U holds them now; the room serves the reactions
    for (std::size_t i = 0; i < U.Size(); ++i) {
        if (std::isinf(U.Data()[i])) return false;  // FT021 would not read back
    }

    run.FtLoadCaseCount = NLC;
    NumberMap positions("節点番号");
    for (int node = 1; node <= NN; ++node) positions.Assign(model.Nodes[node].Node, node);
    const CaseMatrix& filedLoads = p.filedLoads;
    CaseMatrix R = RecordReactions(model, NLC, U, counts, next, [&] {
        return std::vector<double>(filedLoads.Data(), filedLoads.Data() + filedLoads.Size());
    });
    run.FtNodeSpringCount = model.SpringCount;
    PutSpringReactions(model, positions, SpringDirections::CodeTwo, U, R);
    WriteReactionFiles(model, R);
    for (const char* name : {"FT008", "FT009", "FT011", "FT013", "STIFF", "SAKUIN"}) RemoveIfThere(name);
    return true;
}

}  // namespace

bool SolvePagedInMemory(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        std::optional<InMemoryProblem> problem = SetUpInMemory(run, model);
        if (!problem) return false;
        const InMemoryProblem& p = *problem;
        InMemoryRecords records(model, p);
        if (!records.Counted()) return false;

        std::optional<CaseMatrix> displacements =
            p.withGroups ? SolveGroupedRows(run, model, p.slots, p.cases, p.groups, records.Counts(),
                                            records.FromTheFirst(p.filedLoads), p.fullLoads)
                         : SolvePlainRows(run, model, p, records.Counts(), records.FromTheFirst(p.filedLoads));
        if (!displacements) return false;
        return WriteDisplacementsAndReactions(run, model, p, records.Counts(), records.FromTheFirst(p.filedLoads),
                                              std::move(*displacements));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace korvel::analysis