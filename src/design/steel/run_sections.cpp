#include "design/steel/run_sections.h"

#include <cstdint>

#include "core/sections/steel_shapes.h"

namespace korvel::steel {

core::ShapeProps ShapePropsInCm(const core::ShapeProps& mm) {
    core::ShapeProps cm;
    cm.A = mm.A / 100;
    cm.Ix = mm.Ix / 10000;
    cm.Iy = mm.Iy / 10000;
    cm.ix = mm.ix / 10;
    cm.iy = mm.iy / 10;
    cm.Zx = mm.Zx / 1000;
    cm.Zy = mm.Zy / 1000;
    return cm;
}

std::string LostTableShape(int NN, double NA, double NB, double XC, double XD) {
    switch (NN) {
    case 1:
    case 4: return core::LostSteelShape("H", NA, NB, XC, XD, 1.0);
    case 2: return core::LostSteelShape("PIPE", XC, XD, 0, 0, 1.0);
    case 3:
    case 5: return core::LostSteelShape("BOX", NA, NB, XC, XD, 1.0);
    case 6:
    case 7: return core::LostSteelShape("MIZO", NA, NB, XC, XD, 1.0);
    case 8:
    case 9: return core::LostSteelShape("YAMA", NA, NB, XC, XD, 1.0);
    default: return {};
    }
}

bool SteelRunSections::Find(std::string_view kind, double d1, double d2, double d3, double d4,
                            core::ShapeProps& props) const {
    std::int16_t r1 = 0;
    std::int16_t r2 = 0;
    if (core::FindSteelShape(kind, d1, d2, d3, d4, props, 1.0, r1, r2)) return true;
    return kind == "H" && core::FindHShapeIn(m_builtUp, d1, d2, d3, d4, props, 1.0, r1);
}

void SteelRunSections::BuildUpHShape(double H, double B, double tw, double tf, double r) {
    core::ShapeProps found;
    if (Find("H", H, B, tw, tf, found)) return;
    const core::ShapeProps cm = ShapePropsInCm(core::HSectionProperties(H, B, tw, tf, r));
    m_builtUp.push_back(core::BuiltUpHShape(H, B, tw, tf, r, cm, 1.0));
}

}  // namespace korvel::steel
