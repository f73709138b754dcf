/*
 * Moves the design ratios between memory, where entry 0 is unused, and SIG_RC, whose first line
 * belongs to element 1. The member list and the drawing read through the same Load, so both see
 * the same values, with 0 wherever the file gives none.
 */
#include "design/rc/rc_ratio.h"

#include <filesystem>
#include <string>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "design/common/ratio_file.h"
#include "design/rc/rc_run.h"
#include "platform/numtext.h"

namespace korvel::design::rc {

std::filesystem::path RcRatioFilePath() { return std::filesystem::path(core::AnalysisWorkFolder + "SIG_RC"); }

namespace {

std::vector<double> Load(int elementCount) {
    const int count = elementCount < 0 ? 0 : elementCount;
    // Three elements give four entries; a negative count is taken as none and gives entry 0 alone.
    std::vector<double> ratio(static_cast<std::size_t>(count) + 1, 0.0);
    // The ratios of a listing that is not vouched for (its stamp missing) are
    // withheld with it.
    if (!core::ListingTablesCurrent(core::WithTrailingSlash(core::AnalysisWorkFolder) + RcListingFileName)) return ratio;
    const auto fields = design::ReadRatioFields(RcRatioFilePath(), static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const auto& field = fields[static_cast<std::size_t>(i - 1)];
        // A line is tied to its element by position only, so nothing after a gap is used.
        if (!field) break;
        ratio[static_cast<std::size_t>(i)] = *field;
    }
    return ratio;
}

void Save(const RcDesign& design) {
    const std::vector<double>& ratio = design.RcRatio;
    std::vector<std::string> lines;
    // The empty case is tested first because size() - 1 would wrap round to a huge row count.
    const std::size_t rows = design.RcMembers.empty() ? 0 : design.RcMembers.size() - 1;
    lines.reserve(rows);
    for (std::size_t i = 1; i <= rows; ++i) lines.push_back(numtext::PlainForm(i < ratio.size() ? ratio[i] : 0.0));
    design::WriteRatioFile(RcRatioFilePath(), lines);
}

}  // namespace

// Loading replaces the whole RcRatio and sizes it by Model.ElementCount, whereas saving counts the
// rows of RcMembers.
void LoadSaveRcRatio(RcDesign& design, std::int16_t mode) {
    if (mode == 0)
        design.RcRatio = Load(design.Model.ElementCount);
    else
        Save(design);
}

std::vector<double> LoadRcRatiosForDrawing(int elementCount) { return Load(elementCount); }

}  // namespace korvel::design::rc
