// The pages of a figure print: the chosen diagrams, one to four a page, each
// page titled and echoed into its scratch file, which becomes the page's DXF
// drawing in the work folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "drawing/draw_surface.h"
#include "output/print_selection.h"

namespace korvel::output {

// The eight painters a figure page reaches. The default table is the
// drawing subsystem's; tests install a recording one.
struct FigurePainters {
    using Diagram = std::function<void(drawing::DrawSurface&, int kind, int loadCase)>;
    std::function<void(drawing::DrawSurface&)> DrawTitleData;
    std::function<void(drawing::DrawSurface&, int kind, int loadCase, int layout, int slot)> DrawModelData;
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

// The page surface and how to begin its next page; `progress`, when given,
// hears after each diagram how many of how many are drawn, and stops the
// build by answering false.
struct FigurePageTarget {
    drawing::DrawSurface& surface;
    std::function<void()> newPage;
    std::function<bool(int drawn, int count)> progress = {};
};

// Draws every chosen (kind, load case) pair of the selection in kind order,
// then load-case order, and writes page n's DXF drawing to workFolder/n.dxf.
// A page whose scratch file, DXF file or painter fails gets the message
// "ページNo=" n "のDXFファイルは、作成できませんでした" once through `report`
// and no DXF file; the build goes on with the next page. A build stopped by
// its progress ends after the diagram just drawn, with that page's DXF
// drawing written. OutputDevice is 0, DrawFlags as it was before and the
// scratch file closed on every way out.
FigureBuildResult BuildFigurePageSet(const PrintSelection& selection, int loadCaseCount,
                                     const FigurePainters& painters, FigurePageTarget target,
                                     const std::filesystem::path& workFolder,
                                     const std::function<void(const std::string&)>& report);

// The message for a page whose DXF drawing could not be made.
std::string DxfPageFailedMessage(int page);

}  // namespace korvel::output
