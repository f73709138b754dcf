// The pages of a figure print: the chosen diagrams, one to four a page, each
// page titled; and the DXF drawing of one page, made when it is asked for
// from that page's diagrams drawn again and echoed into its scratch file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawing/draw_surface.h"
#include "output/print_selection.h"

namespace korvel::output {

// What a diagram's drawing does on a page: fit it to its place (4) and draw
// it (8), without reloading the model's records.
constexpr std::int16_t kPageDrawFlags = 12;

// The eight painters a figure page reaches. The default table is the
// drawing subsystem's; tests install a recording one. The model and diagram
// painters are handed the flags of their drawing (kPageDrawFlags).
struct FigurePainters {
    using Diagram = std::function<void(drawing::DrawSurface&, std::int16_t flags, int kind, int loadCase)>;
    std::function<void(drawing::DrawSurface&)> DrawTitleData;
    std::function<void(drawing::DrawSurface&, std::int16_t flags, int kind, int loadCase, int layout, int slot)>
        DrawModelData;
    Diagram DrawNodalForceData, DrawElementForceData, DrawDisplacementData, DrawNormalData, DrawNormalShearData,
        DrawMomentData;
};

// Diagrams a page holds for a layout code; 0 for a code that never starts a
// new page.
int DiagramsPerPage(int layout);

struct FigureBuildResult {
    int pages = 1;
    bool cancelled = false;  // the build was stopped before its last diagram
};

// The surface the pages are drawn on and how to begin its next page;
// `progress`, when given, hears which diagram of how many is being drawn: as
// each begins and ends and now and then while it is drawn (DrawingGoesOn),
// and stops the build by answering false (the diagram being drawn ends where
// it is). With `dxfPage` 0 every page is drawn and no DXF drawing is made;
// with a page number only that page's diagrams are drawn (the others are
// passed over), each echoed into the page's scratch file, which becomes the
// page's DXF drawing `dxfPage`.dxf in the work folder.
struct FigurePageTarget {
    drawing::DrawSurface& surface;
    std::function<void()> newPage;
    std::function<bool(int diagram, int count)> progress = {};
    int dxfPage = 0;
};

// Where each chosen diagram goes: every chosen (kind, load case) pair in kind
// order, then load-case order, with its page (from 1), its slot on the page
// and whether the page's title is drawn before it, and where the document
// begins a new page.
struct FigurePlanStep {
    enum class Kind { Diagram, NewPage, EndOfPage };
    Kind kind = Kind::Diagram;
    int diagramKind = 0, loadCase = 0;  // Diagram
    int page = 0;                       // Diagram, EndOfPage
    int slot = 0;                       // Diagram
    bool title = false;                 // Diagram: the page's title comes first
};
std::vector<FigurePlanStep> PlanFigurePages(const PrintSelection& selection, int loadCaseCount);

// Draws the chosen diagrams page by page as PlanFigurePages places them. A
// page whose scratch file, DXF file or painter fails while its DXF drawing is
// made gets the message "ページNo=" n "のDXFファイルは、作成できませんでした"
// once through `report` and no DXF file. A build stopped by its progress ends
// after the diagram being drawn and makes no DXF drawing. The target surface
// is a page while a diagram is drawn on it and a screen picture again after
// it, and the scratch file closed on every way out. The build leaves the
// drawing windows' pending flags (DrawFlags) alone.
FigureBuildResult BuildFigurePageSet(const PrintSelection& selection, int loadCaseCount,
                                     const FigurePainters& painters, FigurePageTarget target,
                                     const std::filesystem::path& workFolder,
                                     const std::function<void(const std::string&)>& report);

// The message for a page whose DXF drawing could not be made.
std::string DxfPageFailedMessage(int page);

}  // namespace korvel::output
