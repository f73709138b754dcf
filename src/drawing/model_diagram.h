// The model diagram: display-range marks, extents, the oblique view of
// plane-grid displacements and the fit of the visible window to a screen
// picture or a page cell; the view transformation of the oblique view.
#pragma once

#include <array>
#include <string>

#include "core/result_arrays.h"
#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// Draws one model diagram of `model` (its title, caption units and analysis
// type) on the surface of a view form, from the view records, display lines
// and range of `drawing` as its opener and pass ask. A diagram type 0 is
// replaced by the view form's own (written back).
void DrawModelData(ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                   const core::ModelUnits& model, int& diagramType, int loadCase, int pageLayout, int pagePosition);

// The view transformation from a side axis a, an up axis b and the view
// origin: columns 1..3 the unit view axes (right, up, towards the viewer),
// row 4 the translation. A zero-length axis raises division by zero (11).
void BuildViewMatrix(double ax, double ay, double az, double bx, double by, double bz, double x0, double y0,
                     double z0, ViewMatrixT& m);
// The inverse: view coordinates back to world coordinates.
void InvertViewMatrix(const ViewMatrixT& m, ViewMatrixT& out);
void TransformPoint(double x, double y, double z, const ViewMatrixT& m, double& outX, double& outY, double& outZ);

// The page cell of a layout and position on a page: cell size and the
// page origin (margins included). A layout outside 0..5 leaves the cell 0.
struct PageCell {
    double width = 0, height = 0, originX = 0, originY = 0;
};

// "タイトル：" the model's title "   (" model file ")".
std::string ModelTitleText(const core::ModelUnits& model);
// The caption of a load or result diagram: name, load case in full-width
// digits, the model's unit ("ﾓｰﾒﾝﾄ図　荷重ｹｰｽ=１２(単位:kN･m)"); empty for
// type 0.
std::string DiagramCaption(const core::ModelUnits& model, int diagramType, int loadCase);
// Reads the style table, switches and number fonts of the view (by the
// drawing's opener and the diagram type) and the number radius from the
// surface's current font.
ModelStyles ReadModelStyles(DrawSurface& surface, const ModelDrawingData& drawing, int diagramType);
// The radius of the circle around element numbers for an element count,
// from the height and width of "W" (32-bit integers).
double NumberRadiusFor(int elementCount, double heightW, double widthW);

// The drawing's error trap: "エラーが発生しました" with the module, the
// procedure and the error number in full-width digits, titled "エラー表示".
void ReportDrawError(const std::string& module, const std::string& procedure, int number);

PageCell PageCellOf(const DrawSurface& surface, int pageLayout, int pagePosition);

}  // namespace korvel::drawing
