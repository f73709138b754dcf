// Reading the files of DMATRIX back.
#include "analysis/paged/paged_records.h"

#include "analysis/paged/paged_stages.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "platform/error.h"

namespace korvel::analysis {

int ReadFt008LoadCaseCount(AnalysisRun& run)
{
    int first = 0;
    {
        // The reader lives only in this inner block, so it is destroyed before TakeLoadCaseCount
        // can throw.
        PagedNumberReader ft008("FT008");
        first = ft008.Integer();
    }
    return TakeLoadCaseCount(run, first);
}

int ReadBandSlots(PagedNumberReader& ft009, int perNode)
{
    // Discarded, but it must be read to reach the band width; the reader is then left at the first
    // record.
    ft009.Integer();  // element count
    const int W = ft009.Integer();
    // With perNode 3, W = 12 gives 4 slots, while 0 or 13 is refused, so the division below is
    // exact.
    if (W <= 0 || W % perNode != 0) throw KorvelError("ファイル FT009 のバンド幅(" + NumberText(W) + ")が正しくありません");
    return W / perNode;
}

void CheckBandSlots(int slots)
{
    if (slots > MaxPagedBandNodes) {
        throw KorvelError("要素の両端の節点が節点データの並びで離れすぎています（" + NumberText(slots) + " 節点、上限 " +
                          NumberText(MaxPagedBandNodes) + "）。節点データを並べ替えてください");
    }
}

std::vector<int> ReadRecordCounts(int nodeCount)
{
    std::vector<int> counts(static_cast<std::size_t>(nodeCount) + 1, 0);
    PagedNumberReader ft011("FT011");
    for (int p = 1; p <= nodeCount; ++p) {
        counts[static_cast<std::size_t>(p)] = ft011.Integer();
        if (counts[static_cast<std::size_t>(p)] < 0) throw KorvelError("ファイル FT011 のレコード数が負です");
    }
    return counts;
}

// Values carry no record marker: a `cases` other than the one DMATRIX wrote with would shift every
// later record.
void ReadPagedRecord(PagedNumberReader& in, PagedRecord& rec, int nodeCount, int cases)
{
    rec.posI = in.Integer();
    rec.posJ = in.Integer();
    for (const int p : {rec.posI, rec.posJ}) {
        if (p < 1 || p > nodeCount) {
            throw KorvelError("ファイル FT009 の節点位置(" + NumberText(p) + ")が範囲外です");
        }
    }
    for (int& code : rec.codes) code = in.Integer();
    for (int& group : rec.groups) group = in.Integer();
    // Same order as WriteRecord, the upper triangle column by column: K(1,1), K(1,2), K(2,2),
    // K(1,3) and so on.
    for (int c = 1; c <= 6; ++c) {
        for (int r = 1; r <= c; ++r) {
            rec.K(r, c) = in.Number();
            rec.K(c, r) = rec.K(r, c);
        }
    }
    // The load case runs fastest: with 2 cases there are 12 values, and direction 2 starts at
    // index 2.
    rec.loads.resize(static_cast<std::size_t>(6 * cases));
    for (double& f : rec.loads) f = in.Number();
}

}  // namespace korvel::analysis
