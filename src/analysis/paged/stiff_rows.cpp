// Reading the reduced rows of STIFF back.
#include "analysis/paged/stiff_rows.h"

#include "analysis/shared/solver_tables.h"
#include "platform/error.h"

namespace korvel::analysis {

std::vector<SakuinEntry> ReadSakuinRows(int rows)
{
    std::vector<SakuinEntry> index = ReadSakuin();
    if (static_cast<int>(index.size()) != rows) {
        throw KorvelError("ファイル SAKUIN の行数(" + NumberText(static_cast<long long>(index.size())) +
                          ")が方程式の数(" + NumberText(rows) + ")と合いません");
    }
    return index;
}

void ReadStiffRow(StiffReader& stiff, const std::vector<SakuinEntry>& index, int rowNumber, int valueCount,
                  std::vector<double>& row)
{
    const SakuinEntry& entry = index[static_cast<std::size_t>(rowNumber - 1)];
    if (entry.valueCount != valueCount) {
        throw KorvelError("ファイル SAKUIN の " + NumberText(rowNumber) + " 番目の値の数が正しくありません");
    }
    stiff.ReadRow(entry, row);
}

void RowIntegerFault(int rowNumber)
{
    throw KorvelError("ファイル STIFF の " + NumberText(rowNumber) + " 番目の行が正しくありません");
}

StiffRowHead ReadRowHead(const double* row, int slots, int perNode, int nodeCount, int rowNumber)
{
    StiffRowHead head;
    head.position = RowInteger(row[static_cast<std::size_t>(slots)], rowNumber);
    head.direction = RowInteger(row[static_cast<std::size_t>(slots + 1)], rowNumber);
    head.code = RowInteger(row[static_cast<std::size_t>(slots + 2)], rowNumber);
    if (head.position < 1 || head.position > nodeCount || head.direction < 1 || head.direction > perNode) {
        RowIntegerFault(rowNumber);
    }
    return head;
}

void SubtractBandTerms(const double* row, int slots, int perNode, const StiffRowHead& head,
                       int nodeCount, int rowNumber, const std::vector<double>& X, int cases, double* xe)
{
    ForEachBandTerm(row, slots, perNode, head, nodeCount, rowNumber, [&](const BandTerm& term) {
        const double* xq = &X[static_cast<std::size_t>(term.index) * cases];
        SubtractMultiple(xe, xq, row[static_cast<std::size_t>(term.at)], cases);
    });
}

}  // namespace korvel::analysis
