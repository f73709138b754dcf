// The plane solution of a deck.
#include "solver/plane_solution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <optional>
#include <exception>
#include <type_traits>
#include <stdexcept>
#include <utility>

#include "platform/double_double.h"
#include "platform/krylov_solve.h"
#include "platform/node_order.h"
#include "platform/numtext.h"
#include "solver/beam_element.h"
#include "solver/plane_exact_residual.h"
#include "solver/plane_model.h"
#include "solver/plane_refinement.h"
#include "solver/skyline.h"

namespace korvel::solver {

namespace plane {
namespace {

// The forces of the links of every class, written as their end forces, and
// added to what their nodes give away (residual). `need`: per node, the X
// force it takes from outside besides the links. Each class is walked from
// the node that holds it (else from any of its nodes) over its links; a
// link carries what the nodes beyond it need, and a link that closes a loop
// carries nothing.
template <typename T>
void LinkForces(const DeckT<T>& deck, const PlaneModel<T>& m, const std::vector<T>& need,
                std::vector<std::array<double, 12>>& beamForces, std::vector<Vec3T<T>>& residual)
{
    const std::size_t nodeCount = need.size();
    std::vector<std::vector<int>> linksAt(nodeCount);
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!m.isLink[e]) continue;
        linksAt[deck.beams[e].nodeI - 1].push_back(static_cast<int>(e));
        linksAt[deck.beams[e].nodeJ - 1].push_back(static_cast<int>(e));
    }
    std::vector<bool> seen(nodeCount, false);
    for (std::size_t k = 0; k < m.classRoot.size(); ++k) {
        const int root = m.classAnchor[k] >= 0 ? m.classAnchor[k] : m.classRoot[k];
        // Breadth first: order[i] reached over link via[i] from parent from[i].
        std::vector<int> order{root}, via{-1};
        seen[root] = true;
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (const int e : linksAt[order[i]]) {
                const int other = deck.beams[e].nodeI - 1 == order[i] ? deck.beams[e].nodeJ - 1 : deck.beams[e].nodeI - 1;
                if (seen[other]) continue;
                seen[other] = true;
                order.push_back(other);
                via.push_back(e);
            }
        }
        std::vector<T> beyond(nodeCount, T(0));
        for (std::size_t i = order.size(); i-- > 1;) {
            const int n = order[i];
            const T carried = need[n] + beyond[n];
            const Beam& link = deck.beams[via[i]];
            const int from = link.nodeI - 1 == n ? link.nodeJ - 1 : link.nodeI - 1;
            beyond[from] += carried;
            // What node n and the node it was reached from give the link.
            const T atN = -carried, atFrom = carried;
            const T tI = link.nodeI - 1 == n ? atN : atFrom;
            const T tJ = link.nodeI - 1 == n ? atFrom : atN;
            const DeckNodeT<T>& a = deck.nodes[link.nodeI - 1];
            const DeckNodeT<T>& b = deck.nodes[link.nodeJ - 1];
            const T L = std::hypot(b.x - a.x, b.z - a.z);
            const T c = L > 0 ? (b.x - a.x) / L : T(1);
            const T s = L > 0 ? (b.z - a.z) / L : T(0);
            std::array<double, 12>& out = beamForces[static_cast<std::size_t>(via[i])];
            out = {};
            // Along local 1: c·T; along local 3 (= −Q): s·T.
            out[0] = static_cast<double>(c * tI);
            out[2] = static_cast<double>(s * tI);
            out[6] = static_cast<double>(c * tJ);
            out[8] = static_cast<double>(s * tJ);
            residual[link.nodeI - 1][0] += tI;
            residual[link.nodeJ - 1][0] += tJ;
        }
    }
}

// The beams' end forces at the displacements u, and the forces the beams
// take from their nodes (returned, per node).
template <typename T>
std::vector<Vec3T<T>> BeamEndForces(const DeckT<T>& deck, const PlaneModel<T>& m, const std::vector<Vec3T<T>>& u,
                                    PlaneResults& results)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    std::vector<Vec3T<T>> residual(static_cast<std::size_t>(nodeCount));
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        const BeamWork<T> w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        Vector6T<T> plane{};
        for (int i = 0; i < 3; ++i) {
            plane[i] = u[w.nodeI][i];
            plane[3 + i] = u[w.nodeJ][i];
        }
        const Vector6T<T> d = ToLocal(plane, w.c, w.s);
        Vector6T<T> f = w.fixedEnd;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) f[i] += w.k[i][j] * d[j];
        std::array<double, 12>& out = results.beamForces[e];
        for (int i = 0; i < 12; ++i) out[i] = static_cast<double>(w.outOfPlane[i]);
        for (int end = 0; end < 2; ++end) {
            out[6 * end] = static_cast<double>(f[3 * end]);
            out[6 * end + 2] = static_cast<double>(-f[3 * end + 1]);
            out[6 * end + 4] = static_cast<double>(f[3 * end + 2]);
        }
        const Vector6T<T> g = ToPlane(f, w.c, w.s);
        for (int i = 0; i < 3; ++i) {
            residual[w.nodeI][i] += g[i];
            residual[w.nodeJ][i] += g[3 + i];
        }
    }
    return residual;
}

// What the links carry: within each class, the X force that each node
// would need from a support (what its beams take less its loads and
// springs) is handed along the links to the node that holds the class
// (or, for a free class, it sums to nothing). A link's end forces are
// that X force turned into its own axes, so that a reader that turns
// them back by the link's direction gets the X force and nothing along Z.
template <typename T>
void LinkEndForces(const DeckT<T>& deck, const PlaneModel<T>& m, const std::vector<Vec3T<T>>& u,
                   std::vector<Vec3T<T>>& residual, PlaneResults& results)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    if (!m.classRoot.empty()) {
        std::vector<T> need(static_cast<std::size_t>(nodeCount), T(0));
        for (int n = 0; n < nodeCount; ++n) {
            if (m.classOf[n] < 0) continue;
            const NodeSpringsT<T>& springK = m.SpringsAt(n);
            need[n] = residual[n][0] - LoadAt(deck, n)[0] - springK.F[0];
            for (int j = 0; j < 3; ++j) need[n] += springK.K[0][j] * u[n][j];
        }
        LinkForces(deck, m, need, results.beamForces, residual);
    }
}

// Support reactions: what the beams take less the loads and springs,
// shared among the node's rigid supports, into the forces of the boundary
// elements that make them. A node without rigid supports has none to share.
template <typename T>
std::vector<std::array<T, 7>> SupportReactions(const DeckT<T>& deck, const PlaneModel<T>& m,
                                               const std::vector<Vec3T<T>>& u, const std::vector<Vec3T<T>>& residual)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    std::vector<std::array<T, 7>> boundary(deck.boundaries.size());
    for (int n = 0; n < nodeCount; ++n) {
        if (m.supportOf[n] < 0) continue;
        const NodeSupportT<T>& b = m.supports[m.supportOf[n]];
        const NodeSpringsT<T>& springK = m.SpringsAt(n);
        const Vec3T<T> load = LoadAt(deck, n);
        Vec3T<T> R{};
        for (int i = 0; i < 3; ++i) {
            R[i] = residual[n][i] - load[i] - springK.F[i];
            for (int j = 0; j < 3; ++j) R[i] += springK.K[i][j] * u[n][j];
        }
        BasisChoice choice;
        const std::vector<T> lambda = SplitReaction(b, BuildRows(b.rigid, n + 1, choice, true).rows, R);
        for (std::size_t j = 0; j < b.rigid.size(); ++j) {
            const ConstraintT<T>& c = b.rigid[j];
            if (c.owner < 0) continue;
            boundary[c.owner][c.rotation ? 4 : 0] += lambda[j];
        }
    }
    return boundary;
}

// The results at the displacements u: the displacements themselves, the
// beams' end forces, the links' forces and the forces of the boundary
// elements.
template <typename T>
void FillResults(const DeckT<T>& deck, const PlaneModel<T>& m, const std::vector<Vec3T<T>>& u, PlaneResults& results)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    for (int n = 0; n < nodeCount; ++n) {
        std::array<double, 6>& out = results.displacements[n];
        out = {static_cast<double>(u[n][0]), 0.0, static_cast<double>(u[n][1]), 0.0, -static_cast<double>(u[n][2]),
               0.0};
        for (const double v : out) CheckedFinite(v, "変位が範囲を超えました");
    }

    std::vector<Vec3T<T>> residual = BeamEndForces(deck, m, u, results);
    LinkEndForces(deck, m, u, residual, results);
    std::vector<std::array<T, 7>> boundary = SupportReactions(deck, m, u, residual);
    for (std::size_t k = 0; k < deck.boundaries.size(); ++k) {
        const BoundaryT<T>& b = deck.boundaries[k];
        const T size = std::sqrt(b.dir[0] * b.dir[0] + b.dir[1] * b.dir[1] + b.dir[2] * b.dir[2]);
        const std::array<T, 3> n{b.dir[0] / size, b.dir[1] / size, b.dir[2] / size};
        std::array<T, 7>& out = boundary[k];
        const Vec3T<T>& un = u[b.node - 1];
        const T along = Dot(TranslationRow(n), un);
        const T about = Dot(RotationRow(n), un);
        if (b.stiffness != 0) {
            if (b.dispCode == 1) out[0] = b.stiffness * (b.disp - along);
            if (b.rotCode == 1) out[4] = b.stiffness * (b.rot - about);
        }
        out[1] = out[0] * n[0];
        out[2] = out[0] * n[1];
        out[3] = out[0] * n[2];
        out[5] = along;
        out[6] = about;
        for (int i = 0; i < 7; ++i) results.boundaryForces[k][i] = static_cast<double>(out[i]);
    }
}


}  // namespace
}  // namespace plane


UnstableNode::UnstableNode(int deckNode, std::string direction)
    : KorvelError("不安定構造です（入力デッキの節点 " + plane::Text(deckNode) + " の " + direction + " 方向に剛性がありません）"),
      m_deckNode(deckNode),
      m_direction(std::move(direction))
{
}

LostStiffnessNode::LostStiffnessNode(int deckNode, std::string direction)
    : KorvelError("剛性が丸め誤差に埋もれています（入力デッキの節点 " + plane::Text(deckNode) + " の " + direction + " 方向）"),
      m_deckNode(deckNode),
      m_direction(std::move(direction))
{
}
namespace plane {
namespace {

// What the load cases of one deck share, set up once from the deck as read
// (its first case in place): the model of the structure and the choices made
// on the way, the numbering of the unknowns, the stiffness and its factors,
// and the exact model with its residual. The exact values' loads, and the
// fixed-end forces of the residual's pieces, are those of the case in hand
// (SetCase). Where the double factors lose a pivot to rounding, the long
// double ones of the exact values may hold it: each case's solution then
// starts from them.
class PlaneStructure {
public:
    explicit PlaneStructure(const Deck& deck)
        : exact(ExactValuesOf(deck)),
          model(BuildModel(deck, decisions, true, &exact)),
          num(NumberUnknowns(deck, model)),
          system(Assemble(deck, model, num)),
          lost(FactoriseOrLose(system.K, model, num)),
          exactModel(BuildModel(exact, decisions, false)),
          columns(exactModel, num),
          residual(exact, exactModel, num, columns),
          spread(residual.StiffnessRatio()),
          longest(LongestMember(exact, exactModel.isLink))
    {
    }
    PlaneStructure(const PlaneStructure&) = delete;
    PlaneStructure& operator=(const PlaneStructure&) = delete;

    // The deck now holds another of its cases (whose exact fields are
    // `fields`): its loads across a line that alone holds a node are
    // refused, and the exact values and the pieces take its loads.
    void SetCase(const Deck& deck, const std::vector<ExactField>& fields)
    {
        for (std::size_t n = 0; n < decisions.acrossBeam.size(); ++n) {
            if (decisions.acrossBeam[n] >= 0) RefuseLoadAcross(deck, model, static_cast<int>(n), decisions.acrossBeam[n]);
        }
        ExactCaseValuesOf(deck, fields, exact);
        residual.SetFixedEnds();
    }

    // The long double factors of the exact values, made the first time a
    // case asks for them and kept for the cases after it (the stiffness is
    // theirs too); none where the arithmetic fails in them.
    const SystemT<Exact>* Extended()
    {
        if (!m_extended) m_extended = ExtendedFactors(exact, exactModel, num);
        return *m_extended ? &**m_extended : nullptr;
    }

    ExactDeck exact;
    Decisions decisions;
    const PlaneModel<double> model;
    const Numbering num;
    System system;
    const std::optional<LostStiffnessNode> lost;
    const PlaneModel<Exact> exactModel;
    const ExactColumns columns;
    ExactResidual residual;
    const Exact spread;  // of the pieces' stiffnesses (ExactResidual::StiffnessRatio)
    const Exact longest;  // the structure's longest member (LongestMember)

private:
    static std::optional<LostStiffnessNode> FactoriseOrLose(SkylineMatrix& K, const PlaneModel<double>& m,
                                                           const Numbering& num)
    {
        try {
            Factorise(K, m, num);
        } catch (const LostStiffnessNode& e) {
            return e;
        }
        return std::nullopt;
    }

    std::optional<std::optional<SystemT<Exact>>> m_extended;
};

// How many bytes the vectors of the cases' soft-motion checks taking their
// steps side by side hold at most (and so how many cases are solved before
// their checks): each pass through the factors serves them all.
constexpr std::size_t kSideBySide = std::size_t{8} << 20;

// What a case's solution comes to before the check of its soft motions:
// its results (their accuracy not yet stated) or the failure they met, the
// error stated so far and where it is, and what the check works on where
// the pieces' stiffnesses are far apart: the residual of the solution
// checked and what rounding leaves in forming it (its floor), the factors
// its corrections were solved with (the long double ones, else the double
// ones), and the displacements a correction is measured against.
struct CaseOutcome {
    PlaneResults results;
    std::exception_ptr failure;
    Exact error = 0;
    Measured where;
    bool refined = false;  // refined past its first correction (not kept as it was solved)
    bool checked = false;
    std::vector<Exact> residual, floor;
    const SystemT<Exact>* extended = nullptr;
    std::vector<Vec3T<Exact>> before;
};

// The solution of the case a deck holds, measured and refined: the first
// solve with the double factors, then the corrections the residual of the
// exact model asks for, and the bound of the error that is stated.
class CaseSolution {
public:
    CaseSolution(const Deck& deck, PlaneStructure& structure)
        : CaseSolution(deck, structure, FirstSolve(deck, structure))
    {
    }

    CaseOutcome Solve()
    {
        CaseOutcome outcome;
        if (FirstCorrectionBounds()) {
            outcome.error = m_firstBound;
            outcome.where = m_firstMeasure;
            if (m_start) PrepareCheck(*m_start, outcome);
            try {
                outcome.results = Results(m_deck, m_structure.model, m_u);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        }
        Refine();
        if (m_refinement.krylov) BoundKrylovError();
        outcome.error = m_statedError;
        outcome.where = m_stated;
        outcome.refined = true;
        PrepareCheck(m_refinement.q, outcome);
        try {
            outcome.results = RefinedResults();
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    }

private:
    static constexpr Exact None = std::numeric_limits<Exact>::infinity();

    // What the refinement loop does next: go on, start its count of steps
    // afresh, or stop.
    enum class Turn { On, Afresh, Stop };

    CaseSolution(const Deck& deck, PlaneStructure& structure, const std::vector<double>& solved)
        : m_deck(deck),
          m_structure(structure),
          m_u(Displacements(structure.model, structure.num, solved)),
          m_refinement(structure.exact, structure.exactModel, structure.columns, structure.residual, structure.system.K,
                       solved, structure.longest)
    {
        if (structure.lost) {
            m_refinement.extended = structure.Extended();
            if (!m_refinement.extended) throw *structure.lost;
            m_triedExtended = true;
        }
        if (structure.spread > SpreadChecked) m_start = m_refinement.q;
        m_step = Correction();
        m_last = FirstMeasure();
    }

    // Where the pieces' stiffnesses are far apart, the solution given is
    // checked for what the factors may have missed of its error
    // (CheckSoftMotions): what the check works on. A solution already of no
    // use is left as it is.
    void PrepareCheck(const Twofold& solution, CaseOutcome& outcome) const
    {
        if (!(m_structure.spread > SpreadChecked) || !(outcome.error <= LostPivotUseful)) return;
        outcome.checked = true;
        m_refinement.SoftMotionResidual(solution, outcome.residual, outcome.floor);
        outcome.extended = m_refinement.extended;
        outcome.before = m_refinement.before;
    }

    // The solution with the double factors (zero where they lost a pivot).
    static std::vector<double> FirstSolve(const Deck& deck, PlaneStructure& structure)
    {
        const Numbering& num = structure.num;
        if (structure.lost) return std::vector<double>(static_cast<std::size_t>(num.unknowns), 0.0);
        return korvel::solver::plane::Solve(structure.system.K, AssembleLoads(deck, structure.model, num),
                                            structure.model, num);
    }

    // The results at the displacements u of the model of the deck (their
    // accuracy stated once the soft motions are checked).
    template <typename T>
    PlaneResults Results(const DeckT<T>& values, const PlaneModel<T>& model, const std::vector<Vec3T<T>>& u) const
    {
        // The results are made last, in the room the refinement's tables leave.
        PlaneResults results;
        results.displacements.resize(m_deck.nodes.size());
        results.beamForces.resize(m_deck.beams.size());
        results.boundaryForces.resize(m_deck.boundaries.size());
        FillResults(values, model, u, results);
        return results;
    }

    std::vector<Exact> Correction() const { return m_refinement.Correction(); }

    // The measure of a correction; the Krylov corrections' measures are kept
    // in turn.
    Measured Measure(const std::vector<Exact>& step)
    {
        const Measured m = m_refinement.Measure(step);
        if (m_refinement.krylov) m_krylovSizes.push_back(m.relative);
        return m;
    }

    // The correction m_step added; it is kept as the one added last (the
    // step given up for it).
    void Add()
    {
        m_refinement.Add(m_step);
        m_added.swap(m_step);
    }

    // The long double factors of the exact values, tried once: whether there
    // are any.
    bool TryExtended()
    {
        m_triedExtended = true;
        m_refinement.extended = m_structure.Extended();
        return m_refinement.extended != nullptr;
    }

    // New factors, or a Krylov space, start their corrections afresh.
    void Afresh()
    {
        m_step = Correction();
        m_last = Measure(m_step);
        ForgetPrevious();
        m_converging = 0;
    }

    // No correction before the next one counts (new factors, or a Krylov
    // space, start afresh).
    void ForgetPrevious()
    {
        m_previous.relative = None;
        m_previous.ofLastDigits = m_previous.nothingTurns = false;
    }

    // The first correction, measured against the solution as the deck's
    // values give it (a support's direction may differ in its last digits).
    Measured FirstMeasure() const
    {
        const std::vector<Vec3T<Exact>> moved = Moved(m_structure.columns, m_step);
        std::vector<Vec3T<Exact>> now = m_refinement.before, change(now.size());
        for (std::size_t n = 0; n < now.size(); ++n) {
            for (int i = 0; i < 3; ++i) {
                now[n][i] += moved[n][i];
                change[n][i] = now[n][i] - m_u[n][i];
            }
        }
        return MeasureOf(change, now, m_structure.exact.ownNodes, m_refinement.longest);
    }

    // Whether the first correction, small enough to keep the solution as it
    // is, bounds its error (m_firstBound). Sound factors make the next
    // corrections much smaller; only then does the first bound the error of
    // the solution as it is, however small it is (factors far off the
    // structure's make a small first correction of a larger error). Factors
    // that miss a soft motion make corrections that shrink for what they do
    // hold and then stand still: two must shrink, unless the second is
    // already what rounding of the solve leaves. Two corrections within what
    // rounding of the values themselves leaves are that noise, whatever their
    // sizes. Not sound: the refinement goes on from the corrected values.
    bool FirstCorrectionBounds()
    {
        if (!(m_last.relative <= KeepBelow)) return false;
        m_firstMeasure = m_last;
        const Measured& first = m_firstMeasure;
        bool sound = false;
        Exact rate = 0, bound = 0;
        for (int more = 0; more < 2 && !sound; ++more) {
            Add();
            m_step = Correction();
            m_previous = m_last;
            m_last = Measure(m_step);
            if (!(m_last.relative <= Shrink * m_previous.relative)) {
                sound = more == 0 && std::max(first.relative, m_last.relative) <= ValueRounding;
                bound = 4 * std::max(first.relative, m_last.relative);
                break;
            }
            rate = std::max(rate, m_last.relative / m_previous.relative);
            sound = more == 1 || m_last.relative <= RoundingLevel;
            bound = 2 * first.relative / (1 - rate);
        }
        // What is left is the first correction and those to come, which
        // shrink at least as the slower of the next two did.
        m_firstBound = bound;
        return sound;
    }

    // Refinement. m_step is the correction at q, not yet added, m_last its
    // measure and m_previous that of the one before it (added).
    void Refine()
    {
        m_stated = m_last;
        for (int steps = 1;; ++steps) {
            const Exact rate = m_last.relative / m_previous.relative;
            const bool shrinks = std::isfinite(m_last.relative) && rate <= Shrink;
            const Turn turn = shrinks ? WhileShrinking(rate, steps) : WhenNotShrinking(rate);
            if (turn == Turn::Stop) break;
            if (turn == Turn::Afresh) steps = 0;
        }
    }

    // The corrections shrink: the next is added, while the steps last; past
    // them, too slowly, the long double factors go on, and past them a
    // Krylov space.
    Turn WhileShrinking(Exact rate, int steps)
    {
        if (m_last.relative > Finished && steps < MostSteps) {
            Add();
            m_previous = m_last;
            m_converging = std::max(m_converging, rate);
            m_step = Correction();
            m_last = Measure(m_step);
            return Turn::On;
        }
        if (m_last.relative > Finished && !m_triedExtended) {
            // Still shrinking when the steps ran out, too slowly: the long
            // double factors go on from here.
            Add();
            const bool extended = TryExtended();
            m_previous = m_last;
            m_step = Correction();
            m_last = Measure(m_step);
            if (!extended) return Turn::On;
            ForgetPrevious();
            m_converging = 0;
            return Turn::Afresh;
        }
        if (m_last.relative > Finished && !m_refinement.krylov) {
            // Still shrinking when the steps ran out, too slowly, with the
            // long double factors tried: the corrections go on through a
            // Krylov space.
            Add();
            m_refinement.krylov = true;
            Afresh();
            return Turn::Afresh;
        }
        return FinishShrinking(rate);
    }

    // Finished, or still shrinking when the steps ran out: what is left is at
    // most the corrections to come.
    Turn FinishShrinking(Exact rate)
    {
        Add();
        if (!m_triedExtended && !m_structure.residual.WithinFloor(m_refinement.at)) {
            // The corrections, measured at the structure's own nodes, may
            // finish while a node the deck adds is still off (the mid-point
            // of a member of small I, held across by nothing but that
            // member's bending, which the double factors do not hold): its
            // residual shows it, and the long double factors take it on.
            if (TryExtended()) {
                Afresh();
                return Turn::Afresh;
            }
        }
        m_stated = m_last;
        m_statedError = 2 * m_last.relative / (1 - rate);
        return Turn::Stop;
    }

    // Whether the correction stands still, the size and direction of the one
    // added before it.
    bool StandsStill(Exact rate) const
    {
        if (!(rate >= SameSize && rate <= 1 / SameSize) || m_added.size() != m_step.size()) return false;
        Exact dot = 0, a = 0, b = 0;
        for (std::size_t k = 0; k < m_step.size(); ++k) {
            dot += m_step[k] * m_added[k];
            a += m_added[k] * m_added[k];
            b += m_step[k] * m_step[k];
        }
        return dot >= SameDirection * std::sqrt(a * b);
    }

    // No longer shrinking. Where the residual is what rounding alone leaves
    // of it, or the corrections are of the values' own last digits, they are
    // that noise, carried on at the rate they shrank before; else the factors
    // do not reach what remains: the long double ones are tried, and past
    // them what remains is the sum of the corrections to come (without bound
    // when they do not shrink). Corrections that stand still, each the size
    // and direction of the one before, are not noise: factors that miss a
    // motion take the same small part of it every time; but where nothing
    // turns beyond rounding, corrections of the turns within the
    // translations' last digits are the rounding of the translations' own
    // terms, the same at every turn.
    Turn WhenNotShrinking(Exact rate)
    {
        bool atNoise = m_previous.ofLastDigits && (m_previous.nothingTurns || !StandsStill(rate));
        if (!atNoise && std::isfinite(m_last.relative)) atNoise = m_structure.residual.WithinFloor(m_refinement.at);
        if (!m_triedExtended) {
            // Even noise, as the double factors see it, may hide an error
            // along a motion that they miss: they take a small part of it
            // each time, below the noise of their corrections. The long
            // double factors of the exact values look once.
            if (TryExtended()) {
                Afresh();
                if (!(m_last.relative < Unfounded)) {
                    // The solution is no start at all: the long double
                    // factors start it afresh.
                    m_refinement.Restart();
                    Afresh();
                }
                return Turn::Afresh;
            }
        }
        if (!atNoise && !m_refinement.krylov) {
            // The factors at hand do not reach what remains: their
            // corrections go on through a Krylov space.
            m_refinement.krylov = true;
            Afresh();
            return Turn::Afresh;
        }
        if (atNoise) {
            m_stated = m_last.relative > m_previous.relative ? m_last : m_previous;
            m_statedError = 4 * std::max(m_last.relative, m_previous.relative) / (1 - m_converging);
        } else if (std::isfinite(m_last.relative) && rate < 1) {
            m_stated = m_last;
            m_statedError = 2 * m_last.relative / (1 - rate);
        } else {
            m_stated = m_last;
            m_statedError = None;
        }
        return Turn::Stop;
    }

    // Corrections that converge do not show how far the residual's own
    // rounding moves a structure this soft (nor that a motion nothing
    // resists is only held by it): the displacements it makes are measured.
    void BoundKrylovError()
    {
        const Measured reach = m_refinement.NoiseReach();
        if (!(2 * reach.relative <= m_statedError)) {
            m_stated = reach;
            m_statedError = 2 * reach.relative;
        }
        m_statedError = std::max(m_statedError, KrylovUnseen(m_krylovSizes));
    }

    // The results at the refined values (the solution of a lost pivot judged
    // once its soft motions are checked: FinishCase).
    PlaneResults RefinedResults() const
    {
        const std::vector<Vec3T<Exact>>& refined = m_refinement.before;
        for (const Vec3T<Exact>& v : refined) {
            for (const Exact x : v) {
                if (!std::isfinite(static_cast<double>(x)))
                    throw LostStiffnessNode(m_stated.node, DirectionName(m_stated.direction));
            }
        }
        return Results(m_structure.exact, m_structure.exactModel, refined);
    }

    const Deck& m_deck;
    PlaneStructure& m_structure;
    const std::vector<Vec3> m_u;  // the first solution's displacements
    std::optional<Twofold> m_start;  // the first solution, where the soft-motion check may look at it
    Refinement m_refinement;
    std::vector<Exact> m_krylovSizes;  // the Krylov corrections' measures, in turn
    std::vector<Exact> m_added;        // the correction added last (the step given up for it)
    bool m_triedExtended = false;
    std::vector<Exact> m_step;  // the correction at q, not yet added
    Measured m_last;            // its measure
    Measured m_previous{None};  // that of the one before it
    Measured m_firstMeasure;    // the first correction's, where it bounds the error
    Exact m_firstBound = 0;
    Exact m_converging = 0;  // the slowest rate seen while the corrections shrank
    Exact m_statedError = 0;
    Measured m_stated;
};

// M⁻¹ of several vectors through the factors a check's corrections are
// solved with: the long double ones where given, else the double ones.
KrylovSolve::ApplyM FactorSolves(const PlaneStructure& structure, const SystemT<Exact>* extended)
{
    return [&structure, extended](const std::vector<const LongValues*>& in, const std::vector<LongValues*>& out) {
        const std::size_t count = in.size();
        if (extended != nullptr) {
            std::vector<long double*> x(count);
            for (std::size_t k = 0; k < count; ++k) {
                if (out[k] != in[k]) *out[k] = *in[k];
                x[k] = out[k]->data();
            }
            extended->K.SolveSeveral(x.data(), static_cast<int>(count));
            return;
        }
        std::vector<std::vector<double>> values(count);
        std::vector<double*> x(count);
        for (std::size_t k = 0; k < count; ++k) {
            values[k].assign(in[k]->begin(), in[k]->end());
            x[k] = values[k].data();
        }
        structure.system.K.SolveSeveral(x.data(), static_cast<int>(count), true);
        for (std::size_t k = 0; k < count; ++k) out[k]->assign(values[k].begin(), values[k].end());
    };
}

// The check of the cases' soft motions (those whose pieces' stiffnesses are
// far apart): where the factors that refined a case's solution hold a soft
// motion of the structure far too stiff (a member far stiffer than the rest
// turned as a whole), no correction through them shows it, and the solution
// may be off by the whole of that motion. The correction of each case's
// residual is solved through a Krylov space of the model's own stiffness
// (K·v from the pieces' deformations, v in two long doubles) preconditioned
// by its factors, the cases that share their factors side by side; twice its
// measure is the error such a motion may hide, stated where it is the larger.
// The steps go no further than what rounding leaves in the residual: its
// floor, and its rounding in being handed to the factors (to Doubles for the
// double ones). Where the steps through a case's factors stop short of their
// end (the factors see less than nothing of the residual, say), the case's
// check is taken again through the other factors, double or long double,
// where they are of use; where those stop short too, the correction bounds
// nothing: the error is stated as unbounded.
void CheckSoftMotions(PlaneStructure& structure, std::vector<CaseOutcome>& outcomes)
{
    const KrylovSolve::ApplyK stiffness = [&structure](const TwofoldValues& v, LongValues& out) {
        out = StiffnessOf(structure.exactModel, structure.columns, structure.residual, v);
    };
    // The cases whose check the factors `extended` (null: the double ones) take.
    const auto check = [&](const SystemT<Exact>* extended, const std::vector<CaseOutcome*>& cases,
                           std::vector<CaseOutcome*>* shortOf) {
        const Exact handed = extended != nullptr ? 0x1p-64L : 0x1p-53L;
        KrylovSolve steps(stiffness, FactorSolves(structure, extended), kSideBySide);
        steps.Run(
            cases.size(),
            [&](std::size_t k, LongValues& b, LongValues* level) {
                const CaseOutcome& o = *cases[k];
                b = o.residual;
                if (level == nullptr) return;
                level->resize(b.size());
                for (std::size_t i = 0; i < b.size(); ++i) (*level)[i] = o.floor[i] + handed * std::fabs(b[i]);
            },
            [&](std::size_t k, const KrylovSolve::Outcome& outcome) {
                CaseOutcome& o = *cases[k];
                if (!outcome.reached && shortOf != nullptr) {
                    shortOf->push_back(&o);
                    return;
                }
                const std::vector<Vec3T<Exact>> moved = Moved(structure.columns, outcome.solution);
                std::vector<Vec3T<Exact>> now = o.before;
                for (std::size_t n = 0; n < now.size(); ++n)
                    for (int i = 0; i < 3; ++i) now[n][i] += moved[n][i];
                Measured reach = MeasureOf(moved, now, structure.exact.ownNodes, structure.longest);
                reach.relative = outcome.reached ? 2 * reach.relative : std::numeric_limits<Exact>::infinity();
                if (!(reach.relative <= o.error)) {
                    o.error = reach.relative;
                    o.where = reach;
                }
                std::vector<Vec3T<Exact>>().swap(o.before);
                std::vector<Exact>().swap(o.residual);
                std::vector<Exact>().swap(o.floor);
            });
    };
    std::vector<const SystemT<Exact>*> factors;
    for (const CaseOutcome& o : outcomes) {
        if (o.checked && std::find(factors.begin(), factors.end(), o.extended) == factors.end()) {
            factors.push_back(o.extended);
        }
    }
    for (const SystemT<Exact>* extended : factors) {
        std::vector<CaseOutcome*> cases, shortOf;
        for (CaseOutcome& o : outcomes) {
            if (o.checked && o.extended == extended) cases.push_back(&o);
        }
        check(extended, cases, &shortOf);
        if (shortOf.empty()) continue;
        // The other factors: the long double ones (made now where they were
        // not yet, and of use where the arithmetic holds in them), or the
        // double ones (where they lost no pivot). Where there are none, the
        // steps are taken again as they were, to state what they reach.
        const SystemT<Exact>* other = extended == nullptr ? structure.Extended() : nullptr;
        const bool another = extended == nullptr ? other != nullptr : !structure.lost;
        check(another ? other : extended, shortOf, nullptr);
    }
}

// The case's results with the error stated; a solution of a pivot the double
// factors lost, started from the long double ones, stands only where it is
// of use, else that lost pivot is what is reported.
PlaneResults FinishCase(const PlaneStructure& structure, CaseOutcome& outcome)
{
    if (outcome.refined && structure.lost && !(outcome.error <= LostPivotUseful)) throw *structure.lost;
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    outcome.results.accuracy = {static_cast<double>(std::max(outcome.error, ValuesCarry)), outcome.where.node,
                                outcome.where.direction};
    return std::move(outcome.results);
}

// The cases of a deck (`cases` of them, swapCase(c) putting case c ≥ 2 in
// the first's place and back), a few at a time: each solved and refined with
// its loads in place, then their soft motions checked side by side, then
// their results taken in turn. A case that cannot be solved ends the cases
// after those before it are taken, as it would have alone.
void SolveCases(const Deck& deck, int cases, const std::function<void(int c)>& swapCase, PlaneStructure& structure,
                const std::function<void(int, const PlaneResults&)>& take)
{
    const std::size_t perColumn =
        KrylovSolve::BytesPerColumn(static_cast<std::size_t>(std::max(structure.num.unknowns, 1)));
    const int group = static_cast<int>(std::max<std::size_t>(1, kSideBySide / perColumn));
    int inPlace = 1;  // the case whose exact values the structure holds (0: none whole)
    for (int first = 1; first <= cases; first += group) {
        const int last = std::min(cases, first + group - 1);
        std::vector<CaseOutcome> outcomes;
        std::exception_ptr failure;
        for (int c = first; c <= last && !failure; ++c) {
            try {
                if (c != 1) swapCase(c);
                try {
                    if (c != inPlace) {
                        inPlace = 0;
                        structure.SetCase(deck, CaseExactFields(deck, c));
                        inPlace = c;
                    }
                    outcomes.push_back(CaseSolution(deck, structure).Solve());
                } catch (...) {
                    if (c != 1) swapCase(c);
                    throw;
                }
                if (c != 1) swapCase(c);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        CheckSoftMotions(structure, outcomes);
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            take(first + static_cast<int>(k), FinishCase(structure, outcomes[k]));
            outcomes[k] = CaseOutcome{};
        }
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace
}  // namespace plane


void SolvePlaneCases(Deck& deck, const std::function<void(int loadCase, const PlaneResults& results)>& take)
{
    plane::PlaneStructure structure(deck);
    plane::SolveCases(
        deck, deck.Cases(), [&deck](int c) { SwapDeckCase(deck, c); }, structure, take);
}

PlaneResults SolvePlane(const Deck& deck)
{
    plane::PlaneStructure structure(deck);
    PlaneResults results;
    plane::SolveCases(
        deck, 1, [](int) {}, structure, [&results](int, const PlaneResults& r) { results = r; });
    return results;
}

}  // namespace korvel::solver
