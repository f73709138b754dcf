// The member loads of the load-check diagram.
#include "drawing/load_painters.h"

#include "core/lookups.h"
#include "core/member_load_kinds.h"
#include "core/view_data.h"
#include "drawing/draw_pulse.h"
#include "drawing/load_symbols.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"

namespace korvel::drawing {

namespace {

// Draws the member loads of one load case over a model diagram that is already on the surface. The
// entry point walks the load records from 1, passes over other load cases and hands each remaining
// load to a routine that finds the element and its end nodes by number, converts the node
// positions to device units and picks the painter for the kind. Scale and range marks come from
// the view's variables, so the model diagram must be fitted and drawn first. Errors thrown on the
// way end the pass and are reported by the entry point.
const core::MemberLoadRec& LoadAt(const core::ViewRecords& view, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= view.ElementLoads.size())
        throw DrawError(9, "インデックスが有効範囲にありません");
    return view.ElementLoads[static_cast<std::size_t>(i)];
}

// Draws one load on the element; nothing when the element, an end node or
// the range marks leave it out.
void DrawOneLoad(const ViewFormVars& host, DrawSurface& surface, const ModelDrawingData& drawing,
                 const core::MemberLoadRec& load)
{
    const core::ViewRecords& view = drawing.View;
    if (load.Elem <= 0) return;
    // A load names its element by number, not by position; an index outside 1 to ElementCount
    // drops the load without an error.
    const int e = core::FindElementIndex(view, load.Elem);
    if (e <= 0 || e > view.ElementCount) return;
    const core::ViewElementRec& element = view.Elements[static_cast<std::size_t>(e)];
    const int numberI = element.NodeList[1], numberJ = element.NodeList[2];
    if (numberI <= 0 || numberJ <= 0) return;
    const int nI = core::FindNodeIndex(view, numberI), nJ = core::FindNodeIndex(view, numberJ);
    if (nI <= 0 || nJ <= 0 || nI > view.NodeCount || nJ > view.NodeCount) return;
    const bool inI = InDisplayRange(host, numberI), inJ = InDisplayRange(host, numberJ);
    // This is the test for leaving out: mode "1" skips the load when either end is out of range,
    // other modes only when both are.
    if (drawing.Display.RangeMode == "1" ? !(inI && inJ) : !(inI || inJ)) return;

    const core::ViewNodeRec& nodeI = view.Nodes[static_cast<std::size_t>(nI)];
    const core::ViewNodeRec& nodeJ = view.Nodes[static_cast<std::size_t>(nJ)];
    const double xI = WorldToDeviceX(host, nodeI.XY[1]), yI = WorldToDeviceY(host, nodeI.XY[2]);
    const double xJ = WorldToDeviceX(host, nodeJ.XY[1]), yJ = WorldToDeviceY(host, nodeJ.XY[2]);

    // The triangles without a length are drawn as a uniform load, the other
    // kinds that need one as that many point loads.
    int t = load.LoadType;
    const bool triangle = t == kTriangleToJLoad || t == kTriangleToILoad || t == kCentralTriangleLoad;
    // The kind is swapped before the tests below see it, so such a triangle goes on as a uniform
    // load.
    if (triangle && load.Ly == 0) t = kUniformLoad;
    const int MG = load.MG;
    const double P = load.P;
    if (core::IsPointLoadKind(t)) {
        // Ly over Vvkei (metres per twip) is a distance in twips: 2 at 0.001 gives 2000.
        // Floating-point division by zero would not throw by itself, so a view without a scale is
        // stopped here.
        if (host.Vvkei == 0) throw DrawError(11, "0 で除算しました");
        DrawPointLoads(surface, xI, yI, xJ, yJ, MG, P, t, load.Ly / host.Vvkei);
        return;
    }
    if (core::IsLoadWithLength(t) && load.Ly == 0) {
        // The kind code serves as the number of arrows, and the distance left at 0 makes them
        // equally spaced.
        DrawPointLoads(surface, xI, yI, xJ, yJ, MG, P, t);
        return;
    }
    const std::string& band = drawing.Display.Model[6];
    switch (t) {
    case kUniformLoad: DrawUniformLoad(surface, band, xI, yI, xJ, yJ, MG, P); break;
    case kTrapezoidLoad: DrawTrapezoidLoad(surface, band, xI, yI, xJ, yJ, MG, P); break;
    case core::kTwoPanelLoad: DrawPanelLoad(surface, band, xI, yI, xJ, yJ, MG, P, 2); break;
    case core::kThreePanelLoad: DrawPanelLoad(surface, band, xI, yI, xJ, yJ, MG, P, 3); break;
    case core::kFourPanelLoad: DrawPanelLoad(surface, band, xI, yI, xJ, yJ, MG, P, 4); break;
    case kCentralPartLoad: DrawCentralPartLoad(surface, band, xI, yI, xJ, yJ, MG, P); break;
    case kEndPartsLoad: DrawEndPartsLoad(surface, band, xI, yI, xJ, yJ, MG, P); break;
    case kTriangleToJLoad: DrawTriangularLoad(surface, band, xI, yI, xJ, yJ, MG, "R", P); break;
    case kTriangleToILoad: DrawTriangularLoad(surface, band, xI, yI, xJ, yJ, MG, "L", P); break;
    case kCentralTriangleLoad: DrawCentralTriangleLoad(surface, band, xI, yI, xJ, yJ, MG, P); break;
    default: break;  // not a member-load kind: nothing is drawn
    }
}

}  // namespace

void DrawElementForceData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                          int /*diagramType*/, int loadCase)
{
    try {
        if (!(drawing.Flags & 8)) return;
        for (int i = 1; i <= drawing.View.ElementLoadCount; ++i) {
            // Leaving the loop rather than the function still lets the pen be reset below.
            if (!DrawingGoesOn()) break;
            const core::MemberLoadRec& load = LoadAt(drawing.View, i);
            if (load.LoadCase != loadCase) continue;
            DrawOneLoad(hostForm, surface, drawing, load);
        }
        SetPenStyle(surface, 0, 1);
    } catch (const KorvelError& e) {
        ReportDrawError("ModelData", "DrawElementForceData", e.Number());
    } catch (const std::exception&) {
        ReportDrawError("ModelData", "DrawElementForceData", 0);
    }
}

}  // namespace korvel::drawing
