// The analysed model of the results on show.
#include "analysis/analysed_model.h"

#include <utility>

#include "analysis/input/reader.h"
#include "core/result_set.h"
#include "core/text_digest.h"

namespace korvel::analysis {

namespace {

// The last model read for a view, by the digest of its bytes: a view opened
// again on the same results reads nothing again.
struct ReadModel {
    core::ContentDigest bytes;
    core::AnalysisModelRec model;
};

std::optional<ReadModel>& LastRead()
{
    static std::optional<ReadModel> last;
    return last;
}

}  // namespace

std::optional<core::AnalysisModelRec> AnalysedModel()
{
    if (!core::ResultsAreCurrent()) return std::nullopt;
    // Current results are those of the work files' bytes: the stamp says so.
    const std::string bytes = core::CurrentModelBytes();
    core::TextDigest digest;
    digest.Add(bytes);
    const core::ContentDigest read = digest.Value();
    std::optional<ReadModel>& last = LastRead();
    if (!last || !(last->bytes == read)) last = ReadModel{read, ModelRecordOf(bytes)};
    return last->model;
}

}  // namespace korvel::analysis
