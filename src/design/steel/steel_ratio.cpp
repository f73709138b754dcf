#include "design/steel/steel_ratio.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "design/common/ratio_file.h"
#include "design/steel/steel_run.h"
#include "platform/numtext.h"

namespace korvel::steel {

std::filesystem::path SteelRatioFilePath() { return std::filesystem::path(core::AnalysisWorkFolder + "SIG_S"); }

namespace {

void Load(Table2<double>& SteelRatio, int elementCount) {
    const int count = elementCount < 0 ? 0 : elementCount;
    SteelRatio.Resize(4, static_cast<std::size_t>(count) + 1, 0.0);
    for (int i = 1; i <= count; ++i)
        for (int p = 1; p <= 3; ++p) SteelRatio.At(p, i) = SteelRatioNone;
    // The ratios of a run whose listing was made with table rows the files no
    // longer hold are withheld with the listing.
    if (!core::ListingTablesCurrent(core::WithTrailingSlash(core::AnalysisWorkFolder) + SteelListingFileName)) return;
    // Three fields per element; the reading stops after an element with a field
    // that is not a number.
    const auto fields = design::ReadRatioFields(SteelRatioFilePath(), static_cast<std::size_t>(count) * 3);
    for (int i = 1; i <= count; ++i) {
        bool failed = false;
        for (int p = 1; p <= 3; ++p) {
            const auto& field = fields[static_cast<std::size_t>((i - 1) * 3 + (p - 1))];
            if (field)
                SteelRatio.At(p, i) = *field;
            else
                failed = true;
        }
        if (failed) return;
    }
}

void Save(const SteelDesign& steel) {
    const Table2<double>& SteelRatio = steel.SteelRatio;
    std::vector<std::string> lines;
    for (int i = 1; i <= SteelMemberCount(steel.SteelMembers); ++i) {
        for (int p = 1; p <= 3; ++p) {
            const double v = static_cast<std::size_t>(i) < SteelRatio.Cols() && SteelRatio.Rows() > 3
                                 ? SteelRatio.At(p, i)
                                 : -1.0;
            lines.push_back(numtext::PlainForm(v));
        }
    }
    design::WriteRatioFile(SteelRatioFilePath(), lines);
}

}  // namespace

void LoadSaveSteelRatio(SteelDesign& steel, std::int16_t mode) {
    if (mode == 0)
        Load(steel.SteelRatio, steel.Model.ElementCount);
    else
        Save(steel);
}

double PrintedRatio(double ratio) { return numtext::Val(numtext::FormatMask(ratio, "##0.000")); }

Table2<double> LoadSteelRatiosForDrawing(int elementCount) {
    Table2<double> SteelRatio;
    Load(SteelRatio, elementCount);
    for (std::size_t i = 1; i < SteelRatio.Cols(); ++i) {
        for (std::size_t p = 1; p <= 3; ++p) {
            double& value = SteelRatio.At(p, i);
            if (value < 0) {
                value = p == 1 ? 0.0 : SteelRatio.At(p - 1, i);
                continue;
            }
            // The bands judge the ratio the listing prints: σ/f 0.99953
            // printed 1.000 (≧ 1.0 → NG) is drawn as a member at 1.0.
            value = PrintedRatio(value);
        }
    }
    return SteelRatio;
}

}  // namespace korvel::steel
