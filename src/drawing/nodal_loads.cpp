// The nodal loads of the load-check diagram.
#include "drawing/nodal_loads.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

#include "core/keywords.h"
#include "core/lookups.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/draw_pulse.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::drawing {

namespace {

const core::NodalLoadRec& LoadAt(const core::ViewRecords& view, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= view.NodalLoads.size())
        throw DrawError(9, "インデックスが有効範囲にありません");
    return view.NodalLoads[static_cast<std::size_t>(i)];
}

// 3 for a plane grid: field 1 of the first CONT card; 0 without a card.
int AnalysisTypeFromControlCards()
{
    core::LoadSaveKeywordFile(0, "CONT");
    if (core::KeywordRecordCount < 1 || core::KeywordRecords.size() < 2) return 0;
    const core::KeywordRecord& card = core::KeywordRecords[1];
    if (card.Count < 1 || card.Fields.size() < 2) return 0;
    const core::KeywordField& field = card.Fields[1];
    double value = 0;
    if (const auto* d = std::get_if<double>(&field)) value = *d;
    else if (const auto* t = std::get_if<std::string>(&field)) value = numtext::Val(*t);
    const auto type = numtext::TryRoundInt32(value);
    if (!type) throw DrawError(6, "オーバーフローしました");
    return *type;
}

// The value font (display line 7) applied; the values take its colour when
// its colour field is filled, else the symbols' colour C. True when the
// values are shown.
bool ApplyValueFont(DrawSurface& surface, const DisplayLineSet& lines, Colour C, Colour& valueColour)
{
    std::string line = lines.Model[7];
    valueColour = ApplyFontSpec(surface, line, C);
    return FontLineShowsValues(lines.Model[7]);
}

// A value's point inside the host form's visible window on the device.
bool InWindow(const ViewFormVars& host, double x, double y)
{
    return WorldToDeviceX(host, host.Vxmin) <= x && x <= WorldToDeviceX(host, host.Vxmax) &&
           WorldToDeviceY(host, host.Vymax) <= y && y <= WorldToDeviceY(host, host.Vymin);
}

// A place for a load's value: its anchor point and anchor.
struct ValuePlace {
    double x = 0, y = 0;
    int anchor = 0;
};

// A load's value at the first of its places that keeps clear of the numbers
// and values placed before (the model's numbers, the title, the caption and
// the other loads' values); left out where none does.
void DrawValue(DrawSurface& surface, PlacedLabels& placed, std::initializer_list<ValuePlace> places,
               const std::string& text, double angle, Colour colour)
{
    const double w = surface.TextWidth(text), h = surface.TextHeight(text);
    for (const ValuePlace& p : places) {
        if (!placed.TryAdd(TextBoxOf(p.x, p.y, w, h, angle, p.anchor), angle, h)) continue;
        DrawText(surface, p.x, p.y, text, angle, p.anchor, colour);
        return;
    }
}

void DrawGridLoad(DrawSurface& surface, const DisplayLineSet& lines, PlacedLabels& placed, double px, double py,
                  const core::NodalLoadRec& load, Colour C)
{
    const double FZ = load.P1, MX = load.P2, MY = load.P3;
    if (FZ != 0 || MX != 0 || MY != 0) DrawFilledCircle(surface, px, py, MmToTwips(1.5), C, 0);
    Colour V = C;
    if (!ApplyValueFont(surface, lines, C, V)) return;
    const double mm2 = MmToTwips(2), mm05 = MmToTwips(0.5);
    if (FZ != 0) DrawValue(surface, placed, {{px + mm2, py - mm05, 6}}, "Fz=" + numtext::ShortForm(FZ), 0, V);
    if (MX != 0) DrawValue(surface, placed, {{px + mm2, py + mm05, 0}}, "Mx=" + numtext::ShortForm(MX), 0, V);
    if (MY != 0) DrawValue(surface, placed, {{px - mm05, py + mm2, 8}}, "My=" + numtext::ShortForm(MY), 90, V);
}

void DrawFrameLoad(DrawSurface& surface, const ViewFormVars& host, const DisplayLineSet& lines, PlacedLabels& placed,
                   double px, double py, const core::NodalLoadRec& load, Colour C)
{
    const double FX = load.P1, FY = load.P2, MZ = load.P3;
    if (FX != 0 || FY != 0) {
        const double theta = core::VectorAngleDegrees(FY, FX);
        const double rad = theta * Pi / 180;
        std::string numberFont = lines.Model[1];
        ApplyFontSpec(surface, numberFont, 0);
        const double h = surface.TextHeight("1");
        // The tip stands one text height back from the node.
        px -= std::cos(rad) * h;
        py += std::sin(rad) * h;
        DrawForceArrow(surface, px, py, theta, C);
        Colour V = C;
        if (ApplyValueFont(surface, lines, C, V)) {
            std::string text;
            if (FY == 0) text = numtext::ShortForm(FX);
            else if (FX == 0) text = numtext::ShortForm(FY);
            else text = zentil::TrimBlanks(FormatNumberText(std::sqrt(FX * FX + FY * FY), "######0.0#####"));
            const double d = std::fabs(0.05 * surface.Height());
            const double lx = px - std::cos(rad) * d, ly = py + std::sin(rad) * d;
            if (InWindow(host, lx, ly)) DrawValue(surface, placed, {{lx, ly, 7}}, text, theta + 90, V);
        }
    }
    if (MZ != 0) {
        DrawMomentSymbol(surface, px, py, C, MZ);
        Colour V = C;
        if (ApplyValueFont(surface, lines, C, V)) {
            // Above the symbol; where that is taken (a force's value at the
            // same node), below, right or left of it.
            const double R = 0.015 * surface.Width();
            const double lx = px, ly = py - R;
            if (InWindow(host, lx, ly))
                DrawValue(surface, placed, {{lx, ly, 7}, {px, py + 1.4 * R, 1}, {px + 1.4 * R, py, 3}, {px - 1.4 * R, py, 5}},
                          numtext::FormatMask(MZ, "##0.0"), 0, V);
        }
    }
}

}  // namespace

bool FontLineShowsValues(const std::string& line)
{
    std::string rest = line;
    for (int field = 1; field <= 3; ++field) zentil::LeftVar(rest);
    return zentil::TrimBlanks(zentil::LeftVar(rest)) == "ON";
}

void DrawNodalForceData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                        int /*diagramType*/, int loadCase)
{
    try {
        const int analysisType = AnalysisTypeFromControlCards();
        if (!(drawing.Flags & 8)) return;
        const core::ViewRecords& view = drawing.View;
        const DisplayLineSet& lines = drawing.Display;
        std::string loadLine = lines.Model[5];
        const Colour C = ApplyLineSpec(surface, loadLine, 0);
        // The values keep clear of what the model diagram placed and of one
        // another.
        PlacedLabels placed = hostForm.Labels;
        for (int i = 1; i <= view.NodalLoadCount; ++i) {
            if (!DrawingGoesOn()) break;
            const core::NodalLoadRec& load = LoadAt(view, i);
            if (load.LoadCase != loadCase || load.Node <= 0) continue;
            const int n = core::FindNodeIndex(view, load.Node);
            if (n <= 0 || n > view.NodeCount) continue;
            const core::ViewNodeRec& node = view.Nodes[static_cast<std::size_t>(n)];
            const double X = node.XY[1], Y = node.XY[2];
            if (!InDisplayRange(hostForm, node.Node)) continue;
            if (X < hostForm.Vxmin || X > hostForm.Vxmax || Y < hostForm.Vymin || Y > hostForm.Vymax) continue;
            const double px = WorldToDeviceX(hostForm, X), py = WorldToDeviceY(hostForm, Y);
            if (analysisType == 3) DrawGridLoad(surface, lines, placed, px, py, load, C);
            else DrawFrameLoad(surface, hostForm, lines, placed, px, py, load, C);
        }
        SetPenStyle(surface, 0, 1);
    } catch (const KorvelError& e) {
        ReportDrawError("ModelData", "DrawNodalForceData", e.Number());
    } catch (const std::exception&) {
        ReportDrawError("ModelData", "DrawNodalForceData", 0);
    }
}

void DrawForceArrow(DrawSurface& s, double x, double y, double angle, Colour colour)
{
    const double rad = angle * Pi / 180;
    const double L = std::fabs(s.Height()) > s.Width() ? 0.05 * s.Width() : std::fabs(0.05 * s.Height());
    const double W = 0.15 * L;
    const double ux = std::cos(rad), uy = -std::sin(rad);   // along the arrow
    const double nx = -std::sin(rad), ny = -std::cos(rad);  // across it
    auto at = [&](double back, double across) {
        return std::pair<double, double>{x - back * ux + across * nx, y - back * uy + across * ny};
    };
    const std::pair<double, double> pts[8] = {
        {x, y},         at(0.4 * L, W), at(0.4 * L, W / 2), at(L, W / 2),
        at(L, -W / 2),  at(0.4 * L, -W / 2), at(0.4 * L, -W), {x, y},
    };
    for (int i = 1; i < 8; ++i)
        DrawLineSeg(s, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, colour);
}

void DrawMomentSymbol(DrawSurface& s, double x, double y, Colour colour, double moment)
{
    const double R = 0.015 * s.Width();
    const double w = 0.2 * R;
    DrawCircleArc(s, x, y, R + w / 2, colour, 0.0, 3 * Pi / 2);
    DrawCircleArc(s, x, y, R - w / 2, colour, 0.0, 3 * Pi / 2);
    auto path = [&](std::initializer_list<std::pair<double, double>> pts) {
        const auto* p = pts.begin();
        for (std::size_t i = 1; i < pts.size(); ++i)
            DrawLineSeg(s, p[i - 1].first, p[i - 1].second, p[i].first, p[i].second, colour);
    };
    if (moment < 0) {
        // Clockwise: the cap at 6 o'clock, the head at 3 o'clock pointing down.
        path({{x, y + R + w / 2}, {x, y + R - w / 2}});
        path({{x + R - w / 2, y}, {x + R - 3 * w / 2, y}, {x + R, y + 0.8 * R}, {x + R + 3 * w / 2, y},
              {x + R + w / 2, y}});
    } else {
        // Counter-clockwise: the cap at 3 o'clock, the head at 6 o'clock pointing right.
        path({{x + R - w / 2, y}, {x + R + w / 2, y}});
        path({{x, y + R - w / 2}, {x, y + R - 3 * w / 2}, {x + 0.8 * R, y + R}, {x, y + R + 3 * w / 2},
              {x, y + R + w / 2}});
    }
}

}  // namespace korvel::drawing
