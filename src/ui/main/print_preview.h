// The print preview as the program's commands open it.
#pragma once

namespace korvel::ui {

// Shows the print preview of the kind stored under KOR/PrnText/PrintFlag,
// modally; its printer button opens the registered printer settings and its
// display-option button the preview's display options. True when it closed
// because the user cancelled its page build (frmPrnText::ClosedForCancelledBuild).
bool ShowPrintPreviewWindow();

}  // namespace korvel::ui
