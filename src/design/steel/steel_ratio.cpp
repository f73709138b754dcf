#include "design/steel/steel_ratio.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::steel {

namespace {

std::filesystem::path RatioFile() { return std::filesystem::path(core::AnalysisWorkFolder + "SIG_S"); }

void Load() {
    const int count = core::CurrentModel.ElementCount < 0 ? 0 : core::CurrentModel.ElementCount;
    SteelRatio.Resize(4, static_cast<std::size_t>(count) + 1, 0.0);
    for (int i = 1; i <= count; ++i)
        for (int p = 1; p <= 3; ++p) SteelRatio.At(p, i) = -1;
    const auto file = RatioFile();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    textfile::FieldReader reader;
    try {
        reader = textfile::FieldReader(textfile::ReadLines(file));
    } catch (const KorvelError&) {
        return;
    }
    for (int i = 1; i <= count; ++i) {
        bool failed = false;
        for (int p = 1; p <= 3; ++p) {
            try {
                const std::string field = reader.Text();
                if (numtext::IsCompleteNumber(field))
                    SteelRatio.At(p, i) = numtext::Val(field);
                else
                    failed = true;
            } catch (const KorvelError&) {
                failed = true;
            }
        }
        if (failed) return;
    }
}

void Save() {
    std::vector<std::string> lines;
    for (int i = 1; i <= SteelMemberCount(); ++i) {
        for (int p = 1; p <= 3; ++p) {
            const double v = static_cast<std::size_t>(i) < SteelRatio.Cols() && SteelRatio.Rows() > 3
                                 ? SteelRatio.At(p, i)
                                 : -1.0;
            lines.push_back(numtext::PlainForm(v));
        }
    }
    try {
        textfile::WriteLinesAtomic(RatioFile(), lines);
    } catch (const KorvelError& e) {
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), design::FileErrorNumber);
    } catch (const std::filesystem::filesystem_error& e) {
        throw KorvelError(std::string(e.what()), design::FileErrorNumber);
    }
}

}  // namespace

void LoadSaveSteelRatio(std::int16_t mode) {
    if (mode == 0)
        Load();
    else
        Save();
}

}  // namespace korvel::steel
