// Shared set-up of the load-check painter tests: member 1 from node 1 (0, 0)
// to node 2 (4, 0), the visible window -1..5 by -3..3 at 0.01 m per twip
// (node 1 at (100, 300), node 2 at (500, 300) on the device), the model view's
// default display lines, both nodes in the display range.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "core/model.h"
#include "core/printer.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/recording_surface.h"
#include "platform/ui_port.h"

namespace korvel::drawing::testsupport {

using Kind = RecordingSurface::Kind;
using Seg = std::array<double, 4>;

inline void SetViewNodes(ViewFormVars& host, std::initializer_list<std::array<double, 3>> nodes)  // number, X, Y
{
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (const auto& n : nodes) {
        core::ViewNodeRec r;
        r.Node = static_cast<int>(n[0]);
        r.XY = {0, n[1], n[2]};
        core::OpenModelView.Nodes.push_back(r);
    }
    core::OpenModelView.NodeCount = static_cast<int>(nodes.size());
    host.NodeInDisplayRange.assign(kMaxNodeNumber + 1, false);
    for (const auto& n : nodes) host.NodeInDisplayRange[static_cast<std::size_t>(n[0])] = true;
}

inline void SetViewElements(std::initializer_list<std::array<int, 3>> elements)  // number, node I, node J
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

struct LoadCheckFixture : ::testing::Test {
    void SetUp() override
    {
        SetModelDisplayDefaults();
        DisplayInMemory.RangeMode = "1";
        core::PrintColorMode = 2;
        host = ViewFormVars{"Model"};
        SetViewNodes(host, {{1, 0, 0}, {2, 4, 0}});
        SetViewElements({{1, 1, 2}});
        host.Vxmin = -1, host.Vxmax = 5, host.Vymin = -3, host.Vymax = 3;
        host.Vvkei = 0.01;
    }
    void TearDown() override
    {
        core::OpenModelView = core::ViewRecords{};
    }
    // What the pass does: fit and draw, as a page build hands each diagram.
    std::int16_t flags = 12;
    ViewFormVars host;
    ui::ScriptedUiPort port;
};

// The end points of the recorded lines, in order.
inline std::vector<Seg> Lines(const RecordingSurface& s)
{
    std::vector<Seg> out;
    for (const auto& op : s.Of(Kind::Line)) out.push_back({op.x1, op.y1, op.x2, op.y2});
    return out;
}

inline void ExpectSegments(const std::vector<Seg>& actual, const std::vector<Seg>& expected, double tol = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(actual[i][static_cast<std::size_t>(k)], expected[i][static_cast<std::size_t>(k)], tol)
                << "line " << i << " coordinate " << k;
}

// The pen width in force when each line was drawn.
inline std::vector<double> LineWidths(const RecordingSurface& s)
{
    std::vector<double> out;
    double width = 1;
    for (const auto& op : s.ops) {
        if (op.kind == Kind::PenWidth) width = op.value;
        if (op.kind == Kind::Line) out.push_back(width);
    }
    return out;
}

}  // namespace korvel::drawing::testsupport
