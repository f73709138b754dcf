// What the forward elimination stages of the paged path, DFORWARA and
// DFORWARB, open and close alike: the model's load cases, the band of FT009
// and its records, the record counts of FT011, and the reduced rows that go
// to STIFF with their index SAKUIN.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_files.h"
#include "analysis/paged/stiff_file.h"
#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

class ForwardStage {
public:
    // Takes the model's load-case count (FtLoadCaseCount; a negative one
    // raises KorvelError) and reads the head of FT009: its band, in node
    // slots of `perNode` equations, refused past MaxPagedBandNodes slots.
    ForwardStage(AnalysisRun& run, int perNode);
    ForwardStage(const ForwardStage&) = delete;
    ForwardStage& operator=(const ForwardStage&) = delete;

    int Cases() const { return m_cases; }  // NLC
    int Slots() const { return m_slots; }  // S

    // Reads the record counts of FT011, begins SAKUIN and STIFF empty for
    // rows of `rowLength` values, and empties `factors`.
    void BeginRows(int rowLength, PagedFactors& factors);
    const std::vector<int>& Counts() const { return m_counts; }
    // The records of FT009 in turn.
    RecordSource Records();
    // Each reduced row to STIFF, its entry to the index.
    std::function<void(const std::vector<double>&)> Rows();
    // Closes STIFF and writes SAKUIN, which stays empty where the elimination
    // found the structure unstable (`unstable`, handed back).
    std::optional<std::string> EndRows(std::optional<std::string> unstable);

private:
    int m_nodes;
    int m_cases;
    int m_perNode;
    PagedNumberReader m_ft009;
    int m_slots;
    int m_rowLength = 0;
    std::vector<int> m_counts;
    std::optional<StiffWriter> m_stiff;
    std::vector<SakuinEntry> m_index;
};

}  // namespace korvel::analysis
