// CalcSectionProperties: section tables first, shape formulas for what they
// do not hold, then the shear area, the shear factor and the bending axis.
#include "core/sections/section_props.h"

#include <string_view>
#include <utility>

#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::core {

namespace {

void SetSeven(SectionProperties& out, const ShapeProps& p)
{
    out.A = p.A;
    out.Ix = p.Ix;
    out.Iy = p.Iy;
    out.ix = p.ix;
    out.iy = p.iy;
    out.Zx = p.Zx;
    out.Zy = p.Zy;
}

void ExchangeAxes(SectionProperties& out)
{
    zentil::Swap(out.Ix, out.Iy);
    zentil::Swap(out.ix, out.iy);
    zentil::Swap(out.Zx, out.Zy);
}

std::string Failed(SectionProperties& out, std::string problem)
{
    out = SectionProperties{};
    return problem;
}

// Doubles as the test for a table-backed type: nullptr means 0, 1, 7, 8 or a number out of range,
// and callers then skip the steel tables.
const char* SteelKind(std::int16_t type)
{
    switch (type) {
    case 2: case 5: return "H";
    case 3: case 6: return "BOX";
    case 4: return "PIPE";
    case 9: case 10: return "MIZO";
    case 11: case 12: return "YAMA";
    default: return nullptr;
    }
}

std::string DimensionProblem(std::int16_t type, const std::string& timberName, double P1, double P2, double P3,
                             double P4, bool* timberFound);

// A section the table file holds but the load could not take: its values
// would come from the dimensions instead, without a word.
std::string LostFromTable(std::string text)
{
    return text.empty() ? text : text + "。断面表を直してください";
}

// Problems of the card (in the caller's units, `scale` of them a millimetre):
// dimensions that make no section, and a timber section the table file holds
// but the load could not take.
std::string CardProblem(std::int16_t type, const std::string& timberName, double P1, double P2, double P3,
                        double P4, double scale, bool* timberFound)
{
    if (type == 7 || type == 8) {
        bool found = false;
        std::string problem = DimensionProblem(type, timberName, P1, P2, P3, P4, &found);
        if (timberFound != nullptr) *timberFound = found;
        // A name the timber table holds settles the card, whatever P1 and P2 are, because the
        // table's values are used and not the dimensions.
        if (found) return {};
        if (std::string lost = LostFromTable(LostTimberSection(timberName, P1 * scale, P2 * scale)); !lost.empty())
            return lost;
        return problem;
    }
    return DimensionProblem(type, timberName, P1, P2, P3, P4, timberFound);
}

std::string DimensionProblem(std::int16_t type, const std::string& timberName, double P1, double P2, double P3,
                             double P4, bool* timberFound)
{
    std::string problem;
    // Has to come before the switch, whose default branch takes whatever is left as an angle.
    if (type < 0 || type > 12) {
        return "断面の種類が 0～12 の範囲にありません（" + numtext::ShortForm(type) + "）";
    }
    switch (type) {
    case 0:
        return {};
    case 1:
        RectSectionProperties(P1, P2, &problem);
        return problem;
    case 2: case 5:
        HSectionProperties(P1, P2, P3, P4, 0.0, &problem);
        return problem;
    case 3: case 6:
        // one wall thickness P3 in the formula, the flange thickness P4 in the shear area
        BoxSectionProperties(P1, P2, P3, &problem);
        // The formula has already made sure that P3 is positive and that H and B exceed 2·P3; this
        // adds the same for P4 against H. With H=100 and tf=50 the webs would have no height left,
        // so 100 <= 2·50 is refused.
        if (problem.empty() && (P4 <= 0 || P1 <= 2 * P4)) {
            problem = "角形鋼管断面の寸法が成り立ちません（H=" + numtext::ShortForm(P1) + " B=" +
                      numtext::ShortForm(P2) + " tw=" + numtext::ShortForm(P3) + " tf=" + numtext::ShortForm(P4) + "）";
        }
        return problem;
    case 4:
        PipeSectionProperties(P1, P2, &problem);
        return problem;
    case 7: case 8: {
        ShapeProps found;
        if (LookupTimberSection(timberName, found)) {
            if (timberFound) *timberFound = true;
            return {};
        }
        CalcTimberSectionProperties(P1, P2, &problem);
        return problem;
    }
    case 9: case 10:
        ChannelSectionProperties(P1, P2, P3, P4, &problem);
        return problem;
    default:  // 11, 12
        AngleSectionProperties(P1, P2, P3, P4, &problem);
        return problem;
    }
}

}  // namespace

std::vector<std::string> SectionTableFiles(std::int16_t SectionType)
{
    if (SectionType == 7 || SectionType == 8) return {TimberSectionFile};
    const char* kind = SteelKind(SectionType);
    if (kind == nullptr) return {};
    for (const SteelFamily& family : SteelFamilies) {
        if (std::string_view(family.Code) != kind) continue;
        return {SteelTableFolder + SteelTableFile(family), SteelTableFolder + SteelUpdateFile(family)};
    }
    return {};
}

ShapeProps CalcTimberSectionProperties(double P1, double P2, std::string* problem)
{
    return RectSectionProperties(P1, P2, problem);
}

std::string SectionDimensionProblem(std::int16_t SectionType, const std::string& TimberSectionName, double P1,
                                    double P2, double P3, double P4)
{
    if (std::string problem = CardProblem(SectionType, TimberSectionName, P1, P2, P3, P4, 1.0, nullptr);
        !problem.empty())
        return problem;
    // the values as typed are millimetres
    if (const char* kind = SteelKind(SectionType)) return LostFromTable(LostSteelShape(kind, P1, P2, P3, P4, 1.0));
    return {};
}

std::string CalcSectionProperties(std::int16_t SectionType, const std::string& TimberSectionName, double P1,
                                  double P2, double P3, double P4, SectionProperties& out, double Scale)
{
    bool timberFound = false;
    if (std::string problem = CardProblem(SectionType, TimberSectionName, P1, P2, P3, P4, Scale, &timberFound);
        !problem.empty()) {
        return Failed(out, std::move(problem));
    }
    const std::int16_t type = SectionType;

    // The values are taken straight from the card. Only five outputs are written and out is not
    // cleared first, so a caller who wants zeros in the others passes a fresh SectionProperties.
    if (type == 0) {
        out.Kappa = 1.0;
        out.A = P1;
        out.Ix = P2;
        out.As = P4;
        out.I = out.Ix;
        return {};
    }
    if (type == 1) {
        out.Kappa = P3 > 0 ? P3 : 1.0;
        SetSeven(out, CalcShapeProperties("BD", P1, P2, P3, P4));
        out.As = P4;
        out.I = out.Ix;
        return {};
    }
    if (type == 7 || type == 8) {
        ShapeProps p;
        // The check above found the name but handed back no values, so the lookup is repeated here
        // to fetch them. Without a hit the rectangle P1 × P2 is used, whose dimensions have passed
        // the check by now.
        if (!(timberFound && LookupTimberSection(TimberSectionName, p))) p = CalcTimberSectionProperties(P1, P2);
        SetSeven(out, p);
        out.Kappa = P3 > 0 ? P3 : 1.0;
        out.As = P4;
        // Ix is made the larger one, so type 7 bends about the strong axis and type 8 about the
        // weak. A rectangle 0.2 wide and 0.1 deep gives Ix 1.67e-5 and Iy 6.67e-5; after the swap
        // type 7 uses 6.67e-5.
        if (out.Ix < out.Iy) ExchangeAxes(out);
        out.I = type == 7 ? out.Ix : out.Iy;
        return {};
    }

    // table-backed steel shapes
    const char* kind = SteelKind(type);
    out.Kappa = type == 4 ? 0.5 : 1.0;
    ShapeProps p;
    if (!FindSteelShape(kind, P1, P2, P3, P4, p, Scale, out.R1, out.R2)) {
        if (std::string lost = LostFromTable(LostSteelShape(kind, P1, P2, P3, P4, Scale)); !lost.empty())
            return Failed(out, std::move(lost));
        p = CalcShapeProperties(kind, P1, P2, P3, P4);
    }
    SetSeven(out, p);
    switch (type) {
    case 2:
        // The web between the flanges carries the shear: 0.4 × 0.2 × 0.008 × 0.013 gives (0.4 −
        // 0.026) × 0.008 = 0.002992 m². Type 5 counts the two flanges instead, 2 × 0.2 × 0.013 =
        // 0.0052 m².
        out.As = (P1 - 2 * P4) * P3;
        out.I = out.Ix;
        break;
    case 5:
        out.As = 2 * P2 * P4;
        out.I = out.Iy;
        break;
    case 3: case 6: {
        double As1 = 2 * P3 * (P1 - 2 * P4);  // the two webs
        double As2 = 2 * P4 * (P2 - 2 * P3);  // the two flanges
        if (As1 < As2) {
            zentil::Swap(As1, As2);
            ExchangeAxes(out);
        }
        out.As = type == 3 ? As1 : As2;
        out.I = type == 3 ? out.Ix : out.Iy;
        break;
    }
    case 4:
        out.As = out.A;
        out.I = out.Ix;
        break;
    default:  // 9 to 12
        out.As = out.A;
        if (out.Ix < out.Iy) ExchangeAxes(out);
        out.I = (type == 9 || type == 11) ? out.Ix : out.Iy;
        break;
    }
    return {};
}

std::string CalcSectionProperties(const SectionRec& section, SectionProperties& out, double Scale)
{
    return CalcSectionProperties(section.Type, zentil::TrimBlanks(section.TimberSectionName), section.P1, section.P2,
                                 section.P3, section.P4, out, Scale);
}

}  // namespace korvel::core
