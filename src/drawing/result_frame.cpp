// The common frame of the result painters.
#include "drawing/result_frame.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "core/model.h"
#include "core/result_arrays.h"
#include "drawing/display_settings.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "platform/coord.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/utility.h"

namespace korvel::drawing {

// Each painter tests this gate before entering RunTrappedPainter, so a drawing without the bit
// draws nothing and reports nothing.
bool ResultPaintersMayDraw(const ModelDrawingData& drawing) { return (drawing.Flags & 8) != 0; }

// The three tested types do not derive from one another, so the order of the tests does not
// matter; any other exception gives 5. A KorvelError does not come here, because RunTrappedPainter
// catches it first and uses its own number.
int RuntimeErrorNumber(const std::exception& e)
{
    if (dynamic_cast<const std::out_of_range*>(&e) != nullptr) return 9;
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return 7;
    if (dynamic_cast<const std::overflow_error*>(&e) != nullptr) return 6;
    return 5;
}

void ReportPainterError(const char* name, int number) { ReportDrawError("ModelData", name, number); }

bool MemberAt(const core::ViewRecords& view, const core::ResultDrawingData& results, int entry, MemberOnView& member)
{
    // An ElementCount larger than the array throws here, and the trap then ends the whole painter
    // instead of skipping one member.
    if (entry < 0 || static_cast<std::size_t>(entry) >= view.Elements.size())
        throw DrawError(9, "インデックスが有効範囲にありません");
    const core::ViewElementRec& e = view.Elements[static_cast<std::size_t>(entry)];
    // A zero element or node number marks an empty entry. The member is filled only after both
    // nodes are found, so a false return leaves it untouched.
    if (e.Elem == 0 || e.NodeList[1] == 0 || e.NodeList[2] == 0) return false;
    const core::NodeRec* ni = results.NodeOf(e.NodeList[1]);
    const core::NodeRec* nj = results.NodeOf(e.NodeList[2]);
    if (ni == nullptr || nj == nullptr) return false;
    member.Elem = e.Elem;
    member.NodeI = e.NodeList[1];
    member.NodeJ = e.NodeList[2];
    member.x1 = ni->X, member.y1 = ni->Y;
    member.x2 = nj->X, member.y2 = nj->Y;
    return true;
}

MemberFrame FrameOf(const MemberOnView& m)
{
    MemberFrame f;
    // The comparison is exact. A member from I (5, 0) to J (2, 3) gives FromI false and S = (2,
    // 3). Coinciding ends also give false, with a length of 0 that callers must handle.
    f.FromI = m.x1 == m.x2 ? m.y1 < m.y2 : m.x1 < m.x2;
    if (f.FromI) {
        f.xS = m.x1, f.yS = m.y1, f.xE = m.x2, f.yE = m.y2;
    } else {
        f.xS = m.x2, f.yS = m.y2, f.xE = m.x1, f.yE = m.y1;
    }
    return f;
}

double LengthOf(const MemberFrame& f)
{
    return std::sqrt((f.xE - f.xS) * (f.xE - f.xS) + (f.yE - f.yS) * (f.yE - f.yS));
}

double OutputUnitFactorF(const core::ModelUnits& model) { return model.OutputUnits == 1 ? model.UnitFactor : 1.0; }

// Both bounds are inclusive. With no load cases the range is 1 to 0, so the scan visits nothing
// and the largest value stays 0.
void ScannedLoadCases(const core::ModelUnits& model, int loadCase, int& first, int& last)
{
    if (ScaleOverAllLoadCases) {
        first = 1;
        last = model.LoadCaseCount;
    } else {
        first = last = loadCase;
    }
}

double DiagramScale(float maxMm, double vvkei, double max)
{
    // Without any non-zero value there is nothing to scale, and the division below would fail.
    if (max == 0) return 1;
    // The setting is a single: its shortest text read back, so 5.1 is 5.1 mm.
    const double mm = numtext::Val(numtext::ShortFormSingle(maxMm));
    // Vvkei is model length per twip. With 10 mm and a max of 50, a value of 25 is drawn 5 mm
    // long.
    return MmToTwips(mm) * vvkei / max;
}

bool MemberInDisplayRange(const ViewFormVars& host, const ModelDrawingData& drawing, int nodeI, int nodeJ)
{
    const bool inI = InDisplayRange(host, nodeI), inJ = InDisplayRange(host, nodeJ);
    return drawing.Display.RangeMode == "1" ? inI && inJ : inI || inJ;
}

std::string ValueMask(int decimals)
{
    if (decimals <= 0) return "0";
    return "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

std::string LastCommaField(const std::string& text)
{
    // Blanks are kept, so a switch written " ON" does not equal "ON".
    const std::size_t comma = text.rfind(',');
    return comma == std::string::npos ? text : text.substr(comma + 1);
}

LabelPlacement LabelPlacementOf(const MemberFrame& f, double length, bool exactVertical)
{
    LabelPlacement p;
    // FrameOf makes dx zero or positive, so the arctangent stays within ±90 degrees; dx = dy = 3
    // gives 45.
    const double dx = f.xE - f.xS, dy = f.yE - f.yS;
    if (exactVertical) {
        p.Alpha = dx == 0 ? 90 : std::atan(dy / dx) * 180 / PiOfMomentLabels;
    } else {
        p.Alpha = std::fabs(dx) < 0.00001 ? 90 : std::atan(dy / dx) * 180 / Pi;
    }
    p.SideX = 0;
    p.SideY = MmToTwips(0.35);
    // Rotate turns the offset in place. Page Y grows downwards, so callers subtract SideY to move
    // up.
    coord::Rotate(0, 0, p.Alpha, p.SideX, p.SideY);
    if (length == 0) throw DrawError(11, "0 で除算しました");
    const double along = MmToTwips(0.5);
    p.AlongX = along * dx / length;
    p.AlongY = along * dy / length;
    return p;
}

double DivideChecked(double a, double b)
{
    if (b == 0) throw DrawError(11, "0 で除算しました");
    return a / b;
}

void KeepLargest(double& max, double value)
{
    if (std::fabs(value) > max) max = std::fabs(value);
}

int StrokeCount(const ViewFormVars& host, double length)
{
    const double n = std::floor(TwipsToMm(DivideChecked(length, host.Vvkei)) / 2);
    // The test precedes the cast because a double outside the int range cannot be converted. A
    // length of 7 mm on the page gives 3 strokes, and 1.5 mm gives 1.
    if (n > 100000) throw DrawError(6, "オーバーフローしました");
    return n < 1 ? 1 : static_cast<int>(n);
}

void WorldLine(const ViewFormVars& host, DrawSurface& surface, double x1, double y1, double x2, double y2,
               Colour colour)
{
    DrawLineSeg(surface, WorldToDeviceX(host, x1), WorldToDeviceY(host, y1), WorldToDeviceX(host, x2),
                WorldToDeviceY(host, y2), colour);
}

Vec2 Turned(Vec2 v, double degrees)
{
    coord::Rotate(0, 0, degrees, v.x, v.y);
    return v;
}

void AddEndValueLabels(const ViewFormVars& host, DrawSurface& surface, const std::string& valueLine,
                       const MemberFrame& f, const LabelPlacement& p, double startValue, double endValue,
                       const std::string& mask, int elem, ValueLabels& labels)
{
    if (LastCommaField(valueLine) != "ON") return;
    std::string spec = valueLine;
    const Colour colour = ApplyFontSpec(surface, spec, 0);
    const double XS = WorldToDeviceX(host, f.xS), YS = WorldToDeviceY(host, f.yS);
    const double XE = WorldToDeviceX(host, f.xE), YE = WorldToDeviceY(host, f.yE);
    // On a horizontal member the start label sits above the line and the end label below it, since
    // the side offset changes sign between the two calls.
    labels.Add(host, surface, f.xS, f.yS, XS + p.SideX + p.AlongX, YS - p.SideY - p.AlongY, startValue, mask, p.Alpha,
               6, colour, SlideTowards(XS, YS, XE, YE), elem, 1);
    labels.Add(host, surface, f.xE, f.yE, XE - p.SideX - p.AlongX, YE + p.SideY + p.AlongY, endValue, mask, p.Alpha,
               2, colour, SlideTowards(XE, YE, XS, YS), elem, 2);
}

}  // namespace korvel::drawing
