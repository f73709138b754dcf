// Section properties by section type: what the frame analysis takes from a
// section card (types 0 to 12), from the steel and timber tables or, for
// shapes they do not hold, from the shape formulas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/sections/shape_formulas.h"

namespace korvel::core {

struct SectionProperties {
    double A = 0.0;      // area
    double Ix = 0.0;     // second moment about the section's x axis
    double Iy = 0.0;     // second moment about its y axis
    double ix = 0.0;     // radii of gyration
    double iy = 0.0;
    double Zx = 0.0;     // section moduli
    double Zy = 0.0;
    double As = 0.0;     // shear area
    double Kappa = 0.0;  // shear shape factor κ
    double I = 0.0;      // second moment about the frame's bending axis
    std::int16_t R1 = 0; // radius fields of the steel table row found
    std::int16_t R2 = 0;
};

// The properties of one section card. P1 to P4 are metre-based as the analysis
// passes them and Scale (1000) turns them into the millimetres of the steel
// shape names, so the results are in m², m⁴, m and m³.
//   0 direct (A = P1, Ix = I = P2, As = P4, κ 1; Iy, ix, iy, Zx, Zy keep
//     their values), 1 rectangle P1 × P2 (κ = P3 when positive, As = P4),
//   2/5 H strong/weak, 3/6 box, 4 pipe (κ 0.5), 7/8 timber by name else
//   rectangle, 9/10 channel, 11/12 angle.
// Returns an empty text for a sound section. Dimensions that cannot form the
// section (a thickness not positive, H <= 2·tf, B <= tw, D <= 2·t, ...) and a
// type outside 0 to 12 set every output to 0 and return the problem. So does
// a shape or timber section that a table file holds but the load of the
// tables could not take (LostSteelShapes, LostTimberSections): it is never
// given the values of its dimensions instead, and the problem says where it
// stands.
std::string CalcSectionProperties(std::int16_t SectionType, const std::string& TimberSectionName, double P1,
                                  double P2, double P3, double P4, SectionProperties& out, double Scale = 1000.0);

// The same for a section record; its timber section name is trimmed of blanks
// at both ends first.
std::string CalcSectionProperties(const SectionRec& section, SectionProperties& out, double Scale = 1000.0);

// The problem of a section card's dimensions as CalcSectionProperties would
// report it, without computing anything (empty when sound); the dimensions
// of a steel shape are the millimetres of its table name. A timber card that
// names a section is checked only when the timber table does not hold it.
std::string SectionDimensionProblem(std::int16_t SectionType, const std::string& TimberSectionName, double P1,
                                    double P2, double P3, double P4);

// The table files (names in the settings folder) a section of this type may
// take its values from: its steel family's table and that table's update
// file (which the next load merges), or the timber section table; none for
// a type computed from its card alone.
std::vector<std::string> SectionTableFiles(std::int16_t SectionType);

// The timber fallback: a solid rectangle of width P1 and depth P2.
ShapeProps CalcTimberSectionProperties(double P1, double P2, std::string* problem = nullptr);

}  // namespace korvel::core
