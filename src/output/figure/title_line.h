// The title line of a printed page of diagrams: the model's title and file
// name in the page's top left corner, echoed to the drawing scratch file.
#pragma once

#include "core/result_arrays.h"
#include "drawing/draw_surface.h"

namespace korvel::output {

// "タイトル：" & the model's title without ASCII blanks & "   (" & model
// file & ")".
std::string TitleLineText(const core::ModelUnits& model);

// Sets the font ("ＭＳ ゴシック", not bold, not italic); on a page surface
// prints the line in 10 pt black at (1134, 567) twips,
// whatever the page origin, and writes its TEXT record while the scratch
// echo is on. On any other surface nothing more happens.
void DrawTitleData(drawing::DrawSurface& surface, const core::ModelUnits& model);

}  // namespace korvel::output
