// The drawing window's loaders: view records from the work files, design
// ratios from the ratio files.
#include "ui/drawing_window/view_loaders.h"

#include "design/rc/rc_ratio.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/forms/form_items.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "design/steel/steel_ratio.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace korvel::ui::drawing_window {

namespace {

constexpr int kLargestNumber = 99999;
constexpr const char* kReadTitle = "入力ﾌｧｲﾙの読込み";

// The lines of a work file; empty when it is missing.
std::optional<std::vector<std::string>> WorkFileLines(const std::string& name)
{
    const std::filesystem::path file(core::WorkFolder + name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return textfile::ReadLines(file);
}

// The fields of a card line in order, each read by its leading number (a
// field without one is 0). Empty when a field overflows a double.
std::optional<std::vector<double>> Numbers(std::string line, int count)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    try {
        for (int i = 0; i < count; ++i) values.push_back(numtext::Val(core::GetToken(line, ",", true)));
    } catch (const KorvelError&) {
        return std::nullopt;
    }
    return values;
}

// A whole number in range, or empty.
std::optional<int> Whole(double v, int low, int high)
{
    const auto n = numtext::TryRoundInt32(v);
    if (!n || *n < low || *n > high) return std::nullopt;
    return *n;
}

// A restraint code (0 to 4) as its digit.
std::string CodeDigits(int code) { return std::string(1, static_cast<char>('0' + code)); }

void ReadNodes(const std::vector<std::string>& lines)
{
    std::vector<core::ViewNodeRec> nodes(1);
    int largest = 0;
    for (const std::string& line : lines) {
        const auto f = Numbers(line, 7);
        std::optional<int> node, u, v, t;
        if (f) {
            node = Whole((*f)[0], 1, kLargestNumber);
            u = Whole((*f)[3], 0, 4);
            v = Whole((*f)[4], 0, 4);
            t = Whole((*f)[5], 0, 2);
        }
        if (!node || !u || !v || !t || *u == 3 || *v == 3) {
            MsgBox("節点データに異常が有ります", Buttons::Ok, kReadTitle);
            break;
        }
        if (*node > largest) largest = *node;
        if (nodes.size() <= static_cast<std::size_t>(*node)) nodes.resize(static_cast<std::size_t>(*node) + 1);
        core::ViewNodeRec& rec = nodes[static_cast<std::size_t>(*node)];
        rec.Node = *node;
        rec.XY = {0.0, (*f)[1], (*f)[2]};
        rec.Code = CodeDigits(*u) + CodeDigits(*v) + CodeDigits(*t);
        rec.RollerAngle = (*f)[6];
    }
    nodes.resize(static_cast<std::size_t>(largest) + 1);
    core::OpenModelView.Nodes = std::move(nodes);
    core::OpenModelView.NodeCount = largest;
}

void ReadElements(const std::vector<std::string>& lines)
{
    std::vector<core::ViewElementRec> elements(1);
    elements[0].NodeList[0] = 0;
    int largest = 0;
    for (const std::string& line : lines) {
        const auto f = Numbers(line, 6);
        std::optional<int> elem, ni, nj;
        if (f) {
            elem = Whole((*f)[0], 1, kLargestNumber);
            ni = Whole((*f)[1], 1, core::OpenModelView.NodeCount);
            nj = Whole((*f)[2], 1, core::OpenModelView.NodeCount);
        }
        if (!elem || !ni || !nj) {
            MsgBox("要素データに異常が有ります", Buttons::Ok, kReadTitle);
            break;
        }
        if (*elem > largest) largest = *elem;
        if (elements.size() <= static_cast<std::size_t>(*elem)) {
            const std::size_t from = elements.size();
            elements.resize(static_cast<std::size_t>(*elem) + 1);
            for (std::size_t i = from; i < elements.size(); ++i) elements[i].NodeList[0] = 0;
        }
        core::ViewElementRec& rec = elements[static_cast<std::size_t>(*elem)];
        rec = core::ViewElementRec{};
        rec.Elem = *elem;
        rec.NodeList = {2, *ni, *nj};
        // The section number is drawn beside the element.
        rec.Section = numtext::TryRoundInt32((*f)[5]).value_or(0);
    }
    elements.resize(static_cast<std::size_t>(largest) + 1);
    core::OpenModelView.Elements = std::move(elements);
    core::OpenModelView.ElementCount = largest;
}

// The view entry of each model element (by its number), 0 when the view
// has no element of that number.
std::vector<std::size_t> ViewEntriesOfModelElements()
{
    std::unordered_map<int, std::size_t> byNumber;
    const core::ViewRecords& view = core::OpenModelView;
    const std::size_t last =
        std::min(view.Elements.size() - 1, static_cast<std::size_t>(std::max(view.ElementCount, 0)));
    for (std::size_t i = 1; i <= last; ++i) {
        const int number = view.Elements[i].Elem;
        if (number > 0) byNumber.emplace(number, i);
    }
    const int count = std::max(core::CurrentModel.ElementCount, 0);
    std::vector<std::size_t> entries(static_cast<std::size_t>(count) + 1, 0);
    for (int k = 1; k <= count && static_cast<std::size_t>(k) < core::CurrentModel.Elements.size(); ++k) {
        const auto it = byNumber.find(core::CurrentModel.Elements[static_cast<std::size_t>(k)].Elem);
        if (it != byNumber.end()) entries[static_cast<std::size_t>(k)] = it->second;
    }
    return entries;
}

}  // namespace

bool ReadModelForView(int readFlag)
{
    const bool keepNodes = (readFlag & 1) != 0;
    const bool keepElements = (readFlag & 2) != 0;
    if (!keepElements) {
        core::OpenModelView.ElementCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.Elements[0].NodeList[0] = 0;
    }
    if (!keepNodes) {
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        const auto lines = WorkFileLines("NODE");
        if (!lines) return false;
        ReadNodes(*lines);
    }
    if (!keepElements && core::OpenModelView.Nodes.size() > 1) {
        // A new model has no element file yet: no elements.
        const auto lines = WorkFileLines("ELEM");
        if (lines) ReadElements(*lines);
    }
    return true;
}

bool LoadDesignRatios(int kind)
{
    const std::vector<std::size_t> entries = ViewEntriesOfModelElements();
    for (std::size_t i = 1; i < core::OpenModelView.Elements.size(); ++i) {
        if (kind == 0) core::OpenModelView.Elements[i].SteelRatio = {};
        else if (kind == 1) core::OpenModelView.Elements[i].RcRatio = 0;
    }
    if (kind == 0) {
        const auto& ratio = steel::LoadSteelRatiosForDrawing(core::CurrentModel.ElementCount);
        for (std::size_t k = 1; k < entries.size() && k < ratio.Cols(); ++k) {
            if (entries[k] == 0) continue;
            core::ViewElementRec& element = core::OpenModelView.Elements[entries[k]];
            for (std::size_t j = 1; j <= 3; ++j) element.SteelRatio[j] = ratio.At(j, k);
        }
    } else if (kind == 1) {
        const auto& ratio = design::rc::LoadRcRatiosForDrawing(core::CurrentModel.ElementCount);
        for (std::size_t k = 1; k < entries.size() && k < ratio.size(); ++k) {
            // A member that is not satisfied stays below 0; one that ended
            // with an error block was not designed.
            if (entries[k] != 0)
                core::OpenModelView.Elements[entries[k]].RcRatio =
                    design::rc::RcRatioNotSatisfied(ratio[k]) ? ratio[k] : (ratio[k] < 0 ? 0.0 : ratio[k]);
        }
    }
    return true;
}

}  // namespace korvel::ui::drawing_window
