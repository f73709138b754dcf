// The print preview as the program's commands open it.
#pragma once

namespace korvel::ui {

// Shows the print preview of the kind stored under KOR/PrnText/PrintFlag,
// modally; its printer button opens the registered printer settings and its
// display-option button the preview's display options.
void ShowPrintPreviewWindow();

}  // namespace korvel::ui
