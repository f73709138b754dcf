// The title line of a printed page of diagrams.
#include "output/figure/title_line.h"

#include "core/paths.h"
#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "platform/plain_line.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::output {

namespace {

// Builds the title text, prints it at a fixed place and echoes it as a scratch record. The font
// settings and size must be in place before the text is measured, because the measured width and
// height go into the record. Field formats each number for that record.
std::string Field(double v)
{
    textfile::PlainLine l;
    l.Num(v);
    return l.str();
}

}  // namespace

std::string TitleLineText(const core::ModelUnits& model)
{
    return "タイトル：" + zentil::NoSpc(model.Title) + "   (" + core::ModelFile + ")";
}

void DrawTitleData(drawing::DrawSurface& surface, const core::ModelUnits& model)
{
    surface.SetFontName("ＭＳ ゴシック");
    surface.SetFontBold(false);
    surface.SetFontItalic(false);
    const std::string line = TitleLineText(model);
    // The font settings above apply to any surface; size, pen colour and text are for pages.
    if (!surface.OnPage()) return;

    surface.SetFontSize(10);
    surface.SetPenColour(0);
    const double width = surface.TextWidth(line);
    const double height = surface.TextHeight(line);
    // 20 mm is about 1134 twips, at 1440 twips to 25.4 mm.
    const double x = MmToTwips(20);
    const double y = MmToTwips(10);
    surface.Text(x, y, line, 0, 0);
    // On layer TITLE the record goes to TITLE_TXT. Its trailing numbers are height, width and
    // colour 0.
    if (drawing::ScratchEcho)
        drawing::WriteScratchRecord("TEXT, " + surface.ScratchLayer() + "_TXT, " + Field(x) + ", " + Field(y) + ", " +
                                    line + ", " + Field(height) + ", " + Field(width) + ", " + Field(0));
}

}  // namespace korvel::output
