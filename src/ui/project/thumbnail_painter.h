// The browser's thumbnail goes through one painter hook: the program connects
// the model painter of the drawing subsystem (ModelThumbnailPainter); with
// nothing connected a stand-in draws the members as a plain outline.
// The painter draws the thumbnail's own records: the open model's records,
// display settings and drawing are left as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui_port.h"
#include "project/model_summary.h"

class QPainter;
class QRect;

namespace korvel::drawing {
class DrawSurface;
}

namespace korvel::ui {

// The view window "SelectProject": the public view variables the painter
// writes while it fits the model into the picture, and the diagram kind it
// reads (0: the model only).
struct SelectProjectView {
    static constexpr const char* Name = "SelectProject";
    double Vxmin = 0.0, Vxmax = 0.0, Vymin = 0.0, Vymax = 0.0, Vvkei = 0.0;
    double tVxmin = 0.0, tVymin = 0.0, tVxmax = 0.0, tVymax = 0.0;
    std::int16_t DiagramType = 0;
};

// Draws the model of `data` into `target` on the painter, with the display
// settings given, on the screen (output device 0).
using ThumbnailPainter = std::function<void(QPainter& painter, const QRect& target, SelectProjectView& view,
                                            const project::ThumbnailData& data,
                                            const project::ThumbnailDisplay& display)>;

// Connects a painter; an empty one puts the stand-in back. Returns the
// painter connected before.
ThumbnailPainter RegisterThumbnailPainter(ThumbnailPainter painter);

// The stand-in: members as lines in the colour of display line 4, fitted
// with a margin; it sets the view variables.
void OutlineThumbnailPainter(QPainter& painter, const QRect& target, SelectProjectView& view,
                             const project::ThumbnailData& data, const project::ThumbnailDisplay& display);

// The model painter: DrawModelData on the picture's rectangle (a black
// picture box), fitted and drawn (pass 12) on the screen with the browser as
// the opener and view window, from the thumbnail's own view records, display
// lines and range. Messages of the drawing (a
// zero-length element, the error trap) are not shown inside the paint: they
// are shown once the paint is over, and a repaint that gives the same
// messages as the previous one shows none.
void ModelThumbnailPainter(QPainter& painter, const QRect& target, SelectProjectView& view,
                           const project::ThumbnailData& data, const project::ThumbnailDisplay& display);
// The drawing of the model painter on any surface, as above; the messages
// of the pass are returned instead of shown.
std::vector<Message> DrawThumbnail(drawing::DrawSurface& surface, SelectProjectView& view,
                                   const project::ThumbnailData& data, const project::ThumbnailDisplay& display);

// Runs the connected painter on the view window's model diagram (type 0).
void PaintThumbnail(QPainter& painter, const QRect& target, SelectProjectView& view,
                    const project::ThumbnailData& data, const project::ThumbnailDisplay& display);

}  // namespace korvel::ui
