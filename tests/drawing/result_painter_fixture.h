// The stage of the result-painter tests: member 1 from node 1 (0, 0) to
// node 2 (4, 0) in the window −1..5 by −3..3 at 0.01 m per twip (node 1 at
// (100, 300) and node 2 at (500, 300) on the surface), the default result
// settings (5 mm diagrams, one decimal), one load case, and the results
// drawn (their nodes, displacements and member forces) made by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "core/model.h"
#include "core/printer.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "drawing/result_painters.h"
#include "platform/ui_port.h"

namespace korvel::drawing::testing {

using Kind = RecordingSurface::Kind;
using Op = RecordingSurface::Op;

// 5 mm on the page: Int(5 × 56.7 + 0.5) twips.
inline constexpr double kFullLength = 284;

struct Point {
    double x, y;
};

// The results the painters under test draw.
inline core::ResultDrawingData Results;

// The nodes of the results in the order given (number, X, Y), all in the
// display range.
inline void Nodes(ViewFormVars& host, std::initializer_list<std::array<double, 3>> nodes)
{
    Results.Nodes.assign(1, core::NodeRec{});
    std::vector<int> numbers{0};
    host.NodeInDisplayRange.assign(kMaxNodeNumber + 1, false);
    for (const auto& n : nodes) {
        core::NodeRec r;
        r.Node = static_cast<int>(n[0]);
        r.X = n[1];
        r.Y = n[2];
        Results.Nodes.push_back(r);
        numbers.push_back(r.Node);
        host.NodeInDisplayRange[static_cast<std::size_t>(r.Node)] = true;
    }
    Results.NodeRows.Assign(numbers);
}
// OpenModelView.Elements in the order given (number, node I, node J).
inline void Elements(std::initializer_list<std::array<int, 3>> elements)
{
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    for (const auto& e : elements) {
        core::ViewElementRec r;
        r.Elem = e[0];
        r.NodeList = {2, e[1], e[2]};
        core::OpenModelView.Elements.push_back(r);
    }
    core::OpenModelView.ElementCount = static_cast<int>(elements.size());
}
// Stress rows for the element numbers in row order, all load cases of
// the model zero; then Stress() fills them.
inline void StressRows(std::vector<int> numbers)
{
    numbers.insert(numbers.begin(), 0);
    Results.Stresses.Rows.assign(numbers.size(), std::vector<core::StressRec>(
                                                     static_cast<std::size_t>(Results.Model.LoadCaseCount) + 1));
    Results.Stresses.Numbers.Assign(numbers);
}
inline void DisplacementRows(std::vector<int> numbers)
{
    numbers.insert(numbers.begin(), 0);
    Results.Displacements.Rows.assign(numbers.size(), std::vector<core::DisplacementRec>(
                                                          static_cast<std::size_t>(Results.Model.LoadCaseCount) + 1));
    Results.Displacements.Numbers.Assign(numbers);
}
inline core::StressRec& Stress(int elem, int lc)
{
    return Results.Stresses.Rows.at(static_cast<std::size_t>(Results.Stresses.Numbers.RowOf(elem)))
        .at(static_cast<std::size_t>(lc));
}
inline core::DisplacementRec& Displacement(int node, int lc)
{
    return Results.Displacements.Rows.at(static_cast<std::size_t>(Results.Displacements.Numbers.RowOf(node)))
        .at(static_cast<std::size_t>(lc));
}

class ResultPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedColourMode = core::PrintColorMode;
        SetResultDisplayDefaults();
        DisplayInMemory.RangeMode = "1";
        host = ViewFormVars{"frmPrnText"};
        host.Vxmin = -1, host.Vxmax = 5, host.Vymin = -3, host.Vymax = 3, host.Vvkei = 0.01;
        Results = core::ResultDrawingData{};
        Results.Model.AnalysisType = 1;
        Results.Model.LoadCaseCount = 1;
        Nodes(host, {{1, 0, 0}, {2, 4, 0}});
        Elements({{1, 1, 2}});
    }
    void TearDown() override
    {
        core::PrintColorMode = m_savedColourMode;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        Results = core::ResultDrawingData{};
        SetResultDisplayDefaults();
        DisplayInMemory.RangeMode = "1";
    }

    // The point a label was anchored at: its recorded start point moved back
    // by the anchor's shift.
    static Point AnchorOf(const RecordingSurface& s, const Op& text, int anchor)
    {
        double ox = 0, oy = 0;
        AnchorStart(0, 0, s.TextWidth(text.text), s.TextHeight(text.text), text.value, anchor, ox, oy);
        return {text.x1 - ox, text.y1 - oy};
    }
    static std::vector<std::string> Texts(const RecordingSurface& s)
    {
        std::vector<std::string> t;
        for (const Op& op : s.Of(Kind::Text)) t.push_back(op.text);
        return t;
    }
    // The farthest any line end lies from the member axis y = 300.
    static double ExtentFromAxis(const RecordingSurface& s)
    {
        double e = 0;
        for (const Op& op : s.Of(Kind::Line)) e = std::max({e, std::fabs(op.y1 - 300), std::fabs(op.y2 - 300)});
        return e;
    }

    // What the pass does: fit and draw, as a page build hands each diagram.

    std::int16_t flags = 12;

    ViewFormVars host;
    ui::ScriptedUiPort port;

private:
    int m_savedColourMode = 1;
};

inline void ExpectPoint(double x, double y, Point expected, const char* what)
{
    EXPECT_NEAR(x, expected.x, 1e-6) << what;
    EXPECT_NEAR(y, expected.y, 1e-6) << what;
}

inline void ExpectLine(const Op& line, Point from, Point to, const char* what)
{
    ExpectPoint(line.x1, line.y1, from, what);
    ExpectPoint(line.x2, line.y2, to, what);
}

}  // namespace korvel::drawing::testing
