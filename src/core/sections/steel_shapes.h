// Lookups of rolled steel shapes in the section tables, the channel and angle
// centroid lookups with their fallbacks, the rows of H shapes a design builds
// up for itself, and the torsion constants of the steel member check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sections/shape_formulas.h"
#include "core/sections/steel_tables.h"

namespace korvel::core {

// Finds the shape of family `Kind` ("H", "BOX", "PIPE", "MIZO", "YAMA") whose
// name is built from D1..D4 multiplied by `Scale` (the factor to millimetres):
// "H-" D1 "x" D2 "x" D3 "x" D4; "BOX-" D1 "x" D2 "x" D3 only when D3 and D4
// are equal; "PIPE-" D1 "x" D2; "MIZO-" and "YAMA-" with four dimensions. The
// tables are loaded first when they are not loaded. On a hit the seven
// properties (X8 untouched) come from the first row of that name, in cm units,
// or in metre units when Scale is exactly 1000; R1 is set for H, channel and
// angle rows and R2 for channel and angle rows. On a miss it returns false and
// leaves every output as it was.
bool FindSteelShape(std::string_view Kind, double D1, double D2, double D3, double D4, ShapeProps& props,
                    double Scale, std::int16_t& R1, std::int16_t& R2);

// Why the shape that FindSteelShape would look for is not in its table
// although a table file holds it or may hold it (LostSteelShapes: a line
// after the end of the table, a damaged line, also one that no longer tells
// one of its dimensions); empty when the shape is found, when no table file
// names it, or when the tables are not loaded (this loads nothing).
std::string LostSteelShape(std::string_view Kind, double D1, double D2, double D3, double D4, double Scale);

// The centroid distance Cy (cm; m when Scale is 1000) of a channel from the
// back of its web: the table row's value, or on a miss the larger root c of
// t2·c² + X·c + Y = 0 with X = h·t1 + 2·b·t2 − 4·t1·t2 and Y = 2·t1²·t2 −
// h·t1²/2 − b²·t2 (−X/(2·t2) when the discriminant is not positive). Returns
// true on a table hit. Dimensions that cannot form a channel give Cy = 0 and
// a problem.
bool LookupChannelShape(double H, double B, double t1, double t2, double& Cy, double Scale,
                        std::string* problem = nullptr);

// The centroid distances of an angle (cm; m when Scale is 1000): Cx from the
// outer face of leg B, measured along leg A, and Cy from the outer face of
// leg A: the table row's values, or on a miss those of legs A and B of
// thickness t with a sharp corner (r1 only names the shape). Returns true on a
// table hit. Dimensions that cannot form an angle give 0 and a problem.
bool LookupAngleShape(double A, double B, double t, double r1, double& Cx, double& Cy, double Scale,
                      std::string* problem = nullptr);

// The row of an H shape built up from its dimensions: named from H, B, tw,
// tf divided by `Scale`, with R1 = r rounded half to even (0 when it does not
// fit 16 bits) and the seven properties as given. The shared HShapeTable
// never holds such a row: the design that builds it up keeps it among rows of
// its own, so that no later lookup (an analysis, another run) ever finds it.
SteelShapeRec BuiltUpHShape(double H, double B, double tw, double tf, double r, const ShapeProps& props,
                            double Scale);

// FindSteelShape of "H" among rows of one's own (every entry, from the
// first), for the rows BuiltUpHShape makes; R2 is not touched.
bool FindHShapeIn(const std::vector<SteelShapeRec>& rows, double D1, double D2, double D3, double D4,
                  ShapeProps& props, double Scale, std::int16_t& R1);

// Warping constant Iw (cm⁶) and St. Venant torsion constant J (cm⁴) from
// dimensions in mm: kind 1 H shape (H, B, tw, tf; Iy in cm⁴ is read), kind 6
// channel (H, B, t1, t2), kind 8 angle (A, B, t, r1). Any other kind changes
// nothing. Dimensions that cannot form the section give Iw = J = 0 and a
// problem.
void CalcTorsionConstants(int kind, double d1, double d2, double d3, double d4, double Iy, double& Iw,
                          double& J, std::string* problem = nullptr);

}  // namespace korvel::core
