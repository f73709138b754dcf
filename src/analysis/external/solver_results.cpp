// Reading the external solver's results.
#include "analysis/external/solver_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_run.h"
#include "analysis/results/merge.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/plain_line.h"
#include "platform/textfile.h"
#include "solver/deck_companion.h"

namespace korvel::analysis {

namespace {

namespace fs = std::filesystem;

// The numbers of a result file in order, separated by blanks, tabs, commas or
// line ends; anything that is not a number raises KorvelError. The file is
// read whole (Whole: its text is there to compare) or a block of whole lines
// at a time (InBlocks), so that a long table is never held whole: numbers
// never span lines, so every number is whole in the block that holds its
// line. The solver writes ASCII, which is the same text in UTF-8; a file
// with other bytes is read whole from where it has got to, in CP932.
class NumberStream {
public:
    enum class Reading { Whole, InBlocks };
    NumberStream(const fs::path& file, std::string name, Reading reading = Reading::InBlocks)
        : m_file(file), m_name(std::move(name))
    {
        if (!fs::exists(fs::symlink_status(file))) throw KorvelError("結果ファイル " + m_name + " がありません");
        if (reading == Reading::Whole) {
            m_text = ReadOrdinaryFile(file);
            if (!textfile::IsAscii(m_text)) m_text = textfile::Cp932ToUtf8(m_text);
            m_next = m_text.data();
            m_end = m_next + m_text.size();
            m_atFileEnd = true;
            return;
        }
        m_in = OpenOrdinaryFile(file, "rb");
        m_text.resize(BlockSize);
        m_next = m_end = m_text.data();
    }
    NumberStream(const NumberStream&) = delete;
    NumberStream& operator=(const NumberStream&) = delete;
    ~NumberStream()
    {
        if (m_in != nullptr) std::fclose(m_in);
    }

    bool AtEnd()
    {
        SkipSeparators();
        while (m_next == m_end && !m_atFileEnd) {
            NextBlock();
            SkipSeparators();
        }
        return m_next == m_end;
    }

    double Number()
    {
        // The usual plain decimal is read as it is scanned; it is the whole
        // value where it ends at a separator, a line end or the file's end.
        if (!AtEnd()) {
            double plain = 0.0;
            const char* stop = numtext::ReadPlainDecimal(m_next, m_end, plain);
            if (stop != nullptr && EndsValue(stop)) {
                m_next = stop;
                return plain;
            }
        }
        return OtherNumber();
    }

    int Integer()
    {
        const double v = Number();
        if (v != std::floor(v) || std::fabs(v) > 2e9) {
            throw KorvelError("結果ファイル " + m_name + " の番号が整数ではありません");
        }
        return static_cast<int>(v);
    }

    // The whole text of the file (Whole only).
    const std::string& Text() const { return m_text; }

private:
    // What one block read takes at most (a block grows for a longer line).
    static constexpr std::size_t BlockSize = std::size_t{1} << 18;

    // The file's end, or any value but a plain decimal: an exponent, more
    // digits, or not a number.
    [[gnu::noinline]] double OtherNumber()
    {
        if (AtEnd()) throw KorvelError("結果ファイル " + m_name + " が途中で終わっています");
        const char* const start = m_next;
        while (!EndsValue(m_next)) ++m_next;
        const std::string_view token(start, static_cast<std::size_t>(m_next - start));
        if (!numtext::IsCompleteNumber(token)) {
            throw KorvelError("結果ファイル " + m_name + " の " + numtext::ShortForm(static_cast<double>(m_line + 1)) +
                              " 行目に数値でない値「" + std::string(token) + "」があります");
        }
        const double v = numtext::Val(token);
        CheckedFinite(v);
        return v;
    }

    // The next block of whole lines after those read (all read: the file's
    // end); the rest of a line the block before ended in comes first.
    void NextBlock()
    {
        char* const base = m_text.data();
        const std::size_t done = static_cast<std::size_t>(m_end - base);
        m_blockStart += done;
        std::size_t kept = m_filled - done;
        std::memmove(base, m_end, kept);
        for (;;) {
            if (kept == m_text.size()) {
                m_text.resize(2 * m_text.size());  // a line longer than a block
            }
            const std::size_t got = std::fread(m_text.data() + kept, 1, m_text.size() - kept, m_in);
            if (got == 0 && std::ferror(m_in) != 0) {
                throw KorvelError("ファイル " + m_file.filename().string() + " を読めません");
            }
            const std::string_view fresh(m_text.data() + kept, got);
            if (!textfile::IsAscii(fresh)) {
                ReadTheRestWhole();
                return;
            }
            const std::size_t before = kept;
            kept += got;
            if (got == 0) {
                m_atFileEnd = true;
                m_filled = kept;
                m_next = m_text.data();
                m_end = m_next + kept;
                return;
            }
            const std::size_t lastLineEnd = fresh.rfind('\n');
            if (lastLineEnd != std::string_view::npos) {
                m_filled = kept;
                m_next = m_text.data();
                m_end = m_next + before + lastLineEnd + 1;
                return;
            }
        }
    }

    // The file as the whole-file reading takes it, from the start of the
    // block in hand on: the bytes before it were ASCII, the same in UTF-8,
    // so the text goes on where the blocks left off.
    void ReadTheRestWhole()
    {
        std::fclose(std::exchange(m_in, nullptr));
        m_text = textfile::Cp932ToUtf8(ReadOrdinaryFile(m_file));
        m_next = m_text.data() + std::min(m_blockStart, m_text.size());
        m_end = m_text.data() + m_text.size();
        m_atFileEnd = true;
    }

    static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
    // LF ends a line, and so does a CR right before it or at the end of the file.
    bool IsLineEnd(const char* p) const { return *p == '\n' || (*p == '\r' && (p + 1 == m_end || p[1] == '\n')); }
    // The end of the file, a separator or a line end: where a value ends.
    bool EndsValue(const char* p) const { return p == m_end || IsSeparator(*p) || IsLineEnd(p); }
    void SkipSeparators()
    {
        const char* p = m_next;
        for (; p != m_end; ++p) {
            const char c = *p;
            if (c == '\n') {
                ++m_line;
            } else if (!IsSeparator(c) && !IsLineEnd(p)) {
                break;
            }
        }
        m_next = p;
    }

    fs::path m_file;
    std::string m_name;
    std::string m_text;  // the whole file, or the block in hand
    std::FILE* m_in = nullptr;  // InBlocks: the file, read up to the block's end
    const char* m_next = nullptr;  // the first character not yet read
    const char* m_end = nullptr;   // the end of the whole lines in hand (of the file, at its end)
    std::size_t m_filled = 0;      // InBlocks: the bytes in hand, the rest of a line after m_end included
    std::size_t m_blockStart = 0;  // InBlocks: where in the file the block in hand begins
    bool m_atFileEnd = false;      // nothing after m_end
    std::size_t m_line = 0;  // lines ended before m_next
};

// One table: a header of counts, then records of (item, [load case,] values).
// Every item up to `requiredItems` must have its record in every case.
void ReadTable(const char* name, SolverTable& table, int components, unsigned kept, bool withLoadCase,
               int expectedItems, int requiredItems, int& items, int& cases)
{
    NumberStream in(fs::path(core::WorkFolder) / name, name);
    items = in.Integer();
    cases = withLoadCase ? in.Integer() : 1;
    if (items != expectedItems) {
        throw KorvelError(std::string("結果ファイル ") + name + " の件数（" + numtext::ShortForm(items) +
                          "）が入力デッキ（" + numtext::ShortForm(expectedItems) + "）と合いません");
    }
    if (cases < 1) throw KorvelError(std::string("結果ファイル ") + name + " の荷重ケース数が正しくありません");
    // Where every record is required, every value is read into the table
    // (or the table is refused): nothing is left to be 0.
    table.Dimension(components, cases, items, kept,
                    requiredItems >= items ? SolverTable::Values::Unset : SolverTable::Values::Zero);
    std::array<int, 32> slot{};
    for (int c = 1; c <= components; ++c) slot[static_cast<std::size_t>(c - 1)] = table.Slot(c);
    // Per load case, the items whose record was read.
    std::vector<bool> seen(static_cast<std::size_t>(items) * static_cast<std::size_t>(cases) + 1, false);
    while (!in.AtEnd()) {
        const int item = in.Integer();
        const int loadCase = withLoadCase ? in.Integer() : 1;
        if (item < 1 || item > items || loadCase < 1 || loadCase > cases) {
            throw KorvelError(std::string("結果ファイル ") + name + " に範囲外の番号（" + numtext::ShortForm(item) +
                              "）があります");
        }
        double* const record = table.Record(loadCase, item);
        for (int c = 0; c < components; ++c) {
            const double v = in.Number();
            if (slot[static_cast<std::size_t>(c)] >= 0) record[slot[static_cast<std::size_t>(c)]] = v;
        }
        seen[static_cast<std::size_t>(loadCase - 1) * static_cast<std::size_t>(items) + static_cast<std::size_t>(item)] =
            true;
    }
    for (int c = 1; c <= cases; ++c) {
        for (int n = 1; n <= std::min(items, requiredItems); ++n) {
            if (seen[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(items) + static_cast<std::size_t>(n)]) {
                continue;
            }
            throw KorvelError(std::string("結果ファイル ") + name + " に " + numtext::ShortForm(n) + " 番の結果" +
                              (cases > 1 ? "（荷重ケース " + numtext::ShortForm(c) + "）" : std::string()) +
                              "がありません");
        }
    }
}

constexpr double FlushLevel = 1e-13;

double Flush(double v) { return std::fabs(v) <= FlushLevel ? 0.0 : v; }

// Displacements of 1e-13 or less are the solver's rounding left where
// nothing moves, and are set to 0 where they are: where their kind
// (translations, rotations) moves by no more than that anywhere, or where
// they are within a millionth (AccuracyWarnAbove) of the largest value of
// their kind. A structure that only moves by little more than the cut-off
// (a very stiff one, or one lightly loaded) keeps its small values: they are
// its motion, not rounding.
class DisplacementFlush {
public:
    DisplacementFlush(const SolverResultTables& results, int nodeCount, int deckCase) : m_case(deckCase)
    {
        for (int i = 1; i <= nodeCount; ++i) {
            const double v[3] = {Moved(results, 1, i), Moved(results, 3, i), Moved(results, 5, i)};
            for (int d = 0; d < 3; ++d) {
                const double a = std::fabs(v[d]);
                if (a <= std::numeric_limits<double>::max()) m_largest[Kind(d + 1)] = std::max(m_largest[Kind(d + 1)], a);
            }
        }
    }
    // Whether the value in direction 1 (X), 2 (Z) or 3 (the rotation) is set to 0.
    bool Flushed(double v, int direction) const
    {
        const double a = std::fabs(v);
        if (!(a <= FlushLevel)) return false;
        const double largest = m_largest[Kind(direction)];
        return largest <= FlushLevel || a <= AccuracyWarnAbove * largest;
    }
    double Of(double v, int direction) const { return Flushed(v, direction) ? 0.0 : v; }
    double Largest(int direction) const { return m_largest[Kind(direction)]; }

    // The displacement component of a node in the deck case.
    double Moved(const SolverResultTables& results, int component, int node) const
    {
        return results.SolverNodeResults(component, m_case, node);
    }

private:
    static int Kind(int direction) { return direction < 3 ? 0 : 1; }
    int m_case;
    double m_largest[2] = {0.0, 0.0};
};

// What setting displacements to 0 costs, in the measure of the solver's own
// error: the largest value set to 0 against the largest value of its kind,
// where that kind holds more than such values (at most AccuracyWarnAbove).
struct FlushedShare {
    double share = 0.0;
    int node = 0;       // deck node, from 1
    int direction = 1;  // 1 X, 2 Z, 3 the rotation
};
FlushedShare FlushedShareOf(const SolverResultTables& results, const DisplacementFlush& flush, int nodeCount)
{
    FlushedShare worst;
    for (int i = 1; i <= nodeCount; ++i) {
        const double v[3] = {flush.Moved(results, 1, i), flush.Moved(results, 3, i), flush.Moved(results, 5, i)};
        for (int d = 1; d <= 3; ++d) {
            const double a = std::fabs(v[d - 1]);
            const double largest = flush.Largest(d);
            if (a == 0.0 || largest <= FlushLevel || !flush.Flushed(v[d - 1], d)) continue;
            const double share = a / largest;
            if (share > worst.share) worst = {share, i, d};
        }
    }
    return worst;
}

// End forces of a deck element at one end in the built-in solver's member
// convention (N along the member, Q across it, M counter-clockwise).
struct DeckEnd {
    double N = 0.0, Q = 0.0, M = 0.0;
};
DeckEnd EndI(const SolverResultTables& results, int deckCase, int piece)
{
    const SolverTable& forces = results.SolverBeamForces;
    return {forces(1, deckCase, piece), -forces(3, deckCase, piece), forces(5, deckCase, piece)};
}
DeckEnd EndJ(const SolverResultTables& results, int deckCase, int piece)
{
    const SolverTable& forces = results.SolverBeamForces;
    return {forces(7, deckCase, piece), -forces(9, deckCase, piece), forces(11, deckCase, piece)};
}

int LastPieceOf(const DeckTables& deck, int first)
{
    int p = first;
    for (int guard = 0; deck.DeckElements[p].NextPiece != 0; ++guard) {
        p = deck.DeckElements[p].NextPiece;
        if (p < 1 || p > deck.DeckElementCount || guard > deck.DeckElementCount) {
            throw KorvelError("入力デッキの部材の分割が壊れています");
        }
    }
    return p;
}

int MidPieceOf(const DeckTables& deck, int first)
{
    int p = first;
    const std::vector<DeckElementRec>& pieces = deck.DeckElements;
    while (pieces[p].EndKindI != 2 && pieces[p].EndKindJ != 2 && pieces[p].NextPiece != 0) p = pieces[p].NextPiece;
    return p;
}

bool FreedFromGroup(const DeckTables& deck, int node)
{
    for (const int n : deck.DeckFreedGroupNodes) {
        if (n == node) return true;
    }
    return false;
}

void AddGlobal(double c1, double c2, double c3, double c4, const DeckEnd& f, CaseReactionRec& r)
{
    r.Fx += c1 * f.N + c3 * f.Q;
    r.Fy += c2 * f.N + c4 * f.Q;
    r.M += f.M;
}

// The accuracy the solver measured (FT999.ACC beside its printed output):
// one line per load case of the deck, in deck order.
std::vector<solver::MeasuredAccuracy> MeasuredByTheSolver(int cases)
{
    const fs::path file = solver::AccuracyPath(fs::path(core::AnalysisWorkFolder) / SolverOutputFileName);
    const std::string name = file.filename().string();
    if (!fs::exists(file)) throw KorvelError("外部ソルバーの精度の出力 " + name + " がありません");
    const std::vector<std::string> lines = textfile::ReadLines(file);
    std::vector<solver::MeasuredAccuracy> measured;
    for (int c = 0; c < cases; ++c) {
        const std::optional<solver::MeasuredAccuracy> line =
            c < static_cast<int>(lines.size()) ? solver::ParseAccuracyLine(lines[static_cast<std::size_t>(c)])
                                               : std::nullopt;
        if (!line) throw KorvelError("外部ソルバーの精度の出力 " + name + " を読めません");
        measured.push_back(*line);
    }
    return measured;
}

// Fills load case `loadCase` of the store from case `deckCase` of the
// solver's tables (read already) and takes its measured accuracy.
void Read(SolutionAccuracy& accuracy, const core::AnalysisModelRec& model, const DeckTables& deck,
          const SolverResultTables& results, const solver::MeasuredAccuracy& measured, CaseStore& store,
          int nodeCount, int supportNodeCount, int elementCount, int loadCase, int deckCase)
{
    if (store.CaseDisplacements.Cases() < loadCase || store.CaseDisplacements.Items() < nodeCount ||
        store.CaseForces.Cases() < loadCase || store.CaseForces.Items() < elementCount) {
        throw KorvelError("荷重ケース別の結果の配列が用意されていません");
    }
    std::vector<CaseDispRec> nodes(static_cast<std::size_t>(nodeCount) + 1);
    const DisplacementFlush flush(results, nodeCount, deckCase);
    for (int i = 1; i <= nodeCount; ++i) {
        nodes[i] = {i, flush.Of(flush.Moved(results, 1, i), 1), flush.Of(flush.Moved(results, 3, i), 2),
                    flush.Of(-flush.Moved(results, 5, i), 3)};
    }
    const FlushedShare flushed = FlushedShareOf(results, flush, nodeCount);

    // Member end forces at the node points: whole structure for the
    // reactions, per frame for the store.
    std::vector<DeckEnd> atI(static_cast<std::size_t>(elementCount) + 1), atJ(atI);
    std::vector<CaseForceRec> members(static_cast<std::size_t>(elementCount) + 1);
    const ModelNodeIndex nodeIndex(model);
    for (int i = 1; i <= elementCount; ++i) {
        const int j = LastPieceOf(deck, i);
        const int k = MidPieceOf(deck, i);
        atI[i] = EndI(results, deckCase, i);
        atJ[i] = EndJ(results, deckCase, j);
        const double mid = results.SolverBeamForces(deck.DeckElements[k].EndKindI == 2 ? 5 : 11, deckCase, k);
        int factorIndex = 0;
        const double alpha = ElementFrameFactor(i, nodeIndex, factorIndex);
        CaseForceRec& m = members[i];
        m.Elem = i;
        m.Ni = Flush(CheckedDivide(atI[i].N, alpha));
        m.Qi = Flush(CheckedDivide(atI[i].Q, alpha));
        m.Mi = Flush(CheckedDivide(atI[i].M, alpha));
        m.Nj = Flush(CheckedDivide(atJ[i].N, alpha));
        m.Qj = Flush(CheckedDivide(atJ[i].Q, alpha));
        m.Mj = Flush(CheckedDivide(atJ[i].M, alpha));
        m.Mc = Flush(CheckedDivide(mid, alpha));
    }

    std::vector<CaseReactionRec> slots(static_cast<std::size_t>(supportNodeCount > 0 ? supportNodeCount : 0) + 1);
    for (int p = 1; p <= model.NodeCount; ++p) {
        const core::NodeRec& node = model.Nodes[p];
        const int n = node.Node;
        const bool restrained = node.CodeU >= 1 || node.CodeV >= 1 || node.CodeR >= 1;
        if (!restrained && !IsForcedDispNode(n, model, loadCase) && !FreedFromGroup(deck, n)) continue;

        CaseReactionRec r;
        r.Node = n;
        for (int e = 1; e <= elementCount; ++e) {
            const core::ElementRec& el = model.Elements[e];
            double c1 = 0.0, c2 = 0.0, c3 = 0.0, c4 = 0.0;
            if (el.NodeI == n) {
                MemberDirectionCosines(model, el.NodeI, el.NodeJ, c1, c2, c3, c4);
                AddGlobal(c1, c2, c3, c4, atI[e], r);
            } else if (el.NodeJ == n) {
                MemberDirectionCosines(model, el.NodeI, el.NodeJ, c1, c2, c3, c4);
                AddGlobal(c1, c2, c3, c4, atJ[e], r);
            }
        }
        // Links of same-displacement groups carry the group's horizontal force.
        const int deckNode = DeckNodeNumber(deck, n);
        for (int e = 1; e <= deck.DeckElementCount; ++e) {
            const DeckElementRec& link = deck.DeckElements[e];
            if (link.Elem != 0 || (link.NodeI != deckNode && link.NodeJ != deckNode)) continue;
            const DeckNodeRec& a = deck.DeckNodes[link.NodeI];
            const DeckNodeRec& b = deck.DeckNodes[link.NodeJ];
            const double L = std::hypot(b.X - a.X, b.Y - a.Y);
            const double c = CheckedDivide(b.X - a.X, L, "同一変形の節点が同じ位置にあります");
            const double s = CheckedDivide(b.Y - a.Y, L, "同一変形の節点が同じ位置にあります");
            AddGlobal(c, s, -s, c, link.NodeI == deckNode ? EndI(results, deckCase, e) : EndJ(results, deckCase, e), r);
        }
        for (int l = 1; l <= deck.DeckNodalLoadCount; ++l) {
            const DeckNodalLoadRec& load = deck.DeckNodalLoads[l];
            if (load.DeckNode != deckNode || load.Case != deckCase) continue;
            r.Fx -= load.FX;
            r.Fy -= load.FZ;
            r.M -= -load.MY;
        }
        r.Fx = Flush(r.Fx);
        r.Fy = Flush(r.Fy);
        r.M = Flush(r.M);

        int slot = 0;
        for (int s = 1; s < static_cast<int>(slots.size()); ++s) {
            if (slots[s].Node == n) {
                slot = s;
                break;
            }
        }
        if (slot == 0) {
            for (int s = 1; s < static_cast<int>(slots.size()); ++s) {
                if (slots[s].Node == 0) {
                    slot = s;
                    break;
                }
            }
        }
        if (slot == 0) {
            throw KorvelError("反力を持つ節点（節点番号 " + numtext::ShortForm(n) + "）が支点数を超えました");
        }
        slots[slot] = r;
    }

    // Store only now, so that a failure above leaves the store as it was.
    for (std::size_t s = 1; s < slots.size(); ++s) {
        if (slots[s].Node != 0 && store.ReactionSlot(slots[s].Node) == 0 &&
            store.CaseReactionCount + 1 >= static_cast<int>(store.CaseReactionNodes.size())) {
            throw KorvelError("反力節点の数が節点数を超えました");
        }
    }
    for (int s = 1; s < static_cast<int>(slots.size()); ++s) {
        if (slots[s].Node != 0 && store.CaseReactions.Cases() < loadCase) {
            throw KorvelError("反力の配列が用意されていません");
        }
    }
    for (int i = 1; i <= nodeCount; ++i) store.CaseDisplacements(loadCase, i) = nodes[i];
    for (int i = 1; i <= elementCount; ++i) store.CaseForces(loadCase, i) = members[i];
    for (std::size_t s = 1; s < slots.size(); ++s) {
        if (slots[s].Node == 0) continue;
        const int p = store.AddReactionSlot(slots[s].Node);
        store.CaseReactions(loadCase, p) = slots[s];
    }
    // A value set to 0 was off by its own error before: what it is off by
    // now is at most the two together, stated where the larger is.
    const bool atFlushed = flushed.share > measured.error;
    accuracy.Take(measured.error + flushed.share,
                  NodePositionOfDeckNode(deck, atFlushed ? flushed.node : measured.deckNode),
                  atFlushed ? flushed.direction : measured.direction);
}

}  // namespace

void SolverTable::Dimension(int components, int cases, int items, unsigned kept, Values values)
{
    if (components < 0 || components > static_cast<int>(m_slot.size())) {
        throw KorvelError("外部ソルバーの結果の成分数が正しくありません");
    }
    m_components = components;
    m_cases = cases;
    m_items = items;
    m_slot.fill(-1);
    m_kept = 0;
    for (int c = 0; c < components; ++c) {
        if ((kept >> c & 1u) != 0) m_slot[static_cast<std::size_t>(c)] = m_kept++;
    }
    const std::size_t size = static_cast<std::size_t>(m_kept) * cases * items;
    if (values == Values::Zero) {
        m_values.assign(size, 0.0);
    } else {
        m_values.clear();
        m_values.resize(size);
    }
}

std::size_t SolverTable::Index(int component, int loadCase, int item) const
{
    if (component < 1 || component > m_components || loadCase < 1 || loadCase > m_cases || item < 1 ||
        item > m_items || Slot(component) < 0) {
        throw KorvelError("外部ソルバーの結果の範囲外を参照しました（" + numtext::ShortForm(item) + " 番）");
    }
    return (static_cast<std::size_t>(item - 1) * m_cases + (loadCase - 1)) * m_kept + Slot(component);
}

double* SolverTable::Record(int loadCase, int item)
{
    if (loadCase < 1 || loadCase > m_cases || item < 1 || item > m_items) {
        throw KorvelError("外部ソルバーの結果の範囲外を参照しました（" + numtext::ShortForm(item) + " 番）");
    }
    return m_values.data() + (static_cast<std::size_t>(item - 1) * m_cases + (loadCase - 1)) * m_kept;
}

double& SolverTable::operator()(int component, int loadCase, int item)
{
    return m_values[Index(component, loadCase, item)];
}

double SolverTable::operator()(int component, int loadCase, int item) const
{
    return m_values[Index(component, loadCase, item)];
}

namespace {

// ParseSolverOutput keeping the components of `kept` of each table (its bits
// as SolverTable::Dimension takes them).
void ParseTables(const DeckTables& deck, SolverResultTables& results, int& NN, int& NL, int& NE,
                 const std::array<unsigned, 3>& kept)
{
    int beams = 0, beamCases = 0, boundaryCases = 0;
    const int cases = deck.DeckCaseCount();
    // A deck of several cases has its nodes' records for the model's own
    // nodes only (the nodes the deck added give nothing the program reads).
    int ownNodes = 0;
    while (ownNodes < deck.DeckNodeCount && deck.DeckNodes[ownNodes + 1].Node != 0) ++ownNodes;
    ReadTable(SolverResultTableNames[0], results.SolverNodeResults, 6, kept[0], true, deck.DeckNodeCount,
              cases > 1 ? ownNodes : deck.DeckNodeCount, NN, NL);
    ReadTable(SolverResultTableNames[1], results.SolverBeamForces, 12, kept[1], true, deck.DeckElementCount,
              deck.DeckElementCount, beams, beamCases);
    // The boundary elements' records name their load case where the deck has several.
    ReadTable(SolverResultTableNames[2], results.SolverBoundaryForces, 7, kept[2], cases > 1,
              deck.DeckBoundaryCount, deck.DeckBoundaryCount, NE, boundaryCases);
    for (const int tableCases : {NL, beamCases, boundaryCases}) {
        if (tableCases != cases) {
            throw KorvelError("外部ソルバーの結果の荷重ケース数（" + numtext::ShortForm(tableCases) + "）が入力デッキ（" +
                              numtext::ShortForm(cases) + "）と合いません");
        }
    }
}

}  // namespace

void ParseSolverOutput(const DeckTables& deck, SolverResultTables& results, int& NN, int& NL, int& NE)
{
    constexpr unsigned all = SolverTable::AllComponents;
    ParseTables(deck, results, NN, NL, NE, {all, all, all});
}

void ReadExternalSolverResults(AnalysisRun& run, const core::AnalysisModelRec& model, const DeckTables& deck,
                               SolverResultTables& results, CaseStore& store, int nodeCount, int loadCaseCount,
                               int supportNodeCount, int elementCount, int loadCase)
{
    ReadExternalSolverResults(run, model, deck, results, store, nodeCount, loadCaseCount, supportNodeCount,
                              elementCount, std::vector<int>{loadCase});
}

void ReadExternalSolverResults(AnalysisRun& run, const core::AnalysisModelRec& model, const DeckTables& deck,
                               SolverResultTables& results, CaseStore& store, int nodeCount, int loadCaseCount,
                               int supportNodeCount, int elementCount, const std::vector<int>& loadCases)
{
    (void)loadCaseCount;
    try {
        if (deck.DeckNodeCount < nodeCount || deck.DeckElementCount < elementCount) {
            throw KorvelError("入力デッキがこのモデルのものではありません");
        }
        if (static_cast<int>(loadCases.size()) != deck.DeckCaseCount()) {
            throw KorvelError("入力デッキの荷重ケース数が合いません");
        }
        int NN = 0, NL = 0, NE = 0;
        // Of the results only these are used: the displacements along X and
        // Z and the rotation about Y (components 1, 3, 5), the beams' end
        // forces N, Q and M at both ends (1, 3, 5, 7, 9, 11); nothing of the
        // boundary elements. The rest is read and checked, not kept.
        ParseTables(deck, results, NN, NL, NE, {0x15u, 0x555u, 0u});
        const std::vector<solver::MeasuredAccuracy> measured = MeasuredByTheSolver(NL);
        for (std::size_t k = 0; k < loadCases.size(); ++k) {
            Read(run.AnalysisAccuracy, model, deck, results, measured[k], store, nodeCount, supportNodeCount,
                 elementCount, loadCases[k], static_cast<int>(k) + 1);
        }
    } catch (const KorvelError& e) {
        run.SetStageError("ReadExternalSolverResults", e.what());
    }
}

void MemberDirectionCosines(const core::AnalysisModelRec& model, int nodeI, int nodeJ, double& c1, double& c2,
                            double& c3, double& c4)
{
    double xI = 0.0, yI = 0.0, xJ = 0.0, yJ = 0.0;
    GetNodeXY(model, nodeI, xI, yI);
    GetNodeXY(model, nodeJ, xJ, yJ);
    const double dx = xJ - xI;
    const double dy = yJ - yI;
    const double L = std::sqrt(dx * dx + dy * dy);
    c1 = CheckedDivide(dx, L);
    c2 = CheckedDivide(dy, L);
    c3 = -c2;
    c4 = c1;
}

void RewriteStressFile(AnalysisRun& run, const core::AnalysisModelRec& model)
{
    try {
        run.FtLoadCaseCount = model.LoadCaseCount;
        const fs::path file = fs::path(core::AnalysisWorkFolder) / "FT031";
        const long long count = 7LL * model.LoadCaseCount * model.ElementCount;
        // The file as the member-force stage wrote it last, compared without
        // reading it whole: a rewrite would give the same bytes.
        if (MemberForceFileHoldsLastText(count)) return;
        NumberStream in(file, "FT031", NumberStream::Reading::Whole);
        // The file as the member-force stage wrote it holds each value in its
        // plain form already: a rewrite would give the same bytes.
        if (IsLastMemberForceText(in.Text(), count)) return;
        std::string text;
        text.reserve(static_cast<std::size_t>(std::max(count, 0LL)) * 26);
        for (long long k = 0; k < count; ++k) {
            numtext::AppendPlainForm(text, in.Number());
            text += "\r\n";
        }
        // A file that already holds exactly these lines is left as it is.
        if (text != in.Text()) textfile::WriteBytesAtomic(file, text);
    } catch (const KorvelError& e) {
        run.SetStageError("RewriteStressFile", e.what());
    }
}

}  // namespace korvel::analysis
