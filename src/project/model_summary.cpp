// The model summary texts, the thumbnail data and display settings, and
// reading a model for them without touching the open model's records.
#include "project/model_summary.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "analysis/input/reader.h"
#include "core/fileops.h"
#include "core/model.h"
#include "platform/numtext.h"

namespace korvel::project {

namespace fs = std::filesystem;

namespace {

std::string Digits(int value, int width)
{
    std::string text = numtext::FormatMask(value, std::string(static_cast<std::size_t>(width), '0'));
    return text;
}

// A count in a digit-placeholder format: no fill, nothing for 0.
std::string Count(int value, const char* mask) { return numtext::FormatMask(value, mask); }

// Six hexadecimal digits of a colour number.
std::string Hex6(unsigned value)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text(6, '0');
    // Filled from the right, lowest four bits first: 255 sets the last two places to F and leaves
    // the rest at 0, giving "0000FF". Bits above the lowest 24 are dropped.
    for (int i = 5; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// The entries 1..count that the array really holds.
template <typename Rec>
int UsableCount(const std::vector<Rec>& array, int count)
{
    // Entry 0 is unused, so an array of 4 holds entries 1 to 3 and a count of 5 is cut to 3. An
    // empty array gives -1 here and a count may be negative; both end as 0.
    return std::max(0, std::min(count, static_cast<int>(array.size()) - 1));
}

// Entries 1..count copied, entry 0 empty; returns the count copied.
template <typename Rec>
int CopyEntries(const std::vector<Rec>& from, int count, std::vector<Rec>& to)
{
    const int n = UsableCount(from, count);
    to.assign(1, Rec{});
    // The range is half open, so n + 1 takes in entry n. With an empty source even begin() + 1
    // would lie outside the array, hence the test.
    if (n > 0) to.insert(to.end(), from.begin() + 1, from.begin() + n + 1);
    return n;
}

}  // namespace

ThumbnailDisplay SetThumbnailDisplay()
{
    ThumbnailDisplay display;
    // The empty first string keeps entry 0 unused, so the position of a line in this list is its
    // display line number; inserting one shifts those after it.
    display.ModelDisplayLines = {
        "",
        "節点番号,ＭＳ ゴシック(8pt),&H" + Hex6(0) + ",OFF",
        "要素番号,ＭＳ ゴシック(8pt),,OFF",
        "節点,1dot,,&H" + Hex6(0) + ",OFF",
        "要素,1dot,実線,&H00FF00,ON",
        "節点荷重,1dot,実線,&H" + Hex6(255) + ",ON",
        "要素荷重,1dot,実線,&H" + Hex6(255) + ",ON",
        "節点荷重,ＭＳ ゴシック(8pt),,ON",
        "断面番号,ＭＳ ゴシック(8pt),,ON,1",
    };
    // Single-precision limits: no node lies outside.
    display.DisplayRangeMin = {-3.402823E+38, -3.402823E+38};
    display.DisplayRangeMax = {3.402823E+38, 3.402823E+38};
    display.DisplayRangeMode = "1";
    return display;
}

// Counts are cut to what the model's arrays hold before anything is sized or indexed, so a count
// larger than its array does not lead to a read past the end.
ThumbnailData ThumbnailOf(const core::AnalysisModelRec& model)
{
    ThumbnailData data;
    data.NodeCount = UsableCount(model.Nodes, model.NodeCount);
    data.Nodes.assign(static_cast<std::size_t>(data.NodeCount) + 1, core::ViewNodeRec{});
    for (int i = 1; i <= data.NodeCount; ++i) {
        const core::NodeRec& n = model.Nodes[static_cast<std::size_t>(i)];
        core::ViewNodeRec& v = data.Nodes[static_cast<std::size_t>(i)];
        v.Node = n.Node;
        // Entry 0 is filler here too: x stands at 1 and y at 2.
        v.XY = {0.0, n.X, n.Y};
        v.Code = numtext::FormatPattern("#", n.CodeU) + numtext::FormatPattern("#", n.CodeV) +
                 numtext::FormatPattern("#", n.CodeR);
        v.RollerAngle = n.RollerAngle;
    }
    data.ElementCount = UsableCount(model.Elements, model.ElementCount);
    data.Elements.assign(static_cast<std::size_t>(data.ElementCount) + 1, core::ViewElementRec{});
    for (int i = 1; i <= data.ElementCount; ++i) {
        const core::ElementRec& e = model.Elements[static_cast<std::size_t>(i)];
        core::ViewElementRec& v = data.Elements[static_cast<std::size_t>(i)];
        v.Elem = e.Elem;
        v.Section = e.Section;
        // The number of nodes comes first, then the two end nodes at 1 and 2.
        v.NodeList = {2, e.NodeI, e.NodeJ};
    }
    data.NodalLoadCount = CopyEntries(model.NodalLoads, model.NodalLoadCount, data.NodalLoads);
    data.ElementLoadCount = CopyEntries(model.MemberLoads, model.MemberLoadCount, data.ElementLoads);
    return data;
}

// Types 1 and 2 share the analysis text and differ in the same-displacement text. Type 3 leaves
// the latter empty and an unknown type leaves both empty, but the number of lines stays the same.
std::string SummaryInfoText(const std::string& modelFile, const std::string& date, std::int16_t analysisType)
{
    std::string analysis;
    std::string same;
    switch (analysisType) {
    case 1: analysis = "平面解析"; same = "なし"; break;
    case 2: analysis = "平面解析"; same = "あり"; break;
    case 3: analysis = "平面格子解析"; break;
    default: break;
    }
    return std::string() + "\r\n" + modelFile + "\r\n" + date + "\r\n" + analysis + "\r\n" + "同一変形" + same;
}

// The counts are the model's own, not cut to the arrays as in ThumbnailOf. Same-displacement
// groups count for type 2 alone: a type 1 model with 3 groups is shown like one with 0.
std::string SummaryDetailText(const core::AnalysisModelRec& model)
{
    std::string text;
    text += "節点     : " + Count(model.NodeCount, "####") + "\r\n";
    text += "要素     : " + Count(model.ElementCount, "####") + "\r\n";
    text += "断面     : " + Count(model.SectionCount, "####") + "\r\n";
    text += "荷重ｹｰｽ  : " + Count(model.LoadCaseCount, "##") + "\r\n";
    text += "剛域指定 : " + Count(model.RigidZoneCount, "##") + "\r\n";
    text += "節点ばね : " + Count(model.SpringCount, "##") + "\r\n";
    // The groups the analysis uses: only a frame with same-displacement
    // groups has any.
    text += "同一変形 : " + Count(model.AnalysisType == 2 ? model.SameDispCount : 0, "##") + "\r\n";
    text += "フレーム倍率 : " + Count(model.FrameFactorCount, "##") + "\r\n";
    return text;
}

std::optional<std::string> FileDateText(const std::string& path)
{
    std::error_code error;
    const fs::file_time_type stamp = fs::last_write_time(core::FsPath(path), error);
    if (error) return std::nullopt;
    // File times run on a clock of their own, so the stamp is moved to the system clock before it
    // can become a time_t.
    const auto system = std::chrono::file_clock::to_sys(stamp);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give "2024/03/05".
    return Digits(local.tm_year + 1900, 4) + "/" + Digits(local.tm_mon + 1, 2) + "/" + Digits(local.tm_mday, 2);
}

std::optional<ModelSummary> ReadModelSummary(const std::string& path, const std::string& modelFile)
{
    if (!core::FileExists(path)) return std::nullopt;
    ModelSummary summary;
    {
        analysis::AnalysisInputResult result = analysis::ReadAnalysisInput(path, false);
        if (!result.Read) return std::nullopt;
        // The model is moved out, so the result must not be used for it after this. The texts and
        // drawing data below are built from summary.Model and have to wait for this step.
        summary.Model = std::move(result.AsRead);
        core::EnlargeToCapacity(summary.Model);
    }
    const std::optional<std::string> date = FileDateText(path);
    if (!date) return std::nullopt;
    summary.Info = SummaryInfoText(modelFile, *date, summary.Model.AnalysisType);
    summary.Detail = SummaryDetailText(summary.Model);
    summary.Thumbnail = ThumbnailOf(summary.Model);
    return summary;
}

}  // namespace korvel::project
