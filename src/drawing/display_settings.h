// The display settings of the three views, kept in the settings folder:
// "MODELEST.PRM" (model view and its display range), "DESGNEST.PRM" (design
// views) and "LOADEST1.PRM" (load-check and result views, with the scales,
// decimals and colours of the result diagrams). Files are quoted lines in
// CP932, replaced through a temporary file.
#pragma once

#include <cstdint>

#include "drawing/draw_surface.h"

namespace korvel::drawing {

// Result-diagram settings, kept with the result lines.
inline float DispDiagramMaxMm = 5;
inline float ShearDiagramMaxMm = 5;
inline float MomentDiagramMaxMm = 5;
inline int AxialDecimals = 1;
inline int ShearDecimals = 1;
inline int MomentDecimals = 1;
inline float AxialDiagramMaxMm = 5;
inline Colour TensionColor = 0xFF0000;   // members with N(J) − N(I) ≥ 0
inline Colour CompressionColor = 0xFF;
inline bool ScaleOverAllLoadCases = true;

// The sensible result-diagram settings, the ones a read accepts: a drawn
// size above 0 mm and within the largest page (A0, 1189 mm); 0 to 15 decimals.
bool IsDiagramSizeMm(double v);
bool IsDiagramDecimals(double v);

void SetModelDisplayDefaults();
void SetDesignDisplayDefaults();
// The lines and the ten result-diagram settings.
void SetResultDisplayDefaults();

// Load a view's set from its file; a missing file keeps the defaults. A
// model file that fails anywhere gives the model defaults; a design file of
// another version than "Ver3" or "Ver2" is deleted; result items that fail
// keep their defaults. "LOADEST.PRM" is converted once to "LOADEST1.PRM",
// whatever items of it fail. A line of the file that cannot be read (a text
// not in quotes or with a quote inside, a display line with a number that is
// no complete finite number or beyond what its field holds (a pen width
// other than 1 to 5 dots, a font size outside 1 to 999 points, a colour
// beyond &HFFFFFF, a band limit outside 0 to 999.99: IsReadableDisplayLine),
// a value that is no complete finite number, a range beyond a single, a
// diagram size not above 0 and within a page, decimals outside 0 to 15, a
// colour beyond &HFFFFFF) fails its read and gives one notice for the file;
// so every value read can be drawn and written again.
void ReadModelDisplaySettings();
void ReadDesignDisplaySettings();
void ReadResultDisplaySettings();

// Replace a view's file with the set in memory; a failed write leaves the
// old file as it was and raises KorvelError.
void WriteModelDisplaySettings();
void WriteDesignDisplaySettings();
void WriteResultDisplaySettings();

}  // namespace korvel::drawing
