// The print selection "SelctLC.Txt" as the print preview reads it: which
// diagram kinds (0 to 6) of which load cases (0 to the model's count) to
// print, and, for a batch, the page break and the page layout.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvel::output {

inline constexpr const char* PrintSelectionFileName = "SelctLC.Txt";

struct PrintSelection {
    bool found = false;         // the file existed
    bool batch = false;
    int DiagramKind = 0;        // the single form's kind, or the last group's kind
    int PageBreakByKind = 0;    // batch only: 1 for a new page whenever the kind changes
    int FigureLayout = 0;       // batch only: the page layout code
    // DiagramSelection[load case][kind]: 1 to print.
    std::vector<std::array<int, 7>> DiagramSelection;

    bool Selected(int loadCase, int kind) const;
};

// Reads the selection file for a model of loadCaseCount load cases. A missing
// file selects the model diagram (kind 0) of load case 1. A damaged file
// never fails: reading stops at a missing or non-numeric value and the pairs
// read before it stand; kinds outside 0 to 6 and load cases outside 0 to the
// count are ignored.
PrintSelection ReadPrintSelection(const std::string& file, int loadCaseCount);

}  // namespace korvel::output
