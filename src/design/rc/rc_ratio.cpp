#include "design/rc/rc_ratio.h"

#include <filesystem>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "design/common/ratio_file.h"
#include "design/rc/rc_members.h"
#include "platform/numtext.h"

namespace korvel::design::rc {

namespace {

std::filesystem::path RatioFile() { return std::filesystem::path(core::AnalysisWorkFolder + "SIG_RC"); }

void Load() {
    const int count = core::CurrentModel.ElementCount < 0 ? 0 : core::CurrentModel.ElementCount;
    RcRatio.assign(static_cast<std::size_t>(count) + 1, 0.0);
    const auto fields = design::ReadRatioFields(RatioFile(), static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const auto& field = fields[static_cast<std::size_t>(i - 1)];
        if (!field) return;
        RcRatio[static_cast<std::size_t>(i)] = *field;
    }
}

void Save() {
    std::vector<std::string> lines;
    const std::size_t rows = RcMembers.empty() ? 0 : RcMembers.size() - 1;
    lines.reserve(rows);
    for (std::size_t i = 1; i <= rows; ++i) lines.push_back(numtext::PlainForm(i < RcRatio.size() ? RcRatio[i] : 0.0));
    design::WriteRatioFile(RatioFile(), lines);
}

}  // namespace

void LoadSaveRcRatio(std::int16_t mode) {
    if (mode == 0)
        Load();
    else
        Save();
}

const std::vector<double>& LoadRcRatiosForDrawing() {
    Load();
    return RcRatio;
}

}  // namespace korvel::design::rc
