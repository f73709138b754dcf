// The model summary of the browser: the information and detail texts of a
// model file, the thumbnail's drawing data and its fixed display settings.
// Reading a model for its summary changes none of the shared model records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/view_data.h"

namespace korvel::project {

// The thumbnail's own drawing arrays (entry 0 unused, like the shared ones).
using ThumbnailData = core::ViewRecords;

// The thumbnail's display settings: display lines 1 to 8 (entry 0 unused)
// and the display range.
struct ThumbnailDisplay {
    std::vector<std::string> ModelDisplayLines;
    std::array<double, 2> DisplayRangeMin{};
    std::array<double, 2> DisplayRangeMax{};
    std::string DisplayRangeMode;
};

ThumbnailDisplay SetThumbnailDisplay();

// The drawing data of a model: nodes with their restraint digits and roller
// angle, elements, nodal and member loads.
ThumbnailData ThumbnailOf(const core::AnalysisModelRec& model);

// The information box: an empty line, the model file name, the date, the
// analysis text and "同一変形" with its text, joined by CR LF.
std::string SummaryInfoText(const std::string& modelFile, const std::string& date, std::int16_t analysisType);
// The detail box: eight lines of a label and a count, each ending in CR LF.
std::string SummaryDetailText(const core::AnalysisModelRec& model);

// The last-modified date of a file as "yyyy/mm/dd" (local time), or nothing
// when the file cannot be dated.
std::optional<std::string> FileDateText(const std::string& path);

struct ModelSummary {
    std::string Info;
    std::string Detail;
    ThumbnailData Thumbnail;
    core::AnalysisModelRec Model;
};

// The summary of the model file at `path` (its file name `modelFile` on the
// second line), or nothing when the file is missing or cannot be dated. The
// shared model records and the unit variables are the same afterwards as
// before.
std::optional<ModelSummary> ReadModelSummary(const std::string& path, const std::string& modelFile);

}  // namespace korvel::project
