// What the back substitution stages of the paged path, DBACK_A and DBACK_B,
// open and close alike: the load cases of FT008, the band of FT009, the rows
// of STIFF by their index SAKUIN, and at the end the displacement file FT021
// with the scratch files of the elimination gone.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/stiff_file.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"

namespace korvel::analysis {

class BackStage {
public:
    // Reads the load-case count of FT008 (FtLoadCaseCount) and the band of
    // FT009, in node slots of `perNode` equations.
    BackStage(AnalysisRun& run, int perNode);
    BackStage(const BackStage&) = delete;
    BackStage& operator=(const BackStage&) = delete;

    int Cases() const { return m_cases; }  // NLC
    int Slots() const { return m_slots; }  // S

    // Opens the `rows` rows of STIFF, each of `rowLength` values, by their
    // index SAKUIN: rowOf(i, row) reads row i.
    const std::function<void(int, std::vector<double>&)>& Rows(int rows, int rowLength);

    // Empties `factors`, closes STIFF and deletes it with SAKUIN, writes the
    // displacements to FT021 and deletes FT013.
    void Finish(PagedFactors& factors, const CaseMatrix& displacements);

private:
    int m_cases;
    int m_slots;
    int m_rowLength = 0;
    std::vector<SakuinEntry> m_index;
    std::optional<StiffReader> m_stiff;
    std::function<void(int, std::vector<double>&)> m_rowOf;
};

}  // namespace korvel::analysis
