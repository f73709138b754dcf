// Skyline LDLᵀ.
#include "solver/skyline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/wide_registers.h"

namespace korvel::solver {

namespace {

constexpr int PanelWidth = 8;

// The doubles of one register, each lane worked on as a double alone: two
// in the 128-bit registers of every x86-64 processor, four in the 256-bit
// ones of processors with AVX. Unaligned is the same read from or written to
// any double's address; Flags holds a comparison's lanes.
template <int N>
struct Register {
    typedef double Values __attribute__((vector_size(N * sizeof(double))));
    typedef double Unaligned __attribute__((vector_size(N * sizeof(double)), aligned(alignof(double)), may_alias));
    typedef long Flags __attribute__((vector_size(N * sizeof(long))));
    static constexpr int Lanes = N;
};

template <class R>
[[gnu::always_inline]] inline const typename R::Unaligned& At(const double* p)
{
    return *reinterpret_cast<const typename R::Unaligned*>(p);
}
template <class R>
[[gnu::always_inline]] inline typename R::Unaligned& At(double* p)
{
    return *reinterpret_cast<typename R::Unaligned*>(p);
}

// The sums of a panel's eight rows side by side, in registers R.
template <class R>
struct PanelSums {
    static constexpr int Parts = PanelWidth / R::Lanes;
    typename R::Values part[Parts]{};
    // Adds each of the eight entries at p times x to its own sum.
    [[gnu::always_inline]] void AddProducts(const double* p, double x)
    {
#pragma GCC unroll 4
        for (int q = 0; q < Parts; ++q) part[q] += At<R>(p + q * R::Lanes) * x;
    }
    // Row r's sum. (The registers are read through a copy, so that they
    // stay registers in the loops.)
    [[gnu::always_inline]] double operator[](int r) const
    {
        double sums[PanelWidth];
        std::memcpy(sums, part, sizeof sums);
        return sums[r];
    }
};

// The panels of the factors that the columns still to come reach, kept in a
// ring: panel b (columns 8b .. 8b + 7) holds, for each row k from its lowest
// first row to 8b + 7, the eight l_ki side by side (0 outside a column's
// profile and from its diagonal on). A panel is dropped once every later
// column starts below its rows, so that a band matrix keeps only a few.
class PanelWindow {
public:
    explicit PanelWindow(const std::vector<int>& firstRow)
    {
        const int n = static_cast<int>(firstRow.size());
        const int panels = (n + PanelWidth - 1) / PanelWidth;
        m_first.resize(static_cast<std::size_t>(panels));
        m_at.resize(static_cast<std::size_t>(panels));
        for (int b = 0; b < panels; ++b) {
            int low = PanelWidth * b;
            for (int i = PanelWidth * b; i < std::min(PanelWidth * (b + 1), n); ++i) low = std::min(low, firstRow[i]);
            m_first[b] = low;
        }
        m_reachFrom.resize(static_cast<std::size_t>(n) + 1);
        m_reachFrom[n] = n;
        for (int j = n - 1; j >= 0; --j) m_reachFrom[j] = std::min(m_reachFrom[j + 1], firstRow[j]);
        // Room for twice the most that is kept at once.
        std::size_t kept = 0, most = 0;
        for (int b = 0, oldest = 0; b < panels; ++b) {
            kept += Size(b);
            for (; Dropped(oldest, b); ++oldest) kept -= Size(oldest);
            most = std::max(most, kept);
        }
        m_ring.resize(2 * most);
    }

    int First(int b) const { return m_first[b]; }
    // Row k of panel b (k from First(b) to 8b + 7).
    double* Row(int b, int k) { return m_ring.data() + m_at[b] + PanelWidth * static_cast<std::size_t>(k - m_first[b]); }

    // Makes room for panel b, whose first column is factorised: the panels
    // that no column from there on reaches are dropped.
    void Open(int b)
    {
        while (Dropped(m_oldest, b)) ++m_oldest;
        const std::size_t size = Size(b);
        const std::size_t none = m_ring.size() + 1;
        std::size_t at = none;
        if (m_oldest == b) {
            if (size <= m_ring.size()) at = 0;
        } else if (const std::size_t head = m_at[m_oldest]; head < m_tail) {
            // Kept: head .. tail; room after it, or else before it.
            if (m_tail + size <= m_ring.size()) {
                at = m_tail;
            } else if (size <= head) {
                at = 0;
            }
        } else if (m_tail + size <= head) {
            // Kept: head .. the end and the start .. tail; room between.
            at = m_tail;
        }
        if (at == none) {
            // No room: the panels kept move in order to a ring twice as large.
            std::vector<double> ring(2 * m_ring.size() + size);
            at = 0;
            for (int kept = m_oldest; kept < b; ++kept) {
                std::copy_n(m_ring.data() + m_at[kept], Size(kept), ring.data() + at);
                m_at[kept] = at;
                at += Size(kept);
            }
            m_ring.swap(ring);
        }
        m_at[b] = at;
        m_tail = at + size;
    }

private:
    std::size_t Size(int b) const
    {
        return static_cast<std::size_t>(PanelWidth) * static_cast<std::size_t>(PanelWidth * (b + 1) - m_first[b]);
    }
    // Whether panel a (before b) is dropped when panel b opens.
    bool Dropped(int a, int b) const { return a < b && PanelWidth * (a + 1) <= m_reachFrom[PanelWidth * b]; }

    std::vector<int> m_first;          // per panel: its lowest first row
    std::vector<int> m_reachFrom;      // per column j: the lowest first row of the columns from j on
    std::vector<std::size_t> m_at;     // per panel: where it starts in the ring
    std::vector<double> m_ring;
    int m_oldest = 0;                  // the first panel kept
    std::size_t m_tail = 0;            // the end of the last panel
};

bool g_wide = ProcessorHasAvx();

}  // namespace

void UseWideRegisters(bool use) { g_wide = use && ProcessorHasAvx(); }

// In the elimination, the sums of the eight rows of a panel in a column take
// their terms of the rows above the panel eight at a time: the products of a
// row's eight panel entries with g_kj at each k, each lane adding its own
// terms in its own order, k increasing. The terms of the rows inside the
// panel (k ≥ 8b) follow as each of them is found, in order. A lane whose
// column starts below the panel's lowest row first adds products 0·g: they
// are ±0, and a sum that starts at +0 stays +0 under them (round to
// nearest), so that each lane's sum is the one its own terms give, to the
// bit. That holds while those g are finite (0·∞ is NaN): past a value that
// is not, each lane's terms are summed alone.
struct SkylineMatrix::Sweeps {
    template <class R>
    [[gnu::always_inline]] static inline void FactoriseBody(SkylineMatrix& m);
    template <class R>
    [[gnu::always_inline]] static inline void SolveBody(const SkylineMatrix& m, double* x, bool correction);

    static void FactorisePlain(SkylineMatrix& m) { FactoriseBody<Register<2>>(m); }
    static void SolvePlain(const SkylineMatrix& m, double* x, bool correction)
    {
        SolveBody<Register<2>>(m, x, correction);
    }
#if defined(__GNUC__) && defined(__x86_64__)
    // The same, built for processors with 256-bit registers (AVX: no fused
    // multiply-add, so each product is rounded before it is added, as in the
    // plain twin).
    [[gnu::target("avx")]] static void FactoriseWide(SkylineMatrix& m) { FactoriseBody<Register<4>>(m); }
    [[gnu::target("avx")]] static void SolveWide(const SkylineMatrix& m, double* x, bool correction)
    {
        SolveBody<Register<4>>(m, x, correction);
    }
#endif
};

SkylineMatrix::SkylineMatrix(const std::vector<int>& firstRow) : m_firstRow(firstRow), m_start(ProfileColumnStarts(firstRow))
{
    m_values.assign(m_start.back(), 0.0);
}

double SkylineMatrix::Get(int i, int j) const
{
    if (i > j) std::swap(i, j);
    if (i < m_firstRow[j]) return 0.0;
    return m_values[Slot(i, j)];
}

void SkylineMatrix::Factorise()
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (g_wide) {
        Sweeps::FactoriseWide(*this);
        return;
    }
#endif
    Sweeps::FactorisePlain(*this);
}

template <class R>
void SkylineMatrix::Sweeps::FactoriseBody(SkylineMatrix& m)
{
    const int n = m.Size();
    const int* const firstRow = m.m_firstRow.data();
    const std::size_t* const start = m.m_start.data();
    double* const values = m.m_values.data();
    PanelWindow panels(m.m_firstRow);

    m.m_zeroPivot.assign(static_cast<std::size_t>(n), 0);
    std::vector<double> diagonal(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) diagonal[j] = std::fabs(values[start[j + 1] - 1]);
    std::vector<double> pivot(static_cast<std::size_t>(n));
    std::vector<int> leftOutBefore(static_cast<std::size_t>(n) + 1);  // unknowns left out among 0 .. j − 1
    int height = 0;
    for (int j = 0; j < n; ++j) height = std::max(height, j - firstRow[j]);
    std::vector<double> lg(static_cast<std::size_t>(height) + PanelWidth);   // l_ij·g_ij of column j
    std::vector<double> lld(static_cast<std::size_t>(height) + PanelWidth);  // l_ij²·|a_ii|
    m.m_worstRatio = 0.0;
    m.m_worstUnknown = -1;

    for (int j = 0; j < n; ++j) {
        const int hj = firstRow[j];
        double* const colJ = values + start[j];  // colJ[k - hj]: entry (k, j)
        // g_ij = a_ij − Σ l_ki g_kj, in place, the sum taken in increasing k,
        // a panel's rows at a time.
        const auto exactRow = [&](int i, double a) {
            const int hi = firstRow[i];
            const double* const colI = values + start[i];
            double sum = 0.0;
            for (int k = std::max(hi, hj); k < i; ++k) sum += colI[k - hi] * colJ[k - hj];
            colJ[i - hj] = a - sum;
        };
        bool finite = true;  // every g_kj above the panel at hand
        for (int first = hj - hj % PanelWidth; first < j; first += PanelWidth) {
            const int from = std::max(first, hj);
            const int to = std::min(first + PanelWidth, j);
            if (!finite) {
                for (int i = from; i < to; ++i) exactRow(i, colJ[i - hj]);
                continue;
            }
            const int b = first / PanelWidth;
            PanelSums<R> sums;
            const int above = std::max(panels.First(b), hj);
            const double* row = panels.Row(b, above);
#pragma GCC unroll 4
            for (int k = above; k < first; ++k, row += PanelWidth) sums.AddProducts(row, colJ[k - hj]);
            row = panels.Row(b, first);
            // The rows of the panel in turn: g_ij, then its term l_ii'·g_ij in
            // the sum of each row i' below it in the panel.
            double a[PanelWidth];
            double check = 0.0;  // +0 while every g is finite
            const auto step = [&](int i) {
                const int r = i - first;
                a[r] = colJ[i - hj];
                const double g = a[r] - sums[r];
                colJ[i - hj] = g;
                sums.AddProducts(row + PanelWidth * r, g);
                check += g - g;
            };
            if (from == first && to == first + PanelWidth) {
#pragma GCC unroll 8
                for (int i = first; i < first + PanelWidth; ++i) step(i);
            } else {
                for (int i = from; i < to; ++i) step(i);
            }
            if (check != 0.0) {
                // A g that is not finite: the rows after it sum their own terms alone.
                int i = from;
                while (std::isfinite(colJ[i - hj])) ++i;
                for (++i; i < to; ++i) exactRow(i, a[i - first]);
                finite = false;
            }
        }
        // l_ij = g_ij / d_i and d_j = a_jj − Σ l_ij g_ij.
        double dj = colJ[j - hj];
        double eliminated = diagonal[j];
        bool coupled = false;
        if (leftOutBefore[j] == leftOutBefore[hj]) {
            // Every row has its pivot: the quotients and products of a
            // register's rows at a time, then their sums in order.
            typename R::Flags nonzero = {};
            int i = hj;
            for (; i + R::Lanes <= j; i += R::Lanes) {
                const typename R::Values g = At<R>(colJ + (i - hj));
                const typename R::Values l = g / At<R>(pivot.data() + i);
                At<R>(colJ + (i - hj)) = l;
                At<R>(lg.data() + (i - hj)) = l * g;
                At<R>(lld.data() + (i - hj)) = l * l * At<R>(diagonal.data() + i);
                nonzero |= g != typename R::Values{};
            }
            for (; i < j; ++i) {
                const double g = colJ[i - hj];
                const double l = g / pivot[i];
                colJ[i - hj] = l;
                lg[i - hj] = l * g;
                lld[i - hj] = l * l * diagonal[i];
                coupled |= g != 0.0;
            }
#pragma GCC unroll 4
            for (int k = 0; k < j - hj; ++k) {
                dj -= lg[k];
                eliminated += lld[k];
            }
            for (int r = 0; r < R::Lanes; ++r) coupled |= nonzero[r] != 0;
        } else {
            for (int i = hj; i < j; ++i) {
                const double g = colJ[i - hj];
                if (m.m_zeroPivot[i]) {
                    // An unknown left out couples to nothing.
                    if (g != 0.0) throw LostPivotError(i);
                    continue;
                }
                const double l = g / pivot[i];
                dj -= l * g;
                colJ[i - hj] = l;
                eliminated += l * l * diagonal[i];
                coupled |= g != 0.0;
            }
        }
        colJ[j - hj] = dj;
        pivot[j] = dj;
        if (!std::isfinite(dj)) throw LostPivotError(j);
        if (dj == 0.0) {
            if (coupled) throw LostPivotError(j);
            m.m_zeroPivot[j] = 1;
        } else if (eliminated > m.m_worstRatio * std::fabs(dj)) {
            m.m_worstRatio = eliminated / std::fabs(dj);
            m.m_worstUnknown = j;
        }
        leftOutBefore[j + 1] = leftOutBefore[j] + m.m_zeroPivot[j];

        // Column j's factors into its panel; the panel's first column writes
        // all eight, the others their own.
        const int b = j / PanelWidth;
        const int first = PanelWidth * b;
        if (j == first) panels.Open(b);
        int k = panels.First(b);
        double* row = panels.Row(b, k);
        if (j == first) {
            for (; k < first + PanelWidth; ++k, row += PanelWidth) {
#pragma GCC unroll 4
                for (int q = 0; q < PanelWidth; q += R::Lanes) At<R>(row + q) = typename R::Values{};
                if (k >= hj && k < j) row[0] = colJ[k - hj];
            }
        } else {
            row += j - first;
            for (; k < hj; ++k, row += PanelWidth) *row = 0.0;
#pragma GCC unroll 4
            for (; k < j; ++k, row += PanelWidth) *row = colJ[k - hj];
            for (; k < first + PanelWidth; ++k, row += PanelWidth) *row = 0.0;
        }
    }
    m.m_factorised = true;
}

std::vector<double> SkylineMatrix::Solve(const std::vector<double>& rhs, bool correction) const
{
    if (!m_factorised) throw std::logic_error("skyline: solve before factorise");
    std::vector<double> x(rhs);
#if defined(__GNUC__) && defined(__x86_64__)
    if (g_wide) {
        Sweeps::SolveWide(*this, x.data(), correction);
        return x;
    }
#endif
    Sweeps::SolvePlain(*this, x.data(), correction);
    return x;
}

namespace {

// The forward and back sweeps of a profile's L·D·Lᵀ over K right-hand sides
// side by side (x[c] the values of side c), each value's arithmetic in the
// order of a sweep over one right-hand side: x_j less Σ l_ij x_i, the sum
// from 0 in increasing i; x_j over its pivot (or, where `leftOut` takes
// unknown j, what it sets); then x_i less l_ij x_j column by column from the
// last, a right-hand side whose x_j is 0 passed over. Each column of the
// factors is read once for all of them.
template <typename Real, int K, class Column, class Pivot, class LeftOut>
void SweepProfile(int n, const Column& column, const Pivot& pivot, const LeftOut& leftOut, Real* const* x)
{
    for (int j = 0; j < n; ++j) {
        const auto [first, col] = column(j);
        Real sum[K];
#pragma GCC unroll 4
        for (int c = 0; c < K; ++c) sum[c] = 0;
#pragma GCC unroll 4
        for (int i = first; i < j; ++i) {
            const Real l = col[i - first];
#pragma GCC unroll 4
            for (int c = 0; c < K; ++c) sum[c] += l * x[c][i];
        }
#pragma GCC unroll 4
        for (int c = 0; c < K; ++c) x[c][j] -= sum[c];
    }
    for (int j = 0; j < n; ++j) {
        if (leftOut(j, x, K)) continue;
        const Real d = pivot(j);
#pragma GCC unroll 4
        for (int c = 0; c < K; ++c) x[c][j] /= d;
    }
    for (int j = n - 1; j >= 0; --j) {
        const auto [first, col] = column(j);
        Real v[K];
        bool all = true;
#pragma GCC unroll 4
        for (int c = 0; c < K; ++c) {
            v[c] = x[c][j];
            all = all && v[c] != 0;
        }
        if (all) {
#pragma GCC unroll 4
            for (int i = first; i < j; ++i) {
                const Real l = col[i - first];
#pragma GCC unroll 4
                for (int c = 0; c < K; ++c) x[c][i] -= l * v[c];
            }
            continue;
        }
        for (int c = 0; c < K; ++c) {
            if (v[c] == 0) continue;
            Real* const xc = x[c];
            for (int i = first; i < j; ++i) xc[i] -= col[i - first] * v[c];
        }
    }
}

// SweepProfile over `count` right-hand sides, four at a time.
template <typename Real, class Column, class Pivot, class LeftOut>
void SweepProfileSeveral(int n, const Column& column, const Pivot& pivot, const LeftOut& leftOut, Real* const* x,
                         int count)
{
    int c = 0;
    for (; c + 4 <= count; c += 4) SweepProfile<Real, 4>(n, column, pivot, leftOut, x + c);
    switch (count - c) {
    case 3: SweepProfile<Real, 3>(n, column, pivot, leftOut, x + c); break;
    case 2: SweepProfile<Real, 2>(n, column, pivot, leftOut, x + c); break;
    case 1: SweepProfile<Real, 1>(n, column, pivot, leftOut, x + c); break;
    default: break;
    }
}

}  // namespace

void SkylineMatrix::SolveSeveral(double* const* x, int count, bool correction) const
{
    if (!m_factorised) throw std::logic_error("skyline: solve before factorise");
    const double* const values = m_values.data();
    SweepProfileSeveral<double>(
        Size(), [&](int j) { return std::pair<int, const double*>{m_firstRow[j], values + m_start[j]}; },
        [&](int j) { return values[m_start[j + 1] - 1]; },
        [&](int j, double* const* at, int k) {
            if (!m_zeroPivot[j]) return false;
            for (int c = 0; c < k; ++c) {
                if (at[c][j] != 0.0 && !correction) throw UnstableError(j);
                at[c][j] = 0.0;
            }
            return true;
        },
        x, count);
}

template <class R>
void SkylineMatrix::Sweeps::SolveBody(const SkylineMatrix& m, double* x, bool correction)
{
    const int n = m.Size();
    const int* const firstRow = m.m_firstRow.data();
    const std::size_t* const start = m.m_start.data();
    const double* const values = m.m_values.data();

    // x_j −= Σ l_ij x_i, the sum taken in increasing i. One sum alone is a
    // chain of additions, each waiting for the one before: four columns'
    // sums go on side by side over the rows they share that are done
    // already (each sum still taken in increasing i, the same additions in
    // the same order), and each takes its last rows, those of the columns
    // before it in the four, once they are done.
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const int f[4] = {firstRow[j], firstRow[j + 1], firstRow[j + 2], firstRow[j + 3]};
        // colT[i − f[t]]: entry (i, j + t).
        const double* const col[4] = {values + start[j], values + start[j + 1], values + start[j + 2],
                                      values + start[j + 3]};
        const int shared = std::min(std::max(std::max(f[0], f[1]), std::max(f[2], f[3])), j);
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int t = 0; t < 4; ++t) {
            for (int i = f[t]; i < shared; ++i) sum[t] += col[t][i - f[t]] * x[i];
        }
        {
            const double* const c0 = col[0] + (shared - f[0]);
            const double* const c1 = col[1] + (shared - f[1]);
            const double* const c2 = col[2] + (shared - f[2]);
            const double* const c3 = col[3] + (shared - f[3]);
            const double* const xs = x + shared;
            double s0 = sum[0], s1 = sum[1], s2 = sum[2], s3 = sum[3];
            for (int i = 0; i < j - shared; ++i) {
                const double xi = xs[i];
                s0 += c0[i] * xi;
                s1 += c1[i] * xi;
                s2 += c2[i] * xi;
                s3 += c3[i] * xi;
            }
            sum[0] = s0;
            sum[1] = s1;
            sum[2] = s2;
            sum[3] = s3;
        }
        for (int t = 0; t < 4; ++t) {
            for (int i = std::max(f[t], j); i < j + t; ++i) sum[t] += col[t][i - f[t]] * x[i];
            x[j + t] -= sum[t];
        }
    }
    for (; j < n; ++j) {
        const double* const colJ = values + start[j];
        const double* const xs = x + firstRow[j];
        double sum = 0.0;
        for (int i = 0; i < j - firstRow[j]; ++i) sum += colJ[i] * xs[i];
        x[j] -= sum;
    }
    for (int j = 0; j < n; ++j) {
        if (m.m_zeroPivot[j]) {
            if (x[j] != 0.0 && !correction) throw UnstableError(j);
            x[j] = 0.0;
        } else {
            x[j] /= values[start[j + 1] - 1];
        }
    }
    // x_i −= l_ij x_j, column by column from the last (a column whose x_j
    // is 0 left out), a register of rows at a time. Four columns at a time
    // where each has an x_j that is not 0: each first takes its rows among
    // the four, in turn, so that each x_j is done before its column is
    // used; then the rows above the four take the four columns' terms in one
    // pass, in the same order (j, j − 1, j − 2, j − 3), rather than being
    // read and written again for each column.
    const auto columnRows = [&](int j, double xj, int from, int to) {
        const double* const colJ = values + start[j] + (from - firstRow[j]);
        double* const xs = x + from;
        const int count = to - from;
        int i = 0;
        for (; i + R::Lanes <= count; i += R::Lanes) At<R>(xs + i) -= At<R>(colJ + i) * xj;
        for (; i < count; ++i) xs[i] -= colJ[i] * xj;
    };
    j = n - 1;
    for (; j >= 3; j -= 4) {
        const int top = j - 3;  // the four columns' rows above this are shared
        double xs4[4];
        bool all = true;
        for (int t = 0; t < 4; ++t) {
            const int c = j - t;
            xs4[t] = x[c];
            if (xs4[t] == 0.0) {
                all = false;
                continue;
            }
            const int from = std::max(firstRow[c], top);
            if (from < c) columnRows(c, xs4[t], from, c);
        }
        if (!all) {
            for (int t = 0; t < 4; ++t) {
                const int c = j - t;
                if (xs4[t] != 0.0 && firstRow[c] < top) columnRows(c, xs4[t], firstRow[c], top);
            }
            continue;
        }
        // Rows that not all four columns reach take theirs column by column.
        const int shared = std::min(std::max(std::max(firstRow[j], firstRow[j - 1]),
                                             std::max(firstRow[j - 2], firstRow[j - 3])),
                                    top);
        for (int t = 0; t < 4; ++t) {
            const int c = j - t;
            if (firstRow[c] < shared) columnRows(c, xs4[t], firstRow[c], shared);
        }
        const double* const c0 = values + start[j] + (shared - firstRow[j]);
        const double* const c1 = values + start[j - 1] + (shared - firstRow[j - 1]);
        const double* const c2 = values + start[j - 2] + (shared - firstRow[j - 2]);
        const double* const c3 = values + start[j - 3] + (shared - firstRow[j - 3]);
        double* const xs = x + shared;
        const int count = top - shared;
        const double x0 = xs4[0], x1 = xs4[1], x2 = xs4[2], x3 = xs4[3];
        int i = 0;
        for (; i + R::Lanes <= count; i += R::Lanes) {
            typename R::Values v = At<R>(xs + i);
            v -= At<R>(c0 + i) * x0;
            v -= At<R>(c1 + i) * x1;
            v -= At<R>(c2 + i) * x2;
            v -= At<R>(c3 + i) * x3;
            At<R>(xs + i) = v;
        }
        for (; i < count; ++i) {
            double v = xs[i];
            v -= c0[i] * x0;
            v -= c1[i] * x1;
            v -= c2[i] * x2;
            v -= c3[i] * x3;
            xs[i] = v;
        }
    }
    for (; j >= 0; --j) {
        const double xj = x[j];
        if (xj != 0.0) columnRows(j, xj, firstRow[j], j);
    }
}

ExtendedSkyline::ExtendedSkyline(const std::vector<int>& firstRow) : m_profile(firstRow) {}

void ExtendedSkyline::Factorise()
{
    const int n = Size();
    m_zeroPivot.assign(static_cast<std::size_t>(n), 0);
    std::vector<long double> diagonal(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) diagonal[j] = std::fabs(m_profile.Diagonal(j));
    m_worstRatio = 0;
    for (int j = 0; j < n; ++j) {
        // The diagonals eliminated into the pivot, and whether any earlier
        // unknown couples to this one.
        long double eliminated = diagonal[j];
        bool coupled = false;
        const long double dj = m_profile.ReduceColumn(j, [&](int i, long double l) {
            if (m_zeroPivot[i]) throw LostPivotError(i);
            eliminated += l * l * diagonal[i];
            coupled = true;
        });
        m_profile.Diagonal(j) = dj;
        if (!std::isfinite(dj)) throw LostPivotError(j);
        if (dj == 0) {
            if (coupled) throw LostPivotError(j);
            m_zeroPivot[j] = 1;
        } else if (eliminated > m_worstRatio * std::fabs(dj)) {
            m_worstRatio = eliminated / std::fabs(dj);
        }
    }
    m_factorised = true;
}

std::vector<long double> ExtendedSkyline::Solve(const std::vector<long double>& rhs) const
{
    std::vector<long double> x(rhs);
    long double* const side = x.data();
    SolveSeveral(&side, 1);
    return x;
}

void ExtendedSkyline::SolveSeveral(long double* const* x, int count) const
{
    if (!m_factorised) throw std::logic_error("skyline: solve before factorise");
    SweepProfileSeveral<long double>(
        Size(), [&](int j) { return std::pair<int, const long double*>{m_profile.First(j), m_profile.Column(j)}; },
        [&](int j) { return m_profile.Diagonal(j); },
        [&](int j, long double* const* at, int k) {
            if (!m_zeroPivot[j]) return false;
            for (int c = 0; c < k; ++c) at[c][j] = 0.0L;
            return true;
        },
        x, count);
}

}  // namespace korvel::solver
