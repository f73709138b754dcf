// Tests of the load-case-by-load-case run and the merge of its results.
#include "analysis/results/merge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

#include "analysis/shared/scratch_files.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::analysis {

namespace {

// True when any one of the three directions carries the code. CollectCaseResults uses it to find
// the nodes coded 3 or 23, whose reactions it works out itself.
bool HasCode(const core::NodeRec& n, int code) { return n.CodeU == code || n.CodeV == code || n.CodeR == code; }

// One non-zero code is enough, so a node with CodeU 0, CodeV 0 and CodeR 1 counts as restrained.
bool IsRestrained(const core::NodeRec& n) { return n.CodeU != 0 || n.CodeV != 0 || n.CodeR != 0; }

// The first `count` values of a work file, in order, read from the file.
std::vector<double> FileValues(const char* name, std::size_t count)
{
    std::vector<double> values;
    values.reserve(count);
    ScratchReader in(name);
    for (std::size_t i = 0; i < count; ++i) values.push_back(in.Number());
    return values;
}

// Negative counts become 0 before the cast. A plain cast of -1 would give the largest std::size_t
// and ruin each offset and size computed from it.
std::size_t Count(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

// Only a shortage is an error. Longer runs pass, because the files may hold more load cases than
// the one being collected.
void RequireValues(std::span<const double> values, std::size_t needed, const char* name)
{
    if (values.size() < needed) throw KorvelError(std::string("ファイル ") + name + " のデータが不足しています");
}

}  // namespace

// A loadCase of 0 or less matches the node's forced displacement in any case; a positive one must
// equal the record's LoadCase. The records are numbered from 1.
bool IsForcedDispNode(int node, const core::AnalysisModelRec& model, int loadCase)
{
    if (model.ForcedDispCount <= 0) return false;
    for (int k = 1; k <= model.ForcedDispCount; ++k) {
        const core::ForcedDispRec& f = model.ForcedDisps[k];
        if (f.Node == node && (loadCase <= 0 || f.LoadCase == loadCase)) return true;
    }
    return false;
}

// Compares the case number exactly, so 0 is no wildcard here as it is in IsForcedDispNode.
bool HasForcedDispInCase(const core::AnalysisModelRec& m, int loadCase)
{
    for (int i = 1; i <= m.ForcedDispCount; ++i) {
        if (m.ForcedDisps[i].LoadCase == loadCase) return true;
    }
    return false;
}

// Code 4 must stand in both U and V, with R either 0 or 1. A node with 4 in one direction only, or
// with another code in R, does not count.
bool HasInclinedRoller(const core::AnalysisModelRec& m)
{
    for (int p = 1; p <= m.NodeCount; ++p) {
        const core::NodeRec& n = m.Nodes[p];
        if (n.CodeU == 4 && n.CodeV == 4 && (n.CodeR == 0 || n.CodeR == 1)) return true;
    }
    return false;
}

// Counts each node at most once: a restrained node in whatever case, any other node only when a
// forced displacement of exactly this load case names it. The result therefore can differ from
// case to case.
int CountSupportNodes(const core::AnalysisModelRec& model, int loadCase)
{
    int count = 0;
    for (int p = 1; p <= model.NodeCount; ++p) {
        const core::NodeRec& n = model.Nodes[p];
        if (IsRestrained(n)) {
            ++count;
            // Skips the search below, which would count a node that is both restrained and
            // displaced a second time.
            continue;
        }
        for (int i = 1; i <= model.ForcedDispCount; ++i) {
            const core::ForcedDispRec& f = model.ForcedDisps[i];
            if (f.LoadCase == loadCase && f.Node == n.Node) {
                ++count;
                // Without this, a node with two forced displacement records in the same case would
                // count twice.
                break;
            }
        }
    }
    return count;
}

void ElementDirectionCosines(const core::AnalysisModelRec& m, int nodeI, int nodeJ, double& c, double& s,
                             double& negS, double& c2)
{
    const core::NodeRec* a = nullptr;
    const core::NodeRec* b = nullptr;
    // Searches by node number, not by position, and takes the first record with that number. It
    // ends as soon as both ends are found.
    for (int p = 1; p <= m.NodeCount && (a == nullptr || b == nullptr); ++p) {
        if (a == nullptr && m.Nodes[p].Node == nodeI) a = &m.Nodes[p];
        if (b == nullptr && m.Nodes[p].Node == nodeJ) b = &m.Nodes[p];
    }
    // When both ends are missing, the message names only node I.
    if (a == nullptr || b == nullptr) {
        throw KorvelError("要素の節点がありません（節点番号 " + numtext::ShortForm(a == nullptr ? nodeI : nodeJ) + "）");
    }
    const double dx = b->X - a->X;
    const double dy = b->Y - a->Y;
    const double L = std::sqrt(dx * dx + dy * dy);
    c = CheckedDivide(dx, L);
    s = CheckedDivide(dy, L);
    negS = -s;
    c2 = c;
}

// Gives spans over the three result files for cases 1 to loadCases, each backed either by values
// still held in memory or by a vector read from the file. Spans of the second kind point into the
// vectors of Read, so they last no longer than that storage.
BuiltInCaseFiles ReadBuiltInCaseFiles(int nodeCount, int elementCount, int supportCount, int loadCases)
{
    BuiltInCaseFiles files;
    const auto take = [&files](const char* name, std::size_t count, int k) -> std::span<const double> {
        // A null result means that no matching values are remembered, and the file itself is read.
        if (const double* remembered = RememberedValuesIn(name, WorkFile(name), count)) return {remembered, count};
        files.Read[k] = FileValues(name, count);
        return files.Read[k];
    };
    // The files hold 3 values per node, 7 per element and 4 per support, for each case. With 10
    // nodes and 2 cases, 60 values are asked of FT021.
    files.Displacements = take("FT021", 3 * Count(nodeCount) * Count(loadCases), 0);
    files.MemberForces = take("FT031", 7 * Count(elementCount) * Count(loadCases), 1);
    files.Reactions = take("FT022", 4 * Count(supportCount) * Count(loadCases), 2);
    return files;
}

// Takes one load case out of the file values and puts it into the store. Node codes and element
// ends come from `m`, but the coordinates that give element directions come from `asRead`. The
// reactions go through a buffer first, because those of some nodes are replaced before they are
// stored.
void CollectCaseResults(CaseStore& store, const core::AnalysisModelRec& m, const core::AnalysisModelRec& asRead,
                        int nodeCount, int /*loadCaseCount*/, int supportCount, int elementCount, int loadCase,
                        const BuiltInCaseFiles& files)
{
    // Must come before the offsets below: they use k - 1, which would wrap round for k = 0.
    if (loadCase < 1) throw KorvelError("荷重ケース番号が範囲外です");
    const std::size_t k = Count(loadCase);
    const std::size_t nodes = Count(nodeCount);
    const std::size_t elements = Count(elementCount);
    const std::size_t supports = Count(supportCount);
    // Cases lie one after the other, so the values must reach to the end of case k. For 4 nodes
    // and case 2, 24 values are needed and the case starts at offset 12.
    RequireValues(files.Displacements, 3 * nodes * k, "FT021");
    RequireValues(files.MemberForces, 7 * elements * k, "FT031");
    RequireValues(files.Reactions, 4 * supports * k, "FT022");

    // The values of case k in the files; the node and force buffers are
    // these spans themselves, copied into the store once nothing can fail.
    const double* const caseDisplacements = files.Displacements.data() + 3 * nodes * (k - 1);
    const double* const caseForces = files.MemberForces.data() + 7 * elements * (k - 1);
    // Numbered from 1 like the supports; element 0 stays unused.
    std::vector<CaseReactionRec> reactionBuffer(supports + 1);
    for (std::size_t j = 1; j <= supports; ++j) {
        // With 3 supports, the record of support 2 in case 2 starts at 4 * (3 * 1 + 1) = 16. Its
        // first value is the node number, held as a double and therefore rounded back to an
        // integer.
        const double* r = &files.Reactions[4 * (supports * (k - 1) + (j - 1))];
        reactionBuffer[j] = {numtext::RoundInt32(r[0]), r[1], r[2], r[3]};
    }

    // Nodes coded 3 or 23 take their reaction from the member end forces at
    // the node, turned into the global directions.
    for (int p = 1; p <= std::min(nodeCount, m.NodeCount); ++p) {
        const core::NodeRec& n = m.Nodes[p];
        if (!HasCode(n, 3) && !HasCode(n, 23)) continue;
        double Fx = 0.0, Fy = 0.0, M = 0.0;
        for (int e = 1; e <= std::min(elementCount, m.ElementCount); ++e) {
            const core::ElementRec& el = m.Elements[e];
            const double* f = caseForces + 7 * static_cast<std::size_t>(e - 1);
            double N = 0.0, Q = 0.0, Me = 0.0;
            if (el.NodeI == n.Node) {
                N = f[0];
                Q = f[1];
                Me = f[2];
            } else if (el.NodeJ == n.Node) {
                N = f[3];
                Q = f[4];
                Me = f[5];
            } else {
                continue;
            }
            double c = 0.0, s = 0.0, negS = 0.0, c2 = 0.0;
            ElementDirectionCosines(asRead, el.NodeI, el.NodeJ, c, s, negS, c2);
            // Turns the end forces from the element's axes to the global ones: Fx = c * N - s * Q
            // and Fy = s * N + c * Q. For an element pointing straight up (c = 0, s = 1), N = 10
            // and Q = 2 give Fx = -2 and Fy = 10. The moment needs no turning. The sums run over
            // all elements that meet at the node.
            Fx += c * N;
            Fy += s * N;
            Fx += negS * Q;
            Fy += c2 * Q;
            M += Me;
        }
        // Replaces the three components read from FT022 and keeps the node number. If no support
        // record names the node, the sums are dropped.
        for (std::size_t j = 1; j <= supports; ++j) {
            if (reactionBuffer[j].Node == n.Node) {
                reactionBuffer[j].Fx = Fx;
                reactionBuffer[j].Fy = Fy;
                reactionBuffer[j].M = M;
                break;
            }
        }
    }

    if (nodes > 0) {
        const std::span<CaseDispRec> row = store.CaseDisplacements.Case(loadCase);
        // A row that is too short is reported through the table's own index check, by asking for
        // its first missing item: a row of 5 for 8 nodes asks for item 6. It also keeps the loop
        // from writing past the span.
        if (row.size() < nodes) store.CaseDisplacements(loadCase, static_cast<int>(row.size()) + 1);  // raises
        for (std::size_t j = 1; j <= nodes; ++j) {
            const double* d = caseDisplacements + 3 * (j - 1);
            // The span counts from 0 while the stored item number counts from 1.
            row[j - 1] = {static_cast<int>(j), d[0], d[1], d[2]};
        }
    }
    if (elements > 0) {
        const std::span<CaseForceRec> row = store.CaseForces.Case(loadCase);
        if (row.size() < elements) store.CaseForces(loadCase, static_cast<int>(row.size()) + 1);  // raises
        for (std::size_t j = 1; j <= elements; ++j) {
            const double* f = caseForces + 7 * (j - 1);
            row[j - 1] = {static_cast<int>(j), f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
        }
    }
    for (std::size_t j = 1; j <= supports; ++j) {
        // Reactions are stored under the slot of their node, not under j, so that a node keeps one
        // slot though its position among the supports may differ between cases.
        const int slot = store.AddReactionSlot(reactionBuffer[j].Node);
        store.CaseReactions(loadCase, slot) = reactionBuffer[j];
    }
}

void CollectCaseResults(CaseStore& store, const core::AnalysisModelRec& model, const core::AnalysisModelRec& asRead,
                        int nodeCount, int loadCaseCount, int supportCount, int elementCount, int loadCase)
{
    // Passes loadCase as the number of cases to read, since nothing after the wanted case is used.
    CollectCaseResults(store, model, asRead, nodeCount, loadCaseCount, supportCount, elementCount, loadCase,
                       ReadBuiltInCaseFiles(nodeCount, elementCount, supportCount, loadCase));
}

namespace {

// The member forces of the store in FT031's order: load case by load case,
// element by element, Ni Qi Mi Nj Qj Mj Mc.
void MergedMemberForces(const CaseStore& store, int loadCaseCount, int elementCount, double* out)
{
    // `out` needs room for loadCaseCount * elementCount * 7 values; nothing here checks it.
    for (int i = 1; i <= loadCaseCount; ++i) {
        for (int j = 1; j <= elementCount; ++j) {
            const CaseForceRec& f = store.CaseForces(i, j);
            *out++ = f.Ni;
            *out++ = f.Qi;
            *out++ = f.Mi;
            *out++ = f.Nj;
            *out++ = f.Qj;
            *out++ = f.Mj;
            *out++ = f.Mc;
        }
    }
}

// Whether two runs of values hold the same bits (a zero's sign included).
bool SameBits(const double* a, const double* b, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k) {
        // Comparing bits also lets a NaN match an identical NaN, which == would not.
        if (std::bit_cast<std::uint64_t>(a[k]) != std::bit_cast<std::uint64_t>(b[k])) return false;
    }
    return true;
}

// The values of the records of a store table (cases 1..cases, items
// 1..items, W values per record as fields(record, out) gives them) that are
// not the built-in run's values of their case: for each case, whether its
// records hold bit for bit the values of `files` for that case (a zero's
// sign included), and the values of the other cases one after the other.
template <std::size_t W, typename Table, typename Fields>
void CasesNotFromFiles(const Table& table, int cases, int items, std::span<const double> files, Fields fields,
                       std::vector<bool>& fromFiles, std::vector<double>& others)
{
    const std::size_t rowLength = W * Count(items);
    // Indexed by case number, so entry 0 is unused.
    fromFiles.assign(Count(cases) + 1, false);
    others.clear();
    double record[W];
    for (int i = 1; i <= cases; ++i) {
        if (items < 1) {
            // Without items rowLength is 0, so the test holds and the case adds nothing to
            // `others`. The table is not touched.
            fromFiles[Count(i)] = files.size() >= rowLength * Count(i);
            continue;
        }
        const auto row = table.Case(i);
        if (row.size() < Count(items)) table(i, static_cast<int>(row.size()) + 1);  // raises: fewer items
        // A case that `files` does not reach to its end counts as different. The pointer then
        // stays at the start, so no address beyond the values is formed.
        bool same = files.size() >= rowLength * Count(i);
        const double* f = files.data() + (same ? rowLength * Count(i - 1) : 0);
        for (std::size_t j = 0; j < Count(items) && same; ++j, f += W) {
            fields(row[j], record);
            same = SameBits(record, f, W);
        }
        fromFiles[Count(i)] = same;
        if (same) continue;
        // The whole row goes into `others` even when a single record differs, because FillCaseRows
        // copies full rows.
        for (std::size_t j = 0; j < Count(items); ++j) {
            fields(row[j], record);
            others.insert(others.end(), record, record + W);
        }
    }
}

// Fills `out` with the rows (rowLength values each) of cases 1..cases: from
// `files` where fromFiles says so, else the next row of `others`.
void FillCaseRows(double* out, int cases, std::size_t rowLength, const std::vector<bool>& fromFiles,
                  std::span<const double> files, const std::vector<double>& others)
{
    // Moves on only for cases not taken from `files`, matching the order in which
    // CasesNotFromFiles appended them. If only case 2 of 3 differs, `others` holds one row, and it
    // goes to the second row of `out`.
    const double* other = others.data();
    for (int i = 1; i <= cases; ++i, out += rowLength) {
        if (fromFiles[Count(i)]) {
            std::copy_n(files.data() + rowLength * Count(i - 1), rowLength, out);
        } else {
            std::copy_n(other, rowLength, out);
            other += rowLength;
        }
    }
}

// The order must stay that of FT021, as CollectCaseResults reads it; otherwise the comparison with
// the file values fails and the merged file is written in the wrong order.
void DispFields(const CaseDispRec& d, double* out)
{
    out[0] = d.U;
    out[1] = d.V;
    out[2] = d.Theta;
}

// Same order as in MergedMemberForces, so both ways of building the member forces give the same
// columns.
void ForceFields(const CaseForceRec& f, double* out)
{
    out[0] = f.Ni;
    out[1] = f.Qi;
    out[2] = f.Mi;
    out[3] = f.Nj;
    out[4] = f.Qj;
    out[5] = f.Mj;
    out[6] = f.Mc;
}

void WriteMergedDisplacements(const CaseStore& store, int nodeCount, int loadCaseCount)
{
    std::vector<double> values;
    values.reserve(Count(loadCaseCount) * Count(nodeCount) * 3);
    for (int i = 1; i <= loadCaseCount; ++i) {
        for (int j = 1; j <= nodeCount; ++j) {
            const CaseDispRec& d = store.CaseDisplacements(i, j);
            values.insert(values.end(), {d.U, d.V, d.Theta});
        }
    }
    WriteValueLines("FT021", values.data(), values.size());
}

// Writes FT022 with four lines per slot and case, then FT022A with the case count, the slot count
// and the node numbers. For 2 cases and nodes 2, 5, 7, FT022A reads 2, 3, 2, 5, 7. It also
// reorders CaseReactionNodes in the store.
void WriteMergedReactions(CaseStore& store, int loadCaseCount)
{
    std::string text;

    // Slots in increasing node number; order[m] is the slot of the m-th
    // smallest node number. Node numbers of the slots are distinct.
    const int n = store.CaseReactionCount;
    std::vector<int> order(static_cast<std::size_t>(n) + 1);
    std::iota(order.begin(), order.end(), 0);
    // Entry 0 is left out of the sort, as slots count from 1. Slots holding nodes 7, 2, 5 give
    // order[1..3] = 2, 3, 1.
    std::sort(order.begin() + 1, order.end(),
              [&](int a, int b) { return store.CaseReactionNodes[a] < store.CaseReactionNodes[b]; });
    std::vector<int> sorted(static_cast<std::size_t>(n) + 1, 0);
    for (int m = 1; m <= n; ++m) sorted[m] = store.CaseReactionNodes[order[m]];
    // From here on, entry m of CaseReactionNodes no longer names slot m of CaseReactions, whose
    // records are not moved. The loop below therefore takes the number at m but the record at
    // order[m].
    std::copy(sorted.begin() + 1, sorted.end(), store.CaseReactionNodes.begin() + 1);

    text.clear();
    for (int i = 1; i <= loadCaseCount; ++i) {
        for (int m = 1; m <= n; ++m) {
            const CaseReactionRec& r = store.CaseReactions(i, order[m]);
            // A case in which the slot's node gave no reaction keeps zeros but
            // still names the node.
            AppendValueLine(text, store.CaseReactionNodes[m]);
            AppendValueLine(text, r.Fx);
            AppendValueLine(text, r.Fy);
            AppendValueLine(text, r.M);
        }
    }
    ReplaceOrdinaryFile(WorkFile("FT022"), text);

    text.clear();
    AppendValueLine(text, loadCaseCount);
    AppendValueLine(text, n);
    for (int m = 1; m <= n; ++m) AppendValueLine(text, store.CaseReactionNodes[m]);
    ReplaceOrdinaryFile(WorkFile("FT022A"), text);
}

}  // namespace

void WriteMergedResults(CaseStore& store, int nodeCount, int loadCaseCount, int /*supportCount*/, int elementCount)
{
    WriteMergedDisplacements(store, nodeCount, loadCaseCount);
    std::vector<double> forces(Count(loadCaseCount) * Count(elementCount) * 7);
    MergedMemberForces(store, loadCaseCount, elementCount, forces.data());
    WriteValueLines("FT031", forces.data(), forces.size());
    WriteMergedReactions(store, loadCaseCount);
}

// Writes FT021, FT022 and FT022A but returns the member forces as a matrix instead of writing
// FT031. Only rows that differ from the built-in values are copied out of the store, and each
// table is given up before its full result is built, which keeps fewer copies in memory at once.
// The caller cannot use the store's displacements and forces afterwards.
CaseMatrix WriteMergedResultsKeepingMemberForces(CaseStore& store, int nodeCount, int loadCaseCount,
                                                 int /*supportCount*/, int elementCount, const BuiltInCaseFiles& files)
{
    const int cases = std::max(loadCaseCount, 0);
    std::vector<bool> fromFiles;
    std::vector<double> others;

    // FT021, read back from the remembered values of the built-in FT021
    // before that file is written.
    CasesNotFromFiles<3>(store.CaseDisplacements, cases, nodeCount, files.Displacements, DispFields, fromFiles, others);
    // Possible only now that fromFiles and `others` together can rebuild each row.
    store.CaseDisplacements.Dimension(0, 0);
    {
        // The block releases `values` before the member forces are gathered.
        const std::size_t rowLength = 3 * Count(nodeCount);
        std::vector<double> values(rowLength * Count(cases));
        FillCaseRows(values.data(), cases, rowLength, fromFiles, files.Displacements, others);
        WriteValueLines("FT021", values.data(), values.size());
    }
    WriteMergedReactions(store, loadCaseCount);

    // Reuses fromFiles and `others`, which the call resets, so the displacement rows must be
    // filled before this point.
    CasesNotFromFiles<7>(store.CaseForces, cases, elementCount, files.MemberForces, ForceFields, fromFiles, others);
    store.CaseForces.Dimension(0, 0);
    // One row per load case and 7 columns per element, the layout FillCaseRows writes without
    // gaps.
    CaseMatrix forces(cases, 7 * std::max(elementCount, 0));
    FillCaseRows(forces.Data(), cases, 7 * Count(elementCount), fromFiles, files.MemberForces, others);
    KeepMemberForcePrecision(forces);
    return forces;
}

// Does the same without built-in values to compare with: everything comes from the store, whose
// displacement and force tables keep their contents.
CaseMatrix WriteMergedResultsKeepingMemberForces(CaseStore& store, int nodeCount, int loadCaseCount,
                                                 int /*supportCount*/, int elementCount)
{
    WriteMergedDisplacements(store, nodeCount, loadCaseCount);
    WriteMergedReactions(store, loadCaseCount);
    // The matrix needs no starting values, because MergedMemberForces writes each of its cells.
    CaseMatrix forces(std::max(loadCaseCount, 0), 7 * std::max(elementCount, 0), CaseMatrix::Unset{});
    MergedMemberForces(store, loadCaseCount, elementCount, forces.Data());
    KeepMemberForcePrecision(forces);
    return forces;
}

}  // namespace korvel::analysis
