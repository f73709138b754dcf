// What the result painters (displacement, axial force, shear force, moment)
// share: the gate on the drawing's pass, the error trap, the members of the model
// diagram placed at the analysed model's nodes, the start and end of a member
// as drawn, the diagram scale, the display range and the value labels.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/draw_pulse.h"
#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"
#include "drawing/value_labels.h"

namespace korvel::drawing {

// A painter draws only while the drawing's pass has the bit of value 8.
bool ResultPaintersMayDraw(const ModelDrawingData& drawing);

// Runs a painter's body; a failure ends it with the drawing error message
// naming the painter ("関数名： " name). What was drawn before stays.
template <typename Body>
void RunTrappedPainter(const char* name, Body&& body);

// The error number of a failure that is not one of the program's own.
int RuntimeErrorNumber(const std::exception& e);
void ReportPainterError(const char* name, int number);

// One entry of the drawing's view elements with its end nodes found by number
// among the nodes of the results drawn.
struct MemberOnView {
    int Elem = 0;
    int NodeI = 0, NodeJ = 0;
    double x1 = 0, y1 = 0;  // node I (m)
    double x2 = 0, y2 = 0;  // node J (m)
};
// The view element at entry (1..ElementCount of the records; an entry past
// the array is a subscript error). False for an empty entry or an end node
// that the analysed model of `results` does not hold.
bool MemberAt(const core::ViewRecords& view, const core::ResultDrawingData& results, int entry, MemberOnView& member);

// A member as the painters draw it: from its left end to its right end, a
// vertical one (the same X exactly) from its lower end upwards.
struct MemberFrame {
    double xS = 0, yS = 0, xE = 0, yE = 0;
    bool FromI = true;  // S is node I
};
MemberFrame FrameOf(const MemberOnView& m);
// L, the length from S to E (m).
double LengthOf(const MemberFrame& f);

// F: the unit factor of the labels and the scale (kN per t in the model's
// SI output).
double OutputUnitFactorF(const core::ModelUnits& model);
// The load cases the scale pass reads: every case of the model, or the one
// drawn, as [first, last].
void ScannedLoadCases(const core::ModelUnits& model, int loadCase, int& first, int& last);
// Model length per unit of the drawn quantity: the largest value `max`
// drawn `maxMm` millimetres long on the page; 1 when max is 0.
double DiagramScale(float maxMm, double vvkei, double max);
// Whether a member is drawn under the drawing's range mode ("1": both end
// nodes in the display range of the host's model diagram; otherwise at least
// one).
bool MemberInDisplayRange(const ViewFormVars& host, const ModelDrawingData& drawing, int nodeI, int nodeJ);

// "0" for no decimals, else "0." and as many "0".
std::string ValueMask(int decimals);
// The characters after the last comma (the whole text when there is none).
std::string LastCommaField(const std::string& text);

// Label geometry of a member: the text angle and the two page offsets in
// twips, 0.35 mm along the left-hand normal (side) and 0.5 mm along the
// member (along).
struct LabelPlacement {
    double Alpha = 0;           // degrees
    double SideX = 0, SideY = 0;
    double AlongX = 0, AlongY = 0;
};
// exactVertical: a member counts as vertical only when xE = xS exactly and
// the angle is found with PiOfMomentLabels (moment); otherwise when
// |xE − xS| < 0.00001, with π.
LabelPlacement LabelPlacementOf(const MemberFrame& f, double length, bool exactVertical);
// The start and end values of an axial or shear diagram, when the value
// line says "ON" (its font applied): the start value left of the member,
// 0.5 mm in from S, resting on its point (anchor 6); the end value right of
// it, 0.5 mm in from E, hanging from its point (anchor 2); each may move
// towards the member's middle to stand clear. They join `labels` as member
// `elem`'s start and end labels.
void AddEndValueLabels(const ViewFormVars& host, DrawSurface& surface, const std::string& valueLine,
                       const MemberFrame& f, const LabelPlacement& p, double startValue, double endValue,
                       const std::string& mask, int elem, ValueLabels& labels);

// a / b; a zero divisor is division by zero (11).
double DivideChecked(double a, double b);
// max becomes |value| when that is strictly larger.
void KeepLargest(double& max, double value);
// The strokes of a band or a hatching over a length in metres: one per 2 mm
// on the page, at least one.
int StrokeCount(const ViewFormVars& host, double length);
// A line between two model points.
void WorldLine(const ViewFormVars& host, DrawSurface& surface, double x1, double y1, double x2, double y2,
               Colour colour);

struct Vec2 {
    double x = 0, y = 0;
};
// The vector turned by `degrees` counter-clockwise.
Vec2 Turned(Vec2 v, double degrees);

// Hands every member of the drawing's view elements 1 to ElementCount that
// has a view (MemberAt) to `visit`; stops when the drawing is not to go on.
template <typename Visit>
void ForEachViewMember(const ModelDrawingData& drawing, const core::ResultDrawingData& results, Visit&& visit)
{
    for (int e = 1; e <= drawing.View.ElementCount; ++e) {
        if (!DrawingGoesOn()) return;
        MemberOnView m;
        if (MemberAt(drawing.View, results, e, m)) visit(m);
    }
}

// The scale pass of a force diagram: every member with member forces, in
// every load case the scale reads, whatever the display range.
template <typename Visit>
void ForEachScannedStress(const ModelDrawingData& drawing, const core::ResultDrawingData& results, int loadCase,
                          Visit&& visit)
{
    int first = 0, last = 0;
    ScannedLoadCases(results.Model, loadCase, first, last);
    for (int lc = first; lc <= last; ++lc) {
        ForEachViewMember(drawing, results, [&](const MemberOnView& m) {
            if (const core::StressRec* r = results.StressOf(m.Elem, lc)) visit(m, *r);
        });
    }
}

// The draw pass of a force diagram: every member in the display range with
// member forces in the load case drawn.
template <typename Visit>
void ForEachDrawnStress(const ViewFormVars& host, const ModelDrawingData& drawing, const core::ResultDrawingData& results,
                        int loadCase, Visit&& visit)
{
    ForEachViewMember(drawing, results, [&](const MemberOnView& m) {
        if (!MemberInDisplayRange(host, drawing, m.NodeI, m.NodeJ)) return;
        if (const core::StressRec* r = results.StressOf(m.Elem, loadCase)) visit(m, *r);
    });
}

template <typename Body>
void RunTrappedPainter(const char* name, Body&& body)
{
    try {
        body();
    } catch (const KorvelError& e) {
        ReportPainterError(name, e.Number());
    } catch (const std::exception& e) {
        ReportPainterError(name, RuntimeErrorNumber(e));
    }
}

}  // namespace korvel::drawing
