// The opening and closing that DBACK_A and DBACK_B share.
#include "analysis/paged/back_stage.h"

#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_records.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/scratch_files.h"

namespace korvel::analysis {

namespace {

// The band of FT009 in node slots.
int BandSlotsOfFt009(int perNode)
{
    PagedNumberReader ft009("FT009");
    return ReadBandSlots(ft009, perNode);
}

}  // namespace

BackStage::BackStage(AnalysisRun& run, int perNode)
    : m_cases(ReadFt008LoadCaseCount(run)), m_slots(BandSlotsOfFt009(perNode))
{
}

const std::function<void(int, std::vector<double>&)>& BackStage::Rows(int rows, int rowLength)
{
    m_rowLength = rowLength;
    m_index = ReadSakuinRows(rows);
    m_stiff.emplace();
    m_rowOf = [this](int i, std::vector<double>& row) { ReadStiffRow(*m_stiff, m_index, i, m_rowLength, row); };
    return m_rowOf;
}

void BackStage::Finish(PagedFactors& factors, const CaseMatrix& displacements)
{
    factors = {};
    m_stiff->Close();
    DeleteWorkFile("SAKUIN");
    DeleteWorkFile("STIFF");
    WriteDisplacementFile(displacements);
    DeleteWorkFile("FT013");
}

}  // namespace korvel::analysis
