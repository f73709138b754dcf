/*
 * Resolves a steel member's dimensions to section properties, taking them from the shared tables
 * or from H shapes generated during the run. SteelTableKind turns a section type number into the
 * family code under which both the properties and lost table rows are looked up. Find asks the
 * tables first and m_builtUp second, and BuildUpHShape appends only after Find has failed, so a
 * table row takes precedence and a listed shape is not built up. BuildUpHShape has to run before
 * the lookups that rely on its row.
 */
#include "design/steel/run_sections.h"

#include <algorithm>
#include <cstdint>

#include "core/sections/steel_shapes.h"

namespace korvel::steel {

// Each divisor is the matching power of 10 mm per cm: 8336 mm² becomes 83.36 cm².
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

const char* SteelTableKind(int NN) {
    switch (NN) {
    case 1:
    case 4: return "H";
    case 2: return "PIPE";
    case 3:
    case 5: return "BOX";
    case 6:
    case 7: return "MIZO";
    case 8:
    case 9: return "YAMA";
    default: return nullptr;
    }
}

std::vector<std::string> SteelTableFilesOf(const std::vector<std::string>& kinds) {
    std::vector<std::string> files;
    for (const core::SteelFamily& family : core::SteelFamilies) {
        // Walking the families instead of `kinds` drops repeated and unknown codes.
        if (std::find(kinds.begin(), kinds.end(), family.Code) == kinds.end()) continue;
        files.push_back(core::SteelTableFolder + core::SteelTableFile(family));
        files.push_back(core::SteelTableFolder + core::SteelUpdateFile(family));
    }
    return files;
}

std::string LostTableShape(int NN, double NA, double NB, double XC, double XD) {
    const char* kind = SteelTableKind(NN);
    if (kind == nullptr) return {};
    // A pipe is named by its diameter and thickness.
    if (NN == 2) return core::LostSteelShape(kind, XC, XD, 0, 0, 1.0);
    return core::LostSteelShape(kind, NA, NB, XC, XD, 1.0);
}

bool SteelRunSections::Find(std::string_view kind, double d1, double d2, double d3, double d4,
                            core::ShapeProps& props) const {
    std::int16_t r1 = 0;
    std::int16_t r2 = 0;
    if (core::FindSteelShape(kind, d1, d2, d3, d4, props, 1.0, r1, r2)) return true;
    // Only H shapes are built up, so a miss in another family is final.
    return kind == "H" && core::FindHShapeIn(m_builtUp, d1, d2, d3, d4, props, 1.0, r1);
}

void SteelRunSections::BuildUpHShape(double H, double B, double tw, double tf, double r) {
    core::ShapeProps found;
    if (Find("H", H, B, tw, tf, found)) return;
    const core::ShapeProps cm = ShapePropsInCm(core::HSectionProperties(H, B, tw, tf, r));
    m_builtUp.push_back(core::BuiltUpHShape(H, B, tw, tf, r, cm, 1.0));
}

}  // namespace korvel::steel
