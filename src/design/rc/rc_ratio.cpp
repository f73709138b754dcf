#include "design/rc/rc_ratio.h"

#include <filesystem>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/rc/rc_members.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::design::rc {

namespace {

std::filesystem::path RatioFile() { return std::filesystem::path(core::AnalysisWorkFolder + "SIG_RC"); }

void Load() {
    const int count = core::CurrentModel.ElementCount < 0 ? 0 : core::CurrentModel.ElementCount;
    RcRatio.assign(static_cast<std::size_t>(count) + 1, 0.0);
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
        try {
            const std::string field = reader.Text();
            if (!numtext::IsCompleteNumber(field)) return;
            RcRatio[static_cast<std::size_t>(i)] = numtext::Val(field);
        } catch (const KorvelError&) {
            return;
        }
    }
}

void Save() {
    std::vector<std::string> lines;
    const std::size_t rows = RcMembers.empty() ? 0 : RcMembers.size() - 1;
    lines.reserve(rows);
    for (std::size_t i = 1; i <= rows; ++i) lines.push_back(numtext::PlainForm(i < RcRatio.size() ? RcRatio[i] : 0.0));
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

void LoadSaveRcRatio(std::int16_t mode) {
    if (mode == 0)
        Load();
    else
        Save();
}

}  // namespace korvel::design::rc
