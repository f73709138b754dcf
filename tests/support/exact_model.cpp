// The exact solve of the tests' models, in quadruple precision (and, the
// same way, in long double and in multiple precision).
#include "support/exact_model.h"

#include <gmpxx.h>

#include <charconv>
#include <cmath>
#include <utility>

#include "platform/numtext.h"

namespace korvel::testsupport {

namespace {

// The square root by Newton's steps from the long double one (in long double
// the first guess is the answer).
template <typename Real>
Real RootOf(Real v)
{
    // Zero and negative values stop here, since a zero start would make the Newton step divide by
    // zero.
    if (v <= 0) return 0;
    // The long double root is already close, and a Newton step about doubles the correct digits,
    // so four steps carry it past quadruple precision with room to spare.
    Real x = std::sqrt(static_cast<long double>(v));
    for (int i = 0; i < 4; ++i) x = (x + v / x) / 2;
    return x;
}

// The square root in multiple precision.
mpf_class RootOf(const mpf_class& v) { return v <= 0 ? mpf_class(0) : mpf_class(sqrt(v)); }

// One name for the three number types, so that the parallel test in SolvedIn can be written once
// for them.
Quad Magnitude(Quad v) { return QuadAbs(v); }
long double Magnitude(long double v) { return std::fabs(v); }
mpf_class Magnitude(const mpf_class& v) { return abs(v); }

// The quadruple-precision value nearest a multiple-precision one, from the
// sum of its three leading doubles.
Quad ToQuad(const mpf_class& v)
{
    // The remainders are taken in multiple precision, so the second and third doubles pick up the
    // bits the one before left off. Three doubles of 53 bits give up to 159, more than the 113 of
    // a quadruple-precision value. The sum runs from the largest part down.
    const double hi = v.get_d();
    const mpf_class rest = v - hi;
    const double mid = rest.get_d();
    const double lo = mpf_class(rest - mid).get_d();
    return Quad(hi) + Quad(mid) + Quad(lo);
}

// π, from Machin's formula: 16·atan(1/5) − 4·atan(1/239).
template <typename Real>
Real Pi()
{
    // The arctangent series x − x³/3 + x⁵/5 − … at x = 1/n. For n = 5 the term shrinks 25 times a
    // step, so 200 steps reach about 1e-280, far below what 384 bits resolve.
    const auto atanInverse = [](int n) {
        const Real x = Real(1) / n, x2 = x * x;
        Real term = x, sum = 0;
        for (int k = 0; k < 200 && term != 0; ++k) {
            sum += (k % 2 == 0 ? term : -term) / (2 * k + 1);
            term *= x2;
        }
        return sum;
    };
    // In numbers: 16 · 0.1973956 − 4 · 0.0041841 = 3.158329 − 0.016736 = 3.141593.
    return 16 * atanInverse(5) - 4 * atanInverse(239);
}

// cos and sin by their series, after reducing the angle to [−π, π].
template <typename Real>
std::pair<Real, Real> CosSin(Real a)
{
    // Within [−π, π] no term of the series exceeds about 5.2 (π³/6), so little precision is lost
    // as terms cancel. The loops take off one full turn per pass, which suits angles of a few
    // turns.
    const Real pi = Pi<Real>();
    while (a > pi) a -= 2 * pi;
    while (a < -pi) a += 2 * pi;
    Real c = 0, s = 0, term = 1;
    // The even powers build the cosine and the odd ones the sine, with signs repeating every four
    // terms. After 80 terms what is left is at most about 1e-79, well under the 1e-34 or so that
    // quadruple precision shows.
    for (int k = 0; k < 80; ++k) {
        // term = a^k / k!
        if (k % 4 == 0) c += term;
        if (k % 4 == 1) s += term;
        if (k % 4 == 2) c -= term;
        if (k % 4 == 3) s -= term;
        term = term * a / (k + 1);
    }
    return {c, s};
}

// The double a decimal text reads as, blanks around it left out.
double ReadDecimal(const std::string& text)
{
    // std::from_chars does not skip leading blanks, hence the trimming. It leaves v untouched when
    // it finds no number, so blank or unreadable text reads as 0, and it stops at the first
    // character that does not fit, so "1.5 x" reads as 1.5.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    double v = 0.0;
    if (first != std::string::npos) std::from_chars(text.data() + first, text.data() + last + 1, v);
    return v;
}

// A dense square matrix of n rows.
template <typename Real>
class Dense {
public:
    // Starts at zero, because AddMember adds into it. The size is widened before the
    // multiplication so that n · n is not computed in int.
    explicit Dense(int n) : m_n(n), m_values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), Real(0)) {}
    // Stored row after row. Access needs a non-const matrix, so a function handed a const one has
    // to copy it before reading, as SolveByHeld does.
    Real& operator()(int r, int c) { return m_values[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_n) + c]; }
    int Size() const { return m_n; }

private:
    int m_n;
    std::vector<Real> m_values;
};

// Gaussian elimination without pivoting (the restrained matrix is positive
// definite), within each row's reach: the last column it couples to, beyond
// which the elimination fills nothing. f holds the right-hand sides, one per
// load case, and becomes the solutions.
template <typename Real>
void Eliminate(Dense<Real>& K, std::vector<std::vector<Real>>& f)
{
    // K must be symmetric as well: a zero at K(j, r) is taken to mean a zero at K(r, j), which is
    // why the rows below `last` are skipped. A zero on the diagonal would be divided by, so
    // directions without stiffness have to be tied or held beforehand.
    const int n = K.Size();
    std::vector<int> reach(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        int last = n - 1;
        while (last > j && K(j, last) == 0) --last;
        // Row j is final once steps 0 to j − 1 are done, so its reach can be kept for the back
        // substitution. A row with nonzeros in columns 0, 1 and 3 has reach 3.
        reach[static_cast<std::size_t>(j)] = last;
        for (int r = j + 1; r <= last; ++r) {
            const Real m = K(r, j) / K(j, j);
            if (m == 0) continue;
            // Column j itself is left as it was below the diagonal, since nothing reads those
            // entries again.
            for (int q = j + 1; q <= last; ++q) K(r, q) -= m * K(j, q);
            for (auto& fc : f) fc[static_cast<std::size_t>(r)] -= m * fc[static_cast<std::size_t>(j)];
        }
    }
    // Back substitution from the last row up: the unknowns to the right of the diagonal are
    // already solved when row r needs them.
    for (auto& fc : f) {
        for (int r = n - 1; r >= 0; --r) {
            Real sum = fc[static_cast<std::size_t>(r)];
            for (int q = r + 1; q <= reach[static_cast<std::size_t>(r)]; ++q) sum -= K(r, q) * fc[static_cast<std::size_t>(q)];
            fc[static_cast<std::size_t>(r)] = sum / K(r, r);
        }
    }
}

// The member's stiffness added to K; the direction of each end where it
// bends noted in `bending` (by node position).
template <typename Real>
void AddMember(const ExactModel& model, const ExactModel::Member& m, Dense<Real>& K,
               std::vector<std::vector<std::pair<Real, Real>>>& bending)
{
    using Node = ExactModel::Node;
    // Members name nodes by number, not by position, so both ends go through Index.
    const auto node = [&](int number) -> const Node& { return model.nodes[static_cast<std::size_t>(model.Index(number))]; };
    const bool grid = model.Grid();
    const Node& a = node(m.i);
    const Node& b = node(m.j);
    // Section numbers count from 1, the vector from 0.
    const ExactModel::Section& s = model.sections[static_cast<std::size_t>(m.section - 1)];
    const Real dx = Real(b.x.Read()) - Real(a.x.Read()), dy = Real(b.y.Read()) - Real(a.y.Read());
    // The explicit Real matters for mpf_class, whose arithmetic yields unevaluated expression
    // types; the conversion makes a plain value that selects the right RootOf. The two nodes must
    // not coincide, as L is divided by.
    const Real L = RootOf(Real(dx * dx + dy * dy));
    const Real c = dx / L, sn = dy / L;
    // In m and t/m².
    const Real E = Real(s.E.Read()) * 10000, A = Real(s.A.Read()) / 10000, I = Real(s.I.Read()) / 100000000;
    // For example E = 2100 and I = 1000 in the model become 2.1e7 and 1e-5, so EI = 210.
    const Real EI = E * I;
    // With both ends pinned, or with EI zero, the member carries no bending: a frame member keeps
    // its axial stiffness and a grid member adds nothing.
    const bool bends = EI != 0 && !(m.pinI == 1 && m.pinJ == 1);
    // A pinned end is not noted, because it gives its node no stiffness against turning. SolvedIn
    // relies on this to find the turns that need a tie.
    if (bends && m.pinI != 1) bending[static_cast<std::size_t>(model.Index(m.i))].push_back({c, sn});
    if (bends && m.pinJ != 1) bending[static_cast<std::size_t>(model.Index(m.j))].push_back({c, sn});
    // Local stiffness over (axial u, transverse v, θ) at I and J for frames, (w, φ) at I and J for grids.
    Real k[6][6] = {};
    // Where each end's transverse displacement and rotation sit in the local matrix. A grid uses
    // places 0 to 3, and its last two rows and columns stay zero.
    const int vI = grid ? 0 : 1, tI = grid ? 1 : 2, vJ = grid ? 2 : 4, tJ = grid ? 3 : 5;
    // The grid's bending rotation turns the other way relative to the transverse displacement.
    const Real sign = grid ? -1 : 1;
    if (!grid) {
        const Real ea = E * A / L;
        k[0][0] = k[3][3] = ea;
        k[0][3] = k[3][0] = -ea;
    }
    if (bends) {
        Real kvv, kvtI, kvtJ, ktIt, ktJt, ktItJ;
        if (m.pinI != 1 && m.pinJ != 1) {
            // Both ends rigid: the classic 12, 6, 4 and 2 coefficients of a beam without shear
            // deformation.
            kvv = 12 * EI / (L * L * L);
            kvtI = kvtJ = 6 * EI / (L * L);
            ktIt = ktJt = 4 * EI / L;
            ktItJ = 2 * EI / L;
        } else if (m.pinI == 1) {
            // Pinned at I: the rotation there is eliminated from the rigid case. In units of EI
            // with L = 1, kvv = 12 − 6·6/4 = 3, kvtJ = 6 − 6·2/4 = 3 and ktJt = 4 − 2·2/4 = 3,
            // while the terms of the pinned rotation vanish.
            kvv = 3 * EI / (L * L * L);
            kvtI = 0;
            kvtJ = 3 * EI / (L * L);
            ktIt = ktItJ = 0;
            ktJt = 3 * EI / L;
        } else {
            // The mirror image, pinned at J.
            kvv = 3 * EI / (L * L * L);
            kvtI = 3 * EI / (L * L);
            kvtJ = 0;
            ktJt = ktItJ = 0;
            ktIt = 3 * EI / L;
        }
        // Writes both halves, keeping k symmetric as Eliminate needs. In the calls below, the
        // couplings with vJ are the opposite of those with vI, so moving both ends equally causes
        // no force or moment.
        const auto set = [&](int r, int q, Real v) { k[r][q] = k[q][r] = v; };
        set(vI, vI, kvv);
        set(vJ, vJ, kvv);
        set(vI, vJ, -kvv);
        set(vI, tI, sign * kvtI);
        set(vJ, tI, -sign * kvtI);
        set(vI, tJ, sign * kvtJ);
        set(vJ, tJ, -sign * kvtJ);
        set(tI, tI, ktIt);
        set(tJ, tJ, ktJt);
        set(tI, tJ, ktItJ);
    }
    // T: local = T·global over U, V, θ (frames) or W, θx, θy (grids) at I then J.
    Real T[6][6] = {};
    // Columns go by three global directions per end; rows go by three local ones per end for
    // frames and two for grids.
    for (int e = 0; e < 2; ++e) {
        if (!grid) {
            // For a member pointing straight up (c = 0, sn = 1), the axial displacement is the
            // global V and the transverse one is −U.
            T[3 * e][3 * e] = c;
            T[3 * e][3 * e + 1] = sn;
            T[3 * e + 1][3 * e] = -sn;
            T[3 * e + 1][3 * e + 1] = c;
            T[3 * e + 2][3 * e + 2] = 1;
        } else {
            T[2 * e][3 * e] = 1;
            // The bending rotation is the turn across the member's axis: for a member along X it
            // is θy alone. The turn about the axis itself gets no row, so this model has no
            // torsional stiffness, and SolvedIn has to tie that turn where nothing else holds it.
            T[2 * e + 1][3 * e + 1] = -sn;
            T[2 * e + 1][3 * e + 2] = c;
        }
    }
    const int base[2] = {3 * model.Index(m.i), 3 * model.Index(m.j)};
    // Adds Tᵀ·k·T. r / 3 picks the end and r % 3 the direction, so r = 4 is the second direction
    // at J.
    for (int r = 0; r < 6; ++r) {
        for (int q = 0; q < 6; ++q) {
            Real sum = 0;
            for (int x = 0; x < 6; ++x) {
                if (T[x][r] == 0) continue;
                for (int y = 0; y < 6; ++y) sum += T[x][r] * k[x][y] * T[y][q];
            }
            K(base[r / 3] + r % 3, base[q / 3] + q % 3) += sum;
        }
    }
}

// The equations solved for each load case with its held directions at their
// values: the load cases whose held directions are alike solved together.
template <typename Real>
std::vector<std::vector<Real>> SolveByHeld(const Dense<Real>& K, const std::vector<std::vector<Real>>& f,
                                           const std::vector<std::vector<bool>>& held,
                                           const std::vector<std::vector<Real>>& value)
{
    const int cases = static_cast<int>(f.size());
    const int n = K.Size();
    std::vector<std::vector<Real>> d(static_cast<std::size_t>(cases));
    std::vector<bool> done(static_cast<std::size_t>(cases), false);
    for (int first = 0; first < cases; ++first) {
        if (done[static_cast<std::size_t>(first)]) continue;
        // The matrix to eliminate depends on which directions are held, not on their values, so
        // one elimination serves all load cases with the same pattern. If, of three cases, only
        // the second holds something extra, cases 0 and 2 go together and case 1 follows: two
        // eliminations.
        const std::vector<bool>& h = held[static_cast<std::size_t>(first)];
        std::vector<int> alike;
        for (int lc = first; lc < cases; ++lc) {
            if (held[static_cast<std::size_t>(lc)] == h) {
                alike.push_back(lc);
                done[static_cast<std::size_t>(lc)] = true;
            }
        }
        // A fresh copy per pattern, since both the clearing below and Eliminate overwrite it.
        Dense<Real> A = K;
        std::vector<std::vector<Real>> rhs;
        for (const int lc : alike) {
            std::vector<Real> fc = f[static_cast<std::size_t>(lc)];
            const std::vector<Real>& vc = value[static_cast<std::size_t>(lc)];
            // A known displacement moves to the right-hand side of the free rows as K(r, c) ·
            // value. This has to read the columns before they are cleared below.
            for (int c = 0; c < n; ++c) {
                if (!h[static_cast<std::size_t>(c)] || vc[static_cast<std::size_t>(c)] == 0) continue;
                for (int r = 0; r < n; ++r) {
                    if (!h[static_cast<std::size_t>(r)]) fc[static_cast<std::size_t>(r)] -= A(r, c) * vc[static_cast<std::size_t>(c)];
                }
            }
            for (int r = 0; r < n; ++r) {
                if (h[static_cast<std::size_t>(r)]) fc[static_cast<std::size_t>(r)] = vc[static_cast<std::size_t>(r)];
            }
            rhs.push_back(std::move(fc));
        }
        // A held row becomes "unknown = value". Clearing the column along with the row keeps the
        // matrix symmetric, and the 1 on the diagonal gives Eliminate a usable pivot.
        for (int r = 0; r < n; ++r) {
            if (!h[static_cast<std::size_t>(r)]) continue;
            for (int q = 0; q < n; ++q) A(r, q) = A(q, r) = 0;
            A(r, r) = 1;
        }
        Eliminate(A, rhs);
        // The solutions come back in the order of `alike`, so they are put back under their own
        // load case.
        for (std::size_t k = 0; k < alike.size(); ++k) d[static_cast<std::size_t>(alike[k])] = std::move(rhs[k]);
    }
    return d;
}

}  // namespace

FileNumber::FileNumber(std::string text) : m_text(std::move(text))
{
    // Reads m_text and not the parameter, which has been moved from.
    m_read = ReadDecimal(m_text);
    m_value = m_read;
}

FileNumber::FileNumber(Plain, double value) : m_text(numtext::PlainForm(value)), m_value(value)
{
    // m_value keeps the number as given, while m_read is what the written text reads as. The two
    // differ if the text carries fewer digits.
    m_read = ReadDecimal(m_text);
}

bool ExactModel::HasRollers() const
{
    // A roller has code 4 in both directions, the same test by which SolvedIn turns a node.
    return std::any_of(nodes.begin(), nodes.end(), [](const Node& n) { return n.u == 4 && n.v == 4; });
}

int ExactModel::Index(int number) const
{
    // The first node wins if a number repeats, and −1 means there is none. Members, springs,
    // loads, groups and forced displacements are expected to name nodes of the model, as their
    // positions are used as subscripts.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k].number == number) return static_cast<int>(k);
    }
    return -1;
}

std::vector<std::string> ExactModel::Lines() const
{
    // Numbers go out as their stored text, not formatted anew.
    const auto n = [](const FileNumber& v) { return v.Text(); };
    const auto i = [](int v) { return std::to_string(v); };
    // A grid is type 3 whether or not it has groups. A frame with two load cases, no groups and no
    // rollers gets the line "1,2,1,0".
    const int analysisType = Grid() ? 3 : groups.empty() ? 1 : 2;
    std::vector<std::string> lines{"@CONT", i(analysisType) + "," + i(cases) + ",1," + (HasRollers() ? "1" : "0"),
                                   "@UNIT", "0,0,0,0", "@NODE"};
    for (const Node& p : nodes) {
        lines.push_back(i(p.number) + "," + n(p.x) + "," + n(p.y) + "," + i(p.u) + "," + i(p.v) + "," + i(p.r) + "," +
                        n(p.angle));
    }
    lines.push_back("@ELEM");
    for (const Member& m : members) {
        lines.push_back(i(m.number) + "," + i(m.i) + "," + i(m.j) + "," + i(m.pinI) + "," + i(m.pinJ) + "," +
                        i(m.section));
    }
    lines.push_back("@SECT");
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const Section& s = sections[k];
        // Sections are numbered by their place from 1, which is how members refer to them.
        lines.push_back(i(static_cast<int>(k) + 1) + ",0," + n(s.A) + "," + n(s.I) + ",0,0,1," + n(s.E) + ",0");
    }
    // The spring, group and forced displacement blocks are left out entirely when empty, whereas
    // the @PLOD header is written even without loads.
    if (!springs.empty()) {
        lines.push_back("@SPRG");
        for (const Spring& s : springs) lines.push_back(i(s.node) + "," + n(s.k1) + "," + n(s.k2) + "," + n(s.k3));
    }
    if (!groups.empty()) {
        lines.push_back("@DISP");
        for (std::size_t g = 0; g < groups.size(); ++g) {
            std::string line = i(static_cast<int>(g) + 1);
            for (const int node : groups[g]) line += "," + i(node);
            lines.push_back(line);
        }
    }
    lines.push_back("@PLOD");
    for (const Load& l : loads) {
        lines.push_back(i(l.loadCase) + "," + i(l.node) + "," + n(l.p1) + "," + n(l.p2) + "," + n(l.p3));
    }
    if (!forced.empty()) {
        lines.push_back("@SPEC");
        for (const Forced& f : forced) {
            // Node first and load case second, the reverse of the @PLOD lines.
            lines.push_back(i(f.node) + "," + i(f.loadCase) + "," + n(f.sx) + "," + n(f.sy) + "," + n(f.sr));
        }
    }
    return lines;
}

std::vector<std::vector<Quad>> ExactModel::Exact() const { return SolvedIn<Quad>(); }

std::vector<std::vector<long double>> ExactModel::Extended() const { return SolvedIn<long double>(); }

std::vector<std::vector<Quad>> ExactModel::Precise() const
{
    // 384 bits: more than three times the digits of quadruple precision.
    mpf_set_default_prec(384);
    // The default precision applies to mpf_class numbers created after it is set, so it has to
    // come before the solve. It stays in force after this function returns.
    std::vector<std::vector<Quad>> d;
    for (const std::vector<mpf_class>& lc : SolvedIn<mpf_class>()) {
        std::vector<Quad>& out = d.emplace_back();
        for (const mpf_class& v : lc) out.push_back(ToQuad(v));
    }
    return d;
}

double ExactModel::TrueError(const std::vector<double>& ft021, const std::vector<std::vector<Quad>>& exact) const
{
    // ft021 is one flat run, load case after load case, with three values per node in the order of
    // `nodes`. With two nodes, case 0 takes values 0 to 5 and case 1 takes 6 to 11.
    const std::size_t n = 3 * nodes.size();
    double worst = 0.0;
    for (int lc = 0; lc < cases; ++lc) {
        const std::size_t from = static_cast<std::size_t>(lc) * n;
        // Both ends are clamped to the size, so a run that is too short gives a shorter or empty
        // slice instead of reading past its end.
        const std::vector<double> computed(ft021.begin() + static_cast<std::ptrdiff_t>(std::min(from, ft021.size())),
                                           ft021.begin() + static_cast<std::ptrdiff_t>(std::min(from + n, ft021.size())));
        worst = std::max(worst, RelativeError(exact[static_cast<std::size_t>(lc)], computed));
    }
    return worst;
}

double ExactModel::ExtendedError() const
{
    // Laid out flat as TrueError takes it. The values are rounded to double first, so that
    // rounding counts in the error too.
    std::vector<double> flat;
    for (const std::vector<long double>& lc : Extended()) {
        for (const long double v : lc) flat.push_back(static_cast<double>(v));
    }
    return TrueError(flat);
}

// Node position p owns unknowns 3p to 3p + 2: U, V, θ in a frame and W, θx, θy in a grid. The
// steps depend on their order: ties look at the supports before rollers and groups change `fixed`,
// rollers are turned before groups are merged, and after the solve these two are undone in
// reverse.
template <typename Real>
std::vector<std::vector<Real>> ExactModel::SolvedIn() const
{
    const int N = static_cast<int>(nodes.size());
    const int n = 3 * N;
    Dense<Real> K(n);
    // Per node: the directions of the member ends that bend there.
    std::vector<std::vector<std::pair<Real, Real>>> bending(static_cast<std::size_t>(N));
    for (const Member& m : members) AddMember(*this, m, K, bending);
    // Springs on the directions that name them (code 2).
    std::vector<bool> sprungX(static_cast<std::size_t>(N), false), sprungY(static_cast<std::size_t>(N), false);
    for (const Spring& s : springs) {
        const int p = Index(s.node);
        const Node& at = nodes[static_cast<std::size_t>(p)];
        const int b = 3 * p;
        // Displacement springs are multiplied by 100 (per cm to per m) and rotational ones divided
        // by 100. The second direction is a displacement in a frame but a turn in a grid, hence
        // the choice for k2. The inner Real gives both branches one type under mpf_class.
        const Real k1 = Real(s.k1.Read()) * 100, k2 = Grid() ? Real(Real(s.k2.Read()) / 100) : Real(Real(s.k2.Read()) * 100),
                   k3 = Real(s.k3.Read()) / 100;
        if (at.u == 2) K(b, b) += k1;
        if (at.v == 2) K(b + 1, b + 1) += k2;
        if (at.r == 2) K(b + 2, b + 2) += k3;
        // These flags are about the second and third directions, the turns θx and θy of a grid. In
        // a frame, sprungY stands for the spring on θ.
        sprungX[static_cast<std::size_t>(p)] = at.v == 2 && k2 != 0;
        sprungY[static_cast<std::size_t>(p)] = at.r == 2 && k3 != 0;
    }
    std::vector<bool> fixed(static_cast<std::size_t>(n), false);
    for (int p = 0; p < N; ++p) {
        const Node& at = nodes[static_cast<std::size_t>(p)];
        fixed[static_cast<std::size_t>(3 * p)] = at.u == 1;
        fixed[static_cast<std::size_t>(3 * p + 1)] = at.v == 1;
        fixed[static_cast<std::size_t>(3 * p + 2)] = at.r == 1;
    }
    // Ties on the free turns.
    const auto tie = [&](int p, Real ax, Real ay) {
        // Adds a unit stiffness against the turn along (ax, ay) and none against the turn across
        // it. It fills a place where the matrix would otherwise be singular.
        const int b = 3 * p + 1;
        const Real z[2] = {ax, ay};
        for (int r = 0; r < 2; ++r) {
            for (int q = 0; q < 2; ++q) K(b + r, b + q) += z[r] * z[q];
        }
    };
    for (int p = 0; p < N; ++p) {
        const auto& dirs = bending[static_cast<std::size_t>(p)];
        const bool hx = sprungX[static_cast<std::size_t>(p)] || fixed[static_cast<std::size_t>(3 * p + 1)];
        const bool hy = sprungY[static_cast<std::size_t>(p)] || fixed[static_cast<std::size_t>(3 * p + 2)];
        if (!Grid()) {
            // A joint where nothing bends, as in a truss, has an all-zero rotation row; the 1
            // gives it a pivot.
            if (dirs.empty() && !hy) K(3 * p + 2, 3 * p + 2) += 1;
        } else if (dirs.empty()) {
            // No member bends here, so both turns need a tie.
            tie(p, 1, 0);
            tie(p, 0, 1);
        } else {
            // When the members at a grid node all lie along one line, the turn about that line
            // meets no stiffness. Members in two different directions resist both turns between
            // them, and no tie is needed.
            const auto [c0, s0] = dirs.front();
            const bool parallel = std::all_of(dirs.begin(), dirs.end(), [&](const auto& d) {
                // The cross product of two unit directions is the sine of the angle between them,
                // so members running in opposite directions count as parallel too.
                return Magnitude(c0 * d.second - s0 * d.first) <= Real(1e-9);
            });
            // A spring or support that resists part of the turn about the line already removes the
            // singularity. For members along X (c0 = 1, s0 = 0), holding θx does so, but holding
            // θy does not.
            if (parallel && !(hx && c0 != 0) && !(hy && s0 != 0)) tie(p, c0, s0);
        }
    }
    std::vector<std::vector<Real>> f(static_cast<std::size_t>(cases), std::vector<Real>(static_cast<std::size_t>(n), 0));
    for (const Load& l : loads) {
        // Load cases count from 1. Several loads on a node in one case add up.
        auto& fc = f[static_cast<std::size_t>(l.loadCase - 1)];
        const int b = 3 * Index(l.node);
        fc[static_cast<std::size_t>(b)] += l.p1.Read();
        fc[static_cast<std::size_t>(b + 1)] += l.p2.Read();
        fc[static_cast<std::size_t>(b + 2)] += l.p3.Read();
    }
    // An inclined roller's node turned into its support's direction (cos φ,
    // sin φ), φ = angle + 90°, and the roller's surface across it, both rows
    // and columns; the support's direction held.
    std::vector<std::pair<Real, Real>> turned(static_cast<std::size_t>(N), {Real(1), Real(0)});
    for (int p = 0; p < N; ++p) {
        const Node& at = nodes[static_cast<std::size_t>(p)];
        if (at.u != 4 || at.v != 4) continue;
        // An angle of 0 gives (0, 1): the support holds the vertical, and the roller moves along
        // X.
        const auto [c, s] = CosSin<Real>(Real(at.angle.Read()) * Pi<Real>() / 180 + Pi<Real>() / 2);
        turned[static_cast<std::size_t>(p)] = {c, s};
        const int b = 3 * p;
        for (int q = 0; q < n; ++q) {
            // Both old values are saved first, since the second formula still needs the entry the
            // first overwrites. Turning rows and then columns keeps K symmetric.
            const Real x = K(b, q), y = K(b + 1, q);
            K(b, q) = c * x + s * y;
            K(b + 1, q) = -s * x + c * y;
        }
        for (int r = 0; r < n; ++r) {
            const Real x = K(r, b), y = K(r, b + 1);
            K(r, b) = c * x + s * y;
            K(r, b + 1) = -s * x + c * y;
        }
        for (auto& fc : f) {
            const Real x = fc[static_cast<std::size_t>(b)], y = fc[static_cast<std::size_t>(b + 1)];
            fc[static_cast<std::size_t>(b)] = c * x + s * y;
            fc[static_cast<std::size_t>(b + 1)] = -s * x + c * y;
        }
        // Row b now stands for the support's direction and b + 1 for the movement along the
        // surface, which stays free.
        fixed[static_cast<std::size_t>(b)] = true;
    }
    // A group ties the X of its nodes: their rows and columns are summed
    // into the first one's, and the others follow it; a group with a node
    // fixed in X is held.
    std::vector<int> follows(static_cast<std::size_t>(n), -1);
    for (const std::vector<int>& group : groups) {
        std::vector<int> tied;
        bool held = false;
        for (const int number : group) {
            tied.push_back(3 * Index(number));
            held = held || fixed[static_cast<std::size_t>(tied.back())];
        }
        // The first node named leads, so a group has to have at least one.
        const int lead = tied[0];
        for (std::size_t k = 1; k < tied.size(); ++k) {
            const int other = tied[k];
            // Rows first, then columns: the leader's diagonal ends up as K(lead, lead) + K(other,
            // lead) + K(lead, other) + K(other, other), the stiffness of the two moving as one.
            for (int q = 0; q < n; ++q) K(lead, q) += K(other, q);
            for (int r = 0; r < n; ++r) K(r, lead) += K(r, other);
            for (auto& fc : f) fc[static_cast<std::size_t>(lead)] += fc[static_cast<std::size_t>(other)];
            follows[static_cast<std::size_t>(other)] = lead;
            // Marking the follower fixed takes its own equation out of the solve. The 0 it gets
            // there is replaced by the leader's value afterwards.
            fixed[static_cast<std::size_t>(other)] = true;
        }
        if (held) fixed[static_cast<std::size_t>(lead)] = true;
    }
    // Each load case's held directions and their values: the fixed ones at
    // 0, and those its forced displacements move (in m and rad).
    std::vector<std::vector<bool>> held(static_cast<std::size_t>(cases), fixed);
    std::vector<std::vector<Real>> value(static_cast<std::size_t>(cases), std::vector<Real>(static_cast<std::size_t>(n), 0));
    for (const Forced& fd : forced) {
        const int b = 3 * Index(fd.node);
        const bool roller = nodes[static_cast<std::size_t>(b / 3)].u == 4;
        // Displacements go from cm to m, so 2 becomes 0.02; the rotation is used as it stands.
        const Real s[3] = {Real(fd.sx.Read()) / 100, Real(fd.sy.Read()) / 100, Real(fd.sr.Read())};
        for (int d = 0; d < 3; ++d) {
            // A zero means "not forced" and holds nothing. At a roller, sx acts along the
            // support's direction, because row b has been turned, and the sy entry is passed over
            // so the surface direction stays free.
            if (s[d] == 0 || (roller && d == 1)) continue;
            held[static_cast<std::size_t>(fd.loadCase - 1)][static_cast<std::size_t>(b + d)] = true;
            value[static_cast<std::size_t>(fd.loadCase - 1)][static_cast<std::size_t>(b + d)] = s[d];
        }
    }
    std::vector<std::vector<Real>> d = SolveByHeld(K, f, held, value);
    for (auto& dc : d) {
        // Followers are filled in before the rollers are turned back, because the groups were
        // merged on the turned unknowns.
        for (int r = 0; r < n; ++r) {
            const int lead = follows[static_cast<std::size_t>(r)];
            if (lead >= 0) dc[static_cast<std::size_t>(r)] = dc[static_cast<std::size_t>(lead)];
        }
        // Back from a roller's directions to X and Y.
        for (int p = 0; p < N; ++p) {
            const auto [c, s] = turned[static_cast<std::size_t>(p)];
            // (1, 0) is the starting value and marks a node that was not turned.
            if (s == 0 && c == 1) continue;
            const int b = 3 * p;
            // The inverse turn. For a roller at angle 0 (c = 0, s = 1) that moved y along its
            // surface, this gives X = −y and Y = 0.
            const Real x = dc[static_cast<std::size_t>(b)], y = dc[static_cast<std::size_t>(b + 1)];
            dc[static_cast<std::size_t>(b)] = c * x - s * y;
            dc[static_cast<std::size_t>(b + 1)] = s * x + c * y;
        }
    }
    return d;
}

}  // namespace korvel::testsupport
