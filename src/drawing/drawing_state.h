// The drawing module's shared state: the kind of surface, the page origin,
// the display settings in memory, the display-range marks, the scratch echo
// and the view variables of the forms that show a drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/placed_labels.h"
#include "platform/error.h"

namespace korvel::drawing {

// A failure inside a drawing pass with the runtime's error number of its
// kind (5 invalid argument, 6 overflow, 9 subscript, 11 division by zero,
// 13 type mismatch, 62 past end of file, 91 no object).
class DrawError : public KorvelError {
public:
    DrawError(int number, const std::string& description) : KorvelError(description, number) {}
};

// The view variables of one form that shows a drawing, written by the fit
// and the pan and zoom, read by every painter and by the picking.
struct ViewFormVars {
    std::string Name;  // "Model", "frmPrnText", "SelectProject"
    double Vxmin = 0, Vxmax = 0, Vymin = 0, Vymax = 0;
    double Vvkei = 0;  // metres per twip
    double tVxmin = 0, tVymin = 0, tVxmax = 0, tVymax = 0;
    int DiagramType = 0;  // 0 model, 1 load check, 2 displacement, 3 axial, 4 shear, 5 moment
    int LoadCase = 0;
    // The texts of the model diagram drawn last, each clear of the others:
    // the title line of a picture and the caption and the model's numbers, as
    // placed on the surface (device units, before the page origin). The load
    // values and value labels that the painters draw over the diagram keep
    // clear of them and of one another.
    PlacedLabels Labels{};
};

// 0 a screen picture, -1 a printed page.
inline std::int16_t OutputDevice = 0;
// 1 while a pick in the drawing window comes from the right button with a
// design member list active (the list then opens the member's conditions).
inline std::int16_t PickFromDesignList = 0;
// The form that opened the drawing (its name) and the drawing form in use.
inline std::string ViewOpener;
inline ViewFormVars* ViewForm = nullptr;

// Offset of the current diagram on the printed page (pages only).
inline double PageOriginX = 0;
inline double PageOriginY = 0;

// How many display lines each view has; the last line of each is the
// section numbers' line, which files of older versions lack.
inline constexpr std::size_t kModelDisplayLineCount = 8;
inline constexpr std::size_t kDesignDisplayLineCount = 11;
inline constexpr std::size_t kResultDisplayLineCount = 11;
// The design views' ratio bands: six lines from line 5 on.
inline constexpr std::size_t kRatioBandCount = 6;
inline constexpr std::size_t kFirstRatioBandLine = 5;

// Display settings in memory (1-based; index 0 unused).
inline std::array<std::string, kModelDisplayLineCount + 1> ModelDisplayLines;
inline std::array<std::string, kDesignDisplayLineCount + 1> DesignDisplayLines;
inline std::array<std::string, kResultDisplayLineCount + 1> ResultDisplayLines;
inline constexpr double kSingleMax = 3.402823E+38;
inline std::array<double, 2> DisplayRangeMin{-kSingleMax, -kSingleMax};  // 0 X, 1 Y
inline std::array<double, 2> DisplayRangeMax{kSingleMax, kSingleMax};
inline std::string DisplayRangeMode = "1";
inline int ElemNumberCircled = 0;
inline int SectNumberBoxed = 0;

// Node in the display range, by node number 0 to 100000.
inline constexpr int kMaxNodeNumber = 100000;
inline std::vector<bool> NodeInDisplayRange(kMaxNodeNumber + 1, false);
bool InDisplayRange(int node);

// The oblique view of plane-grid displacements: matrix rows 1..4, columns
// 1..3 (index 0 unused); the view X and Y of ViewNodes(i) in ProjectedNodes(i).
using ViewMatrixT = std::array<std::array<double, 5>, 5>;
inline ViewMatrixT ViewMatrix{};
inline std::array<std::array<double, 2>, 4> ModelBox{};  // axis 1..3, 0 min, 1 max
struct ProjectedNode {
    std::array<double, 3> XY{};
};
inline std::vector<ProjectedNode> ProjectedNodes;

// The drawing scratch file echo.
inline std::string ScratchLayer;
inline bool ScratchEcho = false;
std::ofstream& ScratchStream();

}  // namespace korvel::drawing
