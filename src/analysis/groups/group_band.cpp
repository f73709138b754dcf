// Assembly into the grouped band and reduction of one node equation at a time.
#include "analysis/groups/group_band.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/error.h"

namespace korvel::analysis {

GroupBand::GroupBand(int slots, std::vector<int> anchors, int cases, bool stable)
    : GroupBand(slots, std::move(anchors), cases, {}, stable)
{
}

GroupBand::GroupBand(int slots, std::vector<int> anchors, int cases, std::vector<int> equationOf, bool stable)
    : m_slots(slots),
      m_perNode(equationOf.empty() ? 2 : 3),
      m_stable(stable),
      m_groups(static_cast<int>(anchors.size()) - 1),
      m_cases(cases),
      m_anchors(std::move(anchors)),
      m_equationOf(std::move(equationOf)),
      m_slotNodes(slots, m_perNode),
      m_band(m_perNode * slots, cases),
      m_c(static_cast<std::size_t>(std::max(m_groups, 0)) * static_cast<std::size_t>(m_perNode * slots), 0.0),
      m_d(static_cast<std::size_t>(std::max(m_groups, 0)) * static_cast<std::size_t>(m_perNode * slots), 0.0),
      m_g(static_cast<std::size_t>(std::max(m_groups, 0)) * static_cast<std::size_t>(std::max(m_groups, 0)), 0.0),
      m_bg(static_cast<std::size_t>(std::max(m_groups, 0)) * static_cast<std::size_t>(cases), 0.0),
      m_groupDiagonal(static_cast<std::size_t>(std::max(m_groups, 0)) + 1, 0.0),
      m_groupCarried(static_cast<std::size_t>(std::max(m_groups, 0)) + 1, 0.0)
{
    if (m_groups < 0) throw KorvelError("同一変形の変数がありません");
    for (const int g : m_equationOf) {
        if (g < 0 || g > m_groups) throw KorvelError("同一変形の変数の番号が範囲外です");
    }
}

void GroupBand::Assemble(const PagedRecord& record)
{
    if (m_perNode == 3) {
        AssembleWithBandX(record);
        return;
    }
    for (const int g : record.groups) {
        if (g < 0 || g > m_groups) throw KorvelError("ファイル FT009 の同一変形番号が範囲外です");
    }
    const int a = 2 * (m_slotNodes.SlotFor(record.posI) - 1);
    const int b = 2 * (m_slotNodes.SlotFor(record.posJ) - 1);
    const int gI = record.groups[0];
    const int gJ = record.groups[1];
    const Matrix6& K = record.K;
    m_band.SetCode(a + 1, record.codes[1]);
    m_band.SetCode(a + 2, record.codes[2]);
    m_band.SetCode(b + 1, record.codes[4]);
    m_band.SetCode(b + 2, record.codes[5]);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            m_band.Add(a + i, a + j, K(1 + i, 1 + j));
            m_band.Add(a + i, b + j, K(1 + i, 4 + j));
            m_band.Add(b + i, a + j, K(4 + i, 1 + j));
            m_band.Add(b + i, b + j, K(4 + i, 4 + j));
        }
    }
    for (int j = 1; j <= 2; ++j) {
        if (gI != 0) {
            m_c[CIndex(gI, a + j)] += K(1, 1 + j);
            m_c[CIndex(gI, b + j)] += K(1, 4 + j);
            m_d[DIndex(a + j, gI)] += K(1 + j, 1);
            m_d[DIndex(b + j, gI)] += K(4 + j, 1);
        }
        if (gJ != 0) {
            m_c[CIndex(gJ, a + j)] += K(4, 1 + j);
            m_c[CIndex(gJ, b + j)] += K(4, 4 + j);
            m_d[DIndex(a + j, gJ)] += K(1 + j, 4);
            m_d[DIndex(b + j, gJ)] += K(4 + j, 4);
        }
    }
    if (gI != 0) AddGroupTerm(gI, gI, K(1, 1));
    if (gJ != 0) AddGroupTerm(gJ, gJ, K(4, 4));
    if (gI != 0 && gJ != 0) {
        AddGroupTerm(gJ, gI, K(4, 1));
        AddGroupTerm(gI, gJ, K(1, 4));
    }
    for (int d = 1; d <= 6; ++d) {
        const double* f = &record.loads[static_cast<std::size_t>((d - 1) * m_cases)];
        const int group = d == 1 ? gI : d == 4 ? gJ : -1;
        if (group < 0) {
            m_band.AddLoads(d < 4 ? a + d - 1 : b + d - 4, f);
        } else if (group != 0) {
            double* rhsG = &m_bg[static_cast<std::size_t>(group - 1) * m_cases];
            for (int lc = 0; lc < m_cases; ++lc) rhsG[lc] += f[lc];
            m_band.NoteLoads(f);
        }
    }
}

void GroupBand::AssembleWithBandX(const PagedRecord& record)
{
    const int T = static_cast<int>(m_equationOf.size()) - 1;
    for (const int t : record.groups) {
        if (t < 0 || t > T) throw KorvelError("ファイル FT009 の同一変形番号が範囲外です");
    }
    const int ends[2] = {3 * (m_slotNodes.SlotFor(record.posI) - 1), 3 * (m_slotNodes.SlotFor(record.posJ) - 1)};
    // By degree of freedom of the record (0..5): its band equation or 0, its
    // group equation or 0 (both 0: the X of a node fixed outside every group).
    int eq[6];
    int grp[6] = {0, 0, 0, 0, 0, 0};
    for (int end = 0; end < 2; ++end) {
        const int base = ends[end];
        const int t = record.groups[end];
        const bool bandX = XInBand(t);
        eq[3 * end] = bandX ? base + 1 : 0;
        grp[3 * end] = t == 0 ? 0 : m_equationOf[static_cast<std::size_t>(t)];
        eq[3 * end + 1] = base + 2;
        eq[3 * end + 2] = base + 3;
        m_band.SetCode(base + 1, bandX ? record.codes[3 * end] : 1);
        m_band.SetCode(base + 2, record.codes[3 * end + 1]);
        m_band.SetCode(base + 3, record.codes[3 * end + 2]);
    }
    const Matrix6& K = record.K;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            if (eq[i] != 0 && eq[j] != 0) {
                m_band.Add(eq[i], eq[j], K(i + 1, j + 1));
            } else if (grp[i] != 0 && eq[j] != 0) {
                m_c[CIndex(grp[i], eq[j])] += K(i + 1, j + 1);
                m_d[DIndex(eq[j], grp[i])] += K(j + 1, i + 1);
            }
        }
    }
    // The group terms in the order of the two-equation band.
    const int gI = grp[0];
    const int gJ = grp[3];
    if (gI != 0) AddGroupTerm(gI, gI, K(1, 1));
    if (gJ != 0) AddGroupTerm(gJ, gJ, K(4, 4));
    if (gI != 0 && gJ != 0) {
        AddGroupTerm(gJ, gI, K(4, 1));
        AddGroupTerm(gI, gJ, K(1, 4));
    }
    for (int d = 0; d < 6; ++d) {
        const double* f = &record.loads[static_cast<std::size_t>(d * m_cases)];
        if (eq[d] != 0) {
            m_band.AddLoads(eq[d], f);
        } else if (grp[d] != 0) {
            double* rhsG = &m_bg[static_cast<std::size_t>(grp[d] - 1) * m_cases];
            for (int lc = 0; lc < m_cases; ++lc) rhsG[lc] += f[lc];
            m_band.NoteLoads(f);
        }
    }
}

int GroupBand::Place(int position, int codeV, int codeR, int codeU, int group)
{
    const int k = m_slotNodes.SlotFor(position);
    const int base = m_perNode * (k - 1);
    if (m_perNode == 3) m_band.SetCode(base + 1, XInBand(group) ? codeU : 1);
    m_band.SetCode(base + m_perNode - 1, codeV);
    m_band.SetCode(base + m_perNode, codeR);
    return k;
}

void GroupBand::AddGroupTerm(int h, int g, double v)
{
    m_g[GIndex(h, g)] += v;
    if (h == g) m_groupDiagonal[static_cast<std::size_t>(g)] += v;
}

PivotOutcome GroupBand::Reduce(int c, bool rotation, double tolerance, bool leftOut, bool loaded)
{
    const std::vector<int>& active = m_slotNodes.Active();
    m_last = {};
    if (Code(c) == 1) return PivotOutcome::Fixed;

    double* cplC = m_c.data() + CIndex(1, c);
    if (m_stable ? leftOut : m_band.ZeroPivot(c, tolerance)) {
        if (m_stable ? loaded : !rotation || m_band.Loaded(c, active, tolerance)) {
            return m_last.outcome = PivotOutcome::Unstable;
        }
        const double diagonalC = std::fabs(m_band.Diagonal(c));
        for (int g = 1; g <= m_groups && !m_stable; ++g) {
            if (Held(g)) continue;
            const double diagonalG = std::fabs(m_groupDiagonal[static_cast<std::size_t>(g)]);
            const double bound = tolerance + RelativeRounding * std::max(diagonalC, diagonalG);
            if (std::fabs(cplC[g - 1]) > bound || std::fabs(m_d[DIndex(c, g)]) > bound) {
                return m_last.outcome = PivotOutcome::Unstable;
            }
        }
        // Nothing loads the rotation: it stays 0, with every coupling cleared
        // (those to fixed equations and held groups too).
        m_band.DropCouplings(c, active, true);
        for (int g = 1; g <= m_groups; ++g) {
            cplC[g - 1] = 0.0;
            m_d[DIndex(c, g)] = 0.0;
        }
        m_last.outcome = PivotOutcome::FloatingRotation;
        return PivotOutcome::FloatingRotation;
    }

    const double v = m_band.A(c, c);
    if (m_stable && (v == 0.0 || !std::isfinite(v))) return m_last.outcome = PivotOutcome::Lost;
    const double roundingC = m_band.Rounding(c);
    bool finite = m_band.DivideColumn(c, active, v);
    m_coupled.clear();
    for (int g = 1; g <= m_groups && finite; ++g) {
        if (cplC[g - 1] == 0.0) continue;
        cplC[g - 1] /= v;
        finite = std::isfinite(cplC[g - 1]);
        m_coupled.push_back(g);
    }
    if (!finite || !m_band.DivideRhs(c, v)) {
        if (m_stable) return m_last.outcome = PivotOutcome::Lost;
        CheckedFinite(std::numeric_limits<double>::infinity());
    }
    m_last = {PivotOutcome::Reduced, v};

    // Elimination from the other band equations, their group couplings with them.
    m_band.Eliminate(c, active, [&](int r, double m) {
        double* cplR = m_c.data() + CIndex(1, r);
        for (const int g : m_coupled) cplR[g - 1] -= m * cplC[g - 1];
    });

    // Condensation into the group equations.
    const double* colC = m_band.Column(c);
    const double* rhsC = m_band.Rhs(c);
    for (int g = 1; g <= m_groups; ++g) {
        const double m = m_d[DIndex(c, g)];
        if (m == 0.0) continue;
        m_groupCarried[static_cast<std::size_t>(g)] += (m / v) * (m / v) * roundingC;
        double* colD = &m_d[DIndex(1, g)];
        for (const int l : active) colD[l - 1] -= m * colC[l - 1];
        double* colG = &m_g[GIndex(1, g)];
        for (const int h : m_coupled) colG[h - 1] -= m * cplC[h - 1];
        double* rhsG = &m_bg[static_cast<std::size_t>(g - 1) * m_cases];
        for (int lc = 0; lc < m_cases; ++lc) rhsG[lc] = CheckedFinite(rhsG[lc] - m * rhsC[lc]);
    }
    return PivotOutcome::Reduced;
}

void GroupBand::FillRow(int c, int position, int direction, std::vector<double>& row) const
{
    const int W = Width();
    row.assign(static_cast<std::size_t>(m_slots + 3 + W + m_groups + m_cases), 0.0);
    m_slotNodes.FillRowHead(row, position, direction, Code(c));
    double* out = &row[static_cast<std::size_t>(m_slots + 3)];
    std::memcpy(out, m_band.Column(c), sizeof(double) * static_cast<std::size_t>(W));
    if (m_groups > 0) std::memcpy(out + W, m_c.data() + CIndex(1, c), sizeof(double) * static_cast<std::size_t>(m_groups));
    std::memcpy(out + W + m_groups, m_band.Rhs(c), sizeof(double) * static_cast<std::size_t>(m_cases));
}

void GroupBand::ClearEquation(int c)
{
    m_band.Clear(c);
    for (int g = 1; g <= m_groups; ++g) {
        m_c[CIndex(g, c)] = 0.0;
        m_d[DIndex(c, g)] = 0.0;
    }
}

void GroupBand::EmptySlot(int k) { m_slotNodes.Empty(k); }

std::vector<double> GroupBand::GroupRounding() const
{
    std::vector<double> rounding(static_cast<std::size_t>(m_groups) + 1, 0.0);
    for (int g = 1; g <= m_groups; ++g) {
        const auto k = static_cast<std::size_t>(g);
        rounding[k] = InitialRounding(m_groupDiagonal[k]) + m_groupCarried[k];
    }
    return rounding;
}

DenseMatrix GroupBand::GroupMatrix() const
{
    DenseMatrix G(m_groups);
    for (int g = 1; g <= m_groups; ++g) {
        for (int h = 1; h <= m_groups; ++h) G(g, h) = m_g[GIndex(h, g)];
    }
    return G;
}

CaseMatrix GroupBand::GroupLoads() const
{
    CaseMatrix B(m_cases, m_groups);
    for (int g = 1; g <= m_groups; ++g) {
        for (int lc = 1; lc <= m_cases; ++lc) B(lc, g) = m_bg[static_cast<std::size_t>(g - 1) * m_cases + (lc - 1)];
    }
    return B;
}

}  // namespace korvel::analysis
