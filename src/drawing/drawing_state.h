// The drawing module's state: the display settings in memory, what one drawing draws from (ModelDrawingData), the scratch echo
// and the view variables of the forms that show a drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/view_data.h"
#include "drawing/draw_surface.h"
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

struct ViewFormVars;

// 1 while a pick in the drawing window comes from the right button with a
// design member list active (the list then opens the member's conditions).
inline std::int16_t PickFromDesignList = 0;
// The form that opened the drawing (its name).
inline std::string ViewOpener;

// How many display lines each view has; the last line of each is the
// section numbers' line, which files of older versions lack.
inline constexpr std::size_t kModelDisplayLineCount = 8;
inline constexpr std::size_t kDesignDisplayLineCount = 11;
inline constexpr std::size_t kResultDisplayLineCount = 11;
// The design views' ratio bands: six lines from line 5 on.
inline constexpr std::size_t kRatioBandCount = 6;
inline constexpr std::size_t kFirstRatioBandLine = 5;

// The display lines (1-based; index 0 unused) and the display range a
// drawing uses: X (0) and Y (1) bounds, inclusive, and the mode ("1": a
// member is drawn when both its end nodes are in the range, otherwise when
// one is).
inline constexpr double kSingleMax = 3.402823E+38;
struct DisplayLineSet {
    std::array<std::string, kModelDisplayLineCount + 1> Model;
    std::array<std::string, kDesignDisplayLineCount + 1> Design;
    std::array<std::string, kResultDisplayLineCount + 1> Result;
    std::array<double, 2> RangeMin{-kSingleMax, -kSingleMax};
    std::array<double, 2> RangeMax{kSingleMax, kSingleMax};
    std::string RangeMode = "1";
};

// The display settings in memory, which the settings files and the display
// forms read and write.
inline DisplayLineSet DisplayInMemory;

// What one model, load-check or result drawing draws from: the view records
// of the model drawn, the display lines and range it uses, the form that
// opened it (the design member lists draw their own views) and what the pass
// does (1 reload, 4 fit, 8 draw). The painters read nothing else of the
// model drawn; the records and lines are the holder's, for the drawing's
// length.
struct ModelDrawingData {
    const core::ViewRecords& View;
    const DisplayLineSet& Display;
    std::string Opener;
    std::int16_t Flags = 0;
};

// A drawing of the open model: its view records, the display settings in
// memory and the opener of the drawing windows (ViewOpener), with the pass
// it is given (flags as ModelDrawingData::Flags).
ModelDrawingData OpenModelDrawing(std::int16_t flags);

// The largest node number a display-range mark holds.
inline constexpr int kMaxNodeNumber = 100000;

// The oblique view of plane-grid displacements: matrix rows 1..4, columns
// 1..3 (index 0 unused).
using ViewMatrixT = std::array<std::array<double, 5>, 5>;
struct ProjectedNode {
    std::array<double, 3> XY{};
};

// What the second phase of a model diagram reads from the display lines for
// the element and node phases: the element style table (slot 0 the element
// line, 1..6 the steel-ratio bands), the switches, the number fonts, their
// frames and the radius of the circle around element numbers.
struct ModelStyles {
    std::array<int, kRatioBandCount + 1> StyleLineWidth{};
    std::array<int, kRatioBandCount + 1> StyleLineType{};
    std::array<Colour, kRatioBandCount + 1> StyleColor{};
    std::array<double, kRatioBandCount + 1> BandUpper{};
    std::array<bool, 6> ShowFlags{};  // 2 element numbers, 4 element lines, 5 section numbers
    std::string ElemNumberFontName, SectNumberFontName;
    int ElemNumberFontSize = 0, ElemNumberFontStyle = 0;
    int SectNumberFontSize = 0, SectNumberFontStyle = 0;
    double NumberRadius = 0;
    int ElemNumberCircled = 0;  // element numbers in circles
    int SectNumberBoxed = 0;    // section numbers in squares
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
    // What a drawing of the view computes and reads back while it draws,
    // its own whatever other views draw meanwhile: the display-range mark of
    // each node number (0 to kMaxNodeNumber); the oblique view of a plane
    // grid (the matrix, the model's box by axis 1..3, 0 min and 1 max, and
    // the view X and Y of the drawn records' node entry i in
    // ProjectedNodes(i)); the styles of its model diagram drawn last.
    std::vector<bool> NodeInDisplayRange = std::vector<bool>(kMaxNodeNumber + 1, false);
    ViewMatrixT ViewMatrix{};
    std::array<std::array<double, 2>, 4> ModelBox{};
    std::vector<ProjectedNode> ProjectedNodes;
    ModelStyles Styles;
    // The texts of the model diagram drawn last, each clear of the others:
    // the title line of a picture and the caption and the model's numbers, as
    // placed on the surface (device units, before the page origin). The load
    // values and value labels that the painters draw over the diagram keep
    // clear of them and of one another.
    PlacedLabels Labels{};
};

// Whether a node number is marked in the display range of the view's last
// model diagram.
bool InDisplayRange(const ViewFormVars& host, int node);

// The drawing scratch file echo (each surface names its layer).
inline bool ScratchEcho = false;

}  // namespace korvel::drawing
