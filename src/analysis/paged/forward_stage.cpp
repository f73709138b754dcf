// The opening and closing that DFORWARA and DFORWARB share.
#include "analysis/paged/forward_stage.h"

#include "analysis/paged/paged_records.h"
#include "core/model.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

// The model's load-case count, taken as the stage's (FtLoadCaseCount).
int TakeModelCases(AnalysisRun& run)
{
    const int NLC = run.Model().LoadCaseCount;
    run.FtLoadCaseCount = NLC;
    if (NLC < 0) throw KorvelError("荷重ケース数(" + NumberText(NLC) + ")が正しくありません");
    return NLC;
}

// The band of FT009 in node slots, refused past MaxPagedBandNodes.
int CheckedBandSlots(PagedNumberReader& ft009, int perNode)
{
    const int S = ReadBandSlots(ft009, perNode);
    CheckBandSlots(S);
    return S;
}

}  // namespace

ForwardStage::ForwardStage(AnalysisRun& run, int perNode)
    : m_nodes(run.Model().NodeCount),
      m_cases(TakeModelCases(run)),
      m_perNode(perNode),
      m_ft009("FT009"),
      m_slots(CheckedBandSlots(m_ft009, perNode))
{
}

void ForwardStage::BeginRows(int rowLength, PagedFactors& factors)
{
    m_rowLength = rowLength;
    m_counts = ReadRecordCounts(m_nodes);
    PagedTextWriter("SAKUIN").Close();
    m_stiff.emplace();
    m_index.reserve(static_cast<std::size_t>(m_perNode * m_nodes));
    factors = {};
}

RecordSource ForwardStage::Records()
{
    return [this](PagedRecord& record) { ReadPagedRecord(m_ft009, record, m_nodes, m_cases); };
}

std::function<void(const std::vector<double>&)> ForwardStage::Rows()
{
    return [this](const std::vector<double>& row) { m_index.push_back(m_stiff->WriteRow(row.data(), m_rowLength)); };
}

std::optional<std::string> ForwardStage::EndRows(std::optional<std::string> unstable)
{
    m_stiff->Close();
    if (!unstable) WriteSakuin(m_index);
    return unstable;
}

}  // namespace korvel::analysis
