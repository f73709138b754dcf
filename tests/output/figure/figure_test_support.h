// What the figure-page tests share: the view arrays filled from the model
// read last (as opening a model fills them) and emptied again, a selection
// of (diagram kind, load case) pairs, and the drawing subsystem's painters
// bound to one view form and one set of results, as the print preview binds
// them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/model.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/load_painters.h"
#include "drawing/model_diagram.h"
#include "drawing/nodal_loads.h"
#include "drawing/result_painters.h"
#include "output/figure/figure_pages.h"
#include "output/figure/title_line.h"
#include "output/print_selection.h"

namespace korvel::output::testing {

// OpenModelView's nodes and elements of CurrentModel, every display setting at its
// default and the whole model in the display range.
inline void FillViewArraysFromCurrentModel()
{
    const core::AnalysisModelRec& m = core::CurrentModel;
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (int i = 1; i <= m.NodeCount; ++i) {
        const core::NodeRec& n = m.Nodes[static_cast<std::size_t>(i)];
        core::ViewNodeRec v;
        v.Node = n.Node;
        v.XY = {0, n.X, n.Y};
        v.Code = std::to_string(n.CodeU) + std::to_string(n.CodeV) + std::to_string(n.CodeR);
        v.RollerAngle = n.RollerAngle;
        core::OpenModelView.Nodes.push_back(v);
    }
    core::OpenModelView.NodeCount = m.NodeCount;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    for (int i = 1; i <= m.ElementCount; ++i) {
        const core::ElementRec& e = m.Elements[static_cast<std::size_t>(i)];
        core::ViewElementRec v;
        v.Elem = e.Elem;
        v.Section = e.Section;
        v.NodeList = {2, e.NodeI, e.NodeJ};
        core::OpenModelView.Elements.push_back(v);
    }
    core::OpenModelView.ElementCount = m.ElementCount;
    drawing::SetModelDisplayDefaults();
    drawing::SetDesignDisplayDefaults();
    drawing::SetResultDisplayDefaults();
    drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMode = "1";
}

// The view arrays, the view form and the drawing flags as a test found them
// empty; the display settings at their defaults.
inline void ResetDrawingState()
{
    drawing::ViewOpener.clear();
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    core::OpenModelView.NodeCount = 0;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    core::OpenModelView.ElementCount = 0;
    core::DrawFlags = 0;
    drawing::SetResultDisplayDefaults();
}

// A batch selection of (kind, load case) pairs for a model of `loadCases`
// cases, `layout` diagrams a page.
inline PrintSelection SelectionOf(int loadCases, int layout, const std::vector<std::pair<int, int>>& kindAndCase)
{
    PrintSelection selection;
    selection.found = true;
    selection.batch = true;
    selection.FigureLayout = layout;
    selection.DiagramSelection.assign(static_cast<std::size_t>(loadCases) + 1, {});
    for (auto [kind, lc] : kindAndCase)
        selection.DiagramSelection[static_cast<std::size_t>(lc)][static_cast<std::size_t>(kind)] = 1;
    return selection;
}

// The title, the model and every diagram painter, drawing for `view`, the
// result diagrams drawing `results`.
inline FigurePainters PaintersFor(drawing::ViewFormVars& view, const core::ResultDrawingData& results)
{
    FigurePainters p;
    p.DrawTitleData = [](drawing::DrawSurface& s) { DrawTitleData(s, core::ModelUnitsOf(core::CurrentModel)); };
    p.DrawModelData = [&view](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase, int layout,
                              int slot) {
        int type = kind;
        drawing::DrawModelData(view, s, drawing::OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type,
                               loadCase, layout, slot);
    };
    const auto bind = [&view](void (*painter)(const drawing::ViewFormVars&, drawing::DrawSurface&,
                                              const drawing::ModelDrawingData&, int, int)) {
        return [&view, painter](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase) {
            painter(view, s, drawing::OpenModelDrawing(flags), kind, loadCase);
        };
    };
    p.DrawNodalForceData = bind(&drawing::DrawNodalForceData);
    p.DrawElementForceData = bind(&drawing::DrawElementForceData);
    const auto bindResults = [&view, &results](void (*painter)(const drawing::ViewFormVars&, drawing::DrawSurface&,
                                                                const drawing::ModelDrawingData&,
                                                                const core::ResultDrawingData&, int, int)) {
        return [&view, &results, painter](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase) {
            painter(view, s, drawing::OpenModelDrawing(flags), results, kind, loadCase);
        };
    };
    p.DrawDisplacementData = bindResults(&drawing::DrawDisplacementData);
    p.DrawNormalData = bindResults(&drawing::DrawNormalData);
    p.DrawNormalShearData = bindResults(&drawing::DrawNormalShearData);
    p.DrawMomentData = bindResults(&drawing::DrawMomentData);
    return p;
}

}  // namespace korvel::output::testing
