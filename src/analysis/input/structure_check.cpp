// The structural stability check: unit stiffnesses, a profile elimination in
// node order and the strain energy of doubtful motions in long double.
#include "analysis/input/structure_check.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"

namespace korvel::analysis {

namespace {

// A pivot below this fraction of its assembled diagonal is settled by the
// strain energy of its motion. Stable structures of a few thousand members
// in a line keep pivots of 1e-12 of their diagonal and above.
constexpr double DoubtfulPivot = 1e-8;
// A motion whose strain energy is at most this fraction of its equation's
// assembled diagonal strains nothing: what is left is the rounding of the
// elimination that produced it.
constexpr long double NoStrain = 1e-15L;

// A member with unit stiffness terms: its equations (−1 for a fixed one),
// its direction in long double and its local stiffness.
struct UnitMember {
    int eq[6] = {};
    long double c = 0, s = 0, L = 0;
    bool grid = false;
    Matrix6 k;
};

// A unit stiffness along a ∙ x over one or two equations: a spring, an
// inclined roller, a group tie or an exempt free turn.
struct UnitTie {
    int eq[2] = {-1, -1};
    long double a[2] = {0, 0};
};

// The symmetric equations held column by column from each column's first
// coupled row down to the diagonal.
class Profile {
public:
    explicit Profile(const std::vector<int>& first) : m_first(first), m_start(first.size() + 1, 0)
    {
        for (std::size_t j = 0; j < first.size(); ++j) {
            m_start[j + 1] = m_start[j] + (j - static_cast<std::size_t>(first[j])) + 1;
        }
        m_values.assign(m_start.back(), 0.0);
    }
    int First(int j) const { return m_first[static_cast<std::size_t>(j)]; }
    // Row i ≤ j of column j, i ≥ First(j).
    double& At(int i, int j) { return m_values[m_start[static_cast<std::size_t>(j)] + static_cast<std::size_t>(i - First(j))]; }
    double At(int i, int j) const
    {
        return m_values[m_start[static_cast<std::size_t>(j)] + static_cast<std::size_t>(i - First(j))];
    }
    double* Column(int j) { return &m_values[m_start[static_cast<std::size_t>(j)]]; }
    const double* Column(int j) const { return &m_values[m_start[static_cast<std::size_t>(j)]]; }

private:
    std::vector<int> m_first;
    std::vector<std::size_t> m_start;
    std::vector<double> m_values;
};

class StructureCheck {
public:
    explicit StructureCheck(const core::AnalysisModelRec& model) : m_model(model), m_n(3 * model.NodeCount) {}

    std::optional<MechanismAt> Run()
    {
        Collect();
        std::vector<int> first(static_cast<std::size_t>(m_n));
        for (int j = 0; j < m_n; ++j) first[static_cast<std::size_t>(j)] = j;
        const auto reach = [&](int i, int j) {
            if (i < 0 || j < 0) return;
            const int lo = std::min(i, j), hi = std::max(i, j);
            int& f = first[static_cast<std::size_t>(hi)];
            f = std::min(f, lo);
        };
        for (const UnitMember& m : m_members) {
            for (const int i : m.eq) {
                for (const int j : m.eq) reach(i, j);
            }
        }
        for (const UnitTie& t : m_ties) reach(t.eq[0], t.eq[1]);

        Profile k(first);
        Assemble(k);
        return Eliminate(k);
    }

private:
    bool Fixed(int p, int d) const
    {
        const core::NodeRec& n = m_model.Nodes[p];
        return (d == 1 ? n.CodeU : d == 2 ? n.CodeV : n.CodeR) == 1;
    }
    int Equation(int p, int d) const { return Fixed(p, d) ? -1 : 3 * (p - 1) + d - 1; }

    void AddTie(int eq0, long double a0, int eq1, long double a1)
    {
        UnitTie t;
        t.eq[0] = eq0;
        t.a[0] = a0;
        t.eq[1] = eq1;
        t.a[1] = a1;
        if (t.eq[0] < 0 && t.eq[1] < 0) return;
        m_ties.push_back(t);
    }

    void Collect()
    {
        const core::AnalysisModelRec& model = m_model;
        const SolverTables tables = BuildSolverTables(model);
        CheckElementsAndSprings(model, tables);
        const bool grid = IsGrid(model);
        const int N = model.NodeCount;
        // Per node: the directions of the member ends there that carry bending.
        std::vector<std::vector<std::pair<long double, long double>>> bending(static_cast<std::size_t>(N) + 1);
        m_members.reserve(static_cast<std::size_t>(std::max(model.ElementCount, 0)));

        for (int row = 1; row <= model.ElementCount; ++row) {
            const ElementEnds ends = EndsOf(model, tables, row);
            MemberQuantities q = ElementQuantities(model, tables, row);
            if (q.E == 0.0) continue;  // a member of no material carries nothing
            const bool axial = !grid && q.A != 0.0;
            const bool bends = q.I != 0.0;
            if (!axial && !bends) continue;
            q.E = 1.0;
            q.G = 0.0;
            q.A = axial ? q.L : 0.0;
            q.I = bends ? q.L * q.L * q.L / 12.0 : 0.0;
            UnitMember m;
            m.grid = grid;
            m.k = MemberStiffness(q);
            const core::NodeRec& nI = model.Nodes[ends.posI];
            const core::NodeRec& nJ = model.Nodes[ends.posJ];
            const long double dx = static_cast<long double>(nJ.X) - nI.X;
            const long double dy = static_cast<long double>(nJ.Y) - nI.Y;
            m.L = std::sqrt(dx * dx + dy * dy);
            if (m.L == 0) continue;
            m.c = dx / m.L;
            m.s = dy / m.L;
            for (int d = 1; d <= 3; ++d) {
                m.eq[d - 1] = Equation(ends.posI, d);
                m.eq[d + 2] = Equation(ends.posJ, d);
            }
            m_members.push_back(m);
            if (bends && q.endCondI != 1) bending[static_cast<std::size_t>(ends.posI)].push_back({m.c, m.s});
            if (bends && q.endCondJ != 1) bending[static_cast<std::size_t>(ends.posJ)].push_back({m.c, m.s});
        }

        for (int k = 1; k <= model.SpringCount; ++k) {
            const int p = tables.nodePosition.Find(model.Springs[k].Node);
            const std::array<double, 3> constants = SpringConstants(model, model.Springs[k]);
            for (int d = 1; d <= 3; ++d) {
                if (constants[static_cast<std::size_t>(d - 1)] != 0.0) AddTie(Equation(p, d), 1, -1, 0);
            }
        }

        for (int p = 1; p <= N; ++p) {
            const core::NodeRec& n = model.Nodes[p];
            if (!grid && model.InclinedRollerFlag == 1 && n.CodeU == 4 && n.CodeV == 4) {
                const long double phi = static_cast<long double>(n.RollerAngle) * 3.14159265358979323846264L / 180 +
                                        3.14159265358979323846264L / 2;
                AddTie(Equation(p, 1), std::cos(phi), Equation(p, 2), std::sin(phi));
            }
            // The free turns that the structure allows.
            const auto& dirs = bending[static_cast<std::size_t>(p)];
            if (!grid) {
                if (dirs.empty()) AddTie(Equation(p, 3), 1, -1, 0);
            } else if (dirs.empty()) {
                AddTie(Equation(p, 2), 1, -1, 0);
                AddTie(Equation(p, 3), 1, -1, 0);
            } else {
                const auto [c0, s0] = dirs.front();
                const bool parallel = std::all_of(dirs.begin(), dirs.end(), [&](const auto& d) {
                    return std::fabs(c0 * d.second - s0 * d.first) <= 1e-9L;
                });
                // The turn about the member axis: c·θx + s·θy.
                if (parallel) AddTie(Equation(p, 2), c0, Equation(p, 3), s0);
            }
        }

        if (model.AnalysisType == 2 && model.SameDispCount > 0) {
            for (int g = 1; g <= model.SameDispCount; ++g) {
                const core::SameDispGroupRec& group = model.SameDispGroups[g];
                const int count = std::min(group.NodeCount, core::MaxGroupNodes);
                std::vector<int> positions;
                for (int i = 1; i <= count; ++i) {
                    const int p = tables.nodePosition.Find(group.Nodes[static_cast<std::size_t>(i)]);
                    if (p != 0) positions.push_back(p);
                }
                std::sort(positions.begin(), positions.end());
                positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
                for (std::size_t i = 1; i < positions.size(); ++i) {
                    AddTie(Equation(positions[i - 1], 1), 1, Equation(positions[i], 1), -1);
                }
            }
        }
    }

    void Assemble(Profile& k)
    {
        m_diagonal.assign(static_cast<std::size_t>(m_n), 0.0);
        const auto add = [&](int i, int j, double v) {
            if (i < 0 || j < 0 || i > j) return;
            k.At(i, j) += v;
            if (i == j) m_diagonal[static_cast<std::size_t>(i)] += v;
        };
        for (const UnitMember& m : m_members) {
            const Matrix6 g = m.grid ? GridToGlobal(m.k, static_cast<double>(m.c), static_cast<double>(m.s))
                                     : FrameToGlobal(m.k, static_cast<double>(m.c), static_cast<double>(m.s));
            for (int r = 0; r < 6; ++r) {
                for (int c = 0; c < 6; ++c) add(m.eq[r], m.eq[c], g(r + 1, c + 1));
            }
        }
        for (const UnitTie& t : m_ties) {
            for (int r = 0; r < 2; ++r) {
                for (int c = 0; c < 2; ++c) add(t.eq[r], t.eq[c], static_cast<double>(t.a[r] * t.a[c]));
            }
        }
        // Fixed equations are left out of every member and tie: give them a
        // unit diagonal of their own.
        for (int j = 0; j < m_n; ++j) {
            if (Fixed(j / 3 + 1, j % 3 + 1)) k.At(j, j) = 1.0;
        }
    }

    // Crout's reduction column by column: the column above the diagonal
    // becomes the unit upper factor, the diagonal the pivot.
    std::optional<MechanismAt> Eliminate(Profile& k)
    {
        for (int j = 0; j < m_n; ++j) {
            const int fj = k.First(j);
            double* colJ = k.Column(j);
            for (int i = fj + 1; i < j; ++i) {
                const int fi = k.First(i);
                const int from = std::max(fi, fj);
                const double* colI = k.Column(i);
                double sum = 0.0;
                for (int r = from; r < i; ++r) sum += colI[r - fi] * colJ[r - fj];
                colJ[i - fj] -= sum;
            }
            double pivot = colJ[j - fj];
            for (int i = fj; i < j; ++i) {
                const double g = colJ[i - fj];
                if (g == 0.0) continue;
                const double u = g / k.At(i, i);
                colJ[i - fj] = u;
                pivot -= g * u;
            }
            const double d = Fixed(j / 3 + 1, j % 3 + 1) ? 1.0 : m_diagonal[static_cast<std::size_t>(j)];
            if (d <= 0.0) return MechanismAt{j / 3 + 1, j % 3 + 1, j + 1};
            if (!(pivot >= DoubtfulPivot * d)) {
                const long double energy = MotionEnergy(k, j);
                if (energy <= NoStrain * d) return MechanismAt{j / 3 + 1, j % 3 + 1, j + 1};
                pivot = static_cast<double>(energy);
            }
            colJ[j - fj] = pivot;
        }
        return std::nullopt;
    }

    // The strain energy of the motion of equation j: j's unknown 1, every
    // later one 0, the earlier ones back-substituted through the reduced
    // columns so that only j carries a force.
    long double MotionEnergy(const Profile& k, int j)
    {
        m_motion.assign(static_cast<std::size_t>(m_n), 0.0L);
        m_motion[static_cast<std::size_t>(j)] = 1.0L;
        for (int c = j; c >= 1; --c) {
            const long double xc = m_motion[static_cast<std::size_t>(c)];
            if (xc == 0) continue;
            const int fc = k.First(c);
            const double* col = k.Column(c);
            for (int i = fc; i < c; ++i) m_motion[static_cast<std::size_t>(i)] -= col[i - fc] * xc;
        }
        const auto x = [&](int eq) { return eq < 0 ? 0.0L : m_motion[static_cast<std::size_t>(eq)]; };

        long double energy = 0;
        for (const UnitMember& m : m_members) {
            // Member-axis displacements less the member's rigid motion.
            long double dl[6] = {};
            int size = 6;
            if (!m.grid) {
                const long double uI = m.c * x(m.eq[0]) + m.s * x(m.eq[1]);
                const long double vI = -m.s * x(m.eq[0]) + m.c * x(m.eq[1]);
                const long double uJ = m.c * x(m.eq[3]) + m.s * x(m.eq[4]);
                const long double vJ = -m.s * x(m.eq[3]) + m.c * x(m.eq[4]);
                const long double chord = (vJ - vI) / m.L;
                dl[2] = x(m.eq[2]) - chord;
                dl[3] = uJ - uI;
                dl[5] = x(m.eq[5]) - chord;
            } else {
                size = 4;
                const long double chord = (x(m.eq[3]) - x(m.eq[0])) / m.L;
                dl[1] = -m.s * x(m.eq[1]) + m.c * x(m.eq[2]) + chord;
                dl[3] = -m.s * x(m.eq[4]) + m.c * x(m.eq[5]) + chord;
            }
            for (int r = 0; r < size; ++r) {
                if (dl[r] == 0) continue;
                for (int c = 0; c < size; ++c) energy += dl[r] * m.k(r + 1, c + 1) * dl[c];
            }
        }
        for (const UnitTie& t : m_ties) {
            const long double stretch = t.a[0] * x(t.eq[0]) + t.a[1] * x(t.eq[1]);
            energy += stretch * stretch;
        }
        return energy;
    }

    const core::AnalysisModelRec& m_model;
    int m_n;
    std::vector<UnitMember> m_members;
    std::vector<UnitTie> m_ties;
    std::vector<double> m_diagonal;
    std::vector<long double> m_motion;
};

}  // namespace

bool CheckStructure(const core::AnalysisModelRec& model, std::optional<MechanismAt>& mechanism)
{
    mechanism.reset();
    if (model.NodeCount < 1) return false;
    try {
        mechanism = StructureCheck(model).Run();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<MechanismAt> FindMechanism(const core::AnalysisModelRec& model)
{
    std::optional<MechanismAt> mechanism;
    CheckStructure(model, mechanism);
    return mechanism;
}

}  // namespace korvel::analysis
