// The explanation pages of the input-explanation window: one page per input
// form, telling what its columns mean, the codes they take, their units and
// limits. Twelve are plain text; the member-load page prints a few lines and
// draws a table of the member-load types with a small figure of each.
#pragma once

#include <optional>
#include <string>

namespace korvel::platform {
class PrintSurface;
}

namespace korvel::ui {

struct RemarkPage {
    std::string caption;  // the window caption ("入力説明 -節点-")
    std::string text;     // lines joined by CR LF
};

// The plain page of a form by its name, for the model's analysis type and
// input unit system; nothing for the member-load form "InpELOD" (drawn by
// WriteMemberLoadRemark) and for a form without a page.
std::optional<RemarkPage> PlainRemarkPage(const std::string& formName, int analysisType, int inputUnits);

// Draws the member-load page on the surface from its top-left corner and
// returns it with the caption and, as its text, the measuring text that sizes
// the paging ranges (never printed). Reads CurrentModel.InputUnits;
// CurrentModel.SmallForceUnit is 0 while the page is drawn and comes back as
// it was.
RemarkPage WriteMemberLoadRemark(platform::PrintSurface& surface);

}  // namespace korvel::ui
