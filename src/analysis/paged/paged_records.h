// What the paged stages read back of DMATRIX's files: the load-case count of
// FT008, the head and the element and spring records of FT009, and the record
// counts of FT011.
#pragma once

#include <vector>

#include "analysis/paged/paged_files.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/member_stiffness.h"

namespace korvel::analysis {

// One element or spring record of FT009 as the elimination reads it.
struct PagedRecord {
    int posI = 0;
    int posJ = 0;
    int codes[6] = {};   // restraint codes of end I (3), then of end J (3)
    int groups[2] = {};  // same-displacement group numbers of the two ends
    Matrix6 K;           // α·K in global axes, both triangles
    std::vector<double> loads;  // f(d, lc) at (d − 1)·cases + (lc − 1)
};

// Opens FT008 for its first value, the load-case count, and hands it to
// TakeLoadCaseCount (FtLoadCaseCount; a negative count raises KorvelError).
int ReadFt008LoadCaseCount(AnalysisRun& run);

// Reads the head of FT009: the element count (not used by the stages) and the
// band width W, which must be a positive multiple of `perNode`, the equations
// per node slot (3, or 2 with same-displacement groups). Returns the number
// of node slots S = W / perNode.
int ReadBandSlots(PagedNumberReader& ft009, int perNode);

// Refuses a band of more than MaxPagedBandNodes node slots: the message asks
// for the nodes to be reordered.
void CheckBandSlots(int slots);

// FT011: the number of FT009 records of every node step 1..nodeCount (entry 0
// unused). A negative count raises KorvelError.
std::vector<int> ReadRecordCounts(int nodeCount);

// Reads the next record of FT009 (head, 21 stiffness values mirrored into
// both triangles, 6 × cases load entries). End positions outside
// 1..nodeCount raise KorvelError.
void ReadPagedRecord(PagedNumberReader& in, PagedRecord& rec, int nodeCount, int cases);

}  // namespace korvel::analysis
