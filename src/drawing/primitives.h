// The primitives every painter draws through: one painter serves a screen
// picture and a printed page (the surface says which), the page adds the page origin
// and echoes lines, circles and texts into the drawing scratch file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// A text with its anchor (column + 3 × row: column 0 left, 1 centre, 2 right;
// row 0 top, 1 middle, 2 bottom, in the text's turned frame) on (x, y).
void DrawText(DrawSurface& s, double x, double y, const std::string& text, double angle, int anchor, Colour colour);
// The start point of a text whose anchor lies on (x, y): the shift rule of
// both kinds of surface. w and h are the surface's measures, signs kept.
void AnchorStart(double x, double y, double w, double h, double angle, int anchor, double& outX, double& outY);
void SetPenStyle(DrawSurface& s, int style, int width);
void DrawLineSeg(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawBox(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawFilledCircle(DrawSurface& s, double x, double y, double r, Colour fill, Colour outline);
void DrawCircleArc(DrawSurface& s, double x, double y, double r, Colour colour,
                   std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt);
// Apply the font (or line) of a display line and return its colour; the
// line is consumed (label, font or width and line type, colour taken off).
Colour ApplyFontSpec(DrawSurface& s, std::string& spec, Colour colour);
Colour ApplyLineSpec(DrawSurface& s, std::string& spec, Colour colour);
// A colour field: "&H0000FF" hexadecimal or a decimal number; anything else
// is a type mismatch (13).
Colour ColourField(const std::string& field);
double WorldToDeviceX(const ViewFormVars& form, double x);
double WorldToDeviceY(const ViewFormVars& form, double y);
// Nearest 16-bit integer, halves to even; outside the range overflow (6).
std::int16_t ToInteger(double value);
// The scratch file: opened for output (it replaces the file of that name only
// when it is closed whole), closed (DrawError 57 when it could not be written
// whole: the old file stays), or dropped unfinished.
void OpenDxfScratch(const std::filesystem::path& path);
void CloseDxfScratch();
void AbandonDxfScratch();
// One scratch record written as it is (CP932, CR LF) when the echo is on.
void WriteScratchRecord(const std::string& utf8Line);

}  // namespace korvel::drawing
