// Geometric properties of a cross-section from its dimensions: rectangle, H
// (with the fillet strip sums), box, pipe, channel and angle. Unit-free: the
// results are in the dimensions' unit to the matching power.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::core {

// A fillet sum stops after this many refinement passes even when two passes
// still differ by more than its tolerance.
inline constexpr int MaxFilletPasses = 8;

// The seven section properties and the eighth value of a formula: A, the
// second moments Ix and Iy, the radii of gyration ix and iy, the section
// moduli Zx and Zy, and X8 (the H section's ib, 0 for every other shape).
struct ShapeProps {
    double A = 0.0;
    double Ix = 0.0;
    double Iy = 0.0;
    double ix = 0.0;
    double iy = 0.0;
    double Zx = 0.0;
    double Zy = 0.0;
    double X8 = 0.0;
};

// Every routine below writes all eight values on every call. Dimensions that
// cannot form the section (a thickness or side not positive, H <= 2·t2,
// B <= t1, D <= 2·t, ...) give all values 0 and, when `problem` is given, a
// text that names the section and its dimensions; nothing is divided by zero.

// Solid rectangle of width B and depth D (Ix about the axis across D).
ShapeProps RectSectionProperties(double B, double D, std::string* problem = nullptr);

// H section of height H, flange width B, web thickness t1, flange thickness
// t2 and fillet radius r (0: no fillets). X8 is ib, the radius of gyration
// about the web axis of one flange with the web down to H/6 from its face.
ShapeProps HSectionProperties(double H, double B, double t1, double t2, double r,
                              std::string* problem = nullptr);

// Box of height H and width B with one wall thickness t, sharp corners.
ShapeProps BoxSectionProperties(double H, double B, double t, std::string* problem = nullptr);

// Circular pipe of outer diameter D and wall thickness t.
ShapeProps PipeSectionProperties(double D, double t, std::string* problem = nullptr);

// Channel by the H section's expressions without fillets (the flange taken
// symmetric about the web's centre line; Iy is not about the channel's own
// centroid).
ShapeProps ChannelSectionProperties(double H, double B, double t1, double t2,
                                    std::string* problem = nullptr);

// Angle with leg A along y and leg B along x, thickness t, sharp inner corner
// (r1 is not used). Ix and Iy are about the centroidal axes parallel to the
// legs; Zx and Zy the smaller modulus of each.
ShapeProps AngleSectionProperties(double A, double B, double t, double r1,
                                  std::string* problem = nullptr);

// The formula for a kind text: "BD" rectangle (D1 = B, D2 = D), "H" (fillet
// radius 0), "BOX" (D1 = H, D2 = B, D3 = t), "PIPE" (D1 = D, D2 = t), "MIZO"
// and "YAMA" (D1 to D4). Another kind gives all values 0 and a problem.
ShapeProps CalcShapeProperties(std::string_view Kind, double D1, double D2, double D3, double D4,
                               std::string* problem = nullptr);

// --- Fillet strip sums of the H section ---------------------------------

// Horizontal strips (the fillets' share of Ix) or vertical strips (their
// share of Iy and of the T-section's IT).
enum class FilletStrips { Horizontal, Vertical };

// One fillet's midpoint strip sum Σ size·h·c² with strip width h: strips
// k = 1 to r/h rounded half to even, s = (k − 1/2)·h.
// Horizontal: c = H/2 − t2 − r + s, size r − √(r² − s²) (r past the flange face).
// Vertical: c = t1/2 + s, size r − √(r² − (r − s)²), the fillet's own height
// (0 past the point where the fillet meets the flange).
// `strips` receives the number of strips summed.
double FilletStripPass(FilletStrips kind, double H, double t1, double t2, double r, double h,
                       long* strips = nullptr);

struct FilletSumResult {
    double Sum = 0.0;
    std::vector<long> Strips;  // strips of each pass, in order
};

// The refined sum: h starts at H/100 and is divided by 10 before every pass;
// passes repeat until two successive sums differ by no more than `tolerance`
// (the first pass against 1.1·tolerance), at most MaxFilletPasses passes.
FilletSumResult FilletSum(FilletStrips kind, double H, double t1, double t2, double r, double tolerance);

}  // namespace korvel::core
